#pragma once
// The components that start the outside services. Each lives on its own
// object of the first scene and is kept across scene loads, so a service is
// started once per run; a copy in a scene loaded later removes itself.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/platform/SocialServices.hpp"

// Reports app activation to the social network SDK when created and each
// time the app returns to the foreground, initialising the SDK first if needed.
class SocialSdkInit : public eng::Component {
public:
    static inline eng::Ref<SocialSdkInit> instance;
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    static void Fields(eng::FieldSet&) {}

private:
    void ActivateApp();
};

// Starts crash reporting and analytics once the platform's dependencies are
// available, and hands the analytics service a new player id on the first run.
class CrashReportsInit : public eng::Component {
public:
    static inline eng::Ref<CrashReportsInit> instance;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet&) {}
};

// Listens to push messaging; the game has nothing to do with a token or a message yet.
class PushMessages : public eng::Component {
public:
    static inline eng::Ref<PushMessages> instance;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Fields(eng::FieldSet&) {}

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const eng::PushMessage& message);

private:
    eng::Subscriptions subscriptions_;
};
