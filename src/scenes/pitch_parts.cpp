// Building the pieces shared by the run scene and the tutorial scene.
#include "scenes/pitch_parts.h"

#include "characters/personajes_en_juego.h"
#include "characters/roster_models.h"
#include "common/object_names.h"
#include "play/animator_controllers.h"
#include "play/pase_visible.h"

namespace zintaro::pitch_parts {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace {
// A runner's glide covers about 90 % of a lane in a quarter of a second and straightens soon after.
constexpr float kVelDesplazamiento = 10.0f;
constexpr float kVelGiro = 8.0f;

// Makes one runner with its body, capsule and glide settings. Its companero is left unset here,
// because the team-mate may not exist yet; runners() links the two once both are made.
Personaje& runner(World& w, const char* name) {
    GameObject& o = w.create(name);
    engine::Rigidbody& body = o.add<engine::Rigidbody>();
    // Kinematic and without gravity, the body goes where code puts it and is neither pulled down
    // nor pushed by contacts.
    body.isKinematic = true;
    body.useGravity = false;
    engine::CapsuleCollider& capsule = o.add<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    // A height of 1.8 about a centre at 0.4 makes the capsule run from -0.5 to 1.3 in the runner's
    // own space.
    capsule.center = Vec3(0.0f, 0.4f, 0.0f);
    Personaje& p = o.add<Personaje>();
    p.velDesplazamiento = kVelDesplazamiento;
    p.velGiro = kVelGiro;
    return p;
}
}  // namespace

// Hands back the renderer so that a caller can go on to set its texture, as pitch() and ball() do.
engine::MeshRenderer& mesh(GameObject& o, engine::Mesh shape, Color color) {
    engine::MeshRenderer& r = o.add<engine::MeshRenderer>();
    r.mesh = shape;
    r.material.color = color;
    return r;
}

// Position and scale are in the parent's space, so the box moves with its parent; recordLine()
// depends on that.
GameObject& box(World& w, const char* name, GameObject* parent, Vec3 position, Vec3 scale, Color color) {
    GameObject& o = w.create(name, parent);
    o.setLocalPosition(position);
    o.setLocalScale(scale);
    mesh(o, engine::Mesh::Box, color);
    return o;
}

GameObject& matchCamera(World& w) {
    GameObject& camera = w.create(names::kMainCamera);
    camera.setTag("MainCamera");
    camera.setLocalPosition(Vec3(0.0f, 5.17f, -5.92f));
    camera.setLocalRotation(engine::eulerDegrees(19.49f, 0.0f, 0.0f));
    engine::Camera& lens = camera.add<engine::Camera>();
    lens.fieldOfView = 60.0f;
    // Drawn a little higher than it stands and looking further down, so that what comes at a runner in
    // his lane shows over his head until it nearly reaches him; a tall screen widens the view to the
    // three lanes with room beside them and looks from higher still, where it has height to spare.
    lens.framing.leastAcross = 44.0f;
    lens.framing.lift = Vec3(0.0f, 2.5f, 0.5f);
    lens.framing.tilt = 12.0f;
    lens.framing.tallLift = Vec3(0.0f, 3.5f, 1.5f);
    lens.framing.tallTilt = 19.0f;
    // Width over height: 1 / 2.2 is about 0.45, a screen 2.2 times as high as it is wide.
    lens.framing.tallAspect = 1.0f / 2.2f;
    camera.add<engine::AudioListener>();
    return camera;
}

// The stadium's evening() recolours the light it finds in the world, so this one has to exist
// before the stadium is built to take on those colours.
void sun(World& w) {
    GameObject& light = w.create("Directional Light");
    light.setLocalRotation(engine::eulerDegrees(50.0f, -30.0f, 0.0f));
    light.add<engine::Light>();
}

// The stadium finds this object by the name "Campo" to fit the texture and to scroll its crowd and
// boards with it. The plane is 10 x 10, so the scale makes it 140 across and 1100 along, from z =
// -510 to z = 590.
runtexture& pitch(World& w) {
    GameObject& field = w.create("Campo");
    field.setLocalPosition(Vec3(0.0f, 0.0f, 40.0f));
    field.setLocalScale(Vec3(14.0f, 1.0f, 110.0f));
    engine::MeshRenderer& grass = mesh(field, engine::Mesh::Plane, Color(1.0f));
    grass.material.texture = "pitch";
    // Holds only where no stadium is built: fitPitch() replaces it with a scale worked out from
    // the plane's size.
    grass.material.textureScale = Vec2(1.0f, 10.0f);
    runtexture& scroll = field.add<runtexture>();
    scroll.Escala_velocidad = 0.17f;
    return scroll;
}

GameObject& recordLine(World& w) {
    GameObject& line = w.create("linea");
    // With the parent at x = 1.593582 the offset cancels out, and the stripe, 6 wide, lies from x
    // = -3 to x = 3. The parent is what gets returned, so moving it along the pitch carries the
    // stripe.
    box(w, "lineaRecord", &line, Vec3(-1.593582f, 0.0f, 0.0f), Vec3(6.0f, 0.02f, 0.15f),
        Color(1.0f, 0.95f, 0.2f, 1.0f));
    return line;
}

Runners runners(World& w) {
    Personaje& left = runner(w, "personajeIzq");
    Personaje& right = runner(w, "personajeDer");
    // Each link needs the other runner, so both are created before either is set.
    left.companero = right;
    right.companero = left;
    return {left, right};
}

Ball ball(World& w, const Runners& pair) {
    GameObject& o = w.create("Pelota");
    // The height is half the ball's 0.4 scale, which rests it on the pitch at y = 0.
    o.setLocalPosition(Vec3(1.5f, 0.2f, 0.6f));
    o.setLocalScale(Vec3(0.4f));
    engine::Rigidbody& body = o.add<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    o.add<engine::SphereCollider>().isTrigger = true;
    mesh(o, engine::Mesh::Sphere, Color(1.0f)).material.texture = "ball";
    PelotaAnimatorScript& animation = o.add<PelotaAnimatorScript>();
    pelotica& driver = o.add<pelotica>();
    driver.jugadorDerecha = pair.right;
    driver.jugadorIzquierda = pair.left;
    o.add<PaseVisible>().pelota = driver;
    GameObject& model = w.create("animacionPelota", &o);
    model.add<engine::Animator>().setController(controladores::pelota());
    GameObject& detector = w.create("detectorPelota", &o);
    // The child inherits the ball's 0.4 scale, so 2.5 gives 0.4 x 2.5 = 1 unit in the world.
    // Changing the ball's scale changes the detector's reach as well.
    detector.setLocalScale(Vec3(2.5f));
    detector.add<engine::BoxCollider>().isTrigger = true;
    colisionesPelota& deflection = detector.add<colisionesPelota>();
    // The deflection component sits on the detector child, so it is told which object is the ball
    // itself.
    deflection.pelota = o;
    return {o, animation, driver, deflection};
}

// Takes the results of runners() and ball(), so both come first. The line-up is given the runners'
// objects, while the controller is given their Personaje components.
ControladorPersonajes& runnerPair(World& w, const Runners& pair, const Ball& b) {
    GameObject& o = w.create(names::kControladorPersonajes);
    engine::AudioSource& fall = o.add<engine::AudioSource>();
    fall.clip = "caida";
    PersonajesEnJuego& lineUp = o.add<PersonajesEnJuego>();
    lineUp._Jugador_Izq = pair.left.object();
    lineUp._Jugador_Der = pair.right.object();
    lineUp._Animator_Controler = controladores::corredor();
    lineUp._Personajes = characterModels();
    ControladorPersonajes& controller = o.add<ControladorPersonajes>();
    controller.persIzq = pair.left;
    controller.persDer = pair.right;
    controller.pelota = b.animation;
    controller.caida = fall;
    return controller;
}

}  // namespace zintaro::pitch_parts
