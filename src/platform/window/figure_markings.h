// What makes a figure readable up close: its face, the number on its back, the crest and the hoops
// of its top.
#pragma once

#include "platform/window/figure_builder.h"

namespace engine::figure {

// The torso box in the chest's frame, which the marks sit on.
struct TorsoBox {
    Vec3 centre;
    Vec3 size;
};

// Eyes, brows, nose and mouth on the head, whose frame has its origin at the neck's top.
void addFace(Builder& b, const Figure& f, const glm::mat4& head);
// The hoops (always: they are the kit seen from afar), then, nearer, the crest on the chest (unless
// seen from behind) and the number on the back (unless seen from the front).
void addShirtMarks(Builder& b, const Figure& f, const glm::mat4& chest, const TorsoBox& torso, Detail detail);

}  // namespace engine::figure
