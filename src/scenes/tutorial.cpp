// The scene "Tutorial": the run's pitch, runners and ball, the tutorial's spawner and controller, the two
// tap hints, and the end panel with its share buttons.
#include "scenes/tutorial.h"

#include <initializer_list>
#include <map>

#include "common/object_names.h"
#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "play/colour_palette.h"
#include "scenes/gameplay.h"
#include "scenes/pitch_parts.h"
#include "scenes/scene_ui.h"
#include "scenes/stadium.h"
#include "tutorial/controlador_enem1.h"
#include "tutorial/controlador_juego1.h"
#include "tutorial/passed_fade.h"
#include "tutorial/pulso_tap.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;

const Color kAmarillo(0.98f, 0.78f, 0.12f, 1.0f);
const Color kBlanco(1.0f);

using pitch_parts::box;

engine::Label& etiqueta(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 offset, const char* text,
                        float fontSize) {
    return scene_ui::label(w, name, parent, anchor, offset, text, fontSize, kBlanco, 700.0f);
}

// A fixed text, centred on its parent: its object is named after its translation key.
engine::Label& textoFijo(World& w, const char* key, GameObject& parent, const char* english, float fontSize,
                         Vec2 offset = {}, Color color = kBlanco) {
    return scene_ui::fixedText(w, key, parent, Vec2(0.5f), offset, english, fontSize, color, 700.0f);
}

engine::Image& imagen(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                      Color color) {
    engine::Image& i = scene_ui::image(w, name, parent, anchor, size, offset, color);
    i.cornerRadius = 14.0f;
    return i;
}

engine::Button& boton(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                      engine::Component& target, const char* operation, const char* key, const char* english,
                      Color color = kAmarillo) {
    return scene_ui::button(w, name, parent, anchor, size, offset, target, operation, key, english, 32.0f, std::nullopt,
                            color);
}

// Over a tap hint while it pulses: what that tap does, and why the free lane matters.
engine::Image& tapExplanation(World& w, GameObject& canvas, float anchorX) {
    const bool left = anchorX < 0.5f;
    engine::Image& back =
        imagen(w, left ? "explicacionTapIzquierdo" : "explicacionTapDerecho", canvas, Vec2(anchorX, 0.0f),
               Vec2(560.0f, 96.0f), Vec2(0.0f, 310.0f), Color(0.0f, 0.0f, 0.0f, 0.55f));
    back.cornerRadius = 18.0f;
    scene_ui::placeInPortrait(back, Vec2(anchorX, 0.0f), Vec2(0.5f), Vec2(0.0f, 250.0f), Vec2(340.0f, 150.0f));
    engine::Label& line = scene_ui::fixedText(
        w, left ? "tapLeftHowText" : "tapRightHowText", back.object(), Vec2(0.5f), {},
        left ? "The pair moves one lane left and the ball is passed left: keep both runners in a free lane"
             : "The pair moves one lane right and the ball is passed right: keep both runners in a free lane",
        24.0f, Color(1.0f), 530.0f);
    line.object().get<engine::UIRect>()->size.y = 88.0f;
    scene_ui::placeInPortrait(line, Vec2(0.5f), Vec2(0.5f), {}, Vec2(320.0f, 140.0f));
    // Left active, so that its text is translated as the scene is made; the hint's pulse hides it at once.
    return back;
}

// A tap hint: a pill at the bottom of its half of the screen, pulsing while its animator says so. Its
// home is low enough that 200 units below it (where the script leaves the last hint) nothing shows, and
// high enough that 95 below it (where each slide in starts) half of it does.
engine::Image& pistaTap(World& w, const char* name, GameObject& canvas, float anchorX) {
    engine::Image& hint =
        imagen(w, name, canvas, Vec2(anchorX, 0.0f), Vec2(300.0f, 120.0f), Vec2(0.0f, 90.0f), currentPalette().hint);
    hint.cornerRadius = 60.0f;
    hint.object().add<engine::Animator>().setController(controladorTap());
    hint.object().add<PulsoTap>();
    engine::Image& ring =
        imagen(w, "anilloTap", hint.object(), Vec2(0.5f), Vec2(284.0f, 104.0f), {}, currentPalette().hintRing);
    ring.cornerRadius = 52.0f;
    textoFijo(w, "tapHintText", hint.object(), "Tap here", 38.0f, {}, Color(0.08f, 0.2f, 0.12f, 1.0f));
    hint.object().get<PulsoTap>()->explicacion = tapExplanation(w, canvas, anchorX).object();
    return hint;
}

// The tutorial's obstacles: the run's defender and cone, with the same names, looks and approach, whose
// colliders only overlap. The spawner sends its obstacles into any lane but the previous one, and the
// runners hold two of the three lanes, so with solid obstacles nearly every pass ended in a fall long
// before the first hint. Overlapping obstacles still deflect the ball and meet the slide volumes, but
// never bring a runner down: the script shows all three of its hints.
const engine::Template& plantillaTutorial(const engine::Template& run) {
    static std::map<const engine::Template*, engine::Template> made;
    auto [it, fresh] = made.try_emplace(&run, run);
    if (fresh)
        it->second.build = [inner = run.build](GameObject& root) {
            inner(root);
            if (engine::Collider* c = root.get<engine::Collider>()) c->isTrigger = true;
        };
    return it->second;
}

// Stands along the touchlines; the tutorial raises no scenery, so they simply stand there.
void standingStands(World& w) {
    const Color stand(0.5f, 0.5f, 0.56f, 1.0f);
    replacesPlainStand(box(w, "gradaIzquierda", nullptr, Vec3(-15.0f, 1.5f, 30.0f), Vec3(6.0f, 3.0f, 90.0f), stand));
    replacesPlainStand(box(w, "gradaDerecha", nullptr, Vec3(15.0f, 1.5f, 30.0f), Vec3(6.0f, 3.0f, 90.0f), stand));
    stadium(w);
}

// The spawner before the controller, so that the controller's first speed change comes after the
// spawner's own start values and wins.
ControladorEnem1& tutorialSpawner(World& w) {
    GameObject& spawnerObject = w.create(names::kControladorEnemigos);
    ControladorEnem1& spawner = spawnerObject.add<ControladorEnem1>();
    spawnerObject.add<PassedFade>();
    spawner.ACTIVADO = true;
    spawner.tiposEnemigos = {&plantillaTutorial(plantillaEnem1()), &plantillaTutorial(plantillaConoPrefab())};
    spawner.tiempoOleada = 1.0f;
    return spawner;
}

// The header with the distance. Gives the distance's label.
engine::Label& header(World& w, GameObject& canvas) {
    engine::Image& banner = imagen(w, "cabecera", canvas, Vec2(0.5f, 1.0f), Vec2(460.0f, 110.0f), Vec2(0.0f, -65.0f),
                                   Color(0.0f, 0.0f, 0.0f, 0.35f));
    banner.cornerRadius = 20.0f;
    textoFijo(w, "tutorialText", banner.object(), "Tutorial", 32.0f, Vec2(0.0f, 26.0f), kAmarillo);
    engine::Label& score = etiqueta(w, "marcador", banner.object(), Vec2(0.5f, 0.5f), Vec2(0.0f, -16.0f), "", 44.0f);
    // Tall: narrow enough to sit between the two corner buttons.
    scene_ui::placeInPortrait(banner, Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0.0f, -65.0f), Vec2(310.0f, 110.0f));
    return score;
}

void cornerButtons(World& w, GameObject& canvas, ControladorJuego1& game) {
    const Vec2 corner(180.0f, 80.0f);
    // Over the play: reached by Tab, so that the arrows stay the lanes' (Escape leaves too).
    boton(w, "salir", canvas, Vec2(0.0f, 1.0f), corner, Vec2(110.0f, -60.0f), game, "salir", "exitText", "Exit",
          Color(0.92f, 0.92f, 0.95f, 1.0f))
        .overPlay = true;
    boton(w, "saltar", canvas, Vec2(1.0f, 1.0f), corner, Vec2(-110.0f, -60.0f), game, "Retry", "skipText", "Skip",
          Color(0.92f, 0.92f, 0.95f, 1.0f))
        .overPlay = true;
}

// The end panel keeps the lower middle of the picture clear, where the runners are (the tutorial has
// no fall camera, so a tackled runner lies where he ran): on a wide screen the card stands under the
// header with the previous score and the record side by side, Play down the right-hand side and the
// sharing buttons down the left, above the hints; on a tall one all of it stands above the runners.
struct EndPanel {
    engine::Image& card;
    engine::Label& finalScore;
    engine::Label& previous;
    engine::Label& best;
    engine::Label& newRecord;
    engine::Button& retry;
    engine::Button& microblog;
    engine::Button& feed;
};

EndPanel endPanel(World& w, GameObject& canvas, ControladorJuego1& game) {
    const Vec2 top(0.5f, 1.0f), centre(0.5f);
    engine::Image& card =
        imagen(w, "puntuacionFinal", canvas, top, Vec2(780.0f, 250.0f), {}, Color(0.06f, 0.22f, 0.12f, 0.94f));
    card.cornerRadius = 28.0f;
    scene_ui::place(card, top, top, Vec2(0.0f, -128.0f));
    scene_ui::placeInPortrait(card, top, centre, Vec2(0.0f, -350.0f), Vec2(700.0f, 430.0f));
    engine::Label& finalScore = card.object().add<engine::Label>();
    finalScore.fontSize = 48.0f;
    finalScore.bold = true;
    engine::Label& tackled =
        textoFijo(w, "tackledText", card.object(), "Tackled!", 52.0f, Vec2(0.0f, 80.0f), kAmarillo);
    scene_ui::placeInPortrait(tackled, centre, centre, Vec2(0.0f, 150.0f));
    const Vec2 column(370.0f, 44.8f);
    engine::Label& previous =
        etiqueta(w, "puntuacionAnterior", card.object(), Vec2(0.5f), Vec2(-185.0f, -80.0f), "", 32.0f);
    engine::Label& best = etiqueta(w, "recordActual", card.object(), Vec2(0.5f), Vec2(185.0f, -80.0f), "", 32.0f);
    engine::Label& newRecord =
        textoFijo(w, "newRecordText", card.object(), "New record!", 36.0f, Vec2(185.0f, -80.0f), kAmarillo);
    for (engine::Label* row : {&previous, &best, &newRecord}) row->object().get<engine::UIRect>()->size = column;
    scene_ui::placeInPortrait(previous, centre, centre, Vec2(0.0f, -58.0f), Vec2(700.0f, 47.6f));
    scene_ui::placeInPortrait(best, centre, centre, Vec2(0.0f, -102.0f), Vec2(700.0f, 47.6f));
    scene_ui::placeInPortrait(newRecord, centre, centre, Vec2(0.0f, -102.0f), Vec2(700.0f, 56.0f));

    // Wide: Play low on the right, the sharing buttons on the left, all above the hints' row.
    const Vec2 bottomRight(1.0f, 0.0f), bottomLeft(0.0f, 0.0f);
    engine::Button& retry = boton(w, "botonRetry", canvas, bottomRight, Vec2(260.0f, 90.0f), Vec2(-150.0f, 240.0f),
                                  game, "Retry", "playGameText", "Play");
    const Vec2 share(220.0f, 80.0f);
    const Color shareColour(0.55f, 0.8f, 0.98f, 1.0f);
    engine::Button& microblog = boton(w, "tweet", canvas, bottomLeft, share, Vec2(130.0f, 315.0f), game,
                                      "ShareToMicroblog", "tweetText", "Tweet", shareColour);
    engine::Button& feed = boton(w, "Face", canvas, bottomLeft, share, Vec2(130.0f, 215.0f), game,
                                 "CompartirEnRedSocial", "shareText", "Share", shareColour);
    // Tall: the card under the header, above the runners, and its buttons within the screen's width.
    scene_ui::placeInPortrait(retry, top, centre, Vec2(0.0f, -515.0f), Vec2(260.0f, 80.0f));
    scene_ui::placeInPortrait(microblog, top, centre, Vec2(-235.0f, -515.0f), Vec2(200.0f, 80.0f));
    scene_ui::placeInPortrait(feed, top, centre, Vec2(235.0f, -515.0f), Vec2(200.0f, 80.0f));

    // Everything of the run's end starts hidden; the controller shows it when a runner goes down.
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{&card, &previous, &best, &newRecord, &retry, &microblog, &feed})
        c->object().setActive(false);
    return {card, finalScore, previous, best, newRecord, retry, microblog, feed};
}

void construirTutorial(World& w) {
    // The run's camera pose, so the tutorial looks like the game it teaches. Its listener is the one the
    // controller switches off.
    engine::AudioListener& listener = *pitch_parts::matchCamera(w).get<engine::AudioListener>();
    pitch_parts::sun(w);
    // The tutorial never sets the pitch's scale factor, so the designer value is what it scrolls by.
    runtexture& scroll = pitch_parts::pitch(w);
    GameObject& line = pitch_parts::recordLine(w);
    standingStands(w);

    const pitch_parts::Runners runners = pitch_parts::runners(w);
    // The ball at the right runner's feet; the script never passes it, but a defender can knock it across.
    const pitch_parts::Ball ball = pitch_parts::ball(w, runners);
    ControladorPersonajes& pair = pitch_parts::runnerPair(w, runners, ball);
    // No input reader: the script makes every move, and a tap of the player's would put the pair out of
    // step with it.
    ControladorEnem1& spawner = tutorialSpawner(w);
    // Named as the run's controller object: the obstacles and the pair look that name up, find no run
    // controller on it, and so never slide in or wait for a first tap.
    GameObject& controllerObject = w.create(names::kControladorJuegoo);
    ball.driver.controlJuego = controllerObject;

    GameObject& canvas = scene_ui::canvas(w, "Canvas", scene_ui::kRunReferenceSize);
    engine::Label& score = header(w, canvas);
    ControladorJuego1& game = controllerObject.add<ControladorJuego1>();
    cornerButtons(w, canvas, game);
    const EndPanel end = endPanel(w, canvas, game);
    // The hints come last, so that they are drawn over the end panel: the script goes on behind a
    // fall, and what it teaches stays in view.
    engine::Image& tapLeft = pistaTap(w, "tapIzquierdo", canvas, 0.25f);
    engine::Image& tapRight = pistaTap(w, "tapDerecho", canvas, 0.75f);

    // The controller's scene values.
    game.controlEnem = spawner;
    game.jugador = pair;
    game.personajeD = runners.right;
    game.personajeI = runners.left;
    game.controEnem = spawner;
    game.marcador = score;
    game.botonRetry = end.retry;
    game.terreno = scroll;
    game.puntuacionFinal = end.finalScore;
    game.puntuacionAnterior = end.previous;
    game.nuevoRecord = end.newRecord;
    game.tweet = end.microblog;
    game.Face = end.feed;
    game.recordActual = end.best;
    game.linea = line;
    game.tapIzquierdo = tapLeft;
    game.tapDerecho = tapRight;
    game.receptorAudio = listener;
}

}  // namespace

void registerTutorialScene(World& world) { world.registerScene("Tutorial", construirTutorial); }

}  // namespace zintaro
