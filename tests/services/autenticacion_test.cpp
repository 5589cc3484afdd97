// The games-service component: threshold walks, character counts, sign-in paths, screens and run reports.
#include "services/autenticacion.h"

#include "characters/personajes_en_juego.h"
#include "kits/kit_test_fixture.h"
#include "platform/kits/games_kit.h"
#include "services/fake_games_kit.h"
#include "services/run_reports.h"

namespace {

using namespace engine::kits;
using kit_test::KitFixture;
using services_test::FakeGamesKit;

// Slots are 1-based positions in the configured list of 22 identifiers.
std::vector<std::string> slots(int first, int last) {
    // The identifiers come from the configuration, so the expectations follow that list and only
    // the positions are fixed in the tests.
    const std::vector<std::string> ids = config::list(config::kAchievements);
    std::vector<std::string> out;
    // Slot 1 is index 0, so slots(1, 3) gives indices 0 to 2. A last slot below the first gives an
    // empty list; one beyond the list's end is not checked for.
    for (int s = first; s <= last; ++s) out.push_back(ids[static_cast<std::size_t>(s - 1)]);
    return out;
}

class AutenticacionFakeKitTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        installGames(&fake);
    }
    void TearDown() override {
        // The kit is a member of this fixture, so it is taken out while it still exists, before
        // the base class cleans up.
        installGames(nullptr);
        KitFixture::TearDown();
    }
    zintaro::Autenticacion& make() {
        engine::GameObject& o = world.create("Autenticacion");
        return o.add<zintaro::Autenticacion>();
    }
    FakeGamesKit fake;
};

// A case names the slots that must be reported after one call; total chooses between the distance
// of one run and the sum of all runs.
struct WalkCase {
    const char* name;
    bool total;
    int metres;
    int firstSlot;
    int lastSlot;  // below firstSlot: nothing reported
};

// GoogleTest finds this by argument lookup and prints the case's name in failures in place of the
// struct's raw bytes.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class ThresholdWalkTest : public AutenticacionFakeKitTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ThresholdWalkTest, ReportsEveryReachedSlotUpToTheFirstMissed) {
    const WalkCase& c = GetParam();
    zintaro::Autenticacion& a = make();
    engine::log::Capture log;
    if (c.total) {
        a.ReportAchievementTotalMeters(c.metres);
    } else {
        a.ReportAchievementMeters(c.metres);
    }
    // The whole list is compared, so a slot out of order, reported twice or beyond the first one
    // missed fails the test.
    EXPECT_EQ(fake.reported, c.lastSlot >= c.firstSlot ? slots(c.firstSlot, c.lastSlot) : std::vector<std::string>{});
    // One line for each call, however many slots it reports.
    EXPECT_EQ(log.count("Trying to report achievement"), 1);
}

// The cases sit on both sides of a threshold: 19 metres report nothing and 20 report slot 1; 9999
// stop at slot 8 and 10000 add slot 9. Totals start at slot 10, so total_99, with a last slot of
// 9, expects nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdWalkTest,
    ::testing::Values(WalkCase{"run_19", false, 19, 1, 0}, WalkCase{"run_20", false, 20, 1, 1},
                      WalkCase{"run_9999", false, 9999, 1, 8}, WalkCase{"run_10000", false, 10000, 1, 9},
                      WalkCase{"run_negative", false, -5, 1, 0}, WalkCase{"total_99", true, 99, 10, 9},
                      WalkCase{"total_99999", true, 99999, 10, 17}, WalkCase{"total_100000", true, 100000, 10, 18}),
    [](const auto& test) { return std::string(test.param.name); });

struct CharacterCase {
    const char* name;
    int lineUp;
    int dataFiles;  // Character_2 .. Character_(1 + dataFiles) exist
    int lastSlot;   // below 19: nothing reported
};

void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

class CharacterAchievementTest : public AutenticacionFakeKitTest, public ::testing::WithParamInterface<CharacterCase> {
protected:
    // Builds a small assets folder for each case, so that the number of character files is the
    // case's own and not the game's. The services configuration is copied along because the
    // achievement list is still needed.
    void SetUp() override {
        AutenticacionFakeKitTest::SetUp();
        originalAssets = engine::resources::assetsDirectory();
        assets = dataDir / "assets";
        std::filesystem::create_directories(assets / "config");
        std::filesystem::create_directories(assets / "XMLDatosPersonajes");
        std::filesystem::copy_file(originalAssets / "config" / "services.json", assets / "config" / "services.json");
        // Numbers start at 2: three data files give Character_2, Character_3 and Character_4, and
        // none leaves the folder empty.
        for (int id = 2; id < 2 + GetParam().dataFiles; ++id) {
            std::ofstream f(assets / "XMLDatosPersonajes" / ("Character_" + std::to_string(id) + ".xml"));
            f << "<data><id>" << id << "</id><name>C" << id
              << "</name><singleMts>0</singleMts><totalMts>0</totalMts><share>0</share></data>";
        }
        engine::resources::setAssetsDirectory(assets);
        // Must follow the change of folder, so that the configuration is read from the new one.
        config::reload();
    }
    void TearDown() override {
        // The assets folder is a setting of the whole process; left as it is, later tests would
        // look in this test's folder.
        engine::resources::setAssetsDirectory(originalAssets);
        AutenticacionFakeKitTest::TearDown();
    }
    std::filesystem::path originalAssets;
    std::filesystem::path assets;
};

// Characters count from the third model on, and only with a data file. Twelve models with ten
// files give ten characters and slots 19 to 22; with three files they give three characters and
// slots 19 and 20. Two models give none, however many files there are.
TEST_P(CharacterAchievementTest, CountsAvailableCharactersBeyondTheTwoBuiltIn) {
    const CharacterCase& c = GetParam();
    // A small run scene: two runners and the line-up loader with c.lineUp character models.
    world.beginCreation();
    engine::GameObject& left = world.create("personajeIzq");
    engine::GameObject& right = world.create("personajeDer");
    zintaro::PersonajesEnJuego& lineUp = world.create("ControladorPersonajes").add<zintaro::PersonajesEnJuego>();
    // The runners and the models are filled in before endCreation(), so the loader has them all
    // when the creation of the scene is finished.
    lineUp._Jugador_Izq = &left;
    lineUp._Jugador_Der = &right;
    for (int i = 0; i < c.lineUp; ++i)
        lineUp._Personajes.push_back(
            engine::Template{"model" + std::to_string(i), {}, engine::identityRotation(), [](engine::GameObject& root) {
                                 // The model is a bare object with an Animator, made by the
                                 // function itself, so no model file is needed.
                                 root.add<engine::Animator>();
                             }});
    world.endCreation();
    zintaro::Autenticacion& a = make();
    a.ReportAchievementCharacter();
    EXPECT_EQ(fake.reported, c.lastSlot >= 19 ? slots(19, c.lastSlot) : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterAchievementTest,
                         ::testing::Values(CharacterCase{"two_in_line_up", 2, 10, 0},
                                           CharacterCase{"twelve_all_available", 12, 10, 22},
                                           CharacterCase{"twelve_three_available", 12, 3, 20},
                                           CharacterCase{"three_none_available", 3, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// With no line-up in the world the component has nothing to count, and must return without a
// report.
TEST_F(AutenticacionFakeKitTest, NoLineUpLoaderMeansNoCharacterAchievement) {
    make().ReportAchievementCharacter();
    EXPECT_TRUE(fake.reported.empty());
}

// The fake kit offers no achievements here, which is logged as an error but must not hold back the
// sign-in achievement, as that one does not depend on the loaded list.
TEST_F(AutenticacionFakeKitTest, AnEmptyAchievementListStillReportsTheSignInAchievement) {
    engine::log::Capture log;
    make();
    runFrames(4);
    EXPECT_TRUE(log.contains("Error: no achievements found"));
    EXPECT_EQ(fake.reported, (std::vector<std::string>{"Achievement01"}));
    EXPECT_TRUE(log.contains("Successfully reported achievement progress"));
}

TEST_F(AutenticacionFakeKitTest, TheGameOverReportGoesThroughTheSurvivingComponent) {
    // Without the component (a run started straight into "gameplay") nothing happens.
    zintaro::reportRunToGamesService(120, 900);
    EXPECT_TRUE(fake.reported.empty());
    make();
    zintaro::reportRunToGamesService(120, 900);
    // 120 metres in one run reach slots 1 to 3, short of the 200 of slot 4; a total of 900 reaches
    // slots 10 to 12, short of the 1000 of slot 13. The run's slots are reported before the
    // total's.
    std::vector<std::string> expected = slots(1, 3);
    for (const std::string& id : slots(10, 12)) expected.push_back(id);
    EXPECT_EQ(fake.reported, expected);
    // Only the run's own distance is a score, not the total, and the report made before the
    // component existed was dropped, not kept for later.
    EXPECT_EQ(fake.scores, (std::vector<std::int64_t>{120}));
}

// With the local games service.
class AutenticacionTest : public KitFixture {
protected:
    // Adds the control the component hides after signing in. The test keeps a pointer to it, to
    // look at or destroy it later.
    zintaro::Autenticacion& make() {
        engine::GameObject& o = world.create("Autenticacion");
        zintaro::Autenticacion& a = o.add<zintaro::Autenticacion>();
        mando = &world.create("mando", &o);
        a.mando = &mando->add<engine::Button>();
        return a;
    }
    double progressOf(const std::string& id) {
        for (const AchievementProgress& p : games().achievements())
            if (p.id == id) return p.percentCompleted;
        // An identifier the service does not know gives -1, apart from the 0 of a known
        // achievement without progress.
        return -1.0;
    }
    engine::GameObject* mando = nullptr;
};

TEST_F(AutenticacionTest, ASuccessfulSignInChecksAchievementsReportsTheSignInOneAndHidesTheControl) {
    startKits();
    engine::log::Capture log;
    zintaro::Autenticacion& a = make();
    runFrames(6);
    std::vector<std::string> texts;
    for (const auto& line : log.lines()) texts.push_back(line.text);
    // The complete log in order, so an additional line, such as a second sign-in, fails the test
    // too.
    EXPECT_EQ(texts, (std::vector<std::string>{"Authenticated, checking achievements", "Got 23 achievements",
                                               "Successfully reported achievement progress"}));
    EXPECT_TRUE(a.autenticado);
    EXPECT_FALSE(a.unaVez);
    EXPECT_FALSE(mando->activeSelf());
    EXPECT_DOUBLE_EQ(progressOf("Achievement01"), 100.0);
    // The component has to outlive the scene it was made in, because the report at the end of a
    // run looks for it from another scene.
    EXPECT_TRUE(a.object().survivesSceneLoads());
}

TEST_F(AutenticacionTest, ARefusedSignInLoadsNothingAndLeavesTheControlVisible) {
    engine::settings::setInt("kit.games.refuseSignIn", 1);
    startKits();
    engine::log::Capture log;
    zintaro::Autenticacion& a = make();
    // Other tests see the sign-in finished after 3 frames; waiting 10 gives a wrongly started load
    // time to show up.
    runFrames(10);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Failed to authenticate");
    EXPECT_FALSE(a.autenticado);
    EXPECT_TRUE(a.unaVez);
    EXPECT_TRUE(mando->activeSelf());
    EXPECT_EQ(countOp("games", "load_achievements"), 0);
    // Zero and not -1: the achievement is known to the service, it just has no progress.
    EXPECT_DOUBLE_EQ(progressOf("Achievement01"), 0.0);
}

TEST_F(AutenticacionTest, AControlGoneWithItsSceneIsNoObstacleToTheSignIn) {
    startKits();
    zintaro::Autenticacion& a = make();
    // Destroyed before the first frame, so the sign-in ends with the component's control already
    // gone; it must still complete and clear unaVez.
    world.destroy(*mando);
    runFrames(3);
    EXPECT_TRUE(a.autenticado);
    EXPECT_FALSE(a.unaVez);
}

TEST_F(AutenticacionTest, TheButtonsOpenTheServiceScreens) {
    startKits();
    zintaro::Autenticacion& a = make();
    runFrames(3);
    engine::Operations ops;
    a.listOperations(ops);
    // The screens are opened by operation name, as a button does it, so the names have to match
    // the registered ones, including their different first letters.
    ASSERT_EQ(ops.call("mostrarLogros", std::nullopt), engine::Operations::Result::Done);
    EXPECT_EQ(games().openScreen(), GamesScreen::Achievements);
    // Closed in between, so the second check can only be met by the screen the second operation
    // opens.
    games().closeScreen();
    ASSERT_EQ(ops.call("MostrarRanking", std::nullopt), engine::Operations::Result::Done);
    EXPECT_EQ(games().openScreen(), GamesScreen::Leaderboard);
}

TEST_F(AutenticacionTest, RunReportsReachTheLeaderboardAndSurviveARestart) {
    startKits();
    make();
    runFrames(3);
    zintaro::reportRunToGamesService(250, 1200);
    // Gives the service time to carry out the reports before it is started anew.
    runFrames(2);
    // Starting the kits again plays the part of a restart: the score and the progress read below
    // must come from what was saved.
    startKits();
    const std::vector<ScoreEntry> top = games().topScores("Ranking", 5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].value, 250);
    EXPECT_DOUBLE_EQ(progressOf(slots(4, 4)[0]), 100.0);    // 200 metres in one run
    EXPECT_DOUBLE_EQ(progressOf(slots(5, 5)[0]), 0.0);      // not 500
    EXPECT_DOUBLE_EQ(progressOf(slots(13, 13)[0]), 100.0);  // 1000 in total
}

}  // namespace
