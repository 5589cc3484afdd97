// The local games service: later-frame answers, the sign-in switch, stored progress and scores, its screens.
#include "platform/kits/games_kit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "kits/kit_test_fixture.h"
#include "platform/device/device.h"
#include "platform/kits/local_games_kit.h"

namespace {

using namespace engine::kits;
using kit_test::KitFixture;

// Exercises the local games service through its answers, its stored progress and scores, and its
// screens. An answer is delivered by a later frame, so the tests run frames before they read one.
// A second startKits stands for a new launch, and games_service.json in the data directory carries
// the state from one launch to the next. Reports count only once signIn has succeeded on the
// running kit, while stored progress and scores can be read back without it.
class GamesKitTest : public KitFixture {
protected:
    // Tests pick achievements by position in the configured list, so they do not depend on how the
    // identifiers are spelled.
    std::vector<std::string> ids() { return config::list(config::kAchievements); }

    // Runs one frame more than the configured delay, so the answer arrives while the local flag it
    // writes to still exists. The final check catches an answer that never came, which the
    // assertion inside the callback could not. A failed assertion leaves this helper only, not the
    // test that called it.
    void signIn() {
        bool answered = false;
        games().authenticate([&](bool ok) {
            answered = true;
            ASSERT_TRUE(ok);
        });
        runFrames(engine::settings::getInt("kit.games.delayFrames") + 1);
        ASSERT_TRUE(answered);
    }

    double progressOf(const std::string& id) {
        for (const AchievementProgress& a : games().achievements())
            if (a.id == id) return a.percentCompleted;
        // An unknown identifier gives -1, which keeps it apart from a known achievement with no
        // progress, whose value is 0.
        return -1.0;
    }
};

// The settings to apply and the answer they must give. A delay of 0 still answers on frame 1,
// since no answer comes inside the call, and a delay of 4 answers on frame 4.
struct SignInCase {
    const char* name;
    int refuse;
    int delayFrames;
    int answerFrame;  // the frame (counted from 1) whose start brings the answer
    bool signedIn;
};

void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignInTest : public GamesKitTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, AnswersOnTheConfiguredLaterFrameNeverInsideTheCall) {
    const SignInCase& c = GetParam();
    engine::settings::setInt("kit.games.refuseSignIn", c.refuse);
    engine::settings::setInt("kit.games.delayFrames", c.delayFrames);
    startKits();
    std::optional<bool> answer;
    int answeredAt = 0;
    games().authenticate([&](bool ok) {
        answer = ok;
        answeredAt = static_cast<int>(engine::time::frameCount()) + 1;
    });
    EXPECT_FALSE(answer.has_value());
    // Two frames more than needed let a late answer still arrive, so it shows up as a wrong frame
    // number and not just as a missing answer.
    runFrames(c.answerFrame + 2);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.signedIn);
    EXPECT_EQ(answeredAt, c.answerFrame);
    EXPECT_EQ(games().isAuthenticated(), c.signedIn);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignInTest,
                         ::testing::Values(SignInCase{"accepted", 0, 0, 1, true}, SignInCase{"refused", 1, 0, 1, false},
                                           SignInCase{"slow", 0, 4, 4, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GamesKitTest, ProgressAndScoresPersistAcrossAKitRestart) {
    startKits();
    signIn();
    std::vector<bool> accepted;
    auto note = [&](bool ok) { accepted.push_back(ok); };
    games().reportProgress(ids()[0], 100.0, note);
    games().reportProgress(ids()[5], 40.0, note);
    games().reportProgress("Achievement01", 100.0, note);
    // The scores go in out of order, so reading back 120, 75, 30 after the restart shows that the
    // list is ranked by value and not by arrival.
    for (int score : {30, 120, 75}) games().reportScore(score, "Ranking");
    runFrames(2);
    EXPECT_EQ(accepted, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "games_service.json"));

    // A new launch: the kit starts again from what the data directory holds.
    startKits();
    EXPECT_DOUBLE_EQ(progressOf(ids()[0]), 100.0);
    EXPECT_DOUBLE_EQ(progressOf(ids()[5]), 40.0);
    // Never reported, yet listed: 0 shows that the service knows the achievement, where an unknown
    // one would give -1.
    EXPECT_DOUBLE_EQ(progressOf(ids()[1]), 0.0);
    EXPECT_DOUBLE_EQ(progressOf("Achievement01"), 100.0);
    const std::vector<ScoreEntry> top = games().topScores("Ranking", 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].value, 120);
    EXPECT_EQ(top[1].value, 75);
    EXPECT_EQ(top[2].value, 30);
}

// The browser build copies the data directory to lasting storage when told: each write of the
// service's file must tell it, once the file holds the new report.
TEST_F(GamesKitTest, EachWriteOfItsFileIsHandedOnToBePersisted) {
    startKits();
    signIn();
    std::vector<std::string> filesSeen;
    // The callback reads the file at the moment it is called, so each entry is what was on disk
    // then. A hand-over made before the write would record the older content.
    engine::device::setDataPersister([&] {
        std::ifstream in(dataDir / "games_service.json");
        filesSeen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    games().reportProgress(ids()[0], 50.0, nullptr);
    games().reportProgress(ids()[0], 20.0, nullptr);  // lower: nothing new to write
    games().reportScore(75, "Ranking");
    runFrames(2);
    // The persister holds references to this test's locals, so it must be removed before they go
    // out of scope.
    engine::device::setDataPersister(nullptr);
    // Three reports make two writes, because 20 after 50 changes nothing. The first text holds 50
    // but not yet 75, so each report is written by itself and not gathered with the next.
    ASSERT_EQ(filesSeen.size(), 2u);
    EXPECT_NE(filesSeen[0].find("50"), std::string::npos);
    EXPECT_EQ(filesSeen[0].find("75"), std::string::npos);
    EXPECT_NE(filesSeen[1].find("75"), std::string::npos);
}

TEST_F(GamesKitTest, RefusesReportsItCannotTakeAndNeverLowersProgress) {
    startKits();
    std::vector<bool> accepted;
    auto note = [&](bool ok) { accepted.push_back(ok); };
    games().reportProgress(ids()[0], 100.0, note);  // not signed in yet
    games().reportScore(50, "Ranking");
    runFrames(2);
    signIn();
    games().reportProgress("NotAnAchievement", 100.0, note);
    games().reportProgress(ids()[2], 80.0, note);
    games().reportProgress(ids()[2], 20.0, note);
    games().reportScore(50, "Elsewhere");
    runFrames(2);
    // In order: not signed in, an unknown identifier, 80, then 20. The lower report is answered
    // with true although the stored value stays at 80. Scores have no callback, so their refusal
    // shows only in the empty lists below.
    EXPECT_EQ(accepted, (std::vector<bool>{false, false, true, true}));
    EXPECT_DOUBLE_EQ(progressOf(ids()[0]), 0.0);
    EXPECT_DOUBLE_EQ(progressOf(ids()[2]), 80.0);
    EXPECT_TRUE(games().topScores("Ranking", 10).empty());
    EXPECT_TRUE(games().topScores("Elsewhere", 10).empty());
}

TEST_F(GamesKitTest, KeepsOnlyTheBestScores) {
    startKits();
    signIn();
    for (int score = 1; score <= 15; ++score) games().reportScore(score, "Ranking");
    runFrames(2);
    const std::vector<ScoreEntry> top = games().topScores("Ranking", 100);
    // Of the scores 1 to 15 the best ten remain, 15 down to 6. Asking for 100 returns no more than
    // those, and asking for 3 cuts the list further.
    ASSERT_EQ(top.size(), LocalGamesKit::kScoresKept);
    EXPECT_EQ(top.front().value, 15);
    EXPECT_EQ(top.back().value, 6);
    EXPECT_EQ(games().topScores("Ranking", 3).size(), 3u);
}

TEST_F(GamesKitTest, ScreensOpenOnlyForASignedInPlayerAndClose) {
    startKits();
    games().showAchievements();
    EXPECT_EQ(games().openScreen(), GamesScreen::None);
    signIn();
    games().reportProgress(ids()[0], 100.0, nullptr);
    runFrames(2);
    games().showAchievements();
    EXPECT_EQ(games().openScreen(), GamesScreen::Achievements);
    games().closeScreen();
    EXPECT_EQ(games().openScreen(), GamesScreen::None);
    games().showLeaderboard();
    EXPECT_EQ(games().openScreen(), GamesScreen::Leaderboard);
    // With true as second argument, each operation carries its detail after a colon. The refused
    // call is recorded too, so the log tells it apart from a call that never reached the kit.
    const std::vector<std::string> ops = kitOps("games", true);
    EXPECT_NE(std::find(ops.begin(), ops.end(), "show_achievements:not_signed_in"), ops.end());
    EXPECT_NE(std::find(ops.begin(), ops.end(), "show_achievements:1,23"), ops.end());
    EXPECT_NE(std::find(ops.begin(), ops.end(), "show_leaderboard:-"), ops.end());
}

TEST_F(GamesKitTest, AnUnreadableDataFileIsSetAsideAndTheServiceStartsEmpty) {
    {
        // The inner block closes the stream, so the text is on disk before the kit reads it.
        std::ofstream bad(dataDir / "games_service.json");
        bad << "{ not json";
    }
    // The capture has to exist before startKits, because the warning is logged while the kit
    // starts.
    engine::log::Capture log;
    startKits();
    EXPECT_TRUE(log.contains(engine::log::Level::Warning,
                             "kits: the games service data games_service.json is unreadable; it is set aside as "
                             "games_service.json.bad and the service starts empty"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "games_service.json.bad"));
    signIn();
    games().reportProgress(ids()[3], 100.0, nullptr);
    runFrames(2);
    startKits();
    EXPECT_DOUBLE_EQ(progressOf(ids()[3]), 100.0);
}

// Reads in binary mode, so the bytes compare exactly with the text that was written.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every field of the data file is read only when it has its type; a file with a field of another
// type is set aside under a name of its own, and the good values in it are kept.
TEST_F(GamesKitTest, FieldsOfTheWrongTypeSetTheFileAsideAndKeepTheGoodValues) {
    // Each text pairs a score of 40, well typed, with at least one field of the wrong type. An
    // entry with a bad player is dropped whole, even when its score is a number, while an entry
    // with no player at all is kept: a field may be missing but not mistyped.
    const char* const files[] = {
        R"({"leaderboards":{"Ranking":[{"player":7,"score":5},{"player":"Local player","score":40}]}})",
        R"({"leaderboards":{"Ranking":[{"player":null,"score":5},{"score":40}]}})",
        R"({"leaderboards":{"Ranking":[{"player":"x","score":"5"},{"score":40}]},"achievements":[]})",
        R"({"leaderboards":{"Other":{"score":5}, "Ranking": [{"score":40}]},"achievements":{"slot1":"full"}})",
        R"({"leaderboards":{"Ranking":[7, {"score":40}]},"achievements":{"slot1":[100]}})",
        R"({"leaderboards":{"Ranking":[{"score":40}]},"achievements":null})",
    };
    std::vector<std::string> setAside;
    for (const char* text : files) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the kit starts.
        std::ofstream(dataDir / "games_service.json", std::ios::trunc) << text;
        engine::log::Capture log;
        startKits();
        bool warned = false;
        for (const engine::log::Line& line : log.lines())
            warned = warned || (line.level == engine::log::Level::Warning &&
                                line.text.find("games_service.json") != std::string::npos);
        EXPECT_TRUE(warned) << text;
        // The score of the right type is kept, and kept again by the next launch.
        startKits();
        std::vector<ScoreEntry> top = games().topScores("Ranking", 10);
        ASSERT_EQ(top.size(), 1u) << text;
        EXPECT_EQ(top[0].value, 40);
        setAside.push_back(text);
    }
    // Each bad file is kept under a name of its own, none over an earlier one.
    std::vector<std::string> kept;
    // The prefix also matches names with something added after .bad, as later files need a name of
    // their own. Had the second start of a round set its file aside again, there would be more
    // files here than texts.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().starts_with("games_service.json.bad"))
            kept.push_back(fileText(entry.path()));
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    std::sort(setAside.begin(), setAside.end());
    EXPECT_EQ(kept, setAside);
}

TEST_F(GamesKitTest, ASaveCutShortLeavesNoTemporaryFileAfterTheNextStart) {
    std::ofstream(dataDir / "games_service.json") << R"({"leaderboards":{"Ranking":[{"score":40}]}})";
    // Stands for a save interrupted halfway: the temporary file holds broken JSON beside a
    // complete data file. The start must remove the one and read its score from the other.
    std::ofstream(dataDir / "games_service.json.tmp") << R"({"leaderboards":{"Ran)";
    startKits();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "games_service.json.tmp"));
    ASSERT_EQ(games().topScores("Ranking", 10).size(), 1u);
}

TEST_F(GamesKitTest, TheDataFileNamesAchievementsByTheGamesSlotsNeverByTheConfiguredIdentifiers) {
    startKits();
    signIn();
    for (const std::string& id : ids()) games().reportProgress(id, 50.0, nullptr);
    games().reportProgress("Achievement01", 100.0, nullptr);
    runFrames(2);
    const std::string stored = fileText(dataDir / "games_service.json");
    // All the configured identifiers were reported, so a single one written out as itself would be
    // found here.
    for (const std::string& id : ids()) EXPECT_EQ(stored.find(id), std::string::npos) << id;
    EXPECT_NE(stored.find("slot22"), std::string::npos);
    startKits();
    for (const std::string& id : ids()) EXPECT_DOUBLE_EQ(progressOf(id), 50.0) << id;
    EXPECT_DOUBLE_EQ(progressOf("Achievement01"), 100.0);

    // A file written before, under the identifiers themselves, is still understood.
    std::ofstream(dataDir / "games_service.json", std::ios::trunc)
        << R"({"achievements":{")" << ids()[4] << R"(":100.0}})";
    // This start reads a file keyed by a configured identifier, and the progress must come back
    // under that same identifier.
    startKits();
    EXPECT_DOUBLE_EQ(progressOf(ids()[4]), 100.0);
}

TEST_F(GamesKitTest, AnswersOfAReplacedKitNeverArrive) {
    startKits();
    bool answered = false;
    games().authenticate([&](bool) { answered = true; });
    // Replaces the kit while the sign-in answer is still pending. The frames after it give a
    // leftover answer the chance to arrive, and it must not.
    startKits();
    runFrames(3);
    EXPECT_FALSE(answered);
}

}  // namespace
