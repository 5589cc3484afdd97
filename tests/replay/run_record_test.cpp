// Tests of a recorded run's forms (text, packed, shared) and of the store that keeps the last and the best.
#include "replay/run_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "platform/engine.h"
#include "replay/run_store.h"
#include "support/temporary_folder.h"

namespace zintaro {
namespace {

RunRecord sampleRun() {
    RunRecord r;
    r.gameVersion = ZINTARO_VERSION;
    r.startedAt = 1798100000;
    r.seed = 4000000000u;
    r.left = 2;
    r.right = 0;
    r.screenWidth = 1081;
    r.screenHeight = 2340;
    r.record = 57;
    r.tutorial = 3;
    r.autopilot = true;
    r.colourBlindSafe = true;
    r.continued = true;
    r.carriedMetres = 44;
    r.carriedLevel = 4.75f;
    r.carriedStadium = engine::Vec3(0.93f, -1.1f / 3.0f, 56.17f);
    r.carriedGoal = engine::Vec3(0.93f, -8.97f, 44.2f);
    r.carriedLine = 12.0f / 7.0f;
    r.offerUsed = true;
    for (int i = 0; i < 300; ++i)
        r.inputs.push_back({10 + i * 7, 8 + i * 6, i % 3 == 0 ? -1 : 1, i % 3 == 0 ? 270.25f : 811.0f, 1170.0f});
    // Two thumbs down in one frame.
    r.inputs.push_back({r.inputs.back().frame + 5, r.inputs.back().step + 4, -1, 200.0f, 1170.0f});
    r.inputs.push_back({r.inputs.back().frame, r.inputs.back().step, 1, 900.0f, 1170.0f});
    for (int s = 50; s <= 2000; s += 50)
        r.checks.push_back({s, std::uint64_t{0x9e3779b97f4a7c15u} * static_cast<std::uint64_t>(s)});
    r.endFrame = 2200;
    r.endStep = 2001;
    r.metres = 321;
    r.fell = true;
    return r;
}

void expectSame(const RunRecord& a, const RunRecord& b) {
    EXPECT_EQ(toText(a), toText(b));
    EXPECT_EQ(a.carriedStadium.y, b.carriedStadium.y);  // floats come back bit for bit
    EXPECT_EQ(a.carriedLine, b.carriedLine);
    ASSERT_EQ(a.inputs.size(), b.inputs.size());
    EXPECT_EQ(a.inputs[3].x, b.inputs[3].x);
    EXPECT_EQ(a.checks.back().hash, b.checks.back().hash);
    EXPECT_EQ(a.colourBlindSafe, b.colourBlindSafe);
    EXPECT_EQ(a.inputs.back().frame, b.inputs[b.inputs.size() - 2].frame);
}

TEST(RunRecordForms, TextPackedAndSharedFormsGiveTheSameRunBack) {
    const RunRecord run = sampleRun();
    const ParsedRun fromPlain = fromText(toText(run), ZINTARO_VERSION);
    ASSERT_TRUE(fromPlain.run) << fromPlain.error;
    expectSame(run, *fromPlain.run);

    const std::string packed = pack(run);
    EXPECT_LT(packed.size(), toText(run).size() / 2);
    const ParsedRun fromPacked = unpack(packed, ZINTARO_VERSION);
    ASSERT_TRUE(fromPacked.run) << fromPacked.error;
    expectSame(run, *fromPacked.run);

    const std::string shared = toShareText(run);
    EXPECT_EQ(shared.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << "only characters a link's fragment carries as they are";
    const ParsedRun fromShared = fromShareText(shared, ZINTARO_VERSION);
    ASSERT_TRUE(fromShared.run) << fromShared.error;
    expectSame(run, *fromShared.run);
    // Pasted with line breaks and blanks around it, it still reads.
    const ParsedRun pasted =
        fromShareText("  " + shared.substr(0, 40) + "\n" + shared.substr(40) + "\n", ZINTARO_VERSION);
    EXPECT_TRUE(pasted.run) << pasted.error;
}

TEST(RunRecordForms, BadSharedTextIsRefusedWithTheReason) {
    const std::string shared = toShareText(sampleRun());
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"a character outside the alphabet", shared.substr(0, 20) + "!" + shared.substr(20), "'!'"},
        {"cut short", shared.substr(0, shared.size() / 2), "damaged"},
        {"another text", "SGVsbG8gd29ybGQ", "not a recorded run"},
    };
    for (const Case& c : cases) {
        const ParsedRun r = fromShareText(c.text, ZINTARO_VERSION);
        EXPECT_FALSE(r.run) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    }
    const ParsedRun older = fromShareText(shared, "9.9.9");
    EXPECT_FALSE(older.run);
    EXPECT_NE(older.error.find("recorded by zintaro " ZINTARO_VERSION), std::string::npos) << older.error;
}

class RunStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEchoToStandardError(false);
        dataDir = test_support::temporaryFolder("zintaro-runs");
        ASSERT_FALSE(dataDir.empty());
        engine::device::setDataDirectory(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(RunStoreTest, KeepsTheLastFiftyAndTheBestTen) {
    // Seventy runs, two in each second; the long ones come early and would fall out of the last fifty.
    RunRecord run = sampleRun();
    for (int i = 0; i < 70; ++i) {
        run.startedAt = 1798100000 + i / 2;
        run.metres = i < 10 ? 1000 + i : i;
        ASSERT_TRUE(run_store::save(run));
    }
    const std::vector<run_store::StoredRun> kept = run_store::list();
    ASSERT_EQ(kept.size(), 60u);
    std::set<int> metres;
    for (const auto& k : kept) metres.insert(k.metres);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(metres.count(1000 + i)) << "best run " << i;
    for (int i = 20; i < 70; ++i) EXPECT_TRUE(metres.count(i)) << "recent run " << i;
    EXPECT_FALSE(metres.count(19));
    EXPECT_EQ(kept.front().metres, 69) << "newest first";
    ASSERT_TRUE(run_store::bestFile());
    const ParsedRun best = run_store::load(*run_store::bestFile());
    ASSERT_TRUE(best.run) << best.error;
    EXPECT_EQ(best.run->metres, 1009);
    // Nothing half-written is left behind.
    for (const auto& e : std::filesystem::directory_iterator(run_store::folder()))
        EXPECT_EQ(e.path().extension(), ".zrun") << e.path();
}

}  // namespace
}  // namespace zintaro
