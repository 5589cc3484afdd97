// Safe references to objects and components: a world, a slot and a generation; absent once the target
// is gone, and absent in any world but the one they were taken in.
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

struct Handle {
    std::uint32_t slot = 0;  // slot 0 is never used: a zero handle is "none"
    std::uint32_t generation = 0;
    std::uint32_t world = 0;  // the serial number of the world that gave it out
    bool operator==(const Handle&) const = default;
};

namespace detail {
// Resolves a handle through the current world's slot table; null when stale or from another world.
void* resolveHandle(Handle h);
Handle handleOf(const GameObject& object);
Handle handleOf(const Component& component);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { *this = target; }
    Ref(T& target) { *this = &target; }

    Ref& operator=(T* target) {
        handle_ = target ? detail::handleOf(*target) : Handle{};
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        handle_ = {};
        return *this;
    }

    T* get() const {
        void* p = detail::resolveHandle(handle_);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return static_cast<GameObject*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

}  // namespace engine
