// Shared by the figure's body and its markings: the part list being filled and the matrix helpers.
#pragma once

#include <vector>

#include "platform/window/figure_pose.h"

namespace engine::figure {

inline glm::mat4 translate(Vec3 v) { return glm::translate(glm::mat4(1.0f), v); }
inline glm::mat4 scale(Vec3 v) { return glm::scale(glm::mat4(1.0f), v); }

// The same colour with the alpha of `like`, so that the marks of a see-through figure fade with it.
inline Color withAlphaOf(Color c, const Color& like) {
    c.a = like.a;
    return c;
}

class Builder {
public:
    explicit Builder(std::vector<FigurePart>& parts) : parts_(parts) {}
    // A shape of `size` centred at `centre` in the joint's frame. Capsules and cylinders are two units
    // tall, the others one.
    void add(Part part, bool left, Mesh mesh, const glm::mat4& joint, Vec3 centre, Vec3 size, Color color) {
        Vec3 s = size;
        if (mesh == Mesh::Capsule || mesh == Mesh::Cylinder) s.y *= 0.5f;
        parts_.push_back({part, left, mesh, joint * translate(centre) * scale(s), color});
    }
    // A limb segment of the given length hanging down from its joint.
    void segment(Part part, bool left, Mesh mesh, const glm::mat4& joint, float length, float width, Color color) {
        add(part, left, mesh, joint, Vec3(0, -length * 0.5f, 0), Vec3(width, length, width), color);
    }

private:
    std::vector<FigurePart>& parts_;
};

}  // namespace engine::figure
