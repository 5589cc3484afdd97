// SDL2_mixer audio: one chunk per clip name, a channel per playing source, the listener as master volume.
#include "platform/window/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/null_audio.h"
#include "platform/object.h"
#include "platform/presentation.h"

namespace engine {

namespace {

constexpr int kChannels = 24;

// The soft sound played for a clip the game asks for but has not made.
presentation::Clip blip() {
    constexpr double kTau = 6.283185307179586;
    presentation::Clip clip;
    const auto frames = static_cast<std::size_t>(0.12 * presentation::kSampleRate);
    clip.samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / presentation::kSampleRate;
        const double v = 0.3 * std::sin(kTau * 660.0 * t) * std::min(1.0, t / 0.005) * std::exp(-t * 30.0);
        clip.samples[i * 2] = clip.samples[i * 2 + 1] = static_cast<std::int16_t>(v * 32000.0);
    }
    return clip;
}

class MixerAudio final : public audio::Backend {
public:
    ~MixerAudio() override {
        if (&audio::backend() == this) audio::setBackend(nullptr);
        // A device that did not open has closed itself already (and SDL_mixer has nothing to halt).
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [name, loaded] : chunks_) Mix_FreeChunk(loaded.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void play(const AudioSource& source) override {
        const int owned = channelOf(source);
        if (owned >= 0) Mix_HaltChannel(owned);
        Mix_Chunk* chunk = chunkFor(source.clip);
        if (!chunk) return;
        const int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
        if (channel < 0) return;  // every channel busy: a dropped sound beats a cut-off one
        Mix_Volume(channel, static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        owners_[static_cast<std::size_t>(channel)] = detail::handleOf(source);
    }

    void stop(const AudioSource& source) override {
        const int channel = channelOf(source);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        owners_[static_cast<std::size_t>(channel)] = {};
    }

    bool isPlaying(const AudioSource& source) const override {
        const int channel = channelOf(source);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    void setListenerEnabled(bool enabled) override {
        if (enabled == listenerEnabled_) return;
        listenerEnabled_ = enabled;
        Mix_MasterVolume(enabled ? MIX_MAX_VOLUME : 0);
    }

    // False with the log line to write when there is no device; the caller writes it, as this may run
    // off the main thread.
    bool open(std::string& failure) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(presentation::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
            failure = std::string("audio: no audio device (") + SDL_GetError() + "); the game is silent";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (frequency <= 0 || format != AUDIO_S16SYS || channels != 2) {
            // The clips are made for one layout; a device that insists on another stays silent rather than garbled.
            failure = "audio: no audio device (it offers " + std::to_string(frequency) + " Hz, " +
                      std::to_string(channels) + " channels); the game is silent";
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // A browser's audio runs at the rate of its output (often 48000 Hz): the clips are resampled to it.
        deviceRate_ = frequency;
        open_ = true;
        Mix_AllocateChannels(kChannels);
        owners_.assign(kChannels, Handle{});
        load("", blip());
        std::vector<std::pair<std::string, std::function<presentation::Clip()>>> makers;
        for (const auto& [name, make] : presentation::current().clips)
            if (!name.empty()) makers.emplace_back(name, make);
        auto synthesise = [makers = std::move(makers)] {
            std::vector<std::pair<std::string, presentation::Clip>> made;
            for (const auto& [name, make] : makers) made.emplace_back(name, make());
            return made;
        };
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: the clips are made here.
        clipsBeingMade_ = std::async(std::launch::deferred, std::move(synthesise));
        takeMadeClips();
#else
        // Made on a thread of their own while the first frames are drawn; the first sound played waits for them.
        clipsBeingMade_ = std::async(std::launch::async, std::move(synthesise));
#endif
        return true;
    }

private:
    struct Loaded {
        std::vector<std::int16_t> samples;  // the chunk points into these
        Mix_Chunk* chunk = nullptr;
    };

    void load(const std::string& name, presentation::Clip clip) {
        Loaded& loaded = chunks_[name];
        loaded.samples = std::move(clip.samples);
        if (deviceRate_ != presentation::kSampleRate) resample(loaded.samples);
        loaded.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loaded.samples.data()),
                                         static_cast<Uint32>(loaded.samples.size() * sizeof(std::int16_t)));
    }

    void resample(std::vector<std::int16_t>& samples) const {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, presentation::kSampleRate, AUDIO_S16SYS, 2, deviceRate_) <= 0) return;
        const std::size_t bytes = samples.size() * sizeof(std::int16_t);
        std::vector<std::int16_t> buffer((bytes * static_cast<std::size_t>(cvt.len_mult)) / sizeof(std::int16_t) + 2);
        std::copy(samples.begin(), samples.end(), buffer.begin());
        cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return;
        buffer.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(std::int16_t) / 2 * 2);
        samples = std::move(buffer);
    }

    void takeMadeClips() {
        if (!clipsBeingMade_.valid()) return;
        for (auto& [name, clip] : clipsBeingMade_.get()) load(name, std::move(clip));
    }

    Mix_Chunk* chunkFor(const std::string& name) {
        takeMadeClips();
        auto it = chunks_.find(name);
        if (it != chunks_.end() && !name.empty()) return it->second.chunk;
        if (warned_.insert(name).second)
            log::warning("audio: no clip named \"" + name + "\"; a blip plays in its place");
        return chunks_[""].chunk;
    }

    int channelOf(const AudioSource& source) const {
        const Handle h = detail::handleOf(source);
        for (std::size_t i = 0; i < owners_.size(); ++i)
            if (owners_[i] == h && h.slot != 0) return static_cast<int>(i);
        return -1;
    }

    std::future<std::vector<std::pair<std::string, presentation::Clip>>> clipsBeingMade_;
    std::map<std::string, Loaded> chunks_;
    bool open_ = false;
    std::vector<Handle> owners_;
    std::set<std::string> warned_;
    bool listenerEnabled_ = true;
    int deviceRate_ = presentation::kSampleRate;
};

// The device while it opens on a thread of its own: the first call that needs it waits for it, and
// until then the listener's state is kept to be handed on. Without a device the null backend answers,
// as it would with none installed.
class OpeningAudio final : public MixerAudioDevice {
public:
    OpeningAudio() {
        auto openDevice = [] {
            Opened opened;
            opened.mixer = std::make_unique<MixerAudio>();
            // A device that did not open is let go on the main thread, which owns the installed backend.
            opened.open = opened.mixer->open(opened.failure);
            return opened;
        };
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: the device opens here.
        opening_ = std::async(std::launch::deferred, openDevice);
        ready();
#else
        opening_ = std::async(std::launch::async, openDevice);
#endif
    }

    ~OpeningAudio() override {
        if (&audio::backend() == this) audio::setBackend(nullptr);
        if (opening_.valid()) opening_.wait();
    }

    void play(const AudioSource& source) override { ready().play(source); }
    void stop(const AudioSource& source) override { ready().stop(source); }
    bool isPlaying(const AudioSource& source) const override { return ready().isPlaying(source); }
    void setListenerEnabled(bool enabled) override {
        listenerEnabled_ = enabled;
        if (!opening_.valid()) ready().setListenerEnabled(enabled);
    }

    void settle() override {
        if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) ready();
    }

private:
    struct Opened {
        std::unique_ptr<MixerAudio> mixer;
        bool open = false;
        std::string failure;
    };

    audio::Backend& ready() const {
        if (opening_.valid()) {
            Opened opened = opening_.get();
            if (opened.open) {
                mixer_ = std::move(opened.mixer);
            } else {
                opened.mixer.reset();
                log::info(opened.failure);
            }
            if (mixer_) mixer_->setListenerEnabled(listenerEnabled_);
        }
        if (mixer_) return *mixer_;
        return silent_;
    }

    mutable std::future<Opened> opening_;
    mutable std::unique_ptr<MixerAudio> mixer_;
    mutable audio::NullBackend silent_;
    bool listenerEnabled_ = true;
};

}  // namespace

std::unique_ptr<MixerAudioDevice> openMixerAudio() {
    auto device = std::make_unique<OpeningAudio>();
    audio::setBackend(device.get());
    return device;
}

}  // namespace engine
