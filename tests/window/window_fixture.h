// A windowed test's fixture: a private display, a world and a window of a fixed size drawing it, with the
// engine's log kept off the terminal; skipped where no display can start.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/window/window_backend.h"
#include "support/ci.h"
#include "test_display.h"

namespace window_test {

template <int Width, int Height>
class WindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = Width, kHeight = Height;

    // A fixture that builds a scene does so after this, when the window is open (not skipped or failed).
    void SetUp() override {
        display = std::make_unique<TestDisplay>();
        if (!display->started()) {
            if (test_support::inCi()) FAIL() << display->reason() << " (in CI the set-up installs what this needs)";
            GTEST_SKIP() << display->reason();
        }
        engine::log::setEchoToStandardError(false);
        world = std::make_unique<engine::World>();
        backend = openTestWindow(*world, kWidth, kHeight);
        ASSERT_TRUE(backend) << "a window opens on the test display";
    }
    bool windowOpen() const { return !IsSkipped() && !HasFatalFailure(); }

    void TearDown() override {
        backend.reset();
        world.reset();
        engine::log::setEchoToStandardError(true);
    }

    std::unique_ptr<TestDisplay> display;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::WindowBackend> backend;
};

}  // namespace window_test
