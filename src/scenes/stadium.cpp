// Building the stadium: a few objects, most of them one batch of many copies drawn at once.
#include "scenes/stadium.h"

#include <cmath>
#include <utility>
#include <vector>

#include "art/art.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::InstancedMesh;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// Across the pitch: the touchlines at +-kTouchline, the boards just beyond, then the side stands.
constexpr float kBoardsX = 12.1f;
constexpr float kStandFrontX = 12.7f;
// Along it: the side stands from behind the camera to the far end, where the end stand begins.
constexpr float kSideStart = -30.0f;
constexpr float kSideEnd = 50.0f;
constexpr float kEndFrontZ = 50.5f;
constexpr float kEndHalfWidth = 31.0f;
constexpr float kRowDepth = 0.85f;
constexpr float kSideRows = 14;
constexpr float kSideRise = 0.45f;
constexpr float kEndRows = 18;
constexpr float kEndRise = 0.5f;

InstancedMesh& batch(World& w, const char* name, GameObject* parent, Vec3 position) {
    GameObject& o = w.create(name, parent);
    o.setLocalPosition(position);
    return o.add<InstancedMesh>();
}

void addBox(std::vector<InstancedMesh::Instance>& copies, Vec3 centre, Vec3 size, Color color) {
    InstancedMesh::Instance copy;
    copy.offset = centre;
    copy.scale = size;
    copy.color = color;
    copies.push_back(copy);
}

void addBox(InstancedMesh& m, Vec3 centre, Vec3 size, Color color) { addBox(m.instances, centre, size, color); }

// A stand's seating: on each row an upright face (cut into a few sections, so that the fog worked out at
// their corners follows the distance) on which the crowd is painted, a spectator to a cell of a seat's
// width and as high as the row rises, so that the faces stack without hiding one another seen level;
// each spectator hops on its own. The front row's face reaches down to its step; seen from above, the
// steps show between the faces.
struct Seating {
    Vec3 front;  // the front edge of the first row's step, at the first seat
    Vec3 along;  // along the front edge
    Vec3 back;   // level, away from the pitch
    float length;
    int rows;
    float rise;  // per row, of kRowDepth
    int sections;
};

// How far the row in front hides a seated spectator: the faces show the head and shoulders above it.
constexpr float kSeatedHeight = 1.0f;

InstancedMesh& seating(World& w, const char* name, const Seating& s, std::vector<InstancedMesh::Instance>& concrete,
                       Color step) {
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // The grid of spectators starts at the bottom of the first row's band.
    const Vec3 origin = s.front + up * (kSeatedHeight - s.rise);
    InstancedMesh& c = batch(w, name, nullptr, origin);
    c.mesh = engine::Mesh::Plane;
    // The plane's x along the rows, its face toward the pitch and its z up.
    const Vec3 facing = -s.back;
    c.turn = glm::quat_cast(glm::mat3(glm::cross(facing, up), facing, up));
    c.material.texture = "crowd";
    // Lit by the floodlights as a whole, a little darker than the pitch under the roofs.
    c.material.unlit = true;
    c.material.color = Color(0.95f, 0.95f, 0.95f, 1.0f);
    c.tiles = art::kCrowdTiles;
    c.columns = art::kCrowdColumns;
    c.figureSize = Vec2(0.5f, s.rise);
    c.bobHeight = 0.2f;
    c.bobRate = 4.0f;
    const float piece = s.length / static_cast<float>(s.sections);
    for (int row = 0; row < s.rows; ++row) {
        const float bottom = row == 0 ? -(kSeatedHeight - s.rise) : static_cast<float>(row) * s.rise;
        const float top = static_cast<float>(row + 1) * s.rise;
        for (int i = 0; i < s.sections; ++i) {
            InstancedMesh::Instance face;
            face.offset = s.along * (piece * (static_cast<float>(i) + 0.5f)) +
                          s.back * ((static_cast<float>(row) + 0.5f) * kRowDepth) + up * (0.5f * (bottom + top));
            // The plane is 10 x 10.
            face.scale = Vec3(piece / 10.0f, 1.0f, (top - bottom) / 10.0f);
            c.instances.push_back(face);
        }
        // The row's step: the first from the ground up, the others a slab as thick as the rise, which is all
        // that shows of them; boxes down to the ground would stack hidden fronts behind every row.
        const float stepTop = s.front.y + static_cast<float>(row) * s.rise,
                    stepBottom = row == 0 ? 0.0f : stepTop - s.rise;
        addBox(concrete,
               s.front + s.along * (0.5f * s.length) + s.back * ((static_cast<float>(row) + 0.5f) * kRowDepth) +
                   up * (0.5f * (stepTop + stepBottom) - s.front.y),
               glm::abs(s.along) * s.length + glm::abs(s.back) * kRowDepth + up * (stepTop - stepBottom),
               row % 2 ? step : step * 0.92f + Color(0, 0, 0, 0.08f));
    }
    return c;
}

// The pitch's markings sized to the plane: the middle of the painting on the middle of the pitch, and
// negative along, so that the pitch's scroll brings the grass toward the runners.
void fitPitch(engine::MeshRenderer& grass) {
    const Vec3 size = grass.object().lossyScale() * 10.0f;  // the plane is 10 x 10
    grass.material.textureScale =
        Vec2(std::abs(size.x) / art::kPitchRepeatAcross, -std::abs(size.z) / art::kPitchRepeatAlong);
}

// The first step's height: the first row's heads just clear the boards.
constexpr float kFirstStep = 1.0f;

void sideStands(World& w, engine::MeshRenderer* pitch, std::vector<InstancedMesh::Instance>& concrete) {
    const float length = kSideEnd - kSideStart;
    const Color step(0.36f, 0.37f, 0.42f, 1.0f), wall(0.25f, 0.26f, 0.3f, 1.0f), roof(0.18f, 0.19f, 0.22f, 1.0f);
    InstancedMesh& lamps = batch(w, "focosTejado", nullptr, Vec3(0.0f));
    lamps.material.unlit = true;
    for (const float side : {-1.0f, 1.0f}) {
        InstancedMesh& people = seating(w, side < 0.0f ? "publicoIzquierda" : "publicoDerecha",
                                        {Vec3(side * kStandFrontX, kFirstStep, kSideStart), Vec3(0, 0, 1),
                                         Vec3(side, 0, 0), length, static_cast<int>(kSideRows), kSideRise, 8},
                                        concrete, step);
        people.scrollWith = pitch;
        people.scrollRepeat = art::kPitchRepeatAlong;
        people.wrapLength = length;
        const float back = kStandFrontX + kSideRows * kRowDepth;
        addBox(concrete, Vec3(side * (back + 0.4f), 5.5f, (kSideStart + kSideEnd) * 0.5f), Vec3(0.8f, 11.0f, length),
               wall);
        // A roof over the upper rows, with a row of lamps along its front edge.
        addBox(concrete, Vec3(side * (back - 3.6f), 10.9f, (kSideStart + kSideEnd) * 0.5f), Vec3(8.8f, 0.35f, length),
               roof);
        for (float z = kSideStart + 4.0f; z < kSideEnd; z += 7.0f)
            addBox(lamps, Vec3(side * (back - 7.9f), 10.62f, z), Vec3(0.9f, 0.22f, 2.2f),
                   Color(1.0f, 0.97f, 0.86f, 1.0f));
        // The stand's far end, where it meets the end stand: a wall that hides where the crowd comes round.
        addBox(concrete, Vec3(side * (kStandFrontX + 10.5f), 5.5f, kSideEnd + 0.2f), Vec3(21.0f, 11.0f, 0.8f), wall);
    }
}

void endStand(World& w, std::vector<InstancedMesh::Instance>& concrete) {
    const Color step(0.34f, 0.35f, 0.4f, 1.0f), wall(0.24f, 0.25f, 0.29f, 1.0f);
    seating(w, "publicoFondo",
            {Vec3(-kEndHalfWidth, kFirstStep, kEndFrontZ), Vec3(1, 0, 0), Vec3(0, 0, 1), 2.0f * kEndHalfWidth,
             static_cast<int>(kEndRows), kEndRise, 4},
            concrete, step);
    const float back = kEndFrontZ + kEndRows * kRowDepth;
    addBox(concrete, Vec3(0.0f, 6.5f, back + 0.4f), Vec3(2.0f * kEndHalfWidth, 13.0f, 0.8f), wall);
    // The scoreboard over the middle of the end stand.
    addBox(concrete, Vec3(0.0f, 14.2f, back), Vec3(11.0f, 3.6f, 0.6f), Color(0.08f, 0.08f, 0.1f, 1.0f));
}

void boards(World& w, engine::MeshRenderer* pitch) {
    const float length = kSideEnd - kSideStart - 2.0f;
    InstancedMesh& side = batch(w, "vallasLaterales", nullptr, Vec3(0.0f, 0.0f, kSideStart));
    side.material.texture = "boards";
    side.material.unlit = true;
    side.tiles = art::kBoardTiles;
    side.scrollWith = pitch;
    side.scrollRepeat = art::kPitchRepeatAlong;
    side.wrapLength = length;
    int tile = 0;
    for (const float x : {-kBoardsX, kBoardsX})
        for (float z = 3.0f; z < length; z += 6.0f) {
            addBox(side, Vec3(x, 0.45f, z), Vec3(0.12f, 0.9f, 5.9f), Color(1.0f));
            side.instances.back().tile = static_cast<float>(tile++ % art::kBoardTiles);
        }
    InstancedMesh& end = batch(w, "vallasFondo", nullptr, Vec3(0.0f));
    end.material = side.material;
    end.tiles = art::kBoardTiles;
    for (float x = -kBoardsX + 2.5f; x < kBoardsX; x += 5.05f) {
        addBox(end, Vec3(x, 0.45f, kEndFrontZ - 2.2f), Vec3(5.0f, 0.9f, 0.12f), Color(1.0f));
        end.instances.back().tile = static_cast<float>(tile++ % art::kBoardTiles);
    }
}

// Four towers behind the corners of the end stand, lamps facing the pitch.
void floodlights(World& w, const StadiumOptions& options) {
    GameObject* parent = options.rising;
    const Vec3 origin = parent ? options.risenPosition : Vec3(0.0f);
    InstancedMesh& steel = batch(w, "torresFocos", parent, -origin);
    InstancedMesh& lamps = batch(w, "focos", parent, -origin);
    lamps.material.unlit = true;
    const Color grey(0.3f, 0.31f, 0.34f, 1.0f);
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {69.0f, 20.0f}) {
            const float px = x * (z > 40.0f ? 26.0f : 27.0f);
            // Standing on the ground when the scenery has risen; below it until then.
            addBox(steel, Vec3(px, 9.0f, z), Vec3(0.9f, 36.0f, 0.9f), grey);
            addBox(steel, Vec3(px - x * 0.6f, 26.5f, z - 0.3f), Vec3(6.2f, 4.2f, 0.5f),
                   grey * 0.7f + Color(0, 0, 0, 0.3f));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    addBox(lamps,
                           Vec3(px - x * 0.6f + (static_cast<float>(c) - 1.5f) * 1.4f,
                                25.2f + static_cast<float>(r) * 1.3f, z - 0.6f),
                           Vec3(1.1f, 1.0f, 0.2f), Color(1.0f, 0.98f, 0.9f, 1.0f));
        }
}

void goalNet(World& w, GameObject& goal) {
    // The posts stand at x = +-3.66 about the goal's middle, 2.44 high from y = 8.9 in its space.
    const Color cord(0.95f, 0.95f, 0.95f, 0.85f);
    struct Panel {
        const char* name;
        Vec3 centre, size;
        Vec2 repeat;
    };
    const Panel panels[] = {
        {"redFondo", Vec3(0.0f, 10.0f, 2.0f), Vec3(7.3f, 2.3f, 0.02f), Vec2(48.0f, 15.0f)},
        {"redTecho", Vec3(0.0f, 11.3f, 1.0f), Vec3(7.3f, 0.02f, 2.0f), Vec2(48.0f, 13.0f)},
        {"redIzquierda", Vec3(-3.66f, 10.12f, 1.0f), Vec3(0.02f, 2.44f, 2.0f), Vec2(13.0f, 16.0f)},
        {"redDerecha", Vec3(3.66f, 10.12f, 1.0f), Vec3(0.02f, 2.44f, 2.0f), Vec2(13.0f, 16.0f)},
    };
    for (const Panel& p : panels) {
        GameObject& o = w.create(p.name, &goal);
        o.setLocalPosition(p.centre);
        o.setLocalScale(p.size);
        engine::MeshRenderer& r = o.add<engine::MeshRenderer>();
        r.material.color = cord;
        r.material.texture = "net";
        r.material.textureScale = p.repeat;
    }
}

// An evening under the floodlights: a deep blue sky with a warm glow low down, and a cool light from
// above that models the figures, with a rim from the lamps behind them.
void evening(World& w) {
    engine::Sky& sky = w.create("cielo").add<engine::Sky>();
    sky.zenith = Color(0.04f, 0.07f, 0.2f, 1.0f);
    sky.horizon = Color(0.42f, 0.36f, 0.45f, 1.0f);
    sky.clouds = Color(0.5f, 0.38f, 0.42f, 1.0f);
    sky.cloudCover = 0.45f;
    sky.cloudSpeed = 6.0f;
    sky.stars = 0.8f;
    if (engine::Light* light = w.findComponent<engine::Light>()) {
        light->color = Color(1.0f, 0.97f, 0.92f, 1.0f);
        light->ambient = Color(0.42f, 0.46f, 0.58f, 1.0f);
        light->groundAmbient = Color(0.2f, 0.26f, 0.2f, 1.0f);
        light->rim = Color(0.6f, 0.62f, 0.75f, 1.0f);
    }
}

}  // namespace

void stadium(World& w, const StadiumOptions& options) {
    engine::MeshRenderer* pitch = nullptr;
    if (GameObject* field = w.find("Campo"))
        if ((pitch = field->get<engine::MeshRenderer>())) fitPitch(*pitch);
    std::vector<InstancedMesh::Instance> concrete;
    sideStands(w, pitch, concrete);
    endStand(w, concrete);
    batch(w, "estructuraEstadio", nullptr, Vec3(0.0f)).instances = std::move(concrete);
    boards(w, pitch);
    floodlights(w, options);
    if (options.goal) goalNet(w, *options.goal);
    evening(w);
}

void replacesPlainStand(GameObject& box) {
    if (engine::MeshRenderer* r = box.get<engine::MeshRenderer>()) r->enabled = false;
}

}  // namespace zintaro
