// The scene "gameplay": camera, pitch and scenery, slide volumes, the two runners and the ball, the
// controllers, and the run's interface; with the obstacle, carried-state and music templates.
#include "scenes/gameplay.h"

#include "characters/personajes_en_juego.h"
#include "characters/roster_models.h"
#include "localisation/i18n.h"
#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "play/colisiones_pelota.h"
#include "play/controlador_enem.h"
#include "play/controlador_inputs.h"
#include "play/controlador_personajes.h"
#include "play/enemigo.h"
#include "play/pelota_animator_script.h"
#include "play/pelotica.h"
#include "play/personaje.h"
#include "play/personaje_animator_script.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"
#include "run/level_table.h"
#include "run/runtexture.h"
#include "run/sonido_fondo.h"
#include "services/games_service_buttons.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The opponents play in charcoal with bright red socks, a kit no character of the roster wears.
void vestirRival(engine::Figure& f) {
    f.shirt = f.sleeves = Color(0.2f, 0.2f, 0.23f, 1.0f);
    f.shorts = Color(0.12f, 0.12f, 0.14f, 1.0f);
    f.socks = Color(0.9f, 0.1f, 0.1f, 1.0f);
    f.hair = engine::Figure::Hair::Curly;
}

engine::MeshRenderer& malla(GameObject& o, engine::Mesh mesh, Color color) {
    engine::MeshRenderer& r = o.add<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material.color = color;
    return r;
}

GameObject& caja(World& w, const char* name, GameObject* parent, Vec3 position, Vec3 scale, Color color) {
    GameObject& o = w.create(name, parent);
    o.setLocalPosition(position);
    o.setLocalScale(scale);
    malla(o, engine::Mesh::Box, color);
    return o;
}

// --- UI helpers: an element is an object with a placement inside its parent's rectangle ---------------

GameObject& elementoUI(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
    GameObject& o = w.create(name, &parent);
    engine::UIRect& rect = o.add<engine::UIRect>();
    rect.anchor = anchor;
    rect.size = size;
    o.setLocalPosition(Vec3(offset, 0.0f));
    return o;
}

GameObject& capaCompleta(World& w, const char* name, GameObject& parent) {
    GameObject& o = w.create(name, &parent);
    o.add<engine::UIRect>().stretch = true;
    return o;
}

engine::Label& etiqueta(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 offset, const char* text,
                        float fontSize, Color color = Color(1.0f)) {
    GameObject& o = elementoUI(w, name, parent, anchor, Vec2(600.0f, fontSize * 1.4f), offset);
    engine::Label& l = o.add<engine::Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = color;
    l.bold = true;
    return l;
}

// A fixed text of the interface: its object is named after its translation key, which its label
// component looks up (the English text stays when a key is missing).
void textoFijo(World& w, const char* key, GameObject& parent, const char* english, float fontSize, Vec2 offset = {}) {
    etiqueta(w, key, parent, Vec2(0.5f, 0.5f), offset, english, fontSize).object().add<I18N>();
}

engine::Image& imagen(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset, Color color,
                      const char* sprite = "") {
    GameObject& o = elementoUI(w, name, parent, anchor, size, offset);
    engine::Image& i = o.add<engine::Image>();
    i.color = color;
    i.sprite = sprite;
    i.cornerRadius = 12.0f;
    return i;
}

engine::Button& boton(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                      engine::Component& target, const char* operation, const char* key, const char* english) {
    engine::Image& face = imagen(w, name, parent, anchor, size, offset, Color(0.98f, 0.78f, 0.12f, 1.0f), "button");
    engine::Button& b = face.object().add<engine::Button>();
    b.bind(target, operation);
    textoFijo(w, key, face.object(), english, 30.0f);
    return b;
}

void ocultar(engine::Component& c) { c.object().setActive(false); }

// --- the slide volumes ---------------------------------------------------------------------------------

// An obstacle starts its slide this long before it reaches the runners at z = 0, so each level's volume
// sits at that level's approach speed times the lead: from z = 8.1 at level 2 to z = 12.15 at level 5.
constexpr float kAnticipacionDeslizamiento = 0.6f;
// The obstacles' approach speed is the game speed times this (the spawner's rule).
constexpr float kFactorAproximacion = 1.8f;

void volumenesDeslizamiento(World& w) {
    for (const VolumenDeslizamiento& v : kVolumenesDeslizamiento) {
        const float z = niveles::velocidadJuego(v.nivel) * kFactorAproximacion * kAnticipacionDeslizamiento;
        GameObject& o = w.create(v.tag);
        o.setTag(v.tag);
        o.setLocalPosition(Vec3(0.0f, 1.0f, z));
        engine::BoxCollider& box = o.add<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(6.0f, 2.0f, 1.0f);
    }
}

// --- the runners ---------------------------------------------------------------------------------------

// A runner's glide covers about 90 % of a lane in a quarter of a second and straightens soon after.
constexpr float kVelDesplazamiento = 10.0f;
constexpr float kVelGiro = 8.0f;

Personaje& corredor(World& w, const char* name) {
    GameObject& o = w.create(name);
    engine::Rigidbody& body = o.add<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    engine::CapsuleCollider& capsule = o.add<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = Vec3(0.0f, 0.4f, 0.0f);
    Personaje& p = o.add<Personaje>();
    p.velDesplazamiento = kVelDesplazamiento;
    p.velGiro = kVelGiro;
    return p;
}

void construirGameplay(World& w) {
    // Camera behind and above the pair, looking up the pitch: the pose the home scene's fly-in ends on.
    GameObject& camera = w.create("Main Camera");
    camera.setTag("MainCamera");
    camera.setLocalPosition(Vec3(0.0f, 5.17f, -5.92f));
    camera.setLocalRotation(engine::eulerDegrees(19.49f, 0.0f, 0.0f));
    camera.add<engine::Camera>().fieldOfView = 60.0f;
    camera.add<engine::AudioListener>();
    engine::AudioSource& crowd = camera.add<engine::AudioSource>();
    crowd.clip = "publico";
    crowd.loop = true;
    crowd.playOnStart = true;

    GameObject& sun = w.create("Directional Light");
    sun.setLocalRotation(engine::eulerDegrees(50.0f, -30.0f, 0.0f));
    sun.add<engine::Light>();

    // The pitch: a long plane whose texture scrolls toward the runners.
    GameObject& pitch = w.create("Campo");
    pitch.setLocalPosition(Vec3(0.0f, 0.0f, 40.0f));
    pitch.setLocalScale(Vec3(14.0f, 1.0f, 110.0f));
    engine::MeshRenderer& grass = malla(pitch, engine::Mesh::Plane, Color(1.0f));
    grass.material.texture = "pitch";
    grass.material.textureScale = Vec2(1.0f, 10.0f);
    runtexture& scroll = pitch.add<runtexture>();
    scroll.Escala_velocidad = 0.17f;

    // The record line: the controller places the object at x = 1.593582, so its stripe is shifted back
    // to run across the whole pitch.
    GameObject& line = w.create("linea");
    caja(w, "lineaRecord", &line, Vec3(-1.593582f, 0.0f, 0.0f), Vec3(6.0f, 0.02f, 0.15f), Color(1.0f, 0.95f, 0.2f, 1.0f));

    // Scenery that rises out of the ground: the stands reach ground level when the stadium stops at
    // y = 11, the goal when it stops at about y = -8.9.
    GameObject& stadium = w.create("estadio");
    stadium.setLocalPosition(kPosicionEstadioInicial);
    caja(w, "grada", &stadium, Vec3(-0.93f, -6.0f, 10.0f), Vec3(44.0f, 10.0f, 6.0f), Color(0.55f, 0.55f, 0.6f, 1.0f));
    caja(w, "gradaIzquierda", &stadium, Vec3(-16.0f, -7.0f, -20.0f), Vec3(6.0f, 8.0f, 50.0f), Color(0.5f, 0.5f, 0.56f, 1.0f));
    caja(w, "gradaDerecha", &stadium, Vec3(14.0f, -7.0f, -20.0f), Vec3(6.0f, 8.0f, 50.0f), Color(0.5f, 0.5f, 0.56f, 1.0f));
    GameObject& goal = w.create("porteria");
    goal.setLocalPosition(kPosicionPorteriaInicial);
    const Color white(1.0f);
    caja(w, "posteIzquierdo", &goal, Vec3(-3.66f, 10.12f, 0.0f), Vec3(0.12f, 2.44f, 0.12f), white);
    caja(w, "posteDerecho", &goal, Vec3(3.66f, 10.12f, 0.0f), Vec3(0.12f, 2.44f, 0.12f), white);
    caja(w, "larguero", &goal, Vec3(0.0f, 11.34f, 0.0f), Vec3(7.44f, 0.12f, 0.12f), white);

    volumenesDeslizamiento(w);

    // Runners first: their set-up comes before the pair's and the run controller's.
    Personaje& left = corredor(w, "personajeIzq");
    Personaje& right = corredor(w, "personajeDer");
    left.companero = right;
    right.companero = left;

    // The ball, in front of the right runner, with a wider volume that obstacles deflect it through.
    GameObject& ball = w.create("Pelota");
    ball.setLocalPosition(Vec3(1.5f, 0.2f, 0.6f));
    ball.setLocalScale(Vec3(0.4f));
    engine::Rigidbody& ballBody = ball.add<engine::Rigidbody>();
    ballBody.isKinematic = true;
    ballBody.useGravity = false;
    ball.add<engine::SphereCollider>().isTrigger = true;
    malla(ball, engine::Mesh::Sphere, Color(1.0f));
    PelotaAnimatorScript& ballAnimation = ball.add<PelotaAnimatorScript>();
    pelotica& ballDriver = ball.add<pelotica>();
    GameObject& ballModel = w.create("animacionPelota", &ball);
    ballModel.add<engine::Animator>().setController(controladores::pelota());
    GameObject& detector = w.create("detectorPelota", &ball);
    detector.setLocalScale(Vec3(2.5f));
    detector.add<engine::BoxCollider>().isTrigger = true;
    colisionesPelota& deflection = detector.add<colisionesPelota>();
    deflection.pelota = ball;

    // The line-up dresses the runners as the stored characters when the scene is created, before the
    // runners look for their animators.
    GameObject& pairObject = w.create("ControladorPersonajes");
    engine::AudioSource& fall = pairObject.add<engine::AudioSource>();
    fall.clip = "caida";
    PersonajesEnJuego& lineUp = pairObject.add<PersonajesEnJuego>();
    lineUp._Jugador_Izq = left.object();
    lineUp._Jugador_Der = right.object();
    lineUp._Animator_Controler = controladores::corredor();
    lineUp._Personajes = characterModels();
    ControladorPersonajes& pair = pairObject.add<ControladorPersonajes>();
    pair.persIzq = left;
    pair.persDer = right;
    pair.pelota = ballAnimation;
    pair.caida = fall;

    GameObject& inputObject = w.create("ControladorInputs");
    engine::AudioSource& passSound = inputObject.add<engine::AudioSource>();
    passSound.clip = "pase";
    ControladorInputs& input = inputObject.add<ControladorInputs>();
    input.controlPers = pair;
    input.pelotaa = ballDriver;
    ballDriver.jugadorDerecha = right;
    ballDriver.jugadorIzquierda = left;
    ballDriver.pase = passSound;

    // The spawner before the run controller: its start (speed 5) then comes first and the controller's
    // first speed change wins.
    GameObject& spawnerObject = w.create("ControladorEnemigos");
    ControladorEnem& spawner = spawnerObject.add<ControladorEnem>();
    spawner.ACTIVADO = true;
    spawner.tiposEnemigos = {&plantillaEnem1(), &plantillaConoPrefab()};
    spawner.tiempoOleada = 1.0f;

    GameObject& speedLines = w.create("ParticulasVelocidad");
    speedLines.setLocalPosition(Vec3(0.0f, 1.5f, 8.0f));
    engine::ParticleSystem& lines = speedLines.add<engine::ParticleSystem>();
    lines.emissionRate = 0.0f;

    GameObject& controllerObject = w.create("ControladorJuegoo");
    engine::AudioSource& music = controllerObject.add<engine::AudioSource>();
    music.clip = "ambiente";
    music.loop = true;
    music.playOnStart = true;

    // The achievements and leaderboard buttons reach the surviving games service through this.
    BotonesServicioJuegos& gamesService = w.create("ServicioJuegos").add<BotonesServicioJuegos>();

    // --- the interface --------------------------------------------------------------------------------
    GameObject& canvas = w.create("Canvas");
    canvas.add<engine::Canvas>().referenceSize = Vec2(1280.0f, 720.0f);

    engine::Image& overlay = imagen(w, "fondo_gameover", canvas, Vec2(0.5f), Vec2(1280.0f, 720.0f), Vec2(0.0f),
                                    Color(0.0f, 0.0f, 0.0f, 0.55f));
    overlay.object().get<engine::UIRect>()->stretch = true;
    overlay.cornerRadius = 0.0f;

    engine::Label& scoreShadow =
        etiqueta(w, "Sombramarcador", canvas, Vec2(0.5f, 1.0f), Vec2(3.0f, -63.0f), "", 60.0f, Color(0, 0, 0, 0.6f));
    engine::Label& score = etiqueta(w, "marcador", canvas, Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f), "", 60.0f);

    const Color hint(1.0f, 1.0f, 1.0f, 0.35f);
    engine::Image& tapLeft = imagen(w, "tapIzquierda", canvas, Vec2(0.25f, 0.28f), Vec2(320.0f, 160.0f), {}, hint, "tap");
    textoFijo(w, "tapHintText", tapLeft.object(), "Tap here", 34.0f);
    engine::Image& tapRight = imagen(w, "tapDerecha", canvas, Vec2(0.75f, 0.28f), Vec2(320.0f, 160.0f), {}, hint, "tap");
    textoFijo(w, "tapHintText", tapRight.object(), "Tap here", 34.0f);

    ControladorJuego& game = controllerObject.add<ControladorJuego>();

    // The continue offer.
    GameObject& offer = capaCompleta(w, "_Ver_video_Parent", canvas);
    offer.add<engine::Animator>().setController(controladores::menuVerVideo());
    engine::Image& offerBack = imagen(w, "fondoRetry", offer, Vec2(0.5f, 0.55f), Vec2(660.0f, 340.0f), {},
                                      Color(0.08f, 0.2f, 0.12f, 0.92f));
    textoFijo(w, "continueQuestion", offerBack.object(), "Continue?", 56.0f, Vec2(0.0f, 100.0f));
    engine::Button& retry = boton(w, "botonRetry", offer, Vec2(0.5f, 0.52f), Vec2(440.0f, 110.0f), {}, game, "continuar",
                                  "watchVideoText", "Watch a video");
    GameObject& barAnchor = elementoUI(w, "timeBar", offer, Vec2(0.5f, 0.38f), Vec2(520.0f, 26.0f), Vec2(-260.0f, 0.0f));
    barAnchor.get<engine::UIRect>()->pivot = Vec2(0.0f, 0.5f);  // shrinks toward its left end
    engine::Image& bar = barAnchor.add<engine::Image>();
    bar.color = Color(0.98f, 0.78f, 0.12f, 1.0f);
    bar.setScale(Vec3(1.0f));

    // The game-over screen.
    GameObject& over = capaCompleta(w, "_Game_over_Parent", canvas);
    over.add<engine::Animator>().setController(controladores::menuGameOver());
    engine::Image& title =
        imagen(w, "gameover", over, Vec2(0.5f, 0.86f), Vec2(620.0f, 120.0f), {}, Color(0.85f, 0.12f, 0.12f, 1.0f));
    textoFijo(w, "gameOverText", title.object(), "Game over", 64.0f);
    engine::Label& best = etiqueta(w, "recordActual", over, Vec2(0.5f, 0.66f), {}, "", 44.0f);
    textoFijo(w, "bestText", best.object(), "Best", 30.0f, Vec2(0.0f, 46.0f));
    engine::Label& finalShadow = etiqueta(w, "SombrapuntuacionFinal", over, Vec2(0.5f, 0.52f), Vec2(3.0f, -3.0f), "",
                                          64.0f, Color(0, 0, 0, 0.6f));
    engine::Label& finalScore = etiqueta(w, "puntuacionFinal", over, Vec2(0.5f, 0.52f), {}, "", 64.0f);
    textoFijo(w, "distanceText", finalScore.object(), "Distance", 30.0f, Vec2(0.0f, 58.0f));
    engine::Button& playAgain =
        boton(w, "play", over, Vec2(0.5f, 0.36f), Vec2(380.0f, 100.0f), {}, game, "juega", "playAgainText", "Play again");
    const Vec2 small(300.0f, 80.0f);
    engine::Button& tutorialButton =
        boton(w, "tuto", over, Vec2(0.28f, 0.21f), small, {}, game, "tutorial", "tutorialText", "Tutorial");
    engine::Button& selectButton =
        boton(w, "select", over, Vec2(0.5f, 0.21f), small, {}, game, "selector", "charactersText", "Characters");
    engine::Button& shareButton =
        boton(w, "share", over, Vec2(0.72f, 0.21f), small, {}, game, "AnalyticsShare", "shareText", "Share");
    engine::Button& achievements =
        boton(w, "logros", over, Vec2(0.28f, 0.08f), small, {}, gamesService, "mostrarLogros", "achievementsText", "Achievements");
    engine::Button& rankingButton =
        boton(w, "ranking", over, Vec2(0.5f, 0.08f), small, {}, gamesService, "MostrarRanking", "rankingText", "Ranking");
    engine::Button& moreGames =
        boton(w, "moregames", over, Vec2(0.72f, 0.08f), small, {}, game, "ShowMoreGames", "moreGamesText", "More games");
    engine::Button& close = boton(w, "cerrar", over, Vec2(1.0f, 1.0f), Vec2(120.0f, 80.0f), Vec2(-80.0f, -60.0f), game,
                                  "salir", "exitText", "Exit");

    // Everything of the run's end starts hidden; the controller shows what each outcome needs.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             &overlay, &offerBack, &retry, &bar, &title, &best, &finalShadow, &finalScore, &playAgain, &tutorialButton,
             &selectButton, &shareButton, &achievements, &rankingButton, &moreGames, &close})
        ocultar(*c);

    // --- the run controller's scene values ------------------------------------------------------------
    game.controlEnem = spawner;
    game.jugador = pair;
    game.personajeD = right;
    game.personajeI = left;
    game.controEnem = spawner;
    game.noDestruible = &plantillaNoSeDestruye();
    game.nivel = 2.75f;
    game.nivelAnterior = 0.0f;
    game.marcador = score;
    game.Sombramarcador = scoreShadow;
    game.botonRetry = retry;
    game.terreno = scroll;
    game.puntuacionFinal = finalScore;
    game.SombrapuntuacionFinal = finalShadow;
    game._Game_over_Parent = over;
    game._Ver_video_Parent = offer;
    game.recordActual = best;
    game.gameover = title;
    game.cerrar = close;
    game.share = shareButton;
    game.play = playAgain;
    game.tuto = tutorialButton;
    game.select = selectButton;
    game.logros = achievements;
    game.ranking = rankingButton;
    game.fondoRetry = offerBack;
    game.fondo_gameover = overlay;
    game.timeBar = bar;
    game.particulasVelocidad = lines;
    game.moregames = moreGames;
    game.linea = line;
    game.estadio = stadium;
    game.porteria = goal;
    game.musica = music;
    game.awww = "awww";
    game.pause = true;
    game.pauseUnaVez = true;
    game.tapDerecha = tapRight;
    game.tapIzquierda = tapLeft;
    ballDriver.controlJuego = controllerObject;
    deflection.ctrl = game;
}

}  // namespace

const engine::Template& plantillaNoSeDestruye() {
    static const engine::Template tpl{"No se destruye", Vec3(0.0f), engine::identityRotation(),
                                      [](GameObject& root) { root.add<datosEntrePartidas>(); }};
    return tpl;
}

const engine::Template& plantillaMusicaDeFondo() {
    static const engine::Template tpl{"Musica de fondo", Vec3(0.0f), engine::identityRotation(), [](GameObject& root) {
                                          root.add<sonidoFondo>();
                                          engine::AudioSource& music = root.add<engine::AudioSource>();
                                          music.clip = "musica";
                                          music.loop = true;
                                      }};
    return tpl;
}

const engine::Template& plantillaEnem1() {
    static const engine::Template tpl{"Enem1", Vec3(0.0f), engine::identityRotation(), [](GameObject& root) {
                                          root.setTag("Enemigo");
                                          engine::Rigidbody& body = root.add<engine::Rigidbody>();
                                          body.useGravity = false;
                                          engine::BoxCollider& box = root.add<engine::BoxCollider>();
                                          box.size = Vec3(0.8f, 1.8f, 0.6f);
                                          box.center = Vec3(0.0f, 0.9f, 0.0f);
                                          root.add<Enemigo>();
                                          root.add<engine::Animator>().setController(controladores::defensa());
                                          vestirRival(root.add<engine::Figure>());
                                      }};
    return tpl;
}

const engine::Template& plantillaConoPrefab() {
    static const engine::Template tpl{"Cono Prefab", Vec3(0.0f, 0.35f, 0.0f), engine::identityRotation(),
                                      [](GameObject& root) {
                                          root.setTag("Enemigo");
                                          root.setLocalScale(Vec3(0.5f, 0.7f, 0.5f));
                                          engine::Rigidbody& body = root.add<engine::Rigidbody>();
                                          body.useGravity = false;
                                          root.add<engine::BoxCollider>();
                                          root.add<Enemigo>();
                                          malla(root, engine::Mesh::Cone, Color(1.0f, 0.45f, 0.0f, 1.0f));
                                      }};
    return tpl;
}

void registerGameplayScene(World& world) { world.registerScene("gameplay", construirGameplay); }

}  // namespace zintaro
