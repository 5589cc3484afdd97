// The low-poly person: its parts, hung from the joint angles of the pose the game's table gives.
//
// A figure stands on its object's origin facing +z (the run's forward), about 1.8 units tall at
// height 1; x is to its right, as in the game's world.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/presentation.h"
#include "platform/render/render.h"

namespace engine::figure {

// Which pose an animator asks for, and its joint angles, are the game's (platform/render/presentation.h).
using presentation::JointAngles;
using presentation::Pose;

enum class Part {
    Shoe,
    Shin,
    Thigh,
    Bottoms,
    Torso,
    Sleeve,
    Forearm,
    Hand,
    Neck,
    Head,
    Hair,
    // The face: what tells the front of a figure from its back.
    Eye,
    Brow,
    Nose,
    Mouth,
    // Marks on the clothes: the number's strokes on the back, the crest on the chest, the hoops round
    // the torso.
    Number,
    Crest,
    Hoop,
};

struct FigurePart {
    Part part;
    bool left = false;  // for limbs: the figure's own left side
    Mesh mesh;
    glm::mat4 transform;  // shape space to the figure object's space
    Color color;
};

// How much of a figure is built: far away the face and the number on the back are smaller than a pixel
// and only cost draws, so a distant figure is built without them (its hoops stay: they are its clothes).
// Standing or running, a figure seen from behind shows no face and one seen from the front no number.
enum class Detail { Full, Far, Back, Front };

// The detail for a figure placed by `model` seen from `eye`: Far beyond `reach` units, Back or Front
// when it is `upright` and the eye is well behind or in front of it, else Full.
Detail detailFor(const Figure& figure, bool upright, const glm::mat4& model, Vec3 eye, float reach);

// The figure in the joint angles of its pose. Fills `parts` (cleared first; its capacity is kept, so
// steady frames do not allocate).
void build(const Figure& figure, const JointAngles& angles, std::vector<FigurePart>& parts,
           Detail detail = Detail::Full);

}  // namespace engine::figure
