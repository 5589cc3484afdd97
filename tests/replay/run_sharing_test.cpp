// Tests of sharing runs from the game-over screen: export to the clipboard, import back, bad text refused.
#include "replay/run_sharing.h"

#include <gtest/gtest.h>

#include "replay/run_record.h"
#include "replay/run_store.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class RunSharingTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine::device::setDataDirectory(dataDir);
        loadGameplay();
        frames();
    }
    static RunSharing& sharing() { return *engine::World::current().findComponent<RunSharing>(); }
    static std::string message() { return sharing().mensaje->text; }

    RunRecord played() {
        RunRecord r;
        r.gameVersion = ZINTARO_VERSION;
        r.startedAt = 1798100000;
        r.seed = 77;
        for (int i = 0; i < 120; ++i)
            r.inputs.push_back({20 + 9 * i, 16 + 7 * i, i % 2 ? 1 : -1, i % 2 ? 960.0f : 320.0f, 360.0f});
        for (int s = 50; s <= 900; s += 50)
            r.checks.push_back({s, std::uint64_t{0x1234567890abcdefu} ^ static_cast<std::uint64_t>(s)});
        r.endFrame = 1100;
        r.endStep = 910;
        r.metres = 87;
        r.fell = true;
        return r;
    }
};

TEST_F(RunSharingTest, TheButtonsComeWithTheGameOverScreen) {
    EXPECT_FALSE(sharing().exportButton->object().activeSelf());
    EXPECT_FALSE(sharing().importButton->object().activeSelf());
    juego().Retry();
    frames();
    // In the "More" panel, shown once it is opened.
    EXPECT_FALSE(sharing().exportButton->object().activeInHierarchy());
    ASSERT_TRUE(on<engine::Button>("botonMas").click()) << "\"More\" opens the panel";
    EXPECT_TRUE(sharing().exportButton->object().activeInHierarchy());
    EXPECT_TRUE(sharing().importButton->object().activeInHierarchy());
}

TEST_F(RunSharingTest, ExportedTextImportsBackAsTheSameRun) {
    sharing().exportRun();
    // Must come before the save below: the store is still empty here.
    EXPECT_NE(message().find("No recorded run"), std::string::npos) << message();

    const RunRecord run = played();
    ASSERT_TRUE(run_store::save(run));
    sharing().exportRun();
    const std::string text = engine::device::clipboardText();
    EXPECT_LT(text.size(), 2000u) << "short enough for a link's fragment";
    EXPECT_NE(message().find("87 m copied"), std::string::npos) << message();

    // The added line breaks stand for a sloppy paste; the import has to accept them around the
    // text.
    engine::device::setClipboardText("\n" + text + "\n");
    sharing().importRun();
    EXPECT_NE(message().find("87 m imported"), std::string::npos) << message();
    const ParsedRun imported = run_store::load(run_store::importedFile());
    ASSERT_TRUE(imported.run) << imported.error;
    EXPECT_EQ(toText(*imported.run), toText(run));
}

TEST_F(RunSharingTest, BadTextIsRefusedAndTheImportedRunStays) {
    const RunRecord run = played();
    engine::device::setClipboardText(toShareText(run));
    sharing().importRun();
    // Read back from the file, not taken from the run in memory, so the loop compares like with
    // like.
    const std::string good = toText(*run_store::load(run_store::importedFile()).run);
    const std::string shared = toShareText(run);
    // Nothing, a greeting, a text that decodes to something else, a run cut short.
    const std::vector<std::string> texts = {"", "hello, friend!", "aGVsbG8", shared.substr(0, shared.size() - 9)};
    for (const std::string& t : texts) {
        engine::device::setClipboardText(t);
        sharing().importRun();
        // rfind from position 0 matches only at the start, so the message has to begin with these
        // words.
        EXPECT_EQ(message().rfind("Not a run: ", 0), 0u) << "\"" << t << "\": " << message();
        EXPECT_EQ(toText(*run_store::load(run_store::importedFile()).run), good);
    }
}

// What comes back from a paste says what it was: nothing at all (a text too large for the system's
// clipboard reads as none) is not "an empty run", a text larger than any shared run says so, and a
// refused character is shown whole, not as its first byte.
TEST_F(RunSharingTest, APasteTooLargeOrEmptyOrWithAForeignCharacterSaysWhatItIs) {
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"nothing", "", "the clipboard holds no text, or one too large for it"},
        {"blanks", " \n\t", "the clipboard holds no text, or one too large for it"},
        {"larger than any run", std::string(RunLimits::kMostSharedChars + 1, 'A'), "too large for a shared run"},
        {"an accented letter",
         "eNpVjc\xc3\xa9"
         "EOgzAM",
         "the character '\xc3\xa9'"},
        {"a character of three bytes", "eNpVjc\xe2\x82\xac", "the character '\xe2\x82\xac'"},
        {"a lone byte",
         "eNpVjc\xa9"
         "xyz",
         "the byte 0xa9"},
        {"a control character", "eNpVjc\x07", "the byte 0x07"},
    };
    for (const Case& c : cases) {
        engine::device::setClipboardText(c.text);
        sharing().importRun();
        EXPECT_NE(message().find(c.said), std::string::npos) << c.what << ": " << message();
        EXPECT_EQ(message().find("the shared run is empty"), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace zintaro::testing
