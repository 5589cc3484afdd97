// What a world owns besides its objects: its clock, input and random generator, whether the trace hears
// it, and a part for every subsystem that keeps state of its own per world (sound, stored values kept
// apart, the data folder, the kits, effects, the game's own). Each thread has a current world state; the
// free functions of time, input, random and the rest read and write that one, so two worlds on two
// threads never share a mutable thing.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace engine {

class WorldState {
public:
    // A subsystem's state in one world, made the first time the world asks for it.
    class Part {
    public:
        virtual ~Part() = default;
        // Before a scene is built in place of the one before.
        virtual void sceneLoading() {}
        // At the end of every frame, before destroyed objects are freed.
        virtual void frameEnding() {}
    };

    WorldState();
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    time::Clock clock;
    random::Generator generator;
    input::State input;
    // A world played beside the program's own (a run played again) is left out of the trace.
    bool traceSuspended = false;

    // The part of type T (derived from Part, default-constructible). A part type registered with a
    // Registration is made with every world state, so that no frame takes memory for it; any other is
    // made on first use.
    template <class T>
    T& part();
    // One at namespace scope in the part's own file registers it.
    template <class T>
    struct Registration {
        Registration() {
            registerMaker(partIndex<T>(), [] { return std::unique_ptr<Part>(std::make_unique<T>()); });
        }
    };

    void sceneLoading();
    void frameEnding();

    // The state of the world that runs on this thread now; the thread's own when no world is current.
    static WorldState& current();
    // The thread's own state: what is set before a world is made, and what the first world made on a
    // thread without a current world takes as its own.
    static WorldState& threadOwn();
    // Makes `state` (or, with null, the thread's own) current and returns the one before.
    static WorldState* exchangeCurrent(WorldState* state);

private:
    using Maker = std::unique_ptr<Part> (*)();
    static void registerMaker(std::size_t index, Maker maker);
    static std::size_t newPartIndex();
    template <class T>
    static std::size_t partIndex() {
        static const std::size_t index = newPartIndex();
        return index;
    }

    std::vector<std::unique_ptr<Part>> parts_;
};

template <class T>
T& WorldState::part() {
    const std::size_t index = partIndex<T>();
    if (index >= parts_.size()) parts_.resize(index + 1);
    if (!parts_[index]) parts_[index] = std::make_unique<T>();
    return static_cast<T&>(*parts_[index]);
}

}  // namespace engine
