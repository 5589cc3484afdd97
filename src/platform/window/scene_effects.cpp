// Bursts of bits and trails behind moving objects: streaks and ribbons in the see-through pass.
#include <algorithm>
#include <cmath>

#include "platform/window/scene_renderer.h"

namespace engine {

namespace {
// Moves short-lived sparks and object trails on by a frame and draws them as quads turned to the
// eye. Requests are taken from the effects queues first, then ageing drops what has expired, and
// what is left is written into the shared streak vertex and index lists. Those lists hold one
// colour's worth of quads at a time, so they are cleared, filled and drawn once per colour.
// Blending on and depth writes off are expected from the caller.
constexpr float kGravity = 9.8f;
constexpr float kTrailPointLife = 0.3f;  // seconds a trail's point stays, fading, behind its object
// Passed to the quad as the reach to each side, so a spark is 0.1 across.
constexpr float kSparkWidth = 0.05f;
}  // namespace

// Sends whatever the streak lists hold as one draw in one colour; the caller clears and fills them
// first, as the particle pass does too.
void SceneRenderer::drawStreakBuffer(const Color& color) {
    if (streakIndices_.empty()) return;
    if (!useLit(LitKind::Streak)) return;
    bindTexture(white_);
    glBindVertexArray(streaks_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, streaks_.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streakVertices_.size() * sizeof(shapes::Vertex)),
                 streakVertices_.data(), GL_STREAM_DRAW);
    // The index buffer binding belongs to the bound vertex array, so the array has to be bound
    // before this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streaks_.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streakIndices_.size() * sizeof(std::uint32_t)),
                 streakIndices_.data(), GL_STREAM_DRAW);
    // One copy in place, in the streak's colour: the instance attributes are off in this vertex array, so
    // the draw reads these values at every corner.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(3 + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f, column == 2 ? 1.0f : 0.0f,
                         column == 3 ? 1.0f : 0.0f);
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttrib3f(7 + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f, column == 2 ? 1.0f : 0.0f);
    glVertexAttrib4fv(10, &color[0]);
    glVertexAttrib4f(11, 0.0f, 0.0f, 1.0f, 1.0f);
    // A quad turned to the eye may wind either way, so culling would drop some; it goes back on
    // for the passes that count on it.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(streakIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::updateAndDrawEffects(float deltaTime, const Vec3& eye) {
    const float realTime = time::unscaledDeltaTimeSinceDrawn();
    auto random01 = [this] {
        // A xorshift step: a state of zero would stay zero for good. The low 24 bits over 2^24 fit
        // a float exactly, so the result runs from 0 up to but not including 1.
        randomState_ ^= randomState_ << 13;
        randomState_ ^= randomState_ >> 17;
        randomState_ ^= randomState_ << 5;
        return static_cast<float>(randomState_ & 0xffffff) / static_cast<float>(0x1000000);
    };
    // A quad from `tail` to `head`, `halfWidth` to each side as seen from the eye; alpha `fade` at the
    // head, nothing at the tail.
    auto quad = [this, &eye](const Vec3& tail, const Vec3& head, float halfTail, float halfHead, float fadeTail,
                             float fadeHead) {
        const Vec3 along = head - tail;
        Vec3 side = glm::cross(along, eye - head);
        const float sideLength = glm::length(side);
        // Seen end on, or with no length, the cross product vanishes and dividing by it would give
        // NaNs; the x axis stands in.
        side = sideLength > 1e-5f ? side / sideLength : Vec3(1.0f, 0.0f, 0.0f);
        const auto base = static_cast<std::uint32_t>(streakVertices_.size());
        const Vec3 up(0, 1, 0);
        streakVertices_.push_back({tail - side * halfTail, up, {0.0f, fadeTail}});
        streakVertices_.push_back({tail + side * halfTail, up, {1.0f, fadeTail}});
        streakVertices_.push_back({head + side * halfHead, up, {1.0f, fadeHead}});
        streakVertices_.push_back({head - side * halfHead, up, {0.0f, fadeHead}});
        streakIndices_.insert(streakIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };

    // New bursts: bits thrown up and out, most of them away from the eye's side of the ground.
    effects::takeBursts([&](const effects::Burst& b) {
        // At the cap the rest of a burst is dropped.
        for (int i = 0; i < b.count && sparks_.size() < kMaxSparks; ++i) {
            const float angle = random01() * 6.2831853f;
            const float out = b.speed * (0.35f + 0.65f * random01());
            // With a speed of 4, bits go outward at 1.4 to 4 and upward at 2.4 to 5.6.
            const Vec3 velocity(std::cos(angle) * out, b.speed * (0.6f + 0.8f * random01()), std::sin(angle) * out);
            sparks_.push_back({b.at, velocity, 0.0f, 0.45f + 0.35f * random01(), random01() < 0.45f});
        }
        burstColor_ = b.color;
        burstAccent_ = b.accent;
    });
    for (Spark& s : sparks_) {
        // Sparks run on unscaled time, so they keep flying when the game clock slows; trails below
        // use the scaled time.
        s.age += realTime;
        s.velocity.y -= kGravity * realTime;
        s.position += s.velocity * realTime;
        if (s.position.y < 0.03f) {
            // Bits land and lie still until they fade.
            s.position.y = 0.03f;
            s.velocity = Vec3(0.0f);
        }
    }
    // Erased before drawing, so the life worked out below stays above zero.
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.lifetime; });
    for (const bool darker : {false, true}) {
        streakVertices_.clear();
        streakIndices_.clear();
        for (const Spark& s : sparks_) {
            if (s.darker != darker) continue;
            const float life = 1.0f - s.age / s.lifetime;
            const float speed = glm::length(s.velocity);
            const Vec3 along = speed > 1e-3f ? s.velocity / speed : Vec3(0.0f, 0.0f, 1.0f);
            // A speed of 4 gives a streak 0.2 long; a bit at rest still shows at 0.09.
            const float length = std::clamp(speed * 0.05f, 0.09f, 0.3f);
            quad(s.position - along * length, s.position, kSparkWidth, kSparkWidth, life, life);
        }
        drawStreakBuffer(darker ? burstAccent_ : burstColor_);
    }

    // Trails: a point a frame while the trail lasts, each fading over a fifth of a second.
    effects::takeTrails([&](const effects::Trail& t) {
        // An object already trailing keeps its slot and points, so asking again renews its ribbon.
        // Otherwise the first idle slot is taken, and with none idle the request is dropped.
        LiveTrail* slot = nullptr;
        for (LiveTrail& live : trails_)
            if ((live.count > 0 || live.asked.seconds > 0.0f) && live.asked.object.handle() == t.object.handle())
                slot = &live;
        if (!slot)
            for (LiveTrail& live : trails_)
                if (!slot && live.count == 0 && live.asked.seconds <= 0.0f) slot = &live;
        if (!slot) return;
        slot->asked = t;
    });
    for (LiveTrail& live : trails_) {
        for (std::size_t i = 0; i < live.count; ++i) live.points[i].age += deltaTime;
        // Packs the survivors to the front in order, oldest first, which the ribbon and the
        // distance check rely on.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < live.count; ++i)
            if (live.points[i].age < kTrailPointLife) live.points[kept++] = live.points[i];
        live.count = kept;
        if (live.asked.seconds > 0.0f) {
            if (const GameObject* o = live.asked.object.get(); o && o->activeInHierarchy()) {
                const Vec3 at = o->position();
                const bool moved = live.count == 0 || glm::length(at - live.points[live.count - 1].position) > 0.01f;
                if (moved) {
                    // When full, the oldest point makes room for the newest.
                    if (live.count == live.points.size()) {
                        std::move(live.points.begin() + 1, live.points.end(), live.points.begin());
                        --live.count;
                    }
                    live.points[live.count++] = {at, 0.0f};
                }
            }
            // Runs down even while the object is gone or inactive; the points left then fade out
            // and free the slot.
            live.asked.seconds -= deltaTime;
        }
        if (live.count < 2) continue;
        streakVertices_.clear();
        streakIndices_.clear();
        const float half = live.asked.width * 0.5f;
        for (std::size_t i = 1; i < live.count; ++i) {
            const TrailPoint& a = live.points[i - 1];
            const TrailPoint& b = live.points[i];
            // A point 0.15 s old has a fade of 0.5, so the ribbon there is half as wide and half
            // as opaque.
            const float fadeA = 1.0f - a.age / kTrailPointLife, fadeB = 1.0f - b.age / kTrailPointLife;
            quad(a.position, b.position, half * fadeA, half * fadeB, fadeA, fadeB);
        }
        drawStreakBuffer(live.asked.color);
    }
}

}  // namespace engine
