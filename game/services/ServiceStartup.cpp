/*
 * Starts the social SDK, crash reporting with analytics, and push messaging, each from a component
 * that is kept across scene loads. Awake goes through KeepSingle, which settles which copy is the
 * shared instance. The later callbacks test that instance before they start or report anything,
 * and OnDestroy gives the slot up again. A service the engine does not offer is skipped without an
 * error, so the game runs on without it.
 */
#include "game/services/ServiceStartup.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Uuid.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/CrashReports.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/core/GameManager.hpp"

namespace {

// True when `self` is the one instance; a later copy removes its object.
template <class T>
bool KeepSingle(T* self, eng::Ref<T>& instance) {
    // A repeated call from the instance itself passes; a different object is turned away, and its
    // caller learns so from the false result.
    if (instance && instance.get() != self) {
        // The whole object goes, not just the component, so nothing else that must survive may
        // share it.
        self->scene().Destroy(&self->gameObject());
        return false;
    }
    instance = self;
    self->scene().DontDestroyOnLoad(&self->gameObject());
    return true;
}

}  // namespace

// --- social SDK -----------------------------------------------------------------

void SocialSdkInit::Awake() {
    if (KeepSingle(this, instance)) ActivateApp();
}

void SocialSdkInit::OnDestroy() {
    // A removed copy gets here too; without the test it would clear the slot that the kept
    // instance holds.
    if (instance.get() == this) instance = nullptr;
}

void SocialSdkInit::OnApplicationPause(bool paused) {
    if (!paused && instance.get() == this) ActivateApp();
}

void SocialSdkInit::ActivateApp() {
    auto* sdk = scene().engine().service<eng::SocialSdk>();
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The SDK belongs to the engine, which outlives its callbacks.
    sdk->Init([sdk] { sdk->ActivateApp(); });
}

// --- crash reports and analytics -----------------------------------------------------

void CrashReportsInit::Awake() { KeepSingle(this, instance); }

void CrashReportsInit::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void CrashReportsInit::Start() {
    // Awake may have just marked this copy for removal; the test keeps it from starting the
    // dependency check a second time.
    if (instance.get() != this) return;
    eng::Engine* engine = &scene().engine();
    auto* reporting = engine->service<eng::CrashReporting>();
    if (!reporting) return;
    // The answer comes on the main thread, from the frame loop: the
    // preferences are used from there only.
    reporting->CheckAndFixDependenciesAsync([engine, reporting](eng::DependencyStatus status) {
        if (status != eng::DependencyStatus::Available) {
            eng::log::error("CrashReportsInit: the crash reporting dependencies are not available");
            return;
        }
        reporting->GetDefaultApp();
        reporting->SetReportUncaughtExceptionsAsFatal(true);
        auto* analytics = engine->service<eng::AnalyticsService>();
        if (analytics) analytics->SetAnalyticsCollectionEnabled(true);
        auto& prefs = eng::preferences(*engine);
        // The flag is written only after an id went out, so a run without analytics leaves it at 0
        // and a later run tries again.
        if (prefs.GetInt(PreferenceKeys::USER_ID_SENT_KEY, 0) != 0 || !analytics) return;
        // The id is not kept by the game: later runs do not send one again.
        analytics->SetUserId(eng::uuidHex(eng::newUuidV4()));
        prefs.SetInt(PreferenceKeys::USER_ID_SENT_KEY, 1);
    });
}

// --- push messages ------------------------------------------------------------------

void PushMessages::Awake() { KeepSingle(this, instance); }

void PushMessages::Start() {
    if (instance.get() != this) return;
    auto* push = scene().engine().service<eng::PushMessaging>();
    if (!push) return;
    subscriptions_ += push->TokenReceived.Listen([this](const std::string& token) { OnTokenReceived(token); });
    subscriptions_ += push->MessageReceived.Listen([this](const eng::PushMessage& m) { OnMessageReceived(m); });
    push->Subscribed("token received");
    push->Subscribed("message received");
}

void PushMessages::OnDestroy() {
    // The listeners hold a raw this, so they are dropped before the object goes.
    subscriptions_.clear();
    if (instance.get() == this) instance = nullptr;
}

void PushMessages::OnTokenReceived(const std::string&) {}
void PushMessages::OnMessageReceived(const eng::PushMessage&) {}
