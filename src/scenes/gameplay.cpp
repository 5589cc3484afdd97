// The scene "gameplay": camera, pitch and scenery, slide volumes, the two runners and the ball, the
// controllers, and the run's interface; with the obstacle, carried-state and music templates.
#include "scenes/gameplay.h"

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "play/colour_palette.h"
#include "play/controlador_enem.h"
#include "play/controlador_inputs.h"
#include "play/enemigo.h"
#include "replay/autopilot.h"
#include "replay/ghost_run.h"
#include "replay/run_modes.h"
#include "replay/run_sharing.h"
#include "replay/watch_run.h"
#include "replay/what_happened.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"
#include "run/golpe_caida.h"
#include "run/level_table.h"
#include "run/pausa_partida.h"
#include "run/run_cues.h"
#include "run/sonido_fondo.h"
#include "run/vida_espera.h"
#include "run/warm_up.h"
#include "scenes/attract_overlay.h"
#include "scenes/end_screens.h"
#include "scenes/online_screens.h"
#include "scenes/pitch_parts.h"
#include "scenes/scene_ui.h"
#include "scenes/stadium.h"
#include "scenes/tutorial_card.h"
#include "services/games_service_buttons.h"
#include "services/online/online_run_line.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The opponents play in charcoal hooped in lime, with bright socks (red, or yellow in the
// colour-blind-safe palette): a kit no character of the roster wears, and whose bands show without
// colour too.
void vestirRival(engine::Figure& f) {
    f.top = f.sleeves = Color(0.2f, 0.2f, 0.23f, 1.0f);
    f.bottoms = Color(0.12f, 0.12f, 0.14f, 1.0f);
    f.stockings = currentPalette().defenderSocks;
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
using scene_ui::placeInPortrait;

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

void volumenesDeslizamiento(World& w) {
    for (const VolumenDeslizamiento& v : kVolumenesDeslizamiento) {
        const float z =
            niveles::velocidadJuego(v.nivel) * ControladorEnem::kFactorAproximacion * kAnticipacionDeslizamiento;
        GameObject& o = w.create(v.tag);
        o.setTag(v.tag);
        o.setLocalPosition(Vec3(0.0f, 1.0f, z));
        engine::BoxCollider& volume = o.add<engine::BoxCollider>();
        volume.isTrigger = true;
        volume.size = Vec3(6.0f, 2.0f, 1.0f);
    }
}

// --- the world of the run --------------------------------------------------------------------------

GameObject& cameraWithCrowd(World& w) {
    GameObject& camera = pitch_parts::matchCamera(w);
    engine::AudioSource& crowd = camera.add<engine::AudioSource>();
    crowd.clip = "publico";
    crowd.loop = true;
    crowd.playOnStart = true;
    return camera;
}

// Scenery that rises out of the ground: the stands reach ground level when the stadium stops at
// y = 11, the goal when it stops at about y = -8.9.
struct RisingScenery {
    GameObject& stadium;
    GameObject& goal;
};

RisingScenery stadiumAndGoal(World& w) {
    GameObject& stadium = w.create("estadio");
    stadium.setLocalPosition(kPosicionEstadioInicial);
    box(w, "grada", &stadium, Vec3(-0.93f, -6.0f, 10.0f), Vec3(44.0f, 10.0f, 6.0f), Color(0.55f, 0.55f, 0.6f, 1.0f));
    box(w, "gradaIzquierda", &stadium, Vec3(-16.0f, -7.0f, -20.0f), Vec3(6.0f, 8.0f, 50.0f),
        Color(0.5f, 0.5f, 0.56f, 1.0f));
    box(w, "gradaDerecha", &stadium, Vec3(14.0f, -7.0f, -20.0f), Vec3(6.0f, 8.0f, 50.0f),
        Color(0.5f, 0.5f, 0.56f, 1.0f));
    GameObject& goal = w.create("porteria");
    goal.setLocalPosition(kPosicionPorteriaInicial);
    const Color white(1.0f);
    box(w, "posteIzquierdo", &goal, Vec3(-3.66f, 10.12f, 0.0f), Vec3(0.12f, 2.44f, 0.12f), white);
    box(w, "posteDerecho", &goal, Vec3(3.66f, 10.12f, 0.0f), Vec3(0.12f, 2.44f, 0.12f), white);
    box(w, "larguero", &goal, Vec3(0.0f, 11.34f, 0.0f), Vec3(7.44f, 0.12f, 0.12f), white);
    // The stadium's stands take the plain boxes' place; they keep rising with the run, and the floodlight
    // towers rise with them until the stands are up.
    for (GameObject* plain : stadium.children()) replacesPlainStand(*plain);
    zintaro::stadium(
        w, {&stadium, Vec3(kPosicionEstadioInicial.x, kAlturaFinalEstadio, kPosicionEstadioInicial.z), &goal});
    return {stadium, goal};
}

void inputReader(World& w, ControladorPersonajes& pairController, pelotica& ballDriver) {
    GameObject& inputObject = w.create(names::kControladorInputs);
    engine::AudioSource& passSound = inputObject.add<engine::AudioSource>();
    passSound.clip = "pase";
    ControladorInputs& input = inputObject.add<ControladorInputs>();
    input.controlPers = pairController;
    input.pelotaa = ballDriver;
    ballDriver.pase = passSound;
    if (runModes().autopilot) inputObject.add<Autopilot>();
}

ControladorEnem& defenderSpawner(World& w) {
    GameObject& spawnerObject = w.create(names::kControladorEnemigos);
    ControladorEnem& spawner = spawnerObject.add<ControladorEnem>();
    spawner.ACTIVADO = true;
    spawner.tiposEnemigos = {&plantillaEnem1(), &plantillaConoPrefab()};
    spawner.tiempoOleada = 1.0f;
    return spawner;
}

engine::ParticleSystem& speedLines(World& w) {
    GameObject& speedLines = w.create("ParticulasVelocidad");
    speedLines.setLocalPosition(Vec3(0.0f, 1.5f, 8.0f));
    engine::ParticleSystem& lines = speedLines.add<engine::ParticleSystem>();
    lines.emissionRate = 0.0f;
    // Less motion, as the player asked: the lines keep their rate (the run's state) but are never drawn.
    if (engine::settings::getInt(keys::kReducedMotion) == 1) lines.color.a = 0.0f;
    return lines;
}

// The ghost of the longest run, level with the pair.
GhostRun& ghostOfTheBest(World& w) {
    GameObject& ghost = w.create("Fantasma");
    ghost.setTag(GhostRun::kTag);
    GhostRun& ghostRun = ghost.add<GhostRun>();
    ghostRun.fantasmaIzq = w.create("fantasmaIzq", &ghost);
    ghostRun.fantasmaDer = w.create("fantasmaDer", &ghost);
    return ghostRun;
}

// --- the interface --------------------------------------------------------------------------------

// What shows while running: the dimming behind the run's end, the distance and the tap hints.
struct RunDisplay {
    GameObject& canvas;
    engine::Image& overlay;
    engine::Label& scoreShadow;
    engine::Label& score;
    engine::Image& tapLeft;
    engine::Image& tapRight;
    engine::Image& warmUp;
    GameObject& warmUpFill;
};

RunDisplay runDisplay(World& w) {
    GameObject& canvas = scene_ui::canvas(w, "Canvas", scene_ui::kRunReferenceSize);
    engine::Image& overlay = image(w, "fondo_gameover", canvas, Vec2(0.5f), Vec2(1280.0f, 720.0f), Vec2(0.0f),
                                   Color(0.0f, 0.0f, 0.0f, 0.55f));
    overlay.object().get<engine::UIRect>()->stretch = true;
    overlay.cornerRadius = 0.0f;

    engine::Label& scoreShadow =
        label(w, "Sombramarcador", canvas, Vec2(0.5f, 1.0f), Vec2(3.0f, -63.0f), "", 60.0f, Color(0, 0, 0, 0.6f));
    engine::Label& score = label(w, "marcador", canvas, Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f), "", 60.0f);

    // The opening seconds count no metres: a warm-up panel under the distance says so, its bar filling.
    engine::Image& warmUp = image(w, "warmUp", canvas, Vec2(0.5f, 1.0f), Vec2(300.0f, 64.0f), Vec2(0.0f, -140.0f),
                                  Color(0.0f, 0.0f, 0.0f, 0.45f));
    textoFijo(w, "warmUpText", warmUp.object(), "Warm-up", 28.0f, Vec2(0.0f, 10.0f));
    image(w, "warmUpTrack", warmUp.object(), Vec2(0.5f, 0.0f), Vec2(260.0f, 10.0f), Vec2(0.0f, 14.0f),
          Color(1.0f, 1.0f, 1.0f, 0.25f));
    GameObject& warmUpFill =
        element(w, "warmUpFill", warmUp.object(), Vec2(0.5f, 0.0f), Vec2(260.0f, 10.0f), Vec2(-130.0f, 14.0f));
    warmUpFill.get<engine::UIRect>()->pivot = Vec2(0.0f, 0.5f);  // fills from its left end
    warmUpFill.add<engine::Image>().color = Color(0.98f, 0.78f, 0.12f, 1.0f);
    warmUpFill.setLocalScale(Vec3(0.0f, 1.0f, 1.0f));

    const Color hint = currentPalette().hint;
    engine::Image& tapLeft =
        image(w, "tapIzquierda", canvas, Vec2(0.25f, 0.28f), Vec2(320.0f, 160.0f), {}, hint, "tap");
    textoFijo(w, "tapHintText", tapLeft.object(), "Tap here", 34.0f);
    engine::Image& tapRight = image(w, "tapDerecha", canvas, Vec2(0.75f, 0.28f), Vec2(320.0f, 160.0f), {}, hint, "tap");
    textoFijo(w, "tapHintText", tapRight.object(), "Tap here", 34.0f);
    // Tall: under the runners' feet, where the thumbs are.
    placeInPortrait(tapLeft, Vec2(0.25f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 25.0f), Vec2(320.0f, 140.0f));
    placeInPortrait(tapRight, Vec2(0.75f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 25.0f), Vec2(320.0f, 140.0f));
    return {canvas, overlay, scoreShadow, score, tapLeft, tapRight, warmUp, warmUpFill};
}

using end_screens::ContinueOffer;
using end_screens::GameOverScreen;

// The pause: a corner button, and over the whole screen a backdrop that takes every touch, so that
// nothing done while paused, or during the count back in, is a tap on the pitch. Gives the button.
engine::Button& pauseMenu(World& w, GameObject& canvas, ControladorJuego& game) {
    PausaPartida& pausa = w.create("Pausa").add<PausaPartida>();
    pausa.juego = game;
    engine::Button& pauseButton = scene_ui::symbolButton(w, "botonPausa", canvas, Vec2(1.0f, 1.0f), Vec2(88.0f, 88.0f),
                                                         Vec2(-62.0f, -62.0f), pausa, "Pausar", "II");
    pausa.botonPausa = pauseButton.object();
    pauseButton.overPlay = true;  // Escape and P pause too; the arrows stay the lanes'
    engine::Image& blocker =
        image(w, "bloqueoPausa", canvas, Vec2(0.5f), Vec2(1280.0f, 720.0f), Vec2(0.0f), Color(0.0f, 0.0f, 0.0f, 0.45f));
    blocker.object().get<engine::UIRect>()->stretch = true;
    blocker.cornerRadius = 0.0f;
    blocker.object().add<engine::Button>();  // bound to nothing: it only keeps touches off the pitch
    pausa.bloqueo = blocker.object();
    engine::Image& pausePanel = image(w, "panelPausa", blocker.object(), Vec2(0.5f), Vec2(560.0f, 470.0f), {},
                                      Color(0.08f, 0.2f, 0.12f, 0.95f));
    pausePanel.cornerRadius = 28.0f;
    pausa.titulo = textoFijo(w, "pausedText", pausePanel.object(), "Paused", 56.0f, Vec2(0.0f, 165.0f));
    pausa.botonReanudar = button(w, "botonReanudar", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 96.0f),
                                 Vec2(0.0f, 55.0f), pausa, "Reanudar", "resumeText", "Resume", 40.0f)
                              .object();
    const Color plain(0.92f, 0.92f, 0.95f, 1.0f);
    button(w, "botonInicioPausa", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 80.0f), Vec2(0.0f, -55.0f), pausa,
           "IrAInicio", "homeText", "Home", 32.0f, std::nullopt, plain);
    pausa.conSonido =
        button(w, "conSonidoPausa", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 80.0f), Vec2(0.0f, -150.0f), pausa,
               "CambiarSonido", "soundOnText", "Sound on", 32.0f, std::nullopt, plain)
            .object();
    pausa.sinSonido =
        button(w, "sinSonidoPausa", pausePanel.object(), Vec2(0.5f), Vec2(380.0f, 80.0f), Vec2(0.0f, -150.0f), pausa,
               "CambiarSonido", "soundOffText", "Sound off", 32.0f, std::nullopt, plain)
            .object();
    pausa.panel = pausePanel.object();
    engine::Label& count = label(w, "cuentaPausa", blocker.object(), Vec2(0.5f), {}, "", 180.0f);
    count.bold = true;
    pausa.cuenta = count;
    return pauseButton;
}

// Until the first tap the world stands still; the waiting keeps the runners and the hints moving. A
// fall holds the picture for a moment and buzzes the phone.
void waitAndFall(GameObject& controllerObject, ControladorJuego& game, const pitch_parts::Runners& pair,
                 GameObject& camera, ControladorEnem& spawner) {
    controllerObject.add<VidaEspera>().juego = game;
    GolpeCaida& golpe = controllerObject.add<GolpeCaida>();
    golpe.personajeD = pair.right;
    golpe.personajeI = pair.left;
    golpe.camara = camera;
    golpe.enemigos = spawner;
    golpe.juego = game;
    // A run played for show behind the home menu, or one watched again, never buzzes the player's phone.
    if (runModes().attract || watching()) golpe.milisegundosVibracion = 0;
}

// The run's short cues, on an object of their own so that they never cut the run's end clip short.
void runCues(World& w, ControladorJuego& game, const pitch_parts::Runners& pair, ControladorEnem& spawner) {
    GameObject& holder = w.create(names::kRunCues);
    RunCues& cues = holder.add<RunCues>();
    cues.fuente = holder.add<engine::AudioSource>();
    cues.juego = game;
    cues.personajeD = pair.right;
    cues.personajeI = pair.left;
    cues.enemigos = spawner;
}

// Sharing the run (copy it as text, or paste a friend's, which the ghost then races), watching it again
// and "What happened?": in the game-over screen's "More" panel, and "What happened?" on the continue
// offer too; all hidden until the run's end.
void sharingAndWhatHappened(World& w, const GameOverScreen& over, GameObject& offer, ControladorJuego& game,
                            GameObject& camera) {
    using end_screens::MoreSlot;
    RunSharing& sharing = over.over.add<RunSharing>();
    sharing.juego = game;
    sharing.exportButton = end_screens::moreButton(w, over.more, MoreSlot::CopyRun, "exportarCarrera", sharing,
                                                   "exportRun", "copyRunText", "Copy run");
    sharing.importButton = end_screens::moreButton(w, over.more, MoreSlot::PasteRun, "importarCarrera", sharing,
                                                   "importRun", "pasteRunText", "Paste run");
    sharing.ghostButton = end_screens::moreButton(w, over.more, MoreSlot::Ghost, "fantasmaSiNo", sharing, "toggleGhost",
                                                  "ghostText", "Ghost");
    sharing.watchButton = end_screens::moreButton(w, over.more, MoreSlot::Watch, "verCarrera", sharing, "watchRun",
                                                  "watchRunText", "Watch");
    engine::Label& message = label(w, "mensajeCompartir", over.more.box, Vec2(0.5f), {}, "", 24.0f);
    end_screens::placeMoreMessage(message);
    sharing.mensaje = message;
    WhatHappened& whatHappened = w.create("QuePaso").add<WhatHappened>();
    whatHappened.juego = game;
    whatHappened.camara = camera;
    whatHappened.registrarEscena = [](World& replayed) { registerGameplayScene(replayed); };
    whatHappened.plantillaDatos = &plantillaNoSeDestruye();
    whatHappened.botonOferta = button(w, "quePasoOferta", offer, Vec2(0.0f, 1.0f), Vec2(300.0f, 80.0f), {},
                                      whatHappened, "verQuePaso", "whatHappenedText", "What happened?", 26.0f);
    end_screens::placeOfferWhatHappened(*whatHappened.botonOferta);
    whatHappened.botonGameOver =
        end_screens::moreButton(w, over.more, MoreSlot::WhatHappened, "quePasoGameOver", whatHappened, "verQuePaso",
                                "whatHappenedText", "What happened?");
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             sharing.exportButton.get(), sharing.importButton.get(), sharing.ghostButton.get(),
             sharing.watchButton.get(), sharing.mensaje.get(), whatHappened.botonOferta.get(),
             whatHappened.botonGameOver.get()})
        ocultar(*c);
}

// Everything of the run's end starts hidden; the controller shows what each outcome needs.
void hideRunEnd(const RunDisplay& display, const ContinueOffer& offer, const GameOverScreen& over) {
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             &display.overlay, &offer.back, &offer.retry, &offer.bar, &over.title, &over.best, &over.finalShadow,
             &over.finalScore, &over.playAgain, &over.tutorial, &over.select, &over.share, &over.achievements,
             &over.ranking, &over.moreGames, &over.close, &over.more.open})
        ocultar(*c);
}

// The warm-up panel follows the run controller from the controller's object, which stays active.
void warmUpPanel(GameObject& controllerObject, ControladorJuego& game, const RunDisplay& display) {
    WarmUp& warming = controllerObject.add<WarmUp>();
    warming.juego = game;
    warming.panel = display.warmUp.object();
    warming.fill = display.warmUpFill;
}

// --- the run controller's scene values ------------------------------------------------------------

struct RunParts {
    ControladorEnem& spawner;
    ControladorPersonajes& pairController;
    const pitch_parts::Runners& pair;
    runtexture& scroll;
    GameObject& line;
    const RisingScenery& scenery;
    engine::ParticleSystem& lines;
    engine::AudioSource& music;
};

void wireRunController(ControladorJuego& game, const RunParts& run, const RunDisplay& display,
                       const ContinueOffer& offer, const GameOverScreen& over) {
    game.controlEnem = run.spawner;
    game.jugador = run.pairController;
    game.personajeD = run.pair.right;
    game.personajeI = run.pair.left;
    game.controEnem = run.spawner;
    game.noDestruible = &plantillaNoSeDestruye();
    game.nivel = 2.75f;
    game.nivelAnterior = 0.0f;
    game.marcador = display.score;
    game.Sombramarcador = display.scoreShadow;
    game.botonRetry = offer.retry;
    game.terreno = run.scroll;
    game.puntuacionFinal = over.finalScore;
    game.SombrapuntuacionFinal = over.finalShadow;
    game._Game_over_Parent = over.over;
    game._Ver_video_Parent = offer.offer;
    game.recordActual = over.best;
    game.gameover = over.title;
    game.cerrar = over.close;
    game.share = over.share;
    game.play = over.playAgain;
    game.tuto = over.tutorial;
    game.select = over.select;
    game.logros = over.achievements;
    game.ranking = over.ranking;
    game.fondoRetry = offer.back;
    game.fondo_gameover = display.overlay;
    game.timeBar = offer.bar;
    game.particulasVelocidad = run.lines;
    game.moregames = over.moreGames;
    game.linea = run.line;
    game.estadio = run.scenery.stadium;
    game.porteria = run.scenery.goal;
    game.musica = run.music;
    game.awww = "awww";
    game.pause = true;
    game.pauseUnaVez = true;
    game.tapDerecha = display.tapRight;
    game.tapIzquierda = display.tapLeft;
    game.nuevoRecord = over.newRecord;
}

// A recording watched again: its watcher, no pause (its panel's way home would leave the watch's writes
// kept apart) and a "Replay" mark.
void watchingARecording(World& w, ControladorJuego& game, engine::Button& pauseButton, GameObject& canvas) {
    w.create("VerRepeticion").add<WatchRun>().juego = game;
    w.destroy(pauseButton.object());
    scene_ui::fixedText(w, "replayText", canvas, Vec2(0.0f, 1.0f), Vec2(150.0f, -45.0f), "Replay", 34.0f,
                        Color(1.0f, 0.3f, 0.25f, 1.0f), 280.0f);
}

void construirGameplay(World& w) {
    GameObject& camera = cameraWithCrowd(w);
    pitch_parts::sun(w);
    runtexture& scroll = pitch_parts::pitch(w);
    GameObject& line = pitch_parts::recordLine(w);
    const RisingScenery scenery = stadiumAndGoal(w);
    volumenesDeslizamiento(w);

    const pitch_parts::Runners pair = pitch_parts::runners(w);
    const pitch_parts::Ball ball = pitch_parts::ball(w, pair);
    pelotica& ballDriver = ball.driver;
    ControladorPersonajes& pairController = pitch_parts::runnerPair(w, pair, ball);
    inputReader(w, pairController, ballDriver);
    // The spawner before the run controller: its start (speed 5) then comes first and the controller's
    // first speed change wins.
    ControladorEnem& spawner = defenderSpawner(w);
    engine::ParticleSystem& lines = speedLines(w);

    GameObject& controllerObject = w.create(names::kControladorJuegoo);
    engine::AudioSource& music = controllerObject.add<engine::AudioSource>();
    music.clip = "ambiente";
    music.loop = true;
    music.playOnStart = true;
    // The achievements and leaderboard buttons reach the surviving games service through this.
    BotonesServicioJuegos& gamesService = w.create("ServicioJuegos").add<BotonesServicioJuegos>();
    GhostRun& ghostRun = ghostOfTheBest(w);

    const RunDisplay display = runDisplay(w);
    ControladorJuego& game = controllerObject.add<ControladorJuego>();
    const ContinueOffer offer = end_screens::continueOffer(w, display.canvas, game);
    const GameOverScreen over = end_screens::gameOverScreen(w, display.canvas, game, gamesService);
    engine::Button& pauseButton = pauseMenu(w, display.canvas, game);
    waitAndFall(controllerObject, game, pair, camera, spawner);
    sharingAndWhatHappened(w, over, offer.offer, game, camera);
    hideRunEnd(display, offer, over);
    warmUpPanel(controllerObject, game, display);
    runCues(w, game, pair, spawner);
    run_parts::tutorialCard(w, display.canvas, game);

    wireRunController(game, {spawner, pairController, pair, scroll, line, scenery, lines, music}, display, offer, over);
    ballDriver.controlJuego = controllerObject;
    ghostRun.juego = game;

    // A run played for show plays behind the home menu.
    if (runModes().attract) buildAttractOverlay(w, game);
    // A recording watched again: last of all, so its seed follows the run controller's.
    if (watching()) watchingARecording(w, game, pauseButton, display.canvas);
    ball.deflection.ctrl = game;
    // The online board opened from the game-over screen, and the first launch's note.
    if (!runModes().attract && !watching())
        if (engine::Label* racing = online_screens::build(w)) ghostRun.racedLabel = *racing;
}

}  // namespace

const engine::Template& plantillaNoSeDestruye() {
    static const engine::Template tpl{names::kNoSeDestruye, Vec3(0.0f), engine::identityRotation(),
                                      [](GameObject& root) { root.add<datosEntrePartidas>(); }};
    return tpl;
}

const engine::Template& plantillaMusicaDeFondo() {
    static const engine::Template tpl{names::kMusicaDeFondo, Vec3(0.0f), engine::identityRotation(),
                                      [](GameObject& root) {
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

namespace {

// The cone's band, as on a training cone: a white cone a little wider sharing the apex, down to the
// band's lower edge, and over it a cone of the body's colour down to its upper edge. The mesh's cone
// stands from y = -0.5 (radius 0.5) to its apex at y = 0.5.
void coneBand(GameObject& cone) {
    constexpr float kApex = 0.5f, kBandBottom = -0.05f, kBandTop = 0.2f;
    auto sharingTheApex = [&](const char* name, float bottom, float widen, Color colour) -> engine::MeshRenderer& {
        GameObject& part = engine::World::current().create(name, &cone);
        const float height = kApex - bottom;
        part.setLocalPosition(Vec3(0.0f, kApex - 0.5f * height, 0.0f));
        part.setLocalScale(Vec3(height * widen, height, height * widen));
        return mesh(part, engine::Mesh::Cone, colour);
    };
    sharingTheApex("franjaCono", kBandBottom, 1.03f, currentPalette().coneBand);
    // The tip, the outermost part, shows through a runner it comes at from behind: a cone in his own lane
    // stays in sight up to the moment it meets him.
    sharingTheApex("puntaCono", kBandTop, 1.06f, currentPalette().cone).showThrough = true;
}

}  // namespace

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
                                          // standing out where its colour does not.
                                          mesh(root, engine::Mesh::Cone, currentPalette().cone).castsShadow = true;
                                          coneBand(root);
                                      }};
    return tpl;
}

void registerGameplayScene(World& world) { world.registerScene("gameplay", construirGameplay); }

}  // namespace zintaro
