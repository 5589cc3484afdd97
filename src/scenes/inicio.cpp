// The scene "inicio": the home camera with the main menu, the stage, the home menu, the selection menu
// with the character selector and the state controller that switches between them and flies into a run.
#include "scenes/inicio.h"

#include "characters/home_pair.h"
#include "characters/preview_turn.h"
#include "characters/roster_models.h"
#include "characters/seleccionar.h"
#include "common/object_names.h"
#include "frontend/control_first_time.h"
#include "frontend/daily_challenge.h"
#include "frontend/equals_text.h"
#include "frontend/home_camera_sway.h"
#include "frontend/home_controller.h"
#include "frontend/inicio.h"
#include "platform/kits/mediation_kit.h"
#include "replay/attract_mode.h"
#include "replay/online_launch.h"
#include "scenes/erase_confirmation.h"
#include "scenes/gameplay.h"
#include "scenes/online_screens.h"
#include "scenes/scene_ui.h"
#include "scenes/settings_menu.h"
#include "scenes/stadium.h"
#include "services/games_service_buttons.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using namespace scene_ui;

// About 1.25 s from the selection to the run.
constexpr float kFlyInSpeed = 0.8f;

GameObject& disc(World& w, const char* name, Vec3 position, Color color) {
    GameObject& o = w.create(name);
    o.setLocalPosition(position);
    o.setLocalScale(Vec3(1.3f, 0.04f, 1.3f));
    engine::MeshRenderer& r = o.add<engine::MeshRenderer>();
    r.mesh = engine::Mesh::Cylinder;
    r.material.color = color;
    return o;
}

// The controller of the canvas's intro: it waits in "Quieto" until the first visit of the launch.
std::shared_ptr<const engine::AnimatorController> canvasController() {
    static const auto controller = std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"CanvasInicio", {"Quieto", "canvasInicio"}, {}});
    return controller;
}

}  // namespace

const engine::Template& plantillaEventosMediacion() {
    static const engine::Template tpl{engine::kits::kMediationEventReceiverName, Vec3(0.0f), engine::identityRotation(),
                                      [](GameObject&) {}};
    return tpl;
}

namespace home_parts {

Inicio& cameraAndStage(World& w) {
    GameObject& camera = w.create(names::kMainCamera);
    camera.setTag("MainCamera");
    // Far enough back that a portrait phone still has room for a side panel beside each preview.
    camera.setLocalPosition(Vec3(0.0f, 3.2f, -9.6f));
    // Tipped down just enough that the pair stands clear above the home menu's Play button.
    camera.setLocalRotation(engine::eulerDegrees(14.5f, 0.0f, 0.0f));
    engine::Camera& lens = camera.add<engine::Camera>();
    lens.fieldOfView = 42.0f;
    camera.add<engine::AudioListener>();
    Inicio& menu = camera.add<Inicio>();
    menu.prefbMediacion = &plantillaEventosMediacion();
    menu.prefbmusica = &plantillaMusicaDeFondo();

    GameObject& sun = w.create("Directional Light");
    sun.setLocalRotation(engine::eulerDegrees(50.0f, -30.0f, 0.0f));
    sun.add<engine::Light>();

    GameObject& pitch = w.create("Campo");
    pitch.setLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
    pitch.setLocalScale(Vec3(14.0f, 1.0f, 40.0f));
    engine::MeshRenderer& grass = pitch.add<engine::MeshRenderer>();
    grass.mesh = engine::Mesh::Plane;
    grass.material.texture = "pitch";
    grass.material.textureScale = Vec2(1.0f, 4.0f);
    disc(w, "PuestoIzquierda", Vec3(-1.5f, 0.02f, 0.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
    disc(w, "PuestoDerecha", Vec3(1.5f, 0.02f, 0.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
    stadium(w);
    return menu;
}

// The home menu's corner buttons: wide enough for the longest of their words ("Einstellungen").
const Vec2 kCorner(200.0f, 64.0f);
constexpr float kCornerX = 115.0f, kCornerY = 50.0f;

void soundButtons(World& w, GameObject& parent, Inicio& menu) {
    menu.conSonido = button(w, "conSonido", parent, Vec2(0.0f, 0.0f), kCorner, Vec2(kCornerX, kCornerY), menu,
                            "silenciar", "soundOnText", "Sound on", 26.0f);
    menu.sinSonido = button(w, "sinSonido", parent, Vec2(0.0f, 0.0f), kCorner, Vec2(kCornerX, kCornerY), menu,
                            "silenciar", "soundOffText", "Sound off", 26.0f);
}

// One side's panel: the character's name, its description (or the share button in its place) and the
// two arrows below. Anchored at the left edge, so the state controller can put it under its character.
GameObject& sidePanel(World& w, const char* name, GameObject& parent, seleccionar& selector, bool left) {
    engine::Image& back =
        image(w, name, parent, Vec2(0.0f, 0.25f), Vec2(220.0f, 170.0f), Vec2(left ? 200.0f : 600.0f, 0.0f), kPanelDark);
    GameObject& panel = back.object();
    engine::Label& nombre = label(w, left ? "nombreIzquierda" : "nombreDerecha", panel, Vec2(0.5f, 0.83f), {}, "",
                                  30.0f, Color(1.0f, 0.86f, 0.2f, 1.0f), 210.0f);
    engine::Label& descripcion = label(w, left ? "descripcionIzquierda" : "descripcionDerecha", panel,
                                       Vec2(0.5f, 0.56f), {}, "", 22.0f, Color(1.0f), 210.0f);
    // Sharing a character has no place in the menu yet: the button stays hidden behind the description.
    engine::Image& shareFace = image(w, left ? "compartirIzq" : "compartirDer", panel, Vec2(0.5f, 0.56f),
                                     Vec2(160.0f, 52.0f), {}, kButtonYellow, "button");
    engine::Button& share = shareFace.object().add<engine::Button>();
    fixedText(w, "shareText", shareFace.object(), Vec2(0.5f), {}, "Share", 22.0f, kButtonText, captionWidth(160.0f));
    shareFace.object().setActive(false);

    const Vec2 arrow(84.0f, 52.0f);
    symbolButton(w, left ? "flechaAbajoIzquierda" : "flechaAbajoDerecha", panel, Vec2(0.5f, 0.22f), arrow,
                 Vec2(-50.0f, 0.0f), selector, left ? "flechaAbajoIzquierda" : "fechaAbajoDerecha", "<");
    symbolButton(w, left ? "flechaArribaIzquierda" : "flechaArribaDerecha", panel, Vec2(0.5f, 0.22f), arrow,
                 Vec2(50.0f, 0.0f), selector, left ? "flechaArribaIzquierda" : "flechaArribaDerecha", ">");

    if (left) {
        selector.nombreIzquierda = nombre;
        selector.descripcionIzquierda = descripcion;
        selector.compartirIzq = share;
    } else {
        selector.nombreDerecha = nombre;
        selector.descripcionDerecha = descripcion;
        selector.compartirDer = share;
    }
    return panel;
}

GameObject& selectionMenu(World& w, GameObject& canvas, HomeController& home, engine::Component* backTarget,
                          const char* backOperation) {
    GameObject& panel = fullLayer(w, "selectionMenu", canvas);
    panel.setActive(false);

    GameObject& selectorObject = w.create("Selector", &panel);
    seleccionar& selector = selectorObject.add<seleccionar>();
    selector.listaPersonajes = characterModels();
    selectorObject.add<PreviewTurn>().selector = selector;

    fixedText(w, "chooseCharactersText", panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -105.0f), "Choose your pair", 48.0f,
              Color(1.0f, 0.86f, 0.2f, 1.0f), 760.0f);
    fixedText(w, "bestText", panel, Vec2(0.5f, 1.0f), Vec2(-110.0f, -160.0f), "Best", 22.0f, Color(1.0f), 200.0f);
    selector.recordText =
        label(w, "recordSeleccion", panel, Vec2(0.5f, 1.0f), Vec2(-110.0f, -192.0f), "", 34.0f, Color(1.0f), 200.0f);
    fixedText(w, "totalDistanceText", panel, Vec2(0.5f, 1.0f), Vec2(110.0f, -160.0f), "Total", 22.0f, Color(1.0f),
              200.0f);
    selector.totalText =
        label(w, "totalSeleccion", panel, Vec2(0.5f, 1.0f), Vec2(110.0f, -192.0f), "", 34.0f, Color(1.0f), 200.0f);

    GameObject& sides = fullLayer(w, "paneles", panel);
    home.leftPart = sidePanel(w, "leftPart", sides, selector, true);
    home.rightPart = sidePanel(w, "rightPart", sides, selector, false);

    selector.botonSeleccionar = button(w, "botonConfirmar", panel, Vec2(0.5f, 0.0f), Vec2(300.0f, 90.0f),
                                       Vec2(0.0f, 65.0f), selector, "GuardarSeleccion", "confirmText", "Run!", 40.0f);
    engine::Component& back = backTarget ? *backTarget : static_cast<engine::Component&>(selector);
    home.botonVolver = button(w, "botonVolverSeleccion", panel, Vec2(0.0f, 1.0f), Vec2(170.0f, 64.0f),
                              Vec2(100.0f, -50.0f), back, backOperation, "backText", "Back", 26.0f);
    return panel;
}

GameObject& homeMenu(World& w, GameObject& canvas, HomeController& home, Inicio& menu) {
    GameObject& panel = fullLayer(w, "homeMenu", canvas);

    // The shadow, drawn first, copies whatever the title ends up saying in the player's language.
    engine::Label& shadow =
        label(w, "tituloSombra", panel, Vec2(0.5f, 0.86f), Vec2(5.0f, -5.0f), "", 110.0f, Color(0, 0, 0, 0.55f));
    engine::Label& title =
        fixedText(w, "titleText", panel, Vec2(0.5f, 0.86f), {}, "Zintaro", 110.0f, Color(1.0f, 0.86f, 0.2f, 1.0f));
    shadow.object().add<EqualsText>()._A_copiar = title;

    menu.record = label(w, "record", panel, Vec2(0.5f, 0.745f), {}, "", 36.0f);
    menu.metrosTotales = label(w, "metrosTotales", panel, Vec2(0.5f, 0.695f), {}, "", 26.0f);

    button(w, "botonJugar", panel, Vec2(0.5f, 0.30f), Vec2(360.0f, 100.0f), {}, home, "ChangeState", "playGameText",
           "Play", 48.0f, 1);
    // Today's challenge and the online board on either side of Play; a line above them says why the
    // challenge cannot start without the service.
    DailyChallenge& daily = panel.add<DailyChallenge>();
    daily.message =
        label(w, "dailyMessage", panel, Vec2(0.5f, 0.385f), {}, "", 24.0f, Color(1.0f, 0.9f, 0.7f, 1.0f), 700.0f);
    const Vec2 side(200.0f, 100.0f);
    button(w, "botonDiario", panel, Vec2(0.5f, 0.30f), side, Vec2(-295.0f, 0.0f), daily, "Jugar", "dailyText",
           "Today's challenge", 26.0f);
    button(w, "botonClasificacion", panel, Vec2(0.5f, 0.30f), side, Vec2(295.0f, 0.0f),
           panel.add<BotonesServicioJuegos>(), "MostrarRanking", "rankingText", "Ranking", 26.0f);
    const Vec2 row(250.0f, 76.0f);
    button(w, "botonPersonajes", panel, Vec2(0.5f, 0.17f), row, Vec2(-265.0f, 0.0f), home, "ChangeState",
           "charactersText", "Characters", 28.0f, 2);
    button(w, "botonTutorial", panel, Vec2(0.5f, 0.17f), row, {}, menu, "OtraVez", "tutorialText", "Tutorial", 28.0f);
    button(w, "botonCreditos", panel, Vec2(0.5f, 0.17f), row, Vec2(265.0f, 0.0f), menu, "creditos", "creditsText",
           "Credits", 28.0f);

    button(w, "botonSalir", panel, Vec2(0.0f, 1.0f), kCorner, Vec2(kCornerX, -kCornerY), menu, "salir", "exitText",
           "Exit", 26.0f);
    home_parts::soundButtons(w, panel, menu);
    // Reset asks first; only the question's Erase calls the reset.
    ConfirmationPanel& erase = home_parts::eraseConfirmation(w, canvas, panel, home);
    menu.eraseConfirmation = erase;
    home.botonReset = button(w, "botonReset", panel, Vec2(1.0f, 0.0f), kCorner, Vec2(-kCornerX, kCornerY), erase,
                             "Open", "resetText", "Reset", 26.0f);
    SettingsPanel& settings = home_parts::settingsMenu(w, canvas, panel);
    menu.ajustes = settings;
    button(w, "botonAjustes", panel, Vec2(1.0f, 1.0f), kCorner, Vec2(-kCornerX, -kCornerY), settings, "Abrir",
           "settingsText", "Settings", 26.0f);
    return panel;
}

}  // namespace home_parts

namespace {

void construirInicio(World& w) {
    Inicio& menu = home_parts::cameraAndStage(w);
    engine::Camera& camera = *menu.object().get<engine::Camera>();

    GameObject& canvas = scene_ui::canvas(w, "Canvas");
    canvas.add<engine::Animator>().setController(canvasController());
    canvas.add<ControlFirstTime>();

    GameObject& stateObject = w.create(names::kStateController);
    HomeController& home = stateObject.add<HomeController>();
    home.cam = camera;
    home.speed = kFlyInSpeed;

    home.homeMenu = home_parts::homeMenu(w, canvas, home, menu);
    GameObject& selection = home_parts::selectionMenu(w, canvas, home, nullptr, "Volver");
    home.selectionMenu = selection;

    // The stored pair idles on the stage while the home menu waits, and the view drifts slowly.
    w.create("ParejaInicio").add<HomePair>().home = home;
    menu.object().add<HomeCameraSway>().home = home;

    // Left alone for a while, the home screen plays a run for show.
    w.create("TemporizadorExhibicion").add<AttractTimer>().home = home;

    // The online screens, and what the command line asked to open straight into.
    online_screens::build(w);
    w.create("OnlineLaunch").add<OnlineLaunch>();
}

}  // namespace

void registerInicioScene(World& world) { world.registerScene("inicio", construirInicio); }

}  // namespace zintaro
