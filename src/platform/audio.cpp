// Sound sources: state, tracing, and hand-over to the audio backend when there is one.
#include "platform/audio.h"

#include "platform/object.h"
#include "platform/trace.h"

namespace engine {

namespace audio {
namespace {
Backend* current = nullptr;
}
void setBackend(Backend* b) { current = b; }
Backend* backend() { return current; }
}  // namespace audio

void AudioSource::play() {
    if (!isLive()) return;
    playing_ = true;
    if (trace::enabled()) {
        trace::Event ev("sound");
        ev["object"] = object().name();
        ev["clip"] = clip;
        trace::emit(ev);
    }
    if (audio::Backend* b = audio::backend()) b->play(*this);
}

void AudioSource::stop() {
    playing_ = false;
    if (audio::Backend* b = audio::backend()) b->stop(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (audio::Backend* b = audio::backend()) return b->isPlaying(*this);
    // Without a device a looping sound plays on; a one-shot is over at once.
    return loop;
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

AudioSource::~AudioSource() {
    if (playing_)
        if (audio::Backend* b = audio::backend()) b->stop(*this);
}

void AudioSource::listFields(Fields& f) const {
    f.add("enabled", enabled);
    f.add("clip", clip);
    f.add("loop", loop);
    f.add("playing", isPlaying());
}

void AudioListener::listFields(Fields& f) const { f.add("enabled", enabled); }

}  // namespace engine
