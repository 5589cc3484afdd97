// Sound sources: state, tracing, and hand-over to the audio backend when there is one.
#include "platform/audio/audio.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/audio/null_audio.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/core/world_state.h"

namespace engine {

namespace audio {

namespace {
std::atomic<float> effectsVolume{1.0f}, musicVolume{1.0f};
}  // namespace

void setGroupVolume(SoundGroup group, float volume) {
    (group == SoundGroup::Music ? musicVolume : effectsVolume) = std::clamp(volume, 0.0f, 1.0f);
}
float groupVolume(SoundGroup group) { return group == SoundGroup::Music ? musicVolume : effectsVolume; }

namespace {
// The null backend keeps nothing: one serves every world.
NullBackend silent;

// A world's sound: its backend, and the sources between a play and their stop (a handful at a time, so a
// plain list serves).
struct WorldSound : WorldState::Part {
    WorldSound() {
        // With room made once, so that a sound first played during a run takes no memory.
        playing.reserve(64);
    }
    void frameEnding() override { stopSwitchedOffSources(); }
    Backend* backend = &silent;
    std::vector<AudioSource*> playing;
};

const WorldState::Registration<WorldSound> kSoundPart;

WorldSound& sound() { return WorldState::current().part<WorldSound>(); }
std::vector<AudioSource*>& playingSources() { return sound().playing; }

void forget(const AudioSource* source) {
    std::vector<AudioSource*>& all = playingSources();
    all.erase(std::remove(all.begin(), all.end(), source), all.end());
}
}  // namespace
void setBackend(Backend* b) { sound().backend = b ? b : &silent; }
Backend& backend() { return *sound().backend; }

void stopSwitchedOffSources() {
    std::vector<AudioSource*>& all = playingSources();
    // stop() takes the source off the list, so walk a copy.
    if (std::none_of(all.begin(), all.end(), [](const AudioSource* s) { return !s->isLive(); })) return;
    const std::vector<AudioSource*> snapshot = all;
    for (AudioSource* s : snapshot)
        if (!s->isLive()) s->stop();
}
}  // namespace audio

void AudioSource::play() {
    if (!isLive()) return;
    if (!playing_) audio::playingSources().push_back(this);
    playing_ = true;
    if (trace::enabled()) {
        trace::Event ev("sound");
        ev["object"] = object().name();
        ev["clip"] = clip;
        trace::emit(ev);
    }
    audio::backend().play(*this);
}

void AudioSource::stop() {
    if (playing_) audio::forget(this);
    playing_ = false;
    audio::backend().stop(*this);
}

bool AudioSource::isPlaying() const { return playing_ && audio::backend().isPlaying(*this); }

void AudioSource::onStart() {
    if (playOnStart) play();
}

AudioSource::~AudioSource() {
    if (!playing_) return;
    audio::forget(this);
    audio::backend().stop(*this);
}

void AudioSource::listFields(Fields& f) const {
    f.add("enabled", enabled);
    f.add("clip", clip);
    f.add("loop", loop);
    f.add("playing", isPlaying());
}

void AudioListener::listFields(Fields& f) const { f.add("enabled", enabled); }

}  // namespace engine
