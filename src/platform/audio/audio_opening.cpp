// The audio backend while its device opens: waiting loops, dropped one-shots, then the hand-over.
#include "platform/audio/audio_opening.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/start_times.h"

namespace engine::audio {

OpeningBackend::OpeningBackend(Step step, Pace pace) {
    if (pace == Pace::AStepAFrame) {
        step_ = std::move(step);
        return;
    }
    opening_ = std::async(std::launch::async, [this, step = std::move(step)] {
        while (!closing_.load(std::memory_order_relaxed))
            if (std::optional<Opened> done = step()) return std::move(*done);
        return Opened{nullptr, "audio: closed while the device opened"};
    });
}

OpeningBackend::~OpeningBackend() {
    if (&backend() == this) setBackend(nullptr);
    // An opening still under way stops after its current step (a program that quits at once does not
    // wait for every clip to be made), and is waited for before the rest goes.
    closing_.store(true, std::memory_order_relaxed);
    if (opening_.valid()) opening_.wait();
}

Backend& OpeningBackend::current() const {
    if (device_) return *device_;
    return silent_;
}

void OpeningBackend::play(const AudioSource& source) {
    if (!isOpening()) return current().play(source);
    // A play of a waiting source replaces its earlier one, as on a device.
    std::erase(waitingLoops_, &source);
    if (source.loop) waitingLoops_.push_back(&source);
}

void OpeningBackend::stop(const AudioSource& source) {
    if (!isOpening()) return current().stop(source);
    std::erase(waitingLoops_, &source);
}

bool OpeningBackend::isPlaying(const AudioSource& source) const {
    if (!isOpening()) return current().isPlaying(source);
    return std::find(waitingLoops_.begin(), waitingLoops_.end(), &source) != waitingLoops_.end();
}

void OpeningBackend::setListenerEnabled(bool enabled) {
    if (!isOpening() && enabled != listenerEnabled_) current().setListenerEnabled(enabled);
    listenerEnabled_ = enabled;
}

void OpeningBackend::settle() {
    if (step_) {
        if (std::optional<Opened> done = step_()) {
            step_ = nullptr;
            handOver(std::move(*done));
        }
        return;
    }
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        handOver(opening_.get());
}

void OpeningBackend::finishOpening() {
    while (step_) settle();
    if (opening_.valid()) handOver(opening_.get());
}

void OpeningBackend::handOver(Opened opened) {
    start_times::mark(opened.device ? "audio device ready" : "audio without a device");
    device_ = std::move(opened.device);
    if (!device_) log::info(opened.failure);
    current().setListenerEnabled(listenerEnabled_);
    // Every waiting source has had its stop on its way out, so each one here is still there; one that
    // has been switched off since starts nothing (the end of its frame stops it).
    const std::vector<const AudioSource*> loops = std::move(waitingLoops_);
    waitingLoops_.clear();
    for (const AudioSource* source : loops)
        if (source->isLive()) current().play(*source);
}

}  // namespace engine::audio
