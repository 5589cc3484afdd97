// The audio backend while its device opens on a thread of its own, so that no frame waits for it.
//
// Until the device is there: a looping source played meanwhile reads as playing and starts on the
// device once it opens; a one-shot is dropped (it was meant for that moment, which has passed); a stop
// takes a waiting loop back; the listener's state is kept and handed on. Without a device (the opener
// failed) one log line is written and the sources answer as with the null backend.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/null_audio.h"

namespace engine::audio {

class OpeningBackend final : public Backend {
public:
    // What the opener hands back: the opened device, or none and the log line that says why.
    struct Opened {
        std::unique_ptr<Backend> device;
        std::string failure;
    };
    // Starts the opener on a thread of its own; a build without threads runs it at the first settle(),
    // that is after the first frame.
    explicit OpeningBackend(std::function<Opened()> opener);
    ~OpeningBackend() override;

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void setListenerEnabled(bool enabled) override;

    // Takes the device once the opener is done, never waiting: called once a frame.
    void settle();
    // Waits for the opener, then settles.
    void finishOpening();
    bool isOpening() const { return opening_.valid(); }

private:
    void takeOpened();
    Backend& current() const;

    std::future<Opened> opening_;
    std::unique_ptr<Backend> device_;
    mutable NullBackend silent_;
    // The looping sources played while the device opens, in the order they were played.
    std::vector<const AudioSource*> waitingLoops_;
    bool listenerEnabled_ = true;
};

}  // namespace engine::audio
