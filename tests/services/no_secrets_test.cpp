// No key or identifier of the configuration reaches the log, the trace or the record of kit calls.
#include "kits/kit_test_fixture.h"
#include "platform/kits/kit_support.h"
#include "scenes/logo.h"
#include "services/autenticacion.h"
#include "services/fake_run_controller.h"
#include "services/run_reports.h"
#include "services/velmora_ads.h"

namespace {

using kit_test::KitFixture;

class NoSecretsTest : public KitFixture {};

TEST_F(NoSecretsTest, AWholeLaunchWithEveryKitInUseShowsNoKeyOrIdentifier) {
    // Overrides too: a key given on the command line or in the environment is as secret as the file's.
    ASSERT_TRUE(engine::kits::config::setOverride(engine::kits::config::kAttributionDevKey, "OverriddenDevKey123456"));
    engine::log::Capture log;
    zintaro::registerLogoScene(world);
    services_test::registerFakeGameplay(world);
    startKits();
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(4);
    world.loadScene("gameplay");
    runFrames(2);
    zintaro::reportRunToGamesService(12000, 150000);
    auto* games = world.findComponent<zintaro::Autenticacion>();
    ASSERT_NE(games, nullptr);
    games->mostrarLogros();
    games->MostrarRanking();
    world.findComponent<zintaro::VelmoraAds>()->VerVideo("game");
    world.findComponent<zintaro::VelmoraAds>()->VerInterstitial();
    world.setPaused(true);
    world.setPaused(false);
    runFrames(8 * 60);
    ASSERT_GT(countOp("ads", "rewarded_reward"), 0);
    ASSERT_EQ(countOp("games", "report_progress"), 19);  // sign-in, 9 run and 9 total slots

    std::string everything = traceText() + readFile(engine::kits::callRecordFile());
    for (const auto& line : log.lines()) everything += line.text + "\n";
    const std::vector<std::string> secrets = engine::kits::config::secretValues();
    ASSERT_GE(secrets.size(), 28u);
    for (const std::string& secret : secrets) EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    // The identifiers share their first 16 characters; not even that part shows.
    EXPECT_EQ(everything.find(engine::kits::config::list(engine::kits::config::kAchievements).front().substr(0, 16)),
              std::string::npos);
    EXPECT_EQ(everything.find(engine::device::uniqueIdentifier()), std::string::npos);
}

}  // namespace
