// A run that comes from outside is believed only as far as its replay: an honest run verifies with the
// replay's own distance, and each kind of tampering is refused with its reason.
#include "replay/run_verification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/recorded_runs.h"
#include "scenes/run_replay_setup.h"

namespace {

using zintaro::RunRecord;
using zintaro::Verdict;
using zintaro::VerificationLimits;
using zintaro::VerificationResult;

// Feeds recorded runs to verifyRunFile and checks its verdict, reason, distance and frame count.
// The bytes come from the fixture's recording helpers and go to verify either untouched or after a
// round trip: read unpacks them, a test changes one field of the record, and pack makes a file of
// it again. Both helpers pass the build's own ZINTARO_VERSION, so a version mismatch comes from a
// test's edit of gameVersion. Bounds are tested with cut or foreign bytes, or with an honest file
// under tightened limits.
VerificationResult verify(const std::string& bytes, const VerificationLimits& limits = {}) {
    return zintaro::verifyRunFile(bytes, ZINTARO_VERSION, zintaro::runReplaySetup(), limits);
}

// A failed unpack marks the test as failed but does not stop it: the caller then gets a default
// RunRecord, so a test that indexes into the record has to check its sizes first.
RunRecord read(const std::string& bytes) {
    zintaro::ParsedRun parsed = zintaro::unpack(bytes, ZINTARO_VERSION);
    EXPECT_TRUE(parsed.run) << parsed.error;
    return parsed.run ? *parsed.run : RunRecord();
}

class RunVerificationTest : public zintaro::testing::RecordedRunsTest {};

TEST_F(RunVerificationTest, HonestRunsVerifyWithTheReplaysOwnDistance) {
    // The checks leave the player's language out: a run played in Spanish verifies here, where no
    // translation is loaded at all.
    const std::string spanish =
        recordRun("spanish", "--seed 2 --autopilot --lang Spanish", "set tutorial 3\nwait 700\n");
    for (const std::string& bytes : {fallingRun(1), autopilotRun(5, 900), spanish}) {
        const RunRecord run = read(bytes);
        const VerificationResult result = verify(bytes);
        EXPECT_EQ(result.verdict, Verdict::Verified) << result.reason;
        EXPECT_EQ(result.metres, run.metres);
        // Two zeros would satisfy the equality above, so the run must also have covered some
        // distance.
        EXPECT_GT(result.metres, 0);
        // Frames count from 0 and the end frame is replayed too: an endFrame of 899 means 900
        // frames.
        EXPECT_EQ(result.framesReplayed, run.endFrame + 1);
        EXPECT_STREQ(zintaro::verdictName(result.verdict), "verified");
    }
}

TEST_F(RunVerificationTest, TamperedRunsAreRefusedWithTheirReason) {
    const std::string honest = fallingRun(1);
    const RunRecord original = read(honest);
    ASSERT_TRUE(original.fell);
    // The cases below edit inputs[1] and checks[2]; stopping here keeps a short recording from
    // being indexed past its end.
    ASSERT_GE(original.inputs.size(), 2u);
    ASSERT_GE(original.checks.size(), 3u);
    struct Case {
        const char* what;
        std::function<void(RunRecord&)> tamper;
        std::vector<Verdict> verdicts;
        const char* reasonHas;
    };
    const std::vector<Case> cases = {
        {"a tap moved a frame later",
         [](RunRecord& r) { r.inputs[1].frame += 1; },
         {Verdict::Drifted, Verdict::WrongEnd},
         ""},
        {"the distance edited", [](RunRecord& r) { r.metres += 7; }, {Verdict::WrongEnd}, "claims"},
        {"a check hash edited", [](RunRecord& r) { r.checks[2].hash ^= 1u; }, {Verdict::Drifted}, "state hash"},
        {"a fall moved later", [](RunRecord& r) { r.endFrame += 30; }, {Verdict::WrongEnd}, "falls at frame"},
        {"another version",
         [](RunRecord& r) { r.gameVersion = "0.0.0-other"; },
         {Verdict::OtherVersion},
         "0.0.0-other"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from leaking into the next, so the verdict
        // belongs to that edit alone.
        RunRecord tampered = original;
        c.tamper(tampered);
        const VerificationResult result = verify(zintaro::pack(tampered));
        EXPECT_NE(result.verdict, Verdict::Verified) << c.what;
        EXPECT_NE(std::find(c.verdicts.begin(), c.verdicts.end(), result.verdict), c.verdicts.end())
            << c.what << ": " << zintaro::verdictName(result.verdict) << ", " << result.reason;
        EXPECT_NE(result.reason.find(c.reasonHas), std::string::npos) << c.what << ": " << result.reason;
        // A refused run reports no distance, so a caller cannot pick up the claimed metres by
        // overlooking the verdict.
        EXPECT_EQ(result.metres, 0) << c.what;
    }
    const VerificationResult edited = verify(zintaro::pack([&] {
        RunRecord r = original;
        r.checks[2].hash ^= 1u;
        return r;
    }()));
    // Checks 0 and 1 are left as recorded, so the first mismatch is at the third check, and the
    // result must name that check's step.
    EXPECT_EQ(edited.driftStep, original.checks[2].step);
}

TEST_F(RunVerificationTest, FilesOutsideTheBoundsAreRefusedBeforeAnyReplay) {
    const std::string honest = autopilotRun(6, 600);
    struct Case {
        const char* what;
        std::string bytes;
        VerificationLimits limits;
        Verdict verdict;
    };
    // Each of these limits is paired with the same honest bytes that are otherwise acceptable, so
    // the limit alone accounts for the refusal.
    VerificationLimits tinyFile;
    tinyFile.maxBytes = 64;
    VerificationLimits shortRuns;
    shortRuns.maxFrames = 100;
    const std::vector<Case> cases = {
        {"not a run at all", "hello, server", {}, Verdict::BadFile},
        {"empty", "", {}, Verdict::BadFile},
        {"larger than a run may be", honest, tinyFile, Verdict::BadFile},
        {"longer than a run may last", honest, shortRuns, Verdict::TooLong},
        {"cut short", honest.substr(0, honest.size() / 2), {}, Verdict::BadFile},
    };
    for (const Case& c : cases) {
        const VerificationResult result = verify(c.bytes, c.limits);
        EXPECT_EQ(result.verdict, c.verdict) << c.what << ": " << result.reason;
        EXPECT_FALSE(result.reason.empty()) << c.what;
        // No frame replayed shows that the refusal came first, even for the well-formed file whose
        // run exceeds 100 frames.
        EXPECT_EQ(result.framesReplayed, 0) << c.what;
    }
}

}  // namespace
