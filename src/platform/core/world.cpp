// The world's bookkeeping and the frame loop.
#include "platform/core/world.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;
// Incremented before use, so the first world gets 1 and 0 stays free for "no world". Atomic
// because worlds may be made on several threads.
std::atomic<std::uint32_t> lastSerial{0};
}  // namespace

// This world becomes current before the clock and input resets, which take no world argument, and
// it stays current after the constructor returns.
World::World() : serial_(++lastSerial), state_(&WorldState::threadOwn()) {
    assert(!currentWorld && "one world on its thread's state at a time");
    exchangeCurrent(this);
    slots_.push_back({});  // slot 0 stands for "none"
    time::loop::reset();
    input::loop::reset();
}

// Does not make itself current and resets nothing: its WorldState is newly made. ownState_ is
// declared before state_, so the pointer is taken from a member already initialised.
World::World(OwnState) : serial_(++lastSerial), ownState_(std::make_unique<WorldState>()), state_(ownState_.get()) {
    slots_.push_back({});
}

World::~World() {
    // Whatever the objects do as they go (a sound stopped, a kit let go) happens in this world.
    World* before = exchangeCurrent(this);
    // Physics goes first, while the objects it may refer to still exist.
    physics_.reset();
    // All objects read as destroyed before the first one is freed, since clear() frees them one
    // after another.
    for (auto& o : objects_) o->destroyed_ = true;
    objects_.clear();
    // If this world was the current one, none is left current, rather than a pointer to a
    // destroyed world.
    exchangeCurrent(before == this ? nullptr : before);
}

World& World::current() {
    assert(currentWorld && "no world");
    return *currentWorld;
}

bool World::exists() { return currentWorld != nullptr; }

World* World::exchangeCurrent(World* world) {
    World* before = currentWorld;
    currentWorld = world;
    // The thread's current world and current state change together here, so code that reaches the
    // state without naming a world gets the state of the right one.
    WorldState::exchangeCurrent(world ? world->state_ : nullptr);
    return before;
}

// --- handles -------------------------------------------------------------------------------

Handle World::allocateSlot(void* target) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        // A freed slot is used again with the generation releaseSlot raised. For example, slot 5
        // at generation 1 is released and becomes generation 2: the new handle is {5, 2}, and an
        // old {5, 1} resolves to null.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    return Handle{index, slots_[index].generation, serial_};
}

void World::releaseSlot(Handle h) {
    if (h.slot == 0 || h.slot >= slots_.size()) return;
    Slot& s = slots_[h.slot];
    // A stale handle changes nothing, so releasing twice cannot put the slot on the free list
    // twice and give it to two targets.
    if (s.generation != h.generation) return;
    s.target = nullptr;
    ++s.generation;
    freeSlots_.push_back(h.slot);
}

void* World::resolve(Handle h) const {
    // The serial is compared first because worlds number their slots alike: slot 3 of one world is
    // a valid index in another.
    if (h.world != serial_ || h.slot == 0 || h.slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot];
    return s.generation == h.generation ? s.target : nullptr;
}

// --- scenes --------------------------------------------------------------------------------

void World::registerScene(std::string name, std::function<void(World&)> build) {
    // A name already registered gets the new builder in its old place, so names stay unique and
    // keep their order.
    for (auto& s : scenes_) {
        if (s.first == name) {
            s.second = std::move(build);
            return;
        }
    }
    scenes_.emplace_back(std::move(name), std::move(build));
}

bool World::hasScene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.first == name; });
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& s : scenes_) names.push_back(s.first);
    return names;
}

void World::loadScene(std::string_view name) {
    // Only the last request of a frame counts. An unknown name is not noticed here but when
    // applySceneLoad runs.
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
}

// Frees the old scene's objects before it returns, so it must not be called from a callback of one
// of them; loadScene defers the work to the end of the frame for that. An unknown name returns
// before anything is destroyed.
bool World::loadSceneNow(std::string_view name) {
    const Entered here(*this);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.first == name; });
    if (it == scenes_.end()) {
        log::error("scene: unknown scene \"" + std::string(name) + "\"");
        return false;
    }
    // Only roots are looked at, since markDestroyed goes down to the children and survival is
    // recorded on the root.
    for (auto& o : objects_)
        if (!o->parent_ && !o->survives_ && !o->destroyed_) markDestroyed(*o);
    flush();
    // A hit-stop, and bursts and trails not yet drawn, belong to the scene they were asked in.
    time::endHold();
    state_->sceneLoading();
    sceneName_ = it->first;
    ++scenesLoaded_;
    auto build = it->second;  // the builder may register scenes; keep our own copy
    // The batch holds back onCreate until the builder has returned, so a component's onCreate can
    // already find objects built after its own.
    beginCreation();
    build(*this);
    endCreation();
    if (trace::enabled()) {
        trace::Event ev("scene");
        ev["name"] = sceneName_;
        trace::emit(ev);
    }
    return true;
}

void World::applySceneLoad() {
    if (!hasPendingScene_) return;
    // Cleared before loading, so a loadScene called by the builder or an onCreate remains pending
    // for the end of the next frame.
    hasPendingScene_ = false;
    // Moved to a local because loadSceneNow keeps only a view of the name, and the builder may
    // assign pendingScene_ through loadScene.
    const std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
}

// --- objects -------------------------------------------------------------------------------

GameObject& World::create(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    o.handle_ = allocateSlot(&o);
    // The list owns the object through a pointer, so the returned reference stays valid when the
    // vector grows; it ends when flush() erases the object.
    objects_.push_back(std::move(owned));
    if (parent) o.setParent(parent, false);
    return o;
}

GameObject& World::instantiate(const Template& tpl) { return instantiate(tpl, tpl.position, tpl.rotation); }

GameObject& World::instantiate(const Template& tpl, const Vec3& position, const Quat& rotation) {
    // The root is placed before the builder runs, and onCreate waits for the end of the batch. A
    // nested instantiate opens its own batch, so the inner copy's components are created before
    // the outer ones.
    beginCreation();
    GameObject& root = create(tpl.name + "(Clone)");
    root.setLocalPosition(position);
    root.setLocalRotation(rotation);
    if (tpl.build) tpl.build(root);
    endCreation();
    return root;
}

void World::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    // Set before the recursion, so a subtree already destroyed is skipped. Nothing is freed or
    // unlinked here: handles resolve to null at once, but pointers stay usable until flush(),
    // which lets an object be destroyed in the middle of a dispatch.
    object.destroyed_ = true;
    needsFlush_ = true;
    for (auto& c : object.components_)
        if (!c->removed_) componentRemoved(*c);
    releaseSlot(object.handle_);
    for (GameObject* child : object.children_) markDestroyed(*child);
}

void World::destroy(GameObject& object) { markDestroyed(object); }

// The flag goes on the root because loadSceneNow tests only parentless objects; asking for a child
// therefore keeps its whole tree.
void World::keepAcrossLoads(GameObject& object) { object.root()->survives_ = true; }

GameObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && !o->destroyed_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroyed_ && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> r;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) r.push_back(o.get());
    return r;
}

// --- components ----------------------------------------------------------------------------

int World::listIndex(std::uint32_t bit) { return std::countr_zero(bit); }

std::size_t World::listedFor(Callback callback) const {
    std::size_t n = 0;
    // Removed components stay on the list until flush(), so they are left out of the count.
    for (const Component* c : lists_[listIndex(callback)]) n += c->removed_ ? 0 : 1;
    return n;
}

void World::registerComponent(Component& c) {
    c.handle_ = allocateSlot(&c);
    // The mask is read once, here, to fill the lists; a component whose callbacks() changed later
    // would not move between them.
    const std::uint32_t mask = c.callbacks();
    for (std::uint32_t bit : {kOnFixedStep, kOnFrame, kOnPause, kOnAnimate})
        if (mask & bit) lists_[listIndex(bit)].push_back(&c);
    // Queued before onCreate can run, so components made inside that onCreate are queued, and
    // started, after this one.
    pendingStart_.push_back(&c);
    if (!creationBatches_.empty()) {
        // Only the innermost open batch takes the component. Without a batch, onCreate runs before
        // registration returns.
        creationBatches_.back().push_back(&c);
    } else {
        runCreate(c);
    }
}

void World::componentRemoved(Component& c) {
    c.removed_ = true;
    releaseSlot(c.handle_);
    needsFlush_ = true;
}

void World::runCreate(Component& c) {
    // A component on an inactive object is left uncreated here; objectActivated picks it up later.
    if (c.created_ || c.removed_ || !c.object_->activeInHierarchy()) return;
    // Set before the call, so that an activation or batch reached from inside onCreate cannot run
    // it a second time.
    c.created_ = true;
    c.onCreate();
}

void World::beginCreation() { creationBatches_.emplace_back(); }

void World::endCreation() {
    assert(!creationBatches_.empty());
    // The batch is taken off the stack before its components run. What an onCreate makes then goes
    // to the enclosing batch, or is created at once, instead of growing the vector being walked.
    std::vector<Component*> batch = std::move(creationBatches_.back());
    creationBatches_.pop_back();
    for (Component* c : batch) runCreate(*c);
}

bool World::hasComponentsWaitingForCreate(const GameObject& o) {
    // An inactive object ends the search of its branch, since nothing below it becomes active with
    // this change.
    if (!o.activeSelf_ || o.destroyed_) return false;
    for (const auto& c : o.components_)
        if (!c->created_ && !c->removed_) return true;
    for (const GameObject* child : o.children_)
        if (hasComponentsWaitingForCreate(*child)) return true;
    return false;
}

void World::objectActivated(GameObject& object) {
    // Pooled objects come back every few frames with everything created long ago: that path must
    // not allocate.
    if (!hasComponentsWaitingForCreate(object)) return;
    // Components of objects that became active get the onCreate they were waiting for.
    std::vector<Component*> waiting;
    // An explicit stack gives depth-first order, parent before children. Children are pushed in
    // reverse so that they come off in their own order: with A and B under the root, root, A, A's
    // children, then B.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->destroyed_) continue;
        for (auto& c : o->components_)
            if (!c->created_ && !c->removed_) waiting.push_back(c.get());
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    if (waiting.empty()) return;
    // Inside a batch they wait with the rest. A component may then sit in two batches, which is
    // harmless because runCreate skips one already created.
    if (!creationBatches_.empty()) {
        auto& batch = creationBatches_.back();
        batch.insert(batch.end(), waiting.begin(), waiting.end());
        return;
    }
    for (Component* c : waiting) runCreate(*c);
}

// --- the frame -----------------------------------------------------------------------------

void World::startPending() {
    // Index loop: starts may create components, which join the list for the next frame.
    const std::size_t n = pendingStart_.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->removed_) {
            // Entries are nulled rather than erased, so the indices hold during the loop; the
            // nulls go in one pass at the end.
            pendingStart_[i] = nullptr;
            anyStarted = true;
            continue;
        }
        // Components not yet created or not live keep their place and are tried again next frame.
        if (!c->created_ || !c->isLive()) continue;
        c->started_ = true;
        pendingStart_[i] = nullptr;
        anyStarted = true;
        c->onStart();
    }
    if (anyStarted) std::erase(pendingStart_, nullptr);
}

void World::dispatch(std::uint32_t bit) {
    auto& list = lists_[listIndex(bit)];
    // The count is taken before the calls and the list is read by index, because a callback may
    // register components and make the vector reallocate. Removal only sets a flag, so no entry
    // shifts during the loop.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // started_ is set only in startPending, so a component made during a fixed step gets
        // neither onFrame nor onAnimate in that same frame.
        if (c->removed_ || !c->started_ || !c->isLive()) continue;
        switch (bit) {
            case kOnFixedStep: c->onFixedStep(); break;
            case kOnFrame: c->onFrame(); break;
            case kOnAnimate: c->onAnimate(time::deltaTime()); break;
            default: break;
        }
    }
}

void World::postFromAnyThread(std::function<void()> call) {
    const std::lock_guard<std::mutex> hold(incomingLock_);
    incoming_.push_back(std::move(call));
    // Raised under the same lock that runFrame holds to lower it, so a call cannot end up queued
    // with the flag down.
    hasIncoming_.store(true, std::memory_order_release);
}

void World::runFrame(double frameSeconds) {
    const Entered here(*this);
    input::loop::applyQueued();
    time::loop::beginFrame(frameSeconds, paused_);
    if (hasIncoming_.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> hold(incomingLock_);
        for (auto& call : incoming_) posted_.push_back(std::move(call));
        incoming_.clear();
        hasIncoming_.store(false, std::memory_order_release);
    }
    if (!posted_.empty()) {
        // The calls run from a separate list, so one that posts again is left for the next frame
        // instead of changing the list being walked. The swap lets both vectors keep their
        // capacity.
        running_.swap(posted_);
        for (auto& call : running_) call();
        running_.clear();
    }
    startPending();
    if (inputHook_) inputHook_();
    for (int taken = 0; time::loop::takeFixedStep(); ++taken) {
        // Tested after a step was found due: taken runs from 0 to 63 for the 64 steps allowed, and
        // a 65th is dropped with whatever else is owed.
        if (taken == time::kMostStepsPerFrame) {
            time::loop::forgiveOwedSteps();
            break;
        }
        time::loop::enterFixedStep();
        dispatch(kOnFixedStep);
        // Physics follows the components, so what they set in onFixedStep acts in this same step,
        // still inside the fixed-step clock.
        if (physics_) physics_->step(time::kFixedStep);
        time::loop::leaveFixedStep();
        if (fixedStepHook_) fixedStepHook_();
    }
    dispatch(kOnFrame);
    dispatch(kOnAnimate);
    state_->frameEnding();
    if (renderHook_) renderHook_();
    time::loop::endFrame();
    // Objects are freed only after drawing, so pointers gathered in the frame hold until here. The
    // scene load comes last, and the new scene's components get onStart at the beginning of the
    // next frame.
    flush();
    applySceneLoad();
}

void World::setPaused(bool paused) {
    // Set before the callbacks, so paused() already reads the new value inside onPause. Components
    // that are created but not yet started are told too.
    paused_ = paused;
    auto& list = lists_[listIndex(kOnPause)];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->removed_ && c->created_ && c->isLive()) c->onPause(paused);
    }
}

void World::setPhysics(std::unique_ptr<FixedStepSystem> physics) { physics_ = std::move(physics); }

void World::sendCollisionEnter(GameObject& a, GameObject& b) {
    auto send = [](GameObject& self, GameObject& other) {
        const std::size_t n = self.components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = self.components_[i].get();
            if ((c->callbacks() & kOnCollisionEnter) && c->created_ && c->isLive()) c->onCollisionEnter(other);
        }
    };
    // The first send may destroy either object. Its memory lasts until flush(), but its handle
    // stops resolving, so the second send is skipped if one of them is gone.
    const Handle ha = a.handle_, hb = b.handle_;
    send(a, b);
    if (resolve(ha) && resolve(hb)) send(b, a);
}

void World::sendTriggerEnter(GameObject& a, GameObject& b) {
    auto send = [](GameObject& self, GameObject& other) {
        // As for collisions, the count is fixed first: a component added by a callback does not
        // receive the event that caused it.
        const std::size_t n = self.components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = self.components_[i].get();
            if ((c->callbacks() & kOnTriggerEnter) && c->created_ && c->isLive()) c->onTriggerEnter(other);
        }
    };
    const Handle ha = a.handle_, hb = b.handle_;
    send(a, b);
    if (resolve(ha) && resolve(hb)) send(b, a);
}

void World::freeObject(GameObject* object) {
    if (physics_) physics_->forget(*object);
    // A living parent must drop its pointer to the freed child. A destroyed parent is freed in the
    // same flush, so its list is left alone.
    if (object->parent_ && !object->parent_->destroyed_) std::erase(object->parent_->children_, object);
}

void World::flush() {
    if (!needsFlush_) return;
    // Lowered first, so a removal caused by a destructor during this pass raises it again for the
    // next one.
    needsFlush_ = false;
    // Every list of raw pointers is cleaned before the owners let go, because these tests read
    // removed_ from the components themselves.
    for (auto& list : lists_) std::erase_if(list, [](Component* c) { return c->removed_; });
    std::erase_if(pendingStart_, [](Component* c) { return !c || c->removed_; });
    for (auto& batch : creationBatches_) std::erase_if(batch, [](Component* c) { return c->removed_; });
    // Removed components of live objects.
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->removed_; });
    }
    // A separate pass before any object is erased: freeObject reads the parent, which may be
    // destroyed too and must still be in memory.
    for (auto& o : objects_)
        if (o->destroyed_) freeObject(o.get());
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

}  // namespace engine
