// The scene "gameplay": camera, pitch and scenery, slide volumes, the two runners and the ball, the
// controllers, and the run's interface; with the obstacle, carried-state and music templates.
#include "scenes/gameplay.h"

#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "play/controlador_enem.h"
#include "play/controlador_inputs.h"
#include "play/enemigo.h"
#include "replay/attract_mode.h"
#include "replay/autopilot.h"
#include "replay/ghost_run.h"
#include "replay/run_modes.h"
#include "replay/run_sharing.h"
#include "replay/what_happened.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"
#include "run/golpe_caida.h"
#include "run/level_table.h"
#include "run/pausa_partida.h"
#include "run/vida_espera.h"
#include "run/sonido_fondo.h"
#include "scenes/pitch_parts.h"
#include "scenes/scene_ui.h"
#include "scenes/stadium.h"
#include "services/games_service_buttons.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The opponents play in charcoal hooped in lime, with bright red socks: a kit no character of the
// roster wears, and whose bands show without colour too.
void vestirRival(engine::Figure& f) {
    f.shirt = f.sleeves = Color(0.2f, 0.2f, 0.23f, 1.0f);
    f.shorts = Color(0.12f, 0.12f, 0.14f, 1.0f);
    f.socks = Color(0.9f, 0.1f, 0.1f, 1.0f);
    f.hair = engine::Figure::Hair::Curly;
    f.pattern = engine::Figure::Pattern::Hoops;
    f.patternColor = Color(0.67f, 0.86f, 0.16f, 1.0f);
    f.number = 4;
    f.numberColor = Color(0.98f, 0.98f, 0.98f, 1.0f);
    // The copies keep the template's rotation while they come down the pitch: the figure faces the
    // runners it comes at, and slides in toward them.
    f.turn = 180.0f;
}

using pitch_parts::box;
using pitch_parts::mesh;
using scene_ui::button;
using scene_ui::element;
using scene_ui::fullLayer;
using scene_ui::image;
using scene_ui::label;

// A fixed text of the interface, centred on its parent: its object is named after its translation key.
engine::Label& textoFijo(World& w, const char* key, GameObject& parent, const char* english, float fontSize,
                         Vec2 offset = {}) {
    return scene_ui::fixedText(w, key, parent, Vec2(0.5f), offset, english, fontSize);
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
        engine::BoxCollider& volume = o.add<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = Vec3(6.0f, 2.0f, 1.0f);
    }
}

void construirGameplay(World& w) {
    GameObject& camera = pitch_parts::matchCamera(w);
    engine::AudioSource& crowd = camera.add<engine::AudioSource>();
    crowd.clip = "publico";
    crowd.loop = true;
    crowd.playOnStart = true;
    pitch_parts::sun(w);
    runtexture& scroll = pitch_parts::pitch(w);
    GameObject& line = pitch_parts::recordLine(w);

    // Scenery that rises out of the ground: the stands reach ground level when the stadium stops at
    // y = 11, the goal when it stops at about y = -8.9.
    GameObject& stadium = w.create("estadio");
    stadium.setLocalPosition(kPosicionEstadioInicial);
    box(w, "grada", &stadium, Vec3(-0.93f, -6.0f, 10.0f), Vec3(44.0f, 10.0f, 6.0f), Color(0.55f, 0.55f, 0.6f, 1.0f));
    box(w, "gradaIzquierda", &stadium, Vec3(-16.0f, -7.0f, -20.0f), Vec3(6.0f, 8.0f, 50.0f), Color(0.5f, 0.5f, 0.56f, 1.0f));
    box(w, "gradaDerecha", &stadium, Vec3(14.0f, -7.0f, -20.0f), Vec3(6.0f, 8.0f, 50.0f), Color(0.5f, 0.5f, 0.56f, 1.0f));
    GameObject& goal = w.create("porteria");
    goal.setLocalPosition(kPosicionPorteriaInicial);
    const Color white(1.0f);
    box(w, "posteIzquierdo", &goal, Vec3(-3.66f, 10.12f, 0.0f), Vec3(0.12f, 2.44f, 0.12f), white);
    box(w, "posteDerecho", &goal, Vec3(3.66f, 10.12f, 0.0f), Vec3(0.12f, 2.44f, 0.12f), white);
    box(w, "larguero", &goal, Vec3(0.0f, 11.34f, 0.0f), Vec3(7.44f, 0.12f, 0.12f), white);
    // The stadium's stands take the plain boxes' place; they keep rising with the run, and the floodlight
    // towers rise with them until the stands are up.
    for (GameObject* plain : stadium.children()) replacesPlainStand(*plain);
    zintaro::stadium(w, {&stadium, Vec3(kPosicionEstadioInicial.x, kAlturaFinalEstadio, kPosicionEstadioInicial.z), &goal});

    volumenesDeslizamiento(w);

    const pitch_parts::Runners pair = pitch_parts::runners(w);
    Personaje& left = pair.left;
    Personaje& right = pair.right;
    const pitch_parts::Ball ball = pitch_parts::ball(w, pair);
    pelotica& ballDriver = ball.driver;
    ControladorPersonajes& pairController = pitch_parts::runnerPair(w, pair, ball);

    GameObject& inputObject = w.create("ControladorInputs");
    engine::AudioSource& passSound = inputObject.add<engine::AudioSource>();
    passSound.clip = "pase";
    ControladorInputs& input = inputObject.add<ControladorInputs>();
    input.controlPers = pairController;
    input.pelotaa = ballDriver;
    ballDriver.pase = passSound;
    if (runModes().autopilot) inputObject.add<Autopilot>();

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

    // The ghost of the longest run, level with the pair.
    GameObject& ghost = w.create("Fantasma");
    ghost.setTag(GhostRun::kTag);
    GhostRun& ghostRun = ghost.add<GhostRun>();
    ghostRun.fantasmaIzq = w.create("fantasmaIzq", &ghost);
    ghostRun.fantasmaDer = w.create("fantasmaDer", &ghost);

    // --- the interface --------------------------------------------------------------------------------
    GameObject& canvas = scene_ui::canvas(w, "Canvas", scene_ui::kRunReferenceSize);

    engine::Image& overlay = image(w, "fondo_gameover", canvas, Vec2(0.5f), Vec2(1280.0f, 720.0f), Vec2(0.0f),
                                    Color(0.0f, 0.0f, 0.0f, 0.55f));
    overlay.object().get<engine::UIRect>()->stretch = true;
    overlay.cornerRadius = 0.0f;

    engine::Label& scoreShadow =
        label(w, "Sombramarcador", canvas, Vec2(0.5f, 1.0f), Vec2(3.0f, -63.0f), "", 60.0f, Color(0, 0, 0, 0.6f));
    engine::Label& score = label(w, "marcador", canvas, Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f), "", 60.0f);

    const Color hint(1.0f, 1.0f, 1.0f, 0.35f);
    engine::Image& tapLeft = image(w, "tapIzquierda", canvas, Vec2(0.25f, 0.28f), Vec2(320.0f, 160.0f), {}, hint, "tap");
    textoFijo(w, "tapHintText", tapLeft.object(), "Tap here", 34.0f);
    engine::Image& tapRight = image(w, "tapDerecha", canvas, Vec2(0.75f, 0.28f), Vec2(320.0f, 160.0f), {}, hint, "tap");
    textoFijo(w, "tapHintText", tapRight.object(), "Tap here", 34.0f);

    ControladorJuego& game = controllerObject.add<ControladorJuego>();

    // The continue offer.
    GameObject& offer = fullLayer(w, "_Ver_video_Parent", canvas);
    offer.add<engine::Animator>().setController(controladores::menuVerVideo());
    engine::Image& offerBack = image(w, "fondoRetry", offer, Vec2(0.5f, 0.55f), Vec2(660.0f, 340.0f), {},
                                      Color(0.08f, 0.2f, 0.12f, 0.92f));
    textoFijo(w, "continueQuestion", offerBack.object(), "Continue?", 56.0f, Vec2(0.0f, 100.0f));
    engine::Button& retry = button(w, "botonRetry", offer, Vec2(0.5f, 0.52f), Vec2(440.0f, 110.0f), {}, game, "continuar",
                                  "watchVideoText", "Watch a video");
    // Declining is as plain as accepting: the game-over screen comes at once, as when the bar runs out.
    // A child of the backdrop, so that it leaves with the rest of the offer; low, under the offer's
    // other controls.
    button(w, "botonNoGracias", offerBack.object(), Vec2(0.5f, 0.0f), Vec2(300.0f, 80.0f), Vec2(0.0f, -140.0f), game,
           "NoGracias", "noThanksText", "No thanks", 28.0f, std::nullopt, Color(0.88f, 0.9f, 0.92f, 1.0f));
    GameObject& barAnchor = element(w, "timeBar", offer, Vec2(0.5f, 0.38f), Vec2(520.0f, 26.0f), Vec2(-260.0f, 0.0f));
    barAnchor.get<engine::UIRect>()->pivot = Vec2(0.0f, 0.5f);  // shrinks toward its left end
    engine::Image& bar = barAnchor.add<engine::Image>();
    bar.color = Color(0.98f, 0.78f, 0.12f, 1.0f);
    bar.setScale(Vec3(1.0f));

    // The game-over screen.
    GameObject& over = fullLayer(w, "_Game_over_Parent", canvas);
    over.add<engine::Animator>().setController(controladores::menuGameOver());
    engine::Image& title =
        image(w, "gameover", over, Vec2(0.5f, 0.86f), Vec2(620.0f, 120.0f), {}, Color(0.85f, 0.12f, 0.12f, 1.0f));
    textoFijo(w, "gameOverText", title.object(), "Game over", 64.0f);
    engine::Label& best = label(w, "recordActual", over, Vec2(0.5f, 0.66f), {}, "", 44.0f);
    textoFijo(w, "bestText", best.object(), "Best", 30.0f, Vec2(0.0f, 46.0f));
    engine::Label& newRecord = scene_ui::fixedText(w, "newRecordText", best.object(), Vec2(0.5f), Vec2(250.0f, 0.0f),
                                                   "New record!", 34.0f, Color(1.0f, 0.86f, 0.2f, 1.0f), 260.0f);
    newRecord.object().setActive(false);
    engine::Label& finalShadow = label(w, "SombrapuntuacionFinal", over, Vec2(0.5f, 0.52f), Vec2(3.0f, -3.0f), "",
                                          64.0f, Color(0, 0, 0, 0.6f));
    engine::Label& finalScore = label(w, "puntuacionFinal", over, Vec2(0.5f, 0.52f), {}, "", 64.0f);
    textoFijo(w, "distanceText", finalScore.object(), "Distance", 30.0f, Vec2(0.0f, 58.0f));
    engine::Button& playAgain =
        button(w, "play", over, Vec2(0.5f, 0.36f), Vec2(380.0f, 100.0f), {}, game, "juega", "playAgainText", "Play again");
    // Three buttons to a row, with room between them.
    const Vec2 small(250.0f, 80.0f);
    engine::Button& tutorialButton =
        button(w, "tuto", over, Vec2(0.285f, 0.21f), small, {}, game, "tutorial", "tutorialText", "Tutorial");
    engine::Button& selectButton =
        button(w, "select", over, Vec2(0.5f, 0.21f), small, {}, game, "selector", "charactersText", "Characters");
    engine::Button& shareButton =
        button(w, "share", over, Vec2(0.715f, 0.21f), small, {}, game, "AnalyticsShare", "shareText", "Share");
    engine::Button& achievements =
        button(w, "logros", over, Vec2(0.285f, 0.08f), small, {}, gamesService, "mostrarLogros", "achievementsText", "Achievements");
    engine::Button& rankingButton =
        button(w, "ranking", over, Vec2(0.5f, 0.08f), small, {}, gamesService, "MostrarRanking", "rankingText", "Ranking");
    engine::Button& moreGames =
        button(w, "moregames", over, Vec2(0.715f, 0.08f), small, {}, game, "ShowMoreGames", "moreGamesText", "More games");
    engine::Button& close = button(w, "cerrar", over, Vec2(1.0f, 1.0f), Vec2(180.0f, 80.0f), Vec2(-110.0f, -60.0f), game,
                                  "salir", "exitText", "Exit");

    // The pause: a corner button, and over the whole screen a backdrop that takes every touch, so that
    // nothing done while paused, or during the count back in, is a tap on the pitch.
    PausaPartida& pausa = w.create("Pausa").add<PausaPartida>();
    pausa.juego = game;
    engine::Button& pauseButton = scene_ui::symbolButton(w, "botonPausa", canvas, Vec2(1.0f, 1.0f), Vec2(88.0f, 88.0f),
                                                         Vec2(-62.0f, -62.0f), pausa, "Pausar", "II");
    pausa.botonPausa = pauseButton.object();
    engine::Image& blocker = image(w, "bloqueoPausa", canvas, Vec2(0.5f), Vec2(1280.0f, 720.0f), Vec2(0.0f),
                                   Color(0.0f, 0.0f, 0.0f, 0.45f));
    blocker.object().get<engine::UIRect>()->stretch = true;
    blocker.cornerRadius = 0.0f;
    blocker.object().add<engine::Button>();  // bound to nothing: it only keeps touches off the pitch
    pausa.bloqueo = blocker.object();
    engine::Image& pausePanel = image(w, "panelPausa", blocker.object(), Vec2(0.5f), Vec2(560.0f, 470.0f), {},
                                      Color(0.08f, 0.2f, 0.12f, 0.95f));
    pausePanel.cornerRadius = 28.0f;
    textoFijo(w, "pausedText", pausePanel.object(), "Paused", 56.0f, Vec2(0.0f, 165.0f));
    button(w, "botonReanudar", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 96.0f), Vec2(0.0f, 55.0f), pausa,
           "Reanudar", "resumeText", "Resume", 40.0f);
    const Color plain(0.92f, 0.92f, 0.95f, 1.0f);
    button(w, "botonInicioPausa", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 80.0f), Vec2(0.0f, -55.0f), pausa,
           "IrAInicio", "homeText", "Home", 32.0f, std::nullopt, plain);
    pausa.conSonido = button(w, "conSonidoPausa", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 80.0f),
                             Vec2(0.0f, -150.0f), pausa, "CambiarSonido", "soundOnText", "Sound on", 32.0f,
                             std::nullopt, plain)
                          .object();
    pausa.sinSonido = button(w, "sinSonidoPausa", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 80.0f),
                             Vec2(0.0f, -150.0f), pausa, "CambiarSonido", "soundOffText", "Sound off", 32.0f,
                             std::nullopt, plain)
                          .object();
    pausa.panel = pausePanel.object();
    engine::Label& count = label(w, "cuentaPausa", blocker.object(), Vec2(0.5f), {}, "", 180.0f);
    count.bold = true;
    pausa.cuenta = count;

    // Until the first tap the world stands still; this keeps the runners and the hints moving.
    controllerObject.add<VidaEspera>().juego = game;
    GolpeCaida& golpe = controllerObject.add<GolpeCaida>();
    golpe.personajeD = right;
    golpe.personajeI = left;
    golpe.camara = camera;

    // Sharing the run: copy it as text, or paste a friend's, which the ghost then races.
    RunSharing& sharing = over.add<RunSharing>();
    sharing.juego = game;
    sharing.exportButton = button(w, "exportarCarrera", over, Vec2(0.0f, 1.0f), Vec2(200.0f, 80.0f), Vec2(120.0f, -55.0f),
                                  sharing, "exportRun", "copyRunText", "Copy run", 26.0f);
    sharing.importButton = button(w, "importarCarrera", over, Vec2(0.0f, 1.0f), Vec2(200.0f, 80.0f),
                                  Vec2(120.0f, -145.0f), sharing, "importRun", "pasteRunText", "Paste run", 26.0f);
    sharing.ghostButton = button(w, "fantasmaSiNo", over, Vec2(0.0f, 1.0f), Vec2(200.0f, 80.0f), Vec2(120.0f, -235.0f),
                                 sharing, "toggleGhost", "ghostText", "Ghost", 26.0f);
    sharing.mensaje = label(w, "mensajeCompartir", over, Vec2(0.5f, 0.975f), {}, "", 20.0f);
    // "What happened?" on the continue offer and on the game-over screen.
    WhatHappened& whatHappened = w.create("QuePaso").add<WhatHappened>();
    whatHappened.juego = game;
    whatHappened.camara = camera;
    whatHappened.registrarEscena = [](World& replayed) { registerGameplayScene(replayed); };
    whatHappened.plantillaDatos = &plantillaNoSeDestruye();
    whatHappened.botonOferta = button(w, "quePasoOferta", offer, Vec2(0.5f, 0.24f), Vec2(300.0f, 80.0f), {},
                                      whatHappened, "verQuePaso", "whatHappenedText", "What happened?", 26.0f);
    whatHappened.botonGameOver = button(w, "quePasoGameOver", over, Vec2(1.0f, 1.0f), Vec2(220.0f, 80.0f),
                                        Vec2(-110.0f, -145.0f), whatHappened, "verQuePaso", "whatHappenedText",
                                        "What happened?", 24.0f);
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             sharing.exportButton.get(), sharing.importButton.get(), sharing.ghostButton.get(), sharing.mensaje.get(),
             whatHappened.botonOferta.get(), whatHappened.botonGameOver.get()})
        ocultar(*c);

    // Everything of the run's end starts hidden; the controller shows what each outcome needs.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             &overlay, &offerBack, &retry, &bar, &title, &best, &finalShadow, &finalScore, &playAgain, &tutorialButton,
             &selectButton, &shareButton, &achievements, &rankingButton, &moreGames, &close})
        ocultar(*c);

    // --- the run controller's scene values ------------------------------------------------------------
    game.controlEnem = spawner;
    game.jugador = pairController;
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
    game.nuevoRecord = newRecord;
    ballDriver.controlJuego = controllerObject;
    ghostRun.juego = game;

    // A run played for show on the home screen says how to play for real.
    if (runModes().attract) {
        AttractMode& show = w.create("ModoExhibicion").add<AttractMode>();
        show.juego = game;
        textoFijo(w, "attractText", canvas, "Tap to play", 48.0f, Vec2(0.0f, 150.0f));
    }
    ball.deflection.ctrl = game;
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
                                          // A dark patch on the grass under it keeps the cone
                                          // standing out where its orange does not.
                                          mesh(root, engine::Mesh::Cone, Color(1.0f, 0.45f, 0.0f, 1.0f)).castsShadow = true;
                                      }};
    return tpl;
}

void registerGameplayScene(World& world) { world.registerScene("gameplay", construirGameplay); }

}  // namespace zintaro
