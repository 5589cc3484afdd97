// SDL's audio device with our mixer in its callback: one clip per name, a channel per playing source,
// the listener as master volume.
#include "platform/window/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/presentation.h"

namespace engine {

namespace {

using ClipMakers = std::vector<std::pair<std::string, std::function<presentation::Clip()>>>;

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

// Locks out the device's callback for as long as it lives: the game thread's changes to the mixer
// are a few stores each, so the callback never waits long.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

class SdlAudio final : public audio::Backend {
public:
    // Never installed itself (the opening backend hands calls on to it), so nothing to uninstall.
    ~SdlAudio() override {
        // Closing waits for a callback under way, so the clips it reads are still there.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (device_ != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Runs on the opening's thread. False with the log line to write when there is no device.
    bool open(std::string& failure) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("audio: no audio device (") + SDL_GetError() + "); the game is silent";
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = presentation::kSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &SdlAudio::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // The clips' own rate and layout, always: where the device differs (a browser's output often
        // runs at 48000 Hz), SDL converts the mix on its way out.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device_ == 0) {
            failure = std::string("audio: no audio device (") + SDL_GetError() + "); the game is silent";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        clips_[""] = audio::soundOf(blip().samples);
        return true;
    }

    // Before the device is handed over, on the opening's thread.
    void addClip(const std::string& name, presentation::Clip clip) {
        clips_[name] = audio::soundOf(std::move(clip.samples));
    }
    void startOutput() { SDL_PauseAudioDevice(device_, 0); }

    void play(const AudioSource& source) override {
        const audio::Sound& clip = clipFor(source.clip);
        const Handle owner = detail::handleOf(source);
        const DeviceLock lock(device_);
        haltOwnedBy(owner);
        const int channel = mixer_.start(clip, source.loop, source.volume * audio::groupVolume(source.group));
        if (channel >= 0) owners_[static_cast<std::size_t>(channel)] = owner;
    }

    void stop(const AudioSource& source) override {
        const DeviceLock lock(device_);
        haltOwnedBy(detail::handleOf(source));
    }

    bool isPlaying(const AudioSource& source) const override {
        const int channel = channelOf(detail::handleOf(source));
        if (channel < 0) return false;
        const DeviceLock lock(device_);
        return mixer_.playing(channel);
    }

    void setListenerEnabled(bool enabled) override {
        if (enabled == listenerEnabled_) return;
        listenerEnabled_ = enabled;
        const DeviceLock lock(device_);
        mixer_.setMasterVolume(enabled ? 1.0f : 0.0f);
    }

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        // 16-bit stereo: four bytes a frame.
        static_cast<SdlAudio*>(self)->mixer_.mix(reinterpret_cast<std::int16_t*>(stream),
                                                 static_cast<std::size_t>(bytes) / 4);
    }

    const audio::Sound& clipFor(const std::string& name) {
        if (!name.empty())
            if (auto it = clips_.find(name); it != clips_.end()) return it->second;
        if (warned_.insert(name).second)
            log::warning("audio: no clip named \"" + name + "\"; a blip plays in its place");
        return clips_.at("");
    }

    // Channels are only written by the game thread, so reading which source owns one needs no lock;
    // a one-shot that has ended keeps its owner until another source takes the channel.
    int channelOf(const Handle& owner) const {
        if (owner.slot == 0) return -1;
        for (std::size_t i = 0; i < owners_.size(); ++i)
            if (owners_[i] == owner) return static_cast<int>(i);
        return -1;
    }

    void haltOwnedBy(const Handle& owner) {
        const int channel = channelOf(owner);
        if (channel < 0) return;
        mixer_.halt(channel);
        owners_[static_cast<std::size_t>(channel)] = {};
    }

    SDL_AudioDeviceID device_ = 0;
    std::map<std::string, audio::Sound> clips_;
    audio::Mixer mixer_;
    std::array<Handle, audio::Mixer::kChannels> owners_{};
    std::set<std::string> warned_;
    bool listenerEnabled_ = true;
};

// The opening in its steps: the device, then one clip a step, then the hand-over.
class SdlAudioOpening {
public:
    SdlAudioOpening(ClipMakers makers, bool onAThread) : makers_(std::move(makers)), onAThread_(onAThread) {}

    std::optional<audio::OpeningBackend::Opened> step() {
        if (!deviceOpen_) {
            audio::OpeningBackend::Opened opened;
            if (!audio_->open(opened.failure)) return opened;
            deviceOpen_ = true;
            // The clips are made at low priority, so that on a machine of few cores the first frames
            // come first. Lowered only now: the device's own thread, started by the open, keeps its
            // priority (a thread inherits its maker's, and cannot raise it again without privileges).
            if (onAThread_) SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            return std::nullopt;
        }
        while (next_ < makers_.size()) {
            const auto& [name, make] = makers_[next_++];
            if (name.empty()) continue;
            audio_->addClip(name, make());
            return std::nullopt;
        }
        audio_->startOutput();
        audio::OpeningBackend::Opened opened;
        opened.device = std::move(audio_);
        return opened;
    }

private:
    ClipMakers makers_;
    bool onAThread_;
    std::unique_ptr<SdlAudio> audio_ = std::make_unique<SdlAudio>();
    bool deviceOpen_ = false;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<audio::OpeningBackend> openSdlAudio() {
    // Taken here, on the game's thread: the opening reads nothing the game may change meanwhile.
    constexpr bool onAThread = audio::OpeningBackend::kDefaultPace == audio::OpeningBackend::Pace::OnAThread;
    auto opening = std::make_shared<SdlAudioOpening>(presentation::current().clips, onAThread);
    auto device = std::make_unique<audio::OpeningBackend>([opening] { return opening->step(); });
    audio::setBackend(device.get());
    return device;
}

}  // namespace engine
