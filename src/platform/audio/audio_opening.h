// The audio backend while its device opens on a thread of its own (or a step a frame, in a build
// without threads), so that no frame waits for it.
//
// Until the device is there: a looping source played meanwhile reads as playing and starts on the
// device once it opens; a one-shot is dropped (it was meant for that moment, which has passed); a stop
// takes a waiting loop back; the listener's state is kept and handed on. Without a device (the opener
// failed) one log line is written and the sources answer as with the null backend.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/null_audio.h"

namespace engine::audio {

class OpeningBackend final : public Backend {
public:
    // What the opener hands back: the opened device, or none and the log line that says why.
    struct Opened {
        std::unique_ptr<Backend> device;
        std::string failure;
    };
    // Does the next part of the opening (the device, then one clip after another); the device, or
    // the failure, once the last part is done.
    using Step = std::function<std::optional<Opened>()>;
    enum class Pace { OnAThread, AStepAFrame };
    // On a thread the steps run one after another from now on; a step a frame runs one at each
    // settle(), the first after the first frame (a build without threads has no other way).
    explicit OpeningBackend(Step step, Pace pace = kDefaultPace);
    ~OpeningBackend() override;
#ifdef __EMSCRIPTEN__
    static constexpr Pace kDefaultPace = Pace::AStepAFrame;
#else
    static constexpr Pace kDefaultPace = Pace::OnAThread;
#endif

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void setListenerEnabled(bool enabled) override;

    // Takes the device once the opening is done, never waiting (or runs its next step): once a frame.
    void settle();
    // Finishes the opening here and now, then settles.
    void finishOpening();
    bool isOpening() const { return opening_.valid() || step_ != nullptr; }

private:
    void handOver(Opened opened);
    Backend& current() const;

    std::atomic<bool> closing_{false};
    std::future<Opened> opening_;  // on a thread
    Step step_;                    // a step a frame
    std::unique_ptr<Backend> device_;
    mutable NullBackend silent_;
    // The looping sources played while the device opens, in the order they were played.
    std::vector<const AudioSource*> waitingLoops_;
    bool listenerEnabled_ = true;
};

}  // namespace engine::audio
