// The sound mix: channels summed in floating point a block at a time, then limited into 16 bits.
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
// Mixes in blocks: mix() clears a buffer on the stack, addChannel() adds each busy channel to it,
// and limitToFullScale() brings every sum into 16 bits. Summing in floats lets loud moments pass
// the 16-bit range without wrapping before the limiter bends them. Null samples mark a channel as
// free, which is how start(), halt() and the end of a one-shot work together.
constexpr std::size_t kBlockFrames = 256;
constexpr float kFullScale = 32767.0f;
}  // namespace

std::int16_t limitToFullScale(float sample) {
    const float size = std::fabs(sample);
    // Written as a negated comparison because NaN fails every comparison and so enters this branch
    // too.
    if (!(size > kLimiterKnee)) {
        // NaN never comes from the clips; should it, silence is the safe answer.
        if (std::isnan(sample)) return 0;
        return static_cast<std::int16_t>(std::lrint(sample));
    }
    // Slope 1 at the knee, so the bend is heard as no edge; tanh keeps the rest under full scale.
    constexpr float room = kFullScale - kLimiterKnee;
    // A sum of 32767 lies one room (3276.7) above the knee (29490.3); tanh(1) is about 0.76, so it
    // comes out as 31986.
    const float bent = kLimiterKnee + room * std::tanh((size - kLimiterKnee) / room);
    // For a very large sum tanh rounds to 1, so min holds the result at 32767, whose negative also
    // fits.
    const auto level = static_cast<std::int16_t>(std::lrint(std::min(bent, kFullScale)));
    return sample < 0.0f ? static_cast<std::int16_t>(-level) : level;
}

Sound soundOf(Samples stereo) {
    Sound sound;
    // An odd last sample is no whole frame and is dropped.
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i)
        if (stereo[i * 2] != stereo[i * 2 + 1]) {
            // One differing frame is enough to keep the clip stereo.
            stereo.resize(frames * 2);
            sound.samples = std::move(stereo);
            return sound;
        }
    sound.mono = true;
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) sound.samples[i] = stereo[i * 2];
    return sound;
}

int Mixer::start(const Sound& clip, bool loop, float volume) {
    // An empty clip must not get a channel: looped, it would keep addChannel going round without
    // ever moving on.
    if (clip.frames() == 0) return -1;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& channel = channels_[i];
        if (channel.samples) continue;
        channel.samples = clip.samples.data();
        channel.frames = clip.frames();
        channel.mono = clip.mono;
        channel.position = 0;
        channel.loop = loop;
        channel.volume = std::clamp(volume, 0.0f, 1.0f);
        return static_cast<int>(i);
    }
    return -1;
}

void Mixer::halt(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    channels_[static_cast<std::size_t>(channel)] = Channel{};
}

void Mixer::haltAll() { channels_.fill(Channel{}); }

bool Mixer::playing(int channel) const {
    return channel >= 0 && channel < kChannels && channels_[static_cast<std::size_t>(channel)].samples != nullptr;
}

void Mixer::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void Mixer::addChannel(Channel& channel, float* sum, std::size_t frames) {
    // The master volume is read anew for each block, while the channel's own was fixed at its
    // start.
    const float gain = channel.volume * masterVolume_;
    std::size_t done = 0;
    while (done < frames && channel.samples) {
        // Runs to the end of the block or of the clip, whichever is nearer. A looped clip of 100
        // frames at position 90 fills a block of 256 in runs of 10, 100, 100 and 46, and stands at
        // 46 afterwards.
        const std::size_t run = std::min(frames - done, channel.frames - channel.position);
        float* to = sum + done * 2;
        if (channel.mono) {
            const std::int16_t* from = channel.samples + channel.position;
            for (std::size_t i = 0; i < run; ++i) {
                const float level = static_cast<float>(from[i]) * gain;
                to[i * 2] += level;
                to[i * 2 + 1] += level;
            }
        } else {
            const std::int16_t* from = channel.samples + channel.position * 2;
            for (std::size_t i = 0; i < run * 2; ++i) to[i] += static_cast<float>(from[i]) * gain;
        }
        done += run;
        channel.position += run;
        // Frames left in the clip mean that the block is full.
        if (channel.position < channel.frames) break;
        // The end of the clip: a loop runs straight on into its first frame, a one-shot frees its channel.
        if (channel.loop)
            channel.position = 0;
        else
            channel = Channel{};
    }
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
    float sum[kBlockFrames * 2];
    while (frames > 0) {
        // A request for 600 frames is mixed as 256, 256 and 88; the channels' positions carry over
        // between blocks.
        const std::size_t block = std::min(frames, kBlockFrames);
        std::fill(sum, sum + block * 2, 0.0f);
        for (Channel& channel : channels_)
            if (channel.samples) addChannel(channel, sum, block);
        for (std::size_t i = 0; i < block * 2; ++i) out[i] = limitToFullScale(sum[i]);
        out += block * 2;
        frames -= block;
    }
}

}  // namespace engine::audio
