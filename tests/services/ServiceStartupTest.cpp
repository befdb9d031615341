// The outside services' start-up on the level map: social SDK activation,
// crash reporting with the player id, push messages.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Uuid.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/CrashReports.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/SocialServices.hpp"
#include "game/core/GameManager.hpp"
#include "game/services/ServiceStartup.hpp"
#include "support/TestEngine.hpp"

namespace {

// Counts the user ids handed over, not just the last one.
struct CountingAnalytics : eng::MemoryAnalytics {
    // Passes the id on to the base class first, so userId still holds the latest id while userIds
    // tells how many were handed over.
    void SetUserId(const std::string& id) override {
        MemoryAnalytics::SetUserId(id);
        ++userIds;
    }
    int userIds = 0;
};

// The fixture keeps no state of its own. A test makes one Run or several in a row, picks the
// dependency status that crash reporting will answer with, and reads the results from that Run's
// in-memory services.
class ServiceStartup : public ::testing::Test {
protected:
    // One run of the game: a fresh engine over the same data directory.
    struct Run {
        // The services are provided here, before place() builds a component, so the component
        // meets them when it starts. Collection begins switched off, which lets a test see whether
        // the component turned it on.
        explicit Run(eng::DependencyStatus status) {
            analytics = std::make_shared<CountingAnalytics>();
            analytics->collectionEnabled = false;
            engine->provide<eng::AnalyticsService>(analytics);
            reporting = std::make_shared<eng::MemoryCrashReporting>();
            reporting->status = status;
            engine->provide<eng::CrashReporting>(reporting);
        }
        eng::GameObject* place(const char* type) {
            // The extra pair of braces makes "components" an array holding one object; with one
            // pair fewer, the JSON library would build a plain object instead.
            auto* o = engine->buildObject({{"name", type}, {"components", {{{"type", type}}}}}, "test");
            engine.frames(2);  // started, and the asynchronous answers delivered
            return o;
        }
        test::TestEngine engine;
        std::shared_ptr<CountingAnalytics> analytics;
        std::shared_ptr<eng::MemoryCrashReporting> reporting;
    };
};

bool isVersion4Hex(const std::string& id) {
    // Checked first, because the last line reads the characters at 12 and 16.
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    // With the dashes left out, index 12 is the version digit. Index 16 carries the variant, whose
    // top two bits are 1 and 0: that leaves 1000 to 1011, so 8, 9, a or b.
    return id[12] == '4' && std::string("89ab").find(id[16]) != std::string::npos;
}

TEST_F(ServiceStartup, TheFirstAvailableRunSendsOnePlayerIdAndLaterRunsNone) {
    struct Step {
        eng::DependencyStatus status;
        // Counted within this run alone, since each Run has a new analytics object: the third step
        // expects 0 although the second sent one.
        int idsSent;
        int keyAfter;
    };
    // Unavailable runs set nothing up and leave the key, so a later run tries again.
    const Step steps[] = {{eng::DependencyStatus::UnavailableMissing, 0, 0},
                          {eng::DependencyStatus::Available, 1, 1},
                          {eng::DependencyStatus::Available, 0, 1}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        Run run(steps[i].status);
        // The preferences of every run are one store: carry the key over.
        if (i > 0) eng::preferences(*run.engine).SetInt(PreferenceKeys::USER_ID_SENT_KEY, steps[i - 1].keyAfter);
        // The key must be stored before this call, as the component decides about the id during
        // the frames that place() runs.
        run.place("CrashReportsInit");
        const bool available = steps[i].status == eng::DependencyStatus::Available;
        EXPECT_EQ(run.reporting->checks, 1) << "run " << i;
        EXPECT_EQ(run.reporting->uncaughtExceptionsFatal, available) << "run " << i;
        EXPECT_EQ(run.reporting->defaultAppCalls, available ? 1 : 0) << "run " << i;
        EXPECT_EQ(run.analytics->collectionEnabled, available) << "run " << i;
        EXPECT_EQ(run.analytics->userIds, steps[i].idsSent) << "run " << i;
        if (steps[i].idsSent) {
            EXPECT_TRUE(isVersion4Hex(run.analytics->userId)) << run.analytics->userId;
        }
        // The default of 0 makes a key that was not written read the same as one stored as 0,
        // which is what the first step expects.
        EXPECT_EQ(eng::preferences(*run.engine).GetInt(PreferenceKeys::USER_ID_SENT_KEY, 0), steps[i].keyAfter) << "run " << i;
    }
}

TEST_F(ServiceStartup, PlayerIdsAreNewEachTime) {
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        std::string id = eng::uuidHex(eng::newUuidV4());
        ASSERT_TRUE(isVersion4Hex(id)) << id;
        ids.insert(id);
    }
    // A set drops duplicates, so 50 entries after 50 inserts mean that no two ids were alike.
    EXPECT_EQ(ids.size(), 50u);
}

TEST_F(ServiceStartup, ActivationIsReportedAtCreationAndAtEachReturnToTheForeground) {
    Run run(eng::DependencyStatus::Available);
    auto sdk = std::make_shared<eng::MemorySocialSdk>();
    run.engine->provide<eng::SocialSdk>(sdk);
    run.place("SocialSdkInit");
    EXPECT_EQ(sdk->inits, 1);
    EXPECT_EQ(sdk->activations, 1) << "reported once the SDK has initialised";

    run.engine->setApplicationPaused(true);
    run.engine.frames(1);
    EXPECT_EQ(sdk->activations, 1) << "going to the background reports nothing";
    run.engine->setApplicationPaused(false);
    run.engine.frames(1);
    EXPECT_EQ(sdk->activations, 2);
    EXPECT_EQ(sdk->inits, 1) << "initialised already";

    // The map loaded again brings a second copy, which removes itself.
    run.place("SocialSdkInit");
    // Still the two from before, one at creation and one at the return: the second copy reported
    // nothing before it went.
    EXPECT_EQ(sdk->activations, 2);
    EXPECT_EQ(run.engine->scene().FindObjectsOfType<SocialSdkInit>().size(), 1u);
}

TEST_F(ServiceStartup, PushMessagesListensUntilItGoes) {
    Run run(eng::DependencyStatus::Available);
    // The test keeps its own share of the service, so the subscriber counts can still be read once
    // the component is gone.
    auto push = std::make_shared<eng::PushMessaging>();
    run.engine->provide<eng::PushMessaging>(push);
    auto* o = run.place("PushMessages");
    EXPECT_EQ(push->TokenReceived.subscriberCount(), 1u);
    EXPECT_EQ(push->MessageReceived.subscriberCount(), 1u);
    // Nothing is expected of the handlers' output; the two events are raised so that both handlers
    // run once with real arguments.
    push->TokenReceived.Raise("token");
    push->MessageReceived.Raise(eng::PushMessage{"server", "hello"});
    run.engine->scene().Destroy(o);
    // The object is given a frame to go before the counts are read.
    run.engine.frames(1);
    EXPECT_EQ(push->TokenReceived.subscriberCount(), 0u);
    EXPECT_EQ(push->MessageReceived.subscriberCount(), 0u);
}

}  // namespace
