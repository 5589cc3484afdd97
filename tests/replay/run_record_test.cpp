// Tests of a recorded run's forms (text, packed, shared) and of the store that keeps the last and the best.
#include "replay/run_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine.h"
#include "replay/run_store.h"
#include "replay/watch_run.h"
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

// Both sides go through toText, so a field the text dropped or rounded would still compare equal
// there; the direct comparisons after it cover that gap. The first run needs at least four taps
// and one check, as indexes are used unguarded.
void expectSame(const RunRecord& a, const RunRecord& b) {
    EXPECT_EQ(toText(a), toText(b));
    EXPECT_EQ(a.carriedStadium.y, b.carriedStadium.y);  // floats come back bit for bit
    EXPECT_EQ(a.carriedLine, b.carriedLine);
    // Stops this helper before b is indexed with a different length; the calling test itself goes
    // on.
    ASSERT_EQ(a.inputs.size(), b.inputs.size());
    EXPECT_EQ(a.inputs[3].x, b.inputs[3].x);
    EXPECT_EQ(a.checks.back().hash, b.checks.back().hash);
    EXPECT_EQ(a.colourBlindSafe, b.colourBlindSafe);
    // Last tap against the last but one: equal only because the two thumbs share a frame, which
    // must survive the round trip.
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
    // Each reason is only a fragment searched for in the error, so the wording around it may
    // change. The half text still consists of allowed characters, so it has to be refused for its
    // content.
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
    // The text is intact here and only the reader's version differs; the error must name the
    // version the run was recorded with.
    const ParsedRun older = fromShareText(shared, "9.9.9");
    EXPECT_FALSE(older.run);
    EXPECT_NE(older.error.find("recorded by zintaro " ZINTARO_VERSION), std::string::npos) << older.error;
}

// One line of a good run's text replaced (or added before the end): the number in it is out of range.
std::string withLine(const std::string& text, const std::string& key, const std::string& line) {
    std::string out;
    std::size_t at = 0;
    bool replaced = false;
    while (at < text.size()) {
        const std::size_t next = text.find('\n', at);
        const std::string current = text.substr(at, next - at);
        at = next + 1;
        if (!replaced && current.rfind(key + " ", 0) == 0) {
            out += line + "\n";
            replaced = true;
            continue;
        }
        if (!replaced && current.rfind("end ", 0) == 0) out += line + "\n";
        out += current + "\n";
    }
    return out;
}

TEST(RunRecordLimits, EveryNumberOutOfItsRangeIsRefusedInEveryForm) {
    RunRecord small = sampleRun();
    small.inputs.resize(2);
    const std::string text = toText(small);
    struct Case {
        const char* key;
        std::string line;
    };
    const Case cases[] = {
        {"clock", "clock 12 1e300"},  // time owed to the fixed steps: Watch would play it out for ever
        {"clock", "clock 12 1000000"},
        {"clock", "clock 12 0.02"},
        {"clock", "clock inf 0"},
        {"clock", "clock 1e300 0"},
        {"started", "started -5"},
        {"pair", "pair 2 2147483647"},
        {"record", "record -1"},
        {"record", "record 2147483647"},
        {"tutorial", "tutorial -3"},
        {"continued", "continued 1 44 inf 0 0 0 0 0 0 0"},
        {"continued", "continued 1 44 4.75 0 0 3e38 0 0 0 0"},
        {"continued", "continued 1 -44 4.75 0 0 0 0 0 0 0"},
        {"end", "end 2200 2001 -7 1"},
        {"end", "end 99999999999999 2001 321 1"},
        {"end", "end 2200 99999999 321 1"},
        {"tap", "tap 9223372036854775807 0 -1 100 300"},  // a sum that would overflow with the next tap
        {"tap", "tap 0 9223372036854775807 1 100 300"},
        {"tap", "tap 1 1 1 nan 300"},
        {"tap", "tap 1 1 1 100 -1e30"},
    };
    for (const Case& c : cases) {
        const std::string bad = withLine(text, c.key, c.line);
        ASSERT_NE(bad, text) << c.line;
        EXPECT_FALSE(fromText(bad, ZINTARO_VERSION).run) << c.line;
        EXPECT_FALSE(unpack(bad, ZINTARO_VERSION).run) << c.line;
    }
    // Two taps whose frames would overflow a 64-bit sum together.
    const std::string overflow =
        withLine(withLine(text, "tap", "tap 9223372036854775807 0 -1 100 300"), "check", "tap 9 9 1 100 300");
    EXPECT_FALSE(fromText(overflow, ZINTARO_VERSION).run);
    // A shared text of a run whose clock owes 1e300 s of steps is refused before anyone watches it.
    RunRecord owing = small;
    owing.accumulator = 1e300;
    const ParsedRun shared = fromShareText(toShareText(owing), ZINTARO_VERSION);
    EXPECT_FALSE(shared.run);
    EXPECT_NE(shared.error.find("owes"), std::string::npos) << shared.error;
    EXPECT_TRUE(fromText(text, ZINTARO_VERSION).run) << "the good run still reads";
}

// The longest run a recording holds, every tap with its longest numbers, reads back from every form;
// one text larger than that is refused packed or plain, without being unpacked whole.
TEST(RunRecordLimits, TheLongestRunTheGameRecordsReadsBackAndALargerOneIsRefused) {
    RunRecord r = sampleRun();
    r.inputs.clear();
    r.checks.clear();
    std::int64_t frame = 0;
    for (std::size_t i = 0; i < RunLimits::kMostTaps; ++i) {
        frame += i == 1 ? RunLimits::kMostFrames - 2 * static_cast<std::int64_t>(RunLimits::kMostTaps) : 1;
        r.inputs.push_back({frame, std::min<std::int64_t>(static_cast<std::int64_t>(i), RunLimits::kMostSteps), -1,
                            -1.23456789e-05f, -999999.938f});
    }
    for (std::int64_t c = 1; c <= RunLimits::kMostChecks; ++c)
        r.checks.push_back({c * RunRecord::kCheckInterval, 0xfedcba9876543210u});
    r.endFrame = RunLimits::kMostFrames;
    r.endStep = RunLimits::kMostSteps;
    r.metres = RunLimits::kMostMetres;
    ASSERT_EQ(outsideLimits(r), "");
    const std::string text = toText(r);
    EXPECT_GT(text.size(), std::size_t{4} << 20) << "more than the old bound of the packed form";
    EXPECT_LE(text.size(), RunLimits::kMostTextBytes);
    const ParsedRun packed = unpack(pack(r), ZINTARO_VERSION);
    ASSERT_TRUE(packed.run) << packed.error;
    EXPECT_EQ(packed.run->inputs.size(), RunLimits::kMostTaps);
    const ParsedRun shared = fromShareText(toShareText(r), ZINTARO_VERSION);
    ASSERT_TRUE(shared.run) << shared.error;

    // Blank lines past the bound: the plain text and its packed form are both refused for their size.
    const std::string padded = text.substr(0, text.size() - 1) + std::string(RunLimits::kMostTextBytes, '\n');
    EXPECT_NE(fromText(padded, ZINTARO_VERSION).error.find("larger"), std::string::npos);
    uLongf size = compressBound(static_cast<uLong>(padded.size()));
    std::string packedPadded(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packedPadded.data()), &size,
                        reinterpret_cast<const Bytef*>(padded.data()), static_cast<uLong>(padded.size()), 9),
              Z_OK);
    packedPadded.resize(size);
    EXPECT_NE(unpack(packedPadded, ZINTARO_VERSION).error.find("larger"), std::string::npos);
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
        // Runs 0 and 1 share a second, as do 68 and 69, so the start time alone cannot tell stored
        // runs apart.
        run.startedAt = 1798100000 + i / 2;
        // Metres identify each run: 1000 to 1009 for the first ten, then the index itself.
        run.metres = i < 10 ? 1000 + i : i;
        ASSERT_TRUE(run_store::save(run));
    }
    const std::vector<run_store::StoredRun> kept = run_store::list();
    // Runs 20 to 69 are the last fifty and runs 0 to 9 the best ten. The groups do not overlap, so
    // 60 stay and runs 10 to 19 go.
    ASSERT_EQ(kept.size(), 60u);
    std::set<int> metres;
    for (const auto& k : kept) metres.insert(k.metres);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(metres.count(1000 + i)) << "best run " << i;
    for (int i = 20; i < 70; ++i) EXPECT_TRUE(metres.count(i)) << "recent run " << i;
    EXPECT_FALSE(metres.count(19));
    // Run 68 started in the same second, so the order has to hold within a second too.
    EXPECT_EQ(kept.front().metres, 69) << "newest first";
    ASSERT_TRUE(run_store::bestFile());
    const ParsedRun best = run_store::load(*run_store::bestFile());
    ASSERT_TRUE(best.run) << best.error;
    EXPECT_EQ(best.run->metres, 1009);
    // Nothing half-written is left behind.
    for (const auto& e : std::filesystem::directory_iterator(run_store::folder()))
        EXPECT_EQ(e.path().extension(), ".zrun") << e.path();
}

// A run the reader would refuse is never written; a part a kill left before its rename is removed at the
// next start, and the runs written whole stay.
TEST_F(RunStoreTest, NothingUnreadableIsWrittenAndAKilledWritesPartIsRemovedAtTheStart) {
    engine::log::Capture log;
    RunRecord outside = sampleRun();
    outside.record = 2147483647;  // a stored record no run reaches
    EXPECT_FALSE(run_store::save(outside));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("not kept"), std::string::npos) << log.lines()[0].text;
    EXPECT_TRUE(run_store::list().empty());

    const auto kept = run_store::save(sampleRun());
    ASSERT_TRUE(kept);
    const std::filesystem::path part = kept->string() + ".part";
    std::ofstream(part) << "half a run";
    run_store::removeLeftovers();
    EXPECT_FALSE(std::filesystem::exists(part));
    EXPECT_TRUE(run_store::load(*kept).run);
}

// The ghost and Watch take the longest run that reads: a damaged longest file, or a pipe named like a
// long run, is skipped with a line naming it, and the next pruning removes it.
TEST_F(RunStoreTest, TheBestRunIsTheLongestThatReadsWhateverTheNamesSay) {
    RunRecord run = sampleRun();
    std::vector<std::filesystem::path> files;
    for (const int metres : {30, 90, 60}) {
        run.metres = metres;
        ++run.startedAt;
        files.push_back(*run_store::save(run));
    }
    std::ofstream(files[1], std::ios::trunc) << "\x78\x9c not a run any more";
    const std::filesystem::path pipe = run_store::folder() / "run-001798100099-0-5000m.zrun";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    engine::log::Capture log;
    ASSERT_TRUE(run_store::bestFile());
    EXPECT_EQ(*run_store::bestFile(), files[2]);
    auto linesNaming = [&](const std::filesystem::path& file) {
        int n = 0;
        for (const engine::log::Line& l : log.lines()) n += l.text.find(file.filename().string()) != std::string::npos;
        return n;
    };
    EXPECT_EQ(linesNaming(files[1]), 1) << "one line a launch for each";
    EXPECT_EQ(linesNaming(pipe), 1);
    const std::optional<RunRecord> watched = runToWatch();
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->metres, 60);

    run.metres = 10;
    ++run.startedAt;
    ASSERT_TRUE(run_store::save(run));
    EXPECT_FALSE(std::filesystem::exists(files[1]));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pipe)));
    EXPECT_EQ(run_store::list().size(), 3u);
}

}  // namespace
}  // namespace zintaro
