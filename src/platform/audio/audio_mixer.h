// The sound mix: the playing clips summed channel by channel into the device's stereo buffer.
//
// Plain and single-threaded: the audio device calls mix() from its own thread with its lock held, and
// the game thread starts and halts channels under the same lock. Nothing here allocates or waits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::audio {

// Interleaved stereo 16-bit frames.
using Samples = std::vector<std::int16_t>;

// A clip as the mixer plays it. The mixer keeps a pointer to its samples, so it must outlive the
// channel that plays it.
struct Sound {
    Samples samples;    // one sample a frame when mono, else interleaved stereo
    bool mono = false;  // the same on both sides
    std::size_t frames() const { return mono ? samples.size() : samples.size() / 2; }
};
// A stereo clip as a sound: kept once when its two sides are alike (most of the game's are), which
// halves its memory.
Sound soundOf(Samples stereo);

class Mixer {
public:
    static constexpr int kChannels = 24;

    // Starts the clip on the first free channel at volume (clamped to 0..1) and returns the channel,
    // or -1 when every channel is busy or the clip is empty: a dropped sound beats a cut-off one.
    int start(const Sound& clip, bool loop, float volume);
    void halt(int channel);
    void haltAll();
    // A one-shot is over once its last frame is mixed; a loop plays until halted.
    bool playing(int channel) const;
    // 0 silences the mix while the channels play on (so that a loop sounds on from where it is when
    // the volume comes back); 1 is the clips' own level.
    void setMasterVolume(float volume);

    // Writes `frames` stereo frames (2 * frames samples) of the mix and moves every channel on.
    void mix(std::int16_t* out, std::size_t frames);

private:
    struct Channel {
        const std::int16_t* samples = nullptr;  // null: free
        std::size_t frames = 0;
        std::size_t position = 0;
        bool mono = false;
        bool loop = false;
        float volume = 1.0f;
    };
    void addChannel(Channel& channel, float* sum, std::size_t frames);

    std::array<Channel, kChannels> channels_{};
    float masterVolume_ = 1.0f;
};

// A summed sample brought into 16 bits without clipping: unchanged up to the knee (the clips are made
// with headroom for what sounds together, so the game's usual mix passes untouched), then bending
// smoothly toward full scale, which it never reaches, instead of flattening or wrapping round.
constexpr float kLimiterKnee = 0.9f * 32767.0f;
std::int16_t limitToFullScale(float sample);

}  // namespace engine::audio
