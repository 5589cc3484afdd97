// The window shows the icon it is given: the window manager reads it from the X window's _NET_WM_ICON
// property, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/presentation.h"
#include "platform/window/window_backend.h"
#include "support/ci.h"
#include "test_display.h"

// Last: Xlib's macros (None, Bool, Status), which SDL_syswm.h brings too, would otherwise clash with the
// names of the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int kIconSize = 16;

// The property as the window manager reads it: width, height, then one ARGB pixel a long.
std::vector<unsigned long> iconProperty(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* x = info.info.x11.display;
    XSync(x, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
    if (XGetWindowProperty(x, info.info.x11.window, icon, 0, 1L << 20, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return {};
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> values(longs, longs + count);
    XFree(data);
    return values;
}

// The icon given as pixels, or as a painter that the window runs beside its opening.
class WindowIcon : public ::testing::TestWithParam<bool> {};

TEST_P(WindowIcon, TheWindowManagerGetsTheIconGiven) {
    window_test::TestDisplay display;
    if (!display.started()) {
        if (test_support::inCi()) FAIL() << display.reason() << " (in CI the set-up installs what this needs)";
        GTEST_SKIP() << display.reason();
    }
    engine::log::setEchoToStandardError(false);
    engine::presentation::install({});
    engine::WindowOptions options;
    options.width = 160;
    options.height = 90;
    // Red growing to the right, green downwards, blue 40, and a transparent first row.
    options.iconSize = kIconSize;
    const auto paint = [] {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x)
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 40,
                                             static_cast<std::uint8_t>(y == 0 ? 0 : 255)});
        return pixels;
    };
    const bool painted = GetParam();
    if (painted)
        options.paintIcon = paint;
    else
        options.iconPixels = paint();
    engine::WindowBackendSettings settings;
    settings.vsync = false;
    settings.withAudio = false;
    std::unique_ptr<engine::WindowBackend> backend = engine::WindowBackend::open(options, settings);
    engine::log::setEchoToStandardError(true);
    ASSERT_TRUE(backend) << "a window opens on the test display";

    const std::vector<unsigned long> icon = iconProperty(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(icon.size(), 2u + kIconSize * kIconSize) << "no icon of the size given on the window";
    EXPECT_EQ(icon[0], static_cast<unsigned long>(kIconSize));
    EXPECT_EQ(icon[1], static_cast<unsigned long>(kIconSize));
    const auto argb = [&](int x, int y) {
        return icon[2 + static_cast<std::size_t>(y * kIconSize + x)] & 0xffffffffUL;
    };
    EXPECT_EQ(argb(3, 5), 0xff305028UL);
    EXPECT_EQ(argb(15, 15), 0xfff0f028UL);
    EXPECT_EQ(argb(7, 0) >> 24, 0UL) << "the transparent row stays transparent";
}

INSTANTIATE_TEST_SUITE_P(Window, WindowIcon, ::testing::Values(false, true),
                         [](const auto& test) { return std::string(test.param ? "Painted" : "Pixels"); });

}  // namespace
