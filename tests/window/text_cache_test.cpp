// Text caches side by side: one that goes, opened or not, leaves SDL_ttf to the other.
#include "platform/window/text_cache.h"

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

class TextCacheTest : public window_test::WindowFixture<64, 64> {};

TEST_F(TextCacheTest, ACacheThatGoesLeavesTheOthersFontsOpen) {
    engine::TextCache kept;
    ASSERT_TRUE(kept.open()) << "the labels' fonts";
    {
        engine::TextCache neverOpened;  // a renderer that only primes has one of these
    }
    {
        engine::TextCache opened;
        ASSERT_TRUE(opened.open());
        EXPECT_GT(opened.textForLine(1, "Jugar", 24, false).width, 0);
    }
    // Drawn with fonts the two others' going did not close.
    EXPECT_GT(kept.textForLine(1, "Jugar", 24, true).width, 0);
}

}  // namespace
