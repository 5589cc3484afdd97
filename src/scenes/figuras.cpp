// The figure line-up: the roster facing the camera, the roster from behind, then the obstacles and falls.
#include "scenes/figuras.h"

#include "characters/roster_models.h"
#include "common/object_names.h"
#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "scenes/gameplay.h"

namespace zintaro {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kSpacing = 1.7f;
// Rows of the line-up, nearest the camera first.
constexpr float kFacesRow = 0.0f, kBacksRow = 4.5f, kObstaclesRow = 9.0f;

float slot(std::size_t index, std::size_t count) {
    return (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * kSpacing;
}

// A roster character in the menus' idle pose; facing the camera or away from it.
void character(engine::World& w, std::size_t rosterId, Vec3 at, bool facingCamera) {
    GameObject& o = w.create("Figura");
    o.setLocalPosition(at);
    if (facingCamera) o.setLocalRotation(engine::eulerDegrees(0.0f, 180.0f, 0.0f));
    engine::Animator& animator = o.add<engine::Animator>();
    animator.setController(menuIdleController());
    animator.speed = 0.0f;
    dressAs(rosterId, o.add<engine::Figure>());
}

// A runner shown in the pose that one of the run's animation flags asks for.
void runnerIn(engine::World& w, const char* flag, Vec3 at) {
    GameObject& o = w.create(flag);
    o.setLocalPosition(at);
    engine::Animator& animator = o.add<engine::Animator>();
    animator.setController(controladores::corredor());
    if (*flag) animator.setBool(flag, true);
    dressAs(0, o.add<engine::Figure>());
}

// A defender as the run makes it, coming toward the camera (or turned `turn` degrees from that), with
// an animation flag set (or none).
void defender(engine::World& w, const char* flag, Vec3 at, float turn = 0.0f) {
    GameObject& o = w.instantiate(plantillaEnem1(), at, engine::eulerDegrees(0.0f, turn, 0.0f));
    if (*flag) o.get<engine::Animator>()->setBool(flag, true);
}

void construirFiguras(engine::World& w) {
    GameObject& camera = w.create(names::kMainCamera);
    camera.setTag("MainCamera");
    camera.setLocalPosition(Vec3(0.0f, 8.0f, -10.5f));
    camera.setLocalRotation(engine::eulerDegrees(28.0f, 0.0f, 0.0f));
    camera.add<engine::Camera>().fieldOfView = 50.0f;

    GameObject& sun = w.create("Directional Light");
    sun.setLocalRotation(engine::eulerDegrees(50.0f, -30.0f, 0.0f));
    sun.add<engine::Light>();

    GameObject& pitch = w.create("Campo");
    pitch.setLocalScale(Vec3(40.0f, 1.0f, 40.0f));
    engine::MeshRenderer& grass = pitch.add<engine::MeshRenderer>();
    grass.mesh = engine::Mesh::Plane;
    grass.material.texture = "pitch";
    grass.material.textureScale = engine::Vec2(3.0f, 4.0f);

    const std::size_t roster = characterModels().size();
    for (std::size_t id = 0; id < roster; ++id) {
        character(w, id, Vec3(slot(id, roster), 0.0f, kFacesRow), true);
        character(w, id, Vec3(slot(id, roster) + 0.5f * kSpacing, 0.0f, kBacksRow), false);
    }

    // Obstacles and what they do to a runner, left to right.
    constexpr std::size_t kShown = 9;
    std::size_t i = 0;
    defender(w, "", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
    defender(w, "Tirarse", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
    defender(w, "Tirarse", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow), 90.0f);
    w.instantiate(plantillaConoPrefab(), Vec3(slot(i++, kShown), 0.35f, kObstaclesRow), engine::identityRotation());
    defender(w, "Win", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
    runnerIn(w, "CorrerConBalon", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
    runnerIn(w, "CaidaEspaldas", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
    runnerIn(w, "Caida", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
    runnerIn(w, "Lamento", Vec3(slot(i++, kShown), 0.0f, kObstaclesRow));
}

}  // namespace

void registerFigurasScene(engine::World& world) { world.registerScene("figuras", construirFiguras); }

}  // namespace zintaro
