// The text of a recorded run, one item a line, and its packed and shared forms (zlib, base64url).
#include "replay/run_record.h"

#include <zlib.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zintaro {

namespace {

// Turns a run record into line-based text and back, with a compressed form and a base64url form
// layered on top. Writing goes from toText through pack to toShareText; reading goes the other
// way, from fromShareText through unpack to fromText, and each layer can refuse the input with a
// reason. The run is set in the result only after every line has parsed and outsideLimits finds
// nothing wrong, so a caller gets a complete record or an error, not a half-read one.
constexpr std::string_view kMagic = "zintaro-run";
using L = RunLimits;

std::string number(float v) {
    char buffer[32];
    // Nine significant digits give back the same float.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

// Carriage returns count as blanks, so lines ending in CR LF read the same. Repeated blanks give
// no empty words. The views point into the line and are valid only as long as its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be the number: "12x" fails because parsing stops before its end, and a value
// too large for the type fails through the error code.
template <class Int>
bool toInt(std::string_view s, Int& out, int base = 10) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size();
}

// strtof needs a terminated string, hence the copy. It also accepts "inf" and "nan", so the
// callers' range checks have to refuse those.
bool toFloat(std::string_view s, float& out) {
    const std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size();
}

bool toDouble(std::string_view s, double& out) {
    const std::string copy(s);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size();
}

// Leaves the output as it was when the word is neither 0 nor 1.
bool toFlag(std::string_view s, bool& out) {
    if (s == "0" || s == "1") {
        out = s == "1";
        return true;
    }
    return false;
}

bool within(std::int64_t v, std::int64_t most) { return v >= 0 && v <= most; }

bool finiteWithin(float v, float most) { return std::isfinite(v) && std::fabs(v) <= most; }

// The shift divides by 1,048,576 and rounds down: 3,500,000 bytes read as "3 MiB".
std::string sizeText(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

// Gives the first reason the record cannot be accepted, or an empty string when all is in range.
// It looks at values alone, so it serves a record from any source.
std::string outsideLimits(const RunRecord& r) {
    if (!within(r.startedAt, L::kLatestStart)) return "its start time is out of range";
    if (!std::isfinite(r.clock) || r.clock < 0.0 || r.clock > L::kMostClock) return "its clock is out of range";
    // Time owed to the fixed steps is less than one step: more would be played out at once.
    if (!std::isfinite(r.accumulator) || r.accumulator < 0.0 || r.accumulator >= L::kMostOwed)
        return "its clock owes more than a fixed step";
    if (!within(r.left, L::kMostRosterId) || !within(r.right, L::kMostRosterId)) return "its pair is out of range";
    if (r.screenWidth < 16 || r.screenHeight < 16 || r.screenWidth > 16384 || r.screenHeight > 16384)
        return "its screen size is out of range";
    if (!within(r.record, L::kMostMetres) || !within(r.metres, L::kMostMetres) ||
        !within(r.carriedMetres, L::kMostMetres))
        return "a distance is out of range";
    if (!within(r.tutorial, L::kMostCount)) return "its tutorial count is out of range";
    for (const float v : {r.carriedLevel, r.carriedStadium.x, r.carriedStadium.y, r.carriedStadium.z, r.carriedGoal.x,
                          r.carriedGoal.y, r.carriedGoal.z, r.carriedLine})
        if (!finiteWithin(v, L::kMostCoordinate)) return "its carried state is out of range";
    if (r.inputs.size() > L::kMostTaps) return "it holds more than " + std::to_string(L::kMostTaps) + " taps";
    if (r.checks.size() > static_cast<std::size_t>(L::kMostChecks)) return "it holds too many check hashes";
    if (!within(r.endFrame, L::kMostFrames) || !within(r.endStep, L::kMostSteps))
        return "it is longer than the longest run a recording holds";
    // Starting from zero and moving with each tap, these refuse negative values and taps out of
    // order. Equal values pass, as several taps may share a frame.
    std::int64_t frame = 0, step = 0;
    for (const RunInput& i : r.inputs) {
        if (i.frame < frame || i.step < step || i.side < -1 || i.side > 1 || !finiteWithin(i.x, L::kMostCoordinate) ||
            !finiteWithin(i.y, L::kMostCoordinate))
            return "a tap is out of range";
        frame = i.frame;
        step = i.step;
    }
    // The taps are in order by now, so testing the last one against the end covers them all; with
    // no taps both are zero.
    if (frame > r.endFrame || step > r.endStep) return "a tap comes after the run's end";
    return {};
}

// Padded with zeros to 16 digits, the exact length fromText demands of a check.
std::string hashText(std::uint64_t hash) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, hash);
    return buffer;
}

// Writes the items in the layout fromText reads; a new or changed item has to be matched there, as
// unknown keys and other word counts are refused.
std::string toText(const RunRecord& r) {
    std::ostringstream out;
    out << kMagic << ' ' << RunRecord::kFormatVersion << '\n';
    out << "game " << r.gameVersion << '\n';
    out << "started " << r.startedAt << '\n';
    out << "seed " << r.seed << '\n';
    char clock[80];
    // Seventeen significant digits give back the same double, so the replay's clock starts exactly
    // where the run's did.
    std::snprintf(clock, sizeof clock, "clock %.17g %.17g\n", r.clock, r.accumulator);
    out << clock;
    out << "pair " << r.left << ' ' << r.right << '\n';
    out << "screen " << r.screenWidth << ' ' << r.screenHeight << '\n';
    out << "record " << r.record << '\n';
    out << "tutorial " << r.tutorial << '\n';
    out << "autopilot " << (r.autopilot ? 1 : 0) << '\n';
    // Only when on: the obstacles' colours are part of the checked state.
    if (r.colourBlindSafe) out << "colour-blind 1\n";
    if (r.continued) {
        // With the flag this makes ten values, the count by which fromText tells a continued run
        // from the short "continued 0".
        out << "continued 1 " << r.carriedMetres << ' ' << number(r.carriedLevel) << ' ' << number(r.carriedStadium.x)
            << ' ' << number(r.carriedStadium.y) << ' ' << number(r.carriedStadium.z) << ' ' << number(r.carriedGoal.x)
            << ' ' << number(r.carriedGoal.y) << ' ' << number(r.carriedGoal.z) << ' ' << number(r.carriedLine) << '\n';
    } else {
        out << "continued 0\n";
    }
    out << "offer-used " << (r.offerUsed ? 1 : 0) << '\n';
    // Taps count their frame and step from the tap before (small numbers pack well); checks come every
    // kCheckInterval steps, so only their hashes are written.
    std::int64_t frame = 0, step = 0;
    for (const RunInput& i : r.inputs) {
        // Taps at frames 100 and 130 are written as 100 and 30; a second tap in the same frame is
        // written as 0.
        out << "tap " << i.frame - frame << ' ' << i.step - step << ' ' << i.side << ' ' << number(i.x) << ' '
            << number(i.y) << '\n';
        frame = i.frame;
        step = i.step;
    }
    // A check's step follows from its place in the list, so one left out would shift every later
    // hash to the wrong step.
    for (const RunCheck& c : r.checks) out << "check " << hashText(c.hash) << '\n';
    // Written last: its absence is how the reader knows that a text was cut short.
    out << "end " << r.endFrame << ' ' << r.endStep << ' ' << r.metres << ' ' << (r.fell ? 1 : 0) << '\n';
    return out.str();
}

// Reads into a local record and moves it into the result only at the very end; each earlier return
// leaves the result without a run and with an error.
ParsedRun fromText(std::string_view text, std::string_view programVersion) {
    ParsedRun result;
    if (text.size() > L::kMostTextBytes) {
        result.error = "the recorded run is larger than any run of this game (" + sizeText(L::kMostTextBytes) + ")";
        return result;
    }
    RunRecord r;
    int lineNumber = 0;
    bool sawGame = false, sawSeed = false, sawEnd = false;
    // Fills in the captured result and returns a copy of it, so "return bad(...)" both records the
    // reason and ends the parse.
    auto bad = [&](const std::string& why) {
        result.error = "line " + std::to_string(lineNumber) + ": " + why;
        return result;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find('\n', at);
        // A last line without a line break is still read; the next start then lies past the end,
        // which stops the loop.
        if (next == std::string_view::npos) next = text.size();
        const std::string_view line = text.substr(at, next - at);
        at = next + 1;
        ++lineNumber;
        const std::vector<std::string_view> w = words(line);
        // Blank lines are skipped but have been counted, so the line numbers in messages match the
        // text.
        if (w.empty()) continue;
        const std::string_view key = w[0];
        // Values after the key. Items are matched by key and count together, so the branches can
        // index the words without further tests.
        const std::size_t n = w.size() - 1;
        if (lineNumber == 1) {
            int format = 0;
            if (key != kMagic || n != 1 || !toInt(w[1], format)) {
                result.error = "not a recorded run of this game (it does not start with \"zintaro-run\")";
                return result;
            }
            if (format != RunRecord::kFormatVersion)
                return bad("a recorded run of layout " + std::to_string(format) + "; this program reads layout " +
                           std::to_string(RunRecord::kFormatVersion));
            continue;
        }
        if (sawEnd) return bad("nothing may follow the \"end\" line");
        bool ok = true;
        if (key == "game" && n == 1) {
            r.gameVersion = std::string(w[1]);
            sawGame = true;
            // Set before returning, so that a caller can tell a run of another version from a
            // damaged one.
            result.otherVersion = r.gameVersion != programVersion;
            if (result.otherVersion)
                return bad("recorded by zintaro " + r.gameVersion + "; this is zintaro " + std::string(programVersion) +
                           ", whose runs may differ");
        } else if (key == "started" && n == 1) {
            ok = toInt(w[1], r.startedAt);
        } else if (key == "seed" && n == 1) {
            ok = toInt(w[1], r.seed);
            sawSeed = true;
        } else if (key == "clock" && n == 2) {
            ok = toDouble(w[1], r.clock) && toDouble(w[2], r.accumulator) && r.clock >= 0.0 && r.accumulator >= 0.0;
        } else if (key == "pair" && n == 2) {
            ok = toInt(w[1], r.left) && toInt(w[2], r.right) && r.left >= 0 && r.right >= 0;
        } else if (key == "screen" && n == 2) {
            ok = toInt(w[1], r.screenWidth) && toInt(w[2], r.screenHeight) && r.screenWidth >= 16 &&
                 r.screenHeight >= 16 && r.screenWidth <= 16384 && r.screenHeight <= 16384;
        } else if (key == "record" && n == 1) {
            ok = toInt(w[1], r.record);
        } else if (key == "tutorial" && n == 1) {
            ok = toInt(w[1], r.tutorial);
        } else if (key == "autopilot" && n == 1) {
            ok = toFlag(w[1], r.autopilot);
        } else if (key == "colour-blind" && n == 1) {
            ok = toFlag(w[1], r.colourBlindSafe);
        } else if (key == "continued" && (n == 1 || n == 10)) {
            // Flag and word count must agree: "continued 1" without its nine carried values is
            // refused, and so is "continued 0" followed by values.
            ok = toFlag(w[1], r.continued) && (r.continued == (n == 10));
            if (ok && r.continued)
                ok = toInt(w[2], r.carriedMetres) && toFloat(w[3], r.carriedLevel) &&
                     toFloat(w[4], r.carriedStadium.x) && toFloat(w[5], r.carriedStadium.y) &&
                     toFloat(w[6], r.carriedStadium.z) && toFloat(w[7], r.carriedGoal.x) &&
                     toFloat(w[8], r.carriedGoal.y) && toFloat(w[9], r.carriedGoal.z) && toFloat(w[10], r.carriedLine);
        } else if (key == "offer-used" && n == 1) {
            ok = toFlag(w[1], r.offerUsed);
        } else if (key == "tap" && n == 5) {
            RunInput i;
            std::int64_t frames = 0, steps = 0;
            // The line holds distances from the tap before; the first tap counts from zero.
            const std::int64_t lastFrame = r.inputs.empty() ? 0 : r.inputs.back().frame;
            const std::int64_t lastStep = r.inputs.empty() ? 0 : r.inputs.back().step;
            // Bounded before they are added: the sum stays within the longest run.
            ok = toInt(w[1], frames) && toInt(w[2], steps) && toInt(w[3], i.side) && toFloat(w[4], i.x) &&
                 toFloat(w[5], i.y) && within(frames, L::kMostFrames - lastFrame) &&
                 within(steps, L::kMostSteps - lastStep) && i.side >= -1 && i.side <= 1 &&
                 finiteWithin(i.x, L::kMostCoordinate) && finiteWithin(i.y, L::kMostCoordinate);
            if (ok && r.inputs.size() >= L::kMostTaps)
                return bad("more than " + std::to_string(L::kMostTaps) + " taps");
            // Two-thumb play counts every finger that comes down, so a frame may hold a few taps.
            if (ok && !r.inputs.empty() && frames == 0) {
                // Starts at 1 for the tap being read, then walks back over the stored ones of the
                // same frame: with two stored there, this makes three.
                int sameFrame = 1;
                for (auto it = r.inputs.rbegin(); it != r.inputs.rend() && it->frame == r.inputs.back().frame; ++it)
                    ++sameFrame;
                if (sameFrame > RunInput::kMostInOneFrame) return bad("more taps in one frame than fingers");
            }
            i.frame = lastFrame + frames;
            i.step = lastStep + steps;
            if (ok) r.inputs.push_back(i);
        } else if (key == "check" && n == 1) {
            RunCheck c;
            // The first check line belongs to step kCheckInterval, the third to three times that.
            c.step = RunRecord::kCheckInterval * static_cast<std::int64_t>(r.checks.size() + 1);
            // from_chars would take fewer digits, so the length is tested as well; a shortened
            // hash is refused rather than read as a smaller number.
            ok = w[1].size() == 16 && toInt(w[1], c.hash, 16);
            if (ok && c.step > L::kMostSteps) return bad("more check hashes than the longest run holds");
            if (ok) r.checks.push_back(c);
        } else if (key == "end" && n == 4) {
            ok = toInt(w[1], r.endFrame) && toInt(w[2], r.endStep) && toInt(w[3], r.metres) && toFlag(w[4], r.fell);
            sawEnd = true;
        } else {
            // Also reached by a known key with the wrong number of values.
            return bad("unknown or malformed item \"" + std::string(line) + "\"");
        }
        if (!ok) return bad("malformed values in \"" + std::string(line) + "\"");
    }
    // Only an empty text gets here with no line counted.
    if (lineNumber == 0) {
        result.error = "the recorded run is empty";
        return result;
    }
    if (!sawGame || !sawSeed) {
        result.error = "the recorded run lacks its \"game\" or \"seed\" line";
        return result;
    }
    if (!sawEnd) {
        result.error = "the recorded run has no \"end\" line: it was cut short";
        return result;
    }
    // Catches what the line parsing lets through, such as a negative distance or a tap after the
    // end. Items whose line was absent keep their defaults and are tested too.
    if (const std::string outside = outsideLimits(r); !outside.empty()) {
        result.error = "the recorded run is out of bounds: " + outside;
        return result;
    }
    result.run = std::move(r);
    return result;
}

std::string pack(const RunRecord& run) {
    const std::string text = toText(run);
    // The most room the packed text can need. compress2 takes this as the capacity and replaces it
    // with the length really used, to which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return text;  // the plain text reads back as well
    out.resize(size);
    return out;
}

ParsedRun unpack(std::string_view bytes, std::string_view programVersion) {
    // Plain text is told by its first word, which lets the uncompressed fallback of pack() be read
    // here as well.
    if (bytes.substr(0, kMagic.size()) == kMagic) return fromText(bytes, programVersion);
    ParsedRun result;
    if (bytes.empty()) {
        result.error = "the recorded run is empty";
        return result;
    }
    // The first two bytes as one big-endian number, the form in which the zlib header is checked.
    // A lone byte gets 0 as its partner.
    const unsigned header =
        static_cast<unsigned char>(bytes[0]) * 256u + (bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0u);
    // A zlib stream has 8 (deflate) in the low half of its first byte, and the pair is a multiple
    // of 31. For 0x78 0xDA the number is 30938, which is 31 times 998, so it passes.
    if ((header >> 8 & 0x0fu) != 8u || header % 31u != 0u) {
        result.error = "not a recorded run of this game (neither its text nor its packed form)";
        return result;
    }
    // Zeroed, so that zlib uses its default allocator and starts without input.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        result.error = "cannot start decompression";
        return result;
    }
    std::string text;
    // zlib's field is not const by default, but inflate only reads from the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    char chunk[16384];
    int status = Z_OK;
    // Unpacks up to 16 KiB at a time and stops once the text passes the limit, so it never grows
    // more than one chunk beyond it, however far a small input would expand.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // Input that runs out before the stream's end also leaves here, with a status that is not
        // Z_STREAM_END.
        if (status != Z_OK && status != Z_STREAM_END) break;
        text.append(chunk, sizeof chunk - z.avail_out);
        if (text.size() > L::kMostTextBytes) break;
    }
    // Bytes left over after the end of the stream count as damage too.
    const bool complete = status == Z_STREAM_END && z.avail_in == 0;
    // Frees zlib's state before any of the returns below.
    inflateEnd(&z);
    // Tested before completeness: stopping at the limit usually leaves the stream unfinished, and
    // would otherwise be reported as damage.
    if (text.size() > L::kMostTextBytes) {
        result.error = "the recorded run is larger than any run of this game (" + sizeText(L::kMostTextBytes) + ")";
        return result;
    }
    if (!complete) {
        result.error = "the recorded run is damaged: it does not unpack (broken or cut short)";
        return result;
    }
    return fromText(text, programVersion);
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The reverse of kAlphabet, so the two must change together: 'a' gives 26 and '_' gives 63.
// Anything outside the alphabet gives -1.
int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// The bytes of the UTF-8 character a byte begins: 0 for a byte that begins none.
std::size_t utf8Length(unsigned char byte) {
    if (byte < 0x80) return 1;
    // The count of leading one bits gives the length. A continuation byte, 10xxxxxx, matches none
    // of these and gives 0.
    if ((byte & 0xe0u) == 0xc0u) return 2;
    if ((byte & 0xf0u) == 0xe0u) return 3;
    if ((byte & 0xf8u) == 0xf0u) return 4;
    return 0;
}

// The whole character at that place, for a message: 'é' rather than its first byte alone; a byte that
// begins no character, or a control character, by its number.
std::string characterAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8Length(byte);
    // The character must fit in what is left of the text, and each byte after the first must be a
    // continuation byte; otherwise only the first byte is named.
    bool whole = length > 0 && at + length <= text.size();
    for (std::size_t i = 1; whole && i < length; ++i)
        whole = (static_cast<unsigned char>(text[at + i]) & 0xc0u) == 0x80u;
    // A single byte is shown as itself only when printable; 0x07 becomes "the byte 0x07".
    if (whole && (length > 1 || (byte >= 0x20 && byte < 0x7f)))
        return "the character '" + std::string(text.substr(at, length)) + "'";
    char code[16];
    std::snprintf(code, sizeof code, "0x%02x", byte);
    return std::string("the byte ") + code;
}
}  // namespace

std::string toShareText(const RunRecord& run) {
    const std::string bytes = pack(run);
    std::string out;
    // The exact length, rounded up: 4 packed bytes are 32 bits and need (16 + 2) / 3 = 6
    // characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Bits already written move up and off the top of the buffer; the mask below picks only
        // the six wanted.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 63u];
        }
    }
    // Two or four bits may be left, filled up with zeros on the right. The single byte 0x78 gives
    // "eA": 011110 is 30, and the remaining 00 becomes 0. No '=' padding is added.
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 63u];
    return out;
}

ParsedRun fromShareText(std::string_view text, std::string_view programVersion) {
    ParsedRun result;
    // Counts the characters as given, blanks included, before any decoding is done.
    if (text.size() > L::kMostSharedChars) {
        result.error = "the text is too large for a shared run (" + std::to_string(text.size()) +
                       " characters; a shared run has at most " + std::to_string(L::kMostSharedChars) + ")";
        return result;
    }
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Lets a text through that was wrapped over several lines or padded with '=' on its way.
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '=') continue;
        const int v = alphabetIndex(c);
        if (v < 0) {
            result.error = "this is not a shared run: it holds " + characterAt(text, at);
            return result;
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            // Mirrors toShareText: "eA" gives 12 bits, of which the top eight are 0x78. The four
            // left at the end are filler and are dropped.
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xffu);
        }
    }
    // Reached by blanks alone, and by a single character, whose six bits do not fill a byte.
    if (bytes.empty()) {
        result.error = "the shared run is empty";
        return result;
    }
    // Replaces the whole result, so the mark for another version comes through to the caller; only
    // the error text is extended below.
    result = unpack(bytes, programVersion);
    if (!result.run) result.error = "this shared run cannot be read: " + result.error;
    return result;
}

}  // namespace zintaro
