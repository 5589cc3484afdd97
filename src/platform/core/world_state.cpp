// The current world state of each thread, and the parts of a world's state.
#include "platform/core/world_state.h"

#include <mutex>

namespace engine {

namespace {
thread_local WorldState* currentState = nullptr;
std::atomic<std::size_t> partsSoFar{0};

// The makers of the registered parts, by their index; filled before main, read by every new state.
struct Makers {
    std::mutex lock;
    std::vector<std::unique_ptr<WorldState::Part> (*)()> byIndex;
};
Makers& makers() {
    static Makers m;
    return m;
}
}  // namespace

WorldState::WorldState() {
    Makers& m = makers();
    const std::lock_guard<std::mutex> held(m.lock);
    parts_.resize(m.byIndex.size());
    for (std::size_t i = 0; i < m.byIndex.size(); ++i)
        if (m.byIndex[i]) parts_[i] = m.byIndex[i]();
}

void WorldState::registerMaker(std::size_t index, Maker maker) {
    Makers& m = makers();
    const std::lock_guard<std::mutex> held(m.lock);
    if (index >= m.byIndex.size()) m.byIndex.resize(index + 1);
    m.byIndex[index] = maker;
}

WorldState::~WorldState() {
    if (currentState == this) currentState = nullptr;
}

std::size_t WorldState::newPartIndex() { return partsSoFar.fetch_add(1); }

void WorldState::sceneLoading() {
    for (const std::unique_ptr<Part>& p : parts_)
        if (p) p->sceneLoading();
}

void WorldState::frameEnding() {
    for (const std::unique_ptr<Part>& p : parts_)
        if (p) p->frameEnding();
}

WorldState& WorldState::threadOwn() {
    thread_local WorldState own;
    return own;
}

WorldState& WorldState::current() { return currentState ? *currentState : threadOwn(); }

WorldState* WorldState::exchangeCurrent(WorldState* state) {
    WorldState* before = currentState;
    currentState = state;
    return before;
}

}  // namespace engine
