// A recorded run: what it started from (seed, pair, stored values, carried state), its timed taps and the
// check hashes of its state, with its text form and the packed (compressed) form that files and shared
// texts carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace zintaro {

struct RunInput {
    // Two-thumb play counts every finger that comes down in a frame: this many at most.
    static constexpr int kMostInOneFrame = 10;
    std::int64_t frame = 0;  // frames of the run scene before the one in which the finger came down
    std::int64_t step = 0;   // fixed steps of the run scene before that frame
    int side = 0;            // -1 left half, 1 right half, 0 the middle column (moves nothing)
    float x = 0.0f, y = 0.0f;
};

struct RunCheck {
    std::int64_t step = 0;  // the hash of the run's state after this fixed step of the run scene
    std::uint64_t hash = 0;
};

struct RunRecord {
    // The layout of the text and of its check hashes; a file of another layout is refused. Layout 2:
    // the checks leave out labels (their texts are in the player's language).
    static constexpr int kFormatVersion = 2;
    // Checks are taken after every this many fixed steps of the run scene, from the first on.
    static constexpr std::int64_t kCheckInterval = 50;

    std::string gameVersion;     // the program that recorded it; another version is refused
    std::int64_t startedAt = 0;  // seconds since 1970, when the run scene opened
    std::uint32_t seed = 0;
    // The game clock and its part of a fixed step when the run scene opened.
    double clock = 0.0, accumulator = 0.0;
    int left = 0, right = 1;  // roster ids of the pair
    int screenWidth = 1280, screenHeight = 720;
    int record = 0;    // best distance when the run started
    int tutorial = 0;  // beginner's redirects when the run started
    bool autopilot = false;
    // The obstacles wore the colour-blind-safe palette (their colours are part of the checked state).
    bool colourBlindSafe = false;
    // A continued run starts from the carried state of the run it continues.
    bool continued = false;
    int carriedMetres = 0;
    float carriedLevel = 0.0f;
    engine::Vec3 carriedStadium{0.0f}, carriedGoal{0.0f};
    float carriedLine = 0.0f;
    bool offerUsed = false;  // the continue offer of this run was already taken

    std::vector<RunInput> inputs;
    std::vector<RunCheck> checks;
    std::int64_t endFrame = 0, endStep = 0;
    int metres = 0;
    bool fell = false;  // the run ended with a fall (else it was left)
};

// What a recorded run may hold. The reader refuses anything outside these bounds before it keeps a
// value, and the game never writes a run outside them, so every run it records reads back. Runs come
// from strangers too (a pasted text, a file given to --replay, a run sent to a server): these bounds are
// all that stands between such a text and the live clock, the memory and the frame loop.
struct RunLimits {
    // A recording stops (the run kept as left there) after 12 hours of play.
    static constexpr std::int64_t kMostSteps = 50 * 3600 * 12;
    static constexpr std::int64_t kMostChecks = kMostSteps / RunRecord::kCheckInterval;
    // Frames of any length (a tiny --dt gives many a step).
    static constexpr std::int64_t kMostFrames = 10'000'000'000;
    // About 11 taps a second for the 12 hours.
    static constexpr std::size_t kMostTaps = 500'000;
    // Distances, counters and roster ids: never negative, never more than these.
    static constexpr int kMostMetres = 10'000'000;
    static constexpr int kMostCount = 1'000'000;
    static constexpr int kMostRosterId = 999;
    // The game clock at the run's start (scaled seconds since the launch) and the part of a fixed step
    // it owes: always less than one step.
    static constexpr double kMostClock = 1e9;
    static constexpr double kMostOwed = 0.02;
    // Positions, levels and tap coordinates: finite and within this of zero.
    static constexpr float kMostCoordinate = 1e6f;
    static constexpr std::int64_t kLatestStart = 100'000'000'000;  // seconds since 1970
    // The longest lines the writer makes of values within the bounds, and so the largest text.
    static constexpr std::size_t kLongestTapLine = 64;
    static constexpr std::size_t kCheckLine = 23;
    static constexpr std::size_t kHeaderRoom = 4096;
    static constexpr std::size_t kMostTextBytes = kHeaderRoom + kMostTaps * kLongestTapLine + kMostChecks * kCheckLine;
    // A shared text is base64 of the packed form (never larger than the text), with room for the
    // line breaks and blanks a paste adds; a file may hold any of the three forms.
    static constexpr std::size_t kMostSharedChars = kMostTextBytes / 3 * 4 + kMostTextBytes / 4;
    static constexpr std::size_t kMostFileBytes = kMostSharedChars;
};

// Empty when the run is within RunLimits, else what is not (a run the game is about to write).
std::string outsideLimits(const RunRecord& run);

std::string toText(const RunRecord& run);

struct ParsedRun {
    std::optional<RunRecord> run;
    std::string error;  // why the text is refused, naming the line
    // Refused only because another version of the program recorded it.
    bool otherVersion = false;
};
// The current program's version must match; a record of another version or layout, or with any value
// outside RunLimits, is refused.
ParsedRun fromText(std::string_view text, std::string_view programVersion);

// The packed form: the text, compressed.
std::string pack(const RunRecord& run);
// Takes the packed form or the plain text.
ParsedRun unpack(std::string_view bytes, std::string_view programVersion);

// A shared run: the packed form in base64url, short enough for a link's fragment.
std::string toShareText(const RunRecord& run);
ParsedRun fromShareText(std::string_view text, std::string_view programVersion);

// The hash in 16 hexadecimal digits, as the text writes it.
std::string hashText(std::uint64_t hash);

}  // namespace zintaro
