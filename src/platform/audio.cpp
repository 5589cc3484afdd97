// Sound sources: state, tracing, and hand-over to the audio backend when there is one.
#include "platform/audio.h"

#include "platform/null_audio.h"
#include "platform/object.h"
#include "platform/trace.h"

namespace engine {

namespace audio {
namespace {
// Keeps each source's playing flag and passes plays and stops to one current backend. That pointer
// is never null, so callers need no check; the backend is not owned, and must be replaced before
// it is destroyed.
NullBackend silent;
Backend* current = &silent;
}  // namespace
void setBackend(Backend* b) { current = b ? b : &silent; }
Backend& backend() { return *current; }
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
    audio::backend().play(*this);
}

void AudioSource::stop() {
    playing_ = false;
    audio::backend().stop(*this);
}

bool AudioSource::isPlaying() const {
    // Nothing here clears the flag when a clip ends by itself, so the backend is asked as well.
    return playing_ && audio::backend().isPlaying(*this);
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

AudioSource::~AudioSource() {
    // The backend was handed this object by reference, so it is told before the source goes.
    if (playing_) audio::backend().stop(*this);
}

void AudioSource::listFields(Fields& f) const {
    f.add("enabled", enabled);
    f.add("clip", clip);
    f.add("loop", loop);
    f.add("playing", isPlaying());
}

void AudioListener::listFields(Fields& f) const { f.add("enabled", enabled); }

}  // namespace engine
