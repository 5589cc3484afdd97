// A figure posed by the game's joint angles for a test: its parts as the window draws them, found by kind.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "art/art.h"
#include "platform/render/render.h"
#include "platform/window/figure_pose.h"

namespace zintaro::testing {

// The centre of the figure's part `part` (on its left side when `left`), in the figure's space.
inline engine::Vec3 centreOf(const std::vector<engine::figure::FigurePart>& parts, engine::figure::Part part,
                             bool left = false) {
    for (const auto& p : parts)
        if (p.part == part && p.left == left) return engine::Vec3(p.transform * glm::vec4(0, 0, 0, 1));
    ADD_FAILURE() << "no such part";
    return engine::Vec3(0.0f);
}

struct PosedFigure {
    engine::Figure look;
    std::vector<engine::figure::FigurePart> parts;
    void pose(art::Pose p, float poseTime, float cycleTime = 0.0f,
              engine::figure::Detail detail = engine::figure::Detail::Full) {
        engine::figure::build(look, art::poseAngles(p, poseTime, cycleTime), parts, detail);
    }
    engine::Vec3 at(engine::figure::Part part, bool left = false) const { return centreOf(parts, part, left); }
    engine::Vec3 head() const { return at(engine::figure::Part::Head); }
    engine::Vec3 shoe(bool left) const { return at(engine::figure::Part::Shoe, left); }
};

}  // namespace zintaro::testing
