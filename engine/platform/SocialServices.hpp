#pragma once
// The social network SDK (app activation reports) and push messaging. On the
// desktop both are stand-ins: they log what the game asks of them, and the
// activation report goes to the analytics log.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace eng {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Asynchronous: `done` is called from the frame loop.
    virtual void Init(std::function<void()> done) = 0;
    // Reports that the app was opened or came back to the foreground.
    virtual void ActivateApp() = 0;
    void Poll();

protected:
    std::vector<std::function<void()>> pending_;
};

// Records the calls (tests and headless runs).
class MemorySocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override { ++activations; }

    int inits = 0;
    int activations = 0;

private:
    bool initialized_ = false;
};

// Logs each call; an activation becomes an analytics event through `report`.
class DesktopSocialSdk : public SocialSdk {
public:
    explicit DesktopSocialSdk(std::function<void()> report) : report_(std::move(report)) {}
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override;

private:
    std::function<void()> report_;
    bool initialized_ = false;
};

struct PushMessage {
    std::string from;
    std::string body;
};

// Push messaging: the platform raises these when a device token or a message
// arrives. In memory (tests, headless runs) nothing arrives unless a test raises it.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    Event<const std::string&> TokenReceived;
    Event<const PushMessage&> MessageReceived;
    // The game has subscribed (and says which of the two events).
    virtual void Subscribed(const char* /*event*/) {}
};

// The desktop has no push server: it logs the subscriptions, nothing arrives.
class DesktopPushMessaging : public PushMessaging {
public:
    void Subscribed(const char* event) override;
};

}  // namespace eng
