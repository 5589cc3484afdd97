// The rewarded video's picture: a moving advert of the game that loops, stands still with less motion
// asked for, and keeps its shapes on the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/art.h"

namespace {

using Shapes = std::vector<engine::presentation::PictureShape>;

Shapes at(float seconds, bool reduced) {
    Shapes s;
    zintaro::art::videoPicture(seconds, reduced, s);
    return s;
}

bool same(const Shapes& a, const Shapes& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x - b[i].x) > 1e-3f || std::abs(a[i].y - b[i].y) > 1e-3f ||
            std::abs(a[i].width - b[i].width) > 1e-3f || std::abs(a[i].a - b[i].a) > 1e-3f)
            return false;
    return true;
}

TEST(VideoPicture, MovesLoopsAndStandsStillWithLessMotion) {
    const Shapes first = at(0.2f, false);
    ASSERT_GT(first.size(), 20u);
    for (const auto& s : first) {
        EXPECT_GT(s.width, 0.0f);
        EXPECT_GT(s.height, 0.0f);
        // Rolling rows start a little off the picture; nothing lies far outside it.
        EXPECT_TRUE(s.x > -0.2f && s.x + s.width < 1.2f && s.y > -0.45f && s.y + s.height < 1.3f);
    }
    EXPECT_FALSE(same(first, at(0.9f, false))) << "the picture moves";
    // Over its whole length, once round and back where it began.
    float loop = 0.0f;
    for (int step = 20; step < 600 && loop == 0.0f; ++step)
        if (const float t = 0.05f * static_cast<float>(step); same(at(0.2f + t, false), first)) loop = t;
    EXPECT_GT(loop, 5.0f) << "a loop of some seconds";
    EXPECT_TRUE(same(at(0.2f + 2.0f * loop, false), first));
    EXPECT_TRUE(same(at(0.0f, true), at(7.3f, true))) << "still with less motion";
}

}  // namespace
