// Finding the objects and components of the scene under test by name, failing the test when absent.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace zintaro::testing {

struct SceneLookups {
    static engine::GameObject& object(const char* name) {
        engine::GameObject* o = engine::scene::find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <class T>
    static T& on(const char* name) {
        T* c = object(name).get<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // Shown: active in the hierarchy (found by name only then).
    static bool shown(const char* name) { return engine::scene::find(name) != nullptr; }
    static std::string text(const char* name) { return on<engine::Label>(name).text; }
};

}  // namespace zintaro::testing
