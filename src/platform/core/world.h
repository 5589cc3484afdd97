// The world: objects, scenes and templates, finding, destroying, and the order of one frame.
// docs/ARCHITECTURE.md describes the rules the game relies on.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world_state.h"

namespace engine {

// A named builder of an object tree; copies are named after it followed by "(Clone)".
struct Template {
    std::string name;
    Vec3 position{0.0f};
    Quat rotation = identityRotation();
    // Gives the root (already named and placed) its components and children.
    std::function<void(GameObject& root)> build;
};

// Something that advances once per fixed step right after the components' onFixedStep (physics).
class FixedStepSystem {
public:
    virtual ~FixedStepSystem() = default;
    virtual void step(float seconds) = 0;
    // Forgets everything tied to objects that are being destroyed (called before they are freed).
    virtual void forget(GameObject& object) = 0;
};

class World {
public:
    // A world on the state of its thread (what was set on the thread before it was made is its own),
    // current at once; one such world at a time on a thread.
    World();
    // A world with a state of its own, current only while it is entered: a run played again beside the
    // program's world, a submitted run checked on a worker thread.
    struct OwnState {};
    explicit World(OwnState);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that scene functions, references and finds use on this thread.
    static World& current();
    static bool exists();
    // Makes another world (or none) current on this thread, with its state, and returns the one before.
    static World* exchangeCurrent(World* world);
    // This world current on this thread while the scope lasts.
    class Entered {
    public:
        explicit Entered(World& world) : before_(exchangeCurrent(&world)) {}
        ~Entered() { exchangeCurrent(before_); }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        World* before_;
    };
    WorldState& state() { return *state_; }

    // A world whose runs are played for show (the home screen's attract mode, a run watched or played
    // again): nothing of them is reported or kept.
    bool playedForShow() const { return playedForShow_; }
    void setPlayedForShow(bool forShow) { playedForShow_ = forShow; }
    // Every world gets a serial number of its own, never 0; handles carry it.
    std::uint32_t serial() const { return serial_; }

    // Scenes.
    void registerScene(std::string name, std::function<void(World&)> build);
    bool hasScene(std::string_view name) const;
    // Registered scene names, in registration order.
    std::vector<std::string> sceneNames() const;
    // Takes effect after the current frame.
    void loadScene(std::string_view name);
    // Builds a scene at once (the first scene, tests). Returns false for an unknown name.
    bool loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    std::int64_t scenesLoaded() const { return scenesLoaded_; }

    // Objects.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const Template& tpl, const Vec3& position, const Quat& rotation);
    GameObject& instantiate(const Template& tpl);
    // The object and its descendants read as absent at once and are freed at the end of the frame.
    void destroy(GameObject& object);
    // Marks the object's root to survive scene loads.
    void keepAcrossLoads(GameObject& object);

    // Finding: active objects only, in creation order.
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    // The same objects handed one by one to visit(GameObject&), with no list made (run frames must
    // not allocate). Objects created meanwhile are not visited.
    template <class Visit>
    void forEachWithTag(std::string_view tag, Visit&& visit) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;
    // Every object that is not destroyed, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Root objects in creation order (for dumps and rendering).
    std::vector<GameObject*> roots() const;

    // One frame of the given real length, in the order docs/ARCHITECTURE.md ("One frame") gives.
    void runFrame(double frameSeconds);
    // Application pause: components' onPause; while paused frames carry no time.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Runs the call at the start of the next frame, after input (kits answer through this).
    void post(std::function<void()> call) { posted_.push_back(std::move(call)); }
    // The same from any thread (a worker's answers): the call runs on the world's thread at the start of
    // a later frame. Whoever posts must stop before the world is destroyed.
    void postFromAnyThread(std::function<void()> call);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // For a program that cannot end (a browser page): the request is answered another way.
    void cancelQuit() { quitRequested_ = false; }

    // Systems.
    void setPhysics(std::unique_ptr<FixedStepSystem> physics);
    FixedStepSystem* physics() const { return physics_.get(); }
    void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
    // Called once the frame's input is applied and the new components have started, before the frame's
    // steps and onFrame read the input (the keys' focus on the interface).
    void setInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
    // Called after every fixed step, once its physics step and enter events are done (state hashes).
    void setFixedStepHook(std::function<void()> hook) { fixedStepHook_ = std::move(hook); }
    const std::function<void()>& fixedStepHook() const { return fixedStepHook_; }

    // Enter events, sent to the live components of both objects.
    void sendCollisionEnter(GameObject& a, GameObject& b);
    void sendTriggerEnter(GameObject& a, GameObject& b);

    // How many components are on the dispatch list of a callback (only those that define it are; the
    // lists are those of fixed steps, frames, pauses and animation).
    std::size_t listedFor(Callback callback) const;

    // Creation batches: components made inside one get onCreate, in creation order, when it ends.
    void beginCreation();
    void endCreation();

    // The object or component a handle names; null when it is gone or the handle is another world's.
    void* resolve(Handle h) const;

private:
    friend class GameObject;
    void registerComponent(Component& component);
    void componentRemoved(Component& component);
    void objectActivated(GameObject& object);

    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    Handle allocateSlot(void* target);
    void releaseSlot(Handle h);
    void markDestroyed(GameObject& object);
    static bool hasComponentsWaitingForCreate(const GameObject& object);
    void runCreate(Component& component);
    void startPending();
    void dispatch(std::uint32_t callbackBit);
    void flush();
    void applySceneLoad();
    void freeObject(GameObject* object);
    static int listIndex(std::uint32_t bit);

    std::uint32_t serial_;
    std::unique_ptr<WorldState> ownState_;
    WorldState* state_;
    bool playedForShow_ = false;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[8];
    std::vector<Component*> pendingStart_;
    std::vector<std::vector<Component*>> creationBatches_;
    std::vector<std::pair<std::string, std::function<void(World&)>>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool needsFlush_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::int64_t scenesLoaded_ = 0;
    std::unique_ptr<FixedStepSystem> physics_;
    std::function<void()> renderHook_;
    std::function<void()> inputHook_;
    std::function<void()> fixedStepHook_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    // Calls posted by other threads, taken into posted_ at the start of a frame; the flag spares the
    // frames the lock while there are none.
    std::mutex incomingLock_;
    std::vector<std::function<void()>> incoming_;
    std::atomic<bool> hasIncoming_{false};
};

template <class T>
T* World::findComponent() const {
    for (const auto& o : objects_) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (!c->isRemoved() && c->enabled)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class Visit>
void World::forEachWithTag(std::string_view tag, Visit&& visit) const {
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& o = *objects_[i];
        if (o.tag() == tag && !o.isDestroyed() && o.activeInHierarchy()) visit(o);
    }
}

template <class T>
std::vector<T*> World::findComponents() const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (!c->isRemoved() && c->enabled)
                if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

// The calls that the game makes on the current world.
namespace scene {
inline GameObject* find(std::string_view name) { return World::current().find(name); }
inline std::vector<GameObject*> findWithTag(std::string_view tag) { return World::current().findWithTag(tag); }
template <class Visit>
void forEachWithTag(std::string_view tag, Visit&& visit) {
    World::current().forEachWithTag(tag, visit);
}
template <class T>
T* findComponent() {
    return World::current().findComponent<T>();
}
inline void load(std::string_view name) { World::current().loadScene(name); }
inline const std::string& currentName() { return World::current().sceneName(); }
inline GameObject& instantiate(const Template& tpl, const Vec3& p, const Quat& r) {
    return World::current().instantiate(tpl, p, r);
}
inline GameObject& instantiate(const Template& tpl) { return World::current().instantiate(tpl); }
inline void destroy(GameObject& object) { World::current().destroy(object); }
inline void keepAcrossLoads(GameObject& object) { World::current().keepAcrossLoads(object); }
}  // namespace scene

namespace application {
inline void quit() { World::current().quit(); }
inline bool isPaused() { return World::current().paused(); }
// Whether the current world's runs are played for show (nothing of them reported or kept).
inline bool playedForShow() { return World::exists() && World::current().playedForShow(); }
}  // namespace application

}  // namespace engine
