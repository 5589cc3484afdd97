// Where the run and the tutorial draw the record line, and showing or hiding a referenced element.
#pragma once

#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zintaro {

// The record line crosses the pitch at this x and height; it stands just beyond the best distance.
inline constexpr float kLineaX = 1.593582f;
inline constexpr float kLineaY = 0.01f;
inline constexpr float kMargenLinea = 0.03f;

// Shows or hides the object of a referenced component or object; an absent reference does nothing.
template <class T>
void mostrar(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            c->setActive(shown);
        } else {
            c->object().setActive(shown);
        }
    }
}

}  // namespace zintaro
