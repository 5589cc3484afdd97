// The game's sounds, synthesised at start so that no sound file ships: each clip is a few
// oscillators, noise and envelopes, mixed down to stereo.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/art.h"

namespace zintaro::art {

namespace {

using engine::presentation::Clip;
using engine::presentation::kSampleRate;

constexpr double kTau = 2.0 * std::numbers::pi;

// A mono buffer of floats in [-1, 1] that is turned into the stereo clip at the end.
using Mono = std::vector<float>;

Mono silence(double seconds) { return Mono(static_cast<std::size_t>(seconds * kSampleRate), 0.0f); }

// A tiny deterministic noise source: the same clip every start keeps the game reproducible.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

Clip toClip(const Mono& mono, float gain) {
    Clip clip;
    clip.samples.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float v = std::clamp(mono[i] * gain, -1.0f, 1.0f);
        const auto s = static_cast<std::int16_t>(v * 32000.0f);
        clip.samples[i * 2] = s;
        clip.samples[i * 2 + 1] = s;
    }
    return clip;
}

// A drum-like hit: a sine whose pitch falls quickly, with a little noise for the contact.
void addThud(Mono& out, std::size_t start, double startHz, double endHz, double seconds, float noiseAmount,
             float level) {
    Noise noise;
    double phase = 0.0;
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = endHz + (startHz - endHz) * std::exp(-t * 30.0);
        phase += kTau * hz / kSampleRate;
        const double body = std::exp(-t * 6.0 / seconds);
        const double click = std::exp(-t * 80.0);
        out[start + i] += level * static_cast<float>(std::sin(phase) * body + noise.next() * noiseAmount * click);
    }
}

Mono kick() {
    Mono out = silence(0.25);
    addThud(out, 0, 180.0, 60.0, 0.25, 0.6f, 0.9f);
    return out;
}

Mono fall() {
    Mono out = silence(0.6);
    addThud(out, 0, 120.0, 45.0, 0.45, 0.9f, 0.9f);
    addThud(out, static_cast<std::size_t>(0.12 * kSampleRate), 90.0, 40.0, 0.4, 0.7f, 0.6f);
    return out;
}

// The crowd's "awww": many voices as band-limited noise around a vowel formant, pitch sliding down.
Mono groan() {
    const double seconds = 1.8;
    Mono out = silence(seconds);
    Noise noise;
    float low = 0.0f, band = 0.0f;
    double phase[5] = {0, 0, 0, 0, 0};
    const double detune[5] = {0.97, 0.99, 1.0, 1.02, 1.05};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double pitch = 260.0 - 110.0 * (t / seconds);
        double voices = 0.0;
        for (int v = 0; v < 5; ++v) {
            phase[v] += kTau * pitch * detune[v] / kSampleRate;
            voices += std::sin(phase[v]) + 0.4 * std::sin(2.0 * phase[v]);
        }
        // A state-variable band-pass gives the breathy, vowel-like colour of many voices.
        const double centre = 700.0 - 250.0 * (t / seconds);
        const float f = static_cast<float>(2.0 * std::sin(std::numbers::pi * centre / kSampleRate));
        const float input = noise.next() * 0.8f + static_cast<float>(voices) * 0.08f;
        low += f * band;
        const float high = input - low - 0.5f * band;
        band += f * high;
        const double envelope = std::min(1.0, t / 0.15) * std::max(0.0, 1.0 - std::pow(t / seconds, 2.0));
        out[i] = static_cast<float>(band * envelope);
    }
    return out;
}

// The referee's whistle: a high tone with the pea's fast flutter, two short blasts and a long one.
Mono whistle() {
    const double seconds = 1.2;
    Mono out = silence(seconds);
    Noise noise;
    double phase = 0.0;
    const double blasts[3][2] = {{0.0, 0.18}, {0.25, 0.43}, {0.52, 1.15}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double gate = 0.0;
        for (const auto& b : blasts)
            if (t >= b[0] && t < b[1]) gate = std::min({1.0, (t - b[0]) / 0.01, (b[1] - t) / 0.02});
        const double flutter = 1.0 + 0.03 * std::sin(kTau * 28.0 * t);
        phase += kTau * 2900.0 * flutter / kSampleRate;
        out[i] = static_cast<float>(gate * (0.7 * std::sin(phase) + 0.08 * noise.next()));
    }
    return out;
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Four bars at 128 beats a minute: kick on the beat, off-beat hats, a bass line and stabbed chords.
Mono music() {
    const double beat = 60.0 / 128.0;
    const int beats = 16;
    Mono out = silence(beat * beats);
    Noise noise;
    const int roots[4] = {57, 53, 48, 55};  // A minor, F, C, G
    for (int b = 0; b < beats; ++b) {
        const auto at = static_cast<std::size_t>(b * beat * kSampleRate);
        addThud(out, at, 150.0, 50.0, 0.22, 0.2f, 0.7f);
        const int root = roots[b / 4];
        // Hats on the off-beat.
        const auto hatAt = static_cast<std::size_t>((b + 0.5) * beat * kSampleRate);
        float previous = 0.0f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.05 * kSampleRate) && hatAt + i < out.size(); ++i) {
            const float n = noise.next();
            const float high = n - previous;  // a one-pole high-pass keeps only the hiss
            previous = n;
            out[hatAt + i] += 0.18f * high * static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate * 60.0));
        }
        // Bass: eighth notes, root and octave.
        for (int half = 0; half < 2; ++half) {
            const double hz = noteHz(root - 24 + (half ? 12 : 0));
            const auto start = static_cast<std::size_t>((b + half * 0.5) * beat * kSampleRate);
            const auto n = static_cast<std::size_t>(0.45 * beat * kSampleRate);
            for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                const double saw = 2.0 * std::fmod(t * hz, 1.0) - 1.0;
                out[start + i] +=
                    static_cast<float>(0.22 * (0.6 * saw + 0.4 * std::sin(kTau * hz * t)) * std::exp(-t * 5.0));
            }
        }
        // Chord stabs on beats 2 and 4 of each bar.
        if (b % 2 == 1) {
            const int chord[3] = {root, root + ((root == 57) ? 3 : 4), root + 7};
            const auto n = static_cast<std::size_t>(0.3 * beat * kSampleRate);
            for (std::size_t i = 0; i < n && at + i < out.size(); ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                double v = 0.0;
                for (int note : chord) {
                    const double hz = noteHz(note);
                    v += std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2.0 * hz * t);
                }
                out[at + i] += static_cast<float>(0.09 * v * std::exp(-t * 9.0));
            }
        }
    }
    return out;
}

// A loop must end where it began: the last `fade` seconds are blended into the first ones and cut off,
// so the seam has neither a click nor a gap.
Mono closeLoop(Mono out, double fade) {
    const auto n = static_cast<std::size_t>(fade * kSampleRate);
    if (n * 2 >= out.size()) return out;
    const std::size_t body = out.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(n);
        out[i] = out[i] * w + out[body + i] * (1.0f - w);
    }
    out.resize(body);
    return out;
}

// A one-pole low-pass: keeps what is below roughly `hz`.
struct LowPass {
    float k, value = 0.0f;
    explicit LowPass(double hz) : k(static_cast<float>(1.0 - std::exp(-kTau * hz / kSampleRate))) {}
    float operator()(float in) { return value += k * (in - value); }
};

// The crowd in the stands: a murmur of voices as noise in the band of speech, swelling and ebbing,
// with scattered claps. Loops.
Mono crowd() {
    const double seconds = 6.0, fade = 0.5;
    Mono out = silence(seconds + fade);
    Noise noise;
    LowPass voiceTop(1800.0), voiceBottom(250.0), claps(3000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float n = noise.next();
        const float voices = voiceTop(n) - voiceBottom(n);
        // Two slow swells of different lengths, so the crowd never breathes in step.
        const double swell = 0.75 + 0.15 * std::sin(kTau * t / 3.0) + 0.1 * std::sin(kTau * t / 1.3 + 1.0);
        out[i] = static_cast<float>(voices * 2.2 * swell);
    }
    // Claps: short bursts of bright noise at uneven times.
    Noise when{0x2545f491u};
    for (double at = 0.05; at < seconds; at += 0.08 + 0.25 * (when.next() + 1.0) * 0.5) {
        const auto start = static_cast<std::size_t>(at * kSampleRate);
        const float level = 0.12f + 0.1f * (when.next() + 1.0f) * 0.5f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.03 * kSampleRate) && start + i < out.size(); ++i) {
            const float n = noise.next();
            const float bright = n - claps(n);
            out[start + i] +=
                level * bright * static_cast<float>(std::exp(-static_cast<double>(i) / kSampleRate * 120.0));
        }
    }
    return closeLoop(std::move(out), fade);
}

// The stadium around the run: a low rumble of the far stands and wind, and a distant chant of two
// held vowels every two seconds. Loops.
Mono stadium() {
    const double seconds = 8.0, fade = 0.5;
    Mono out = silence(seconds + fade);
    Noise noise;
    LowPass rumble(140.0), wind(600.0);
    double phase[3] = {0, 0, 0};
    const double voices[3] = {0.99, 1.0, 1.015};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float n = noise.next();
        const double gust = 0.6 + 0.4 * std::sin(kTau * t / 4.0);
        double chant = 0.0;
        const double inBar = std::fmod(t, 2.0);
        const double pitch = inBar < 1.0 ? 196.0 : 165.0;  // "o-le": down a third
        const double shape = std::sin(std::numbers::pi * std::fmod(inBar, 1.0));
        for (int v = 0; v < 3; ++v) {
            phase[v] += kTau * pitch * voices[v] / kSampleRate;
            chant += std::sin(phase[v]) + 0.3 * std::sin(2.0 * phase[v]);
        }
        out[i] = static_cast<float>(rumble(n) * 2.5 + wind(n) * 0.35 * gust + 0.05 * chant * shape * shape);
    }
    return closeLoop(std::move(out), fade);
}

// A plucked, bright note: a few harmonics that die away, the upper ones faster.
void addNote(Mono& out, double startSeconds, double hz, double seconds, float level) {
    const auto start = static_cast<std::size_t>(startSeconds * kSampleRate);
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.005);
        double v = 0.0;
        for (int h = 1; h <= 4; ++h) v += std::sin(kTau * hz * h * t) * std::exp(-t * (3.0 + 3.0 * h) / seconds) / h;
        out[start + i] += level * static_cast<float>(attack * v);
    }
}

// A near miss: air rushing past, a band of noise sweeping up and falling away.
Mono whoosh() {
    const double seconds = 0.4;
    Mono out = silence(seconds);
    Noise noise;
    float low = 0.0f, band = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double centre = 400.0 + 2600.0 * std::sin(std::numbers::pi * t / seconds);
        const float f = static_cast<float>(2.0 * std::sin(std::numbers::pi * centre / kSampleRate));
        low += f * band;
        const float high = noise.next() - low - 0.7f * band;
        band += f * high;
        const double envelope = std::pow(std::sin(std::numbers::pi * t / seconds), 2.0);
        out[i] = static_cast<float>(band * envelope * 1.6);
    }
    return out;
}

// A level-up: three notes climbing a major chord, the last one held.
Mono rise() {
    Mono out = silence(0.7);
    addNote(out, 0.0, noteHz(72), 0.25, 0.5f);
    addNote(out, 0.09, noteHz(76), 0.25, 0.5f);
    addNote(out, 0.18, noteHz(79), 0.5, 0.6f);
    return out;
}

// Every 100 m: a bell, its partials out of tune with each other as a bell's are, ringing out.
Mono bell() {
    const double seconds = 0.9;
    Mono out = silence(seconds);
    const double base = noteHz(81);
    const double partials[4][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.4, 0.25}, {0.5, 0.35}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = 0.0;
        for (const auto& p : partials) v += p[1] * std::sin(kTau * base * p[0] * t) * std::exp(-t * 4.0 * p[0] / 1.5);
        out[i] = static_cast<float>(std::min(1.0, t / 0.002) * v * 0.6);
    }
    return out;
}

// The best passed: a short fanfare, four quick notes up to a held chord.
Mono fanfare() {
    Mono out = silence(1.3);
    const int run[4] = {67, 72, 76, 79};
    for (int k = 0; k < 4; ++k) addNote(out, 0.1 * k, noteHz(run[k]), 0.2, 0.45f);
    for (int note : {72, 76, 79, 84}) addNote(out, 0.42, noteHz(note), 0.85, 0.3f);
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::function<Clip()>>> sounds() {
    return {
        {"pase", [] { return toClip(kick(), 0.4f); }},         {"caida", [] { return toClip(fall(), 0.35f); }},
        {"awww", [] { return toClip(groan(), 0.55f); }},       {"silbato", [] { return toClip(whistle(), 0.3f); }},
        {"musica", [] { return toClip(music(), 0.3f); }},      {"publico", [] { return toClip(crowd(), 0.3f); }},
        {"ambiente", [] { return toClip(stadium(), 0.35f); }}, {"casi", [] { return toClip(whoosh(), 0.5f); }},
        {"subida", [] { return toClip(rise(), 0.45f); }},      {"cien", [] { return toClip(bell(), 0.4f); }},
        {"fanfarria", [] { return toClip(fanfare(), 0.4f); }},
    };
}

}  // namespace zintaro::art
