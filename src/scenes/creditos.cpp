// The scene "creditos": a block of credits that rises from below the screen, and a way back home.
#include "scenes/creditos.h"

#include "common/object_names.h"
#include "frontend/cargar_escena.h"
#include "frontend/creditos.h"
#include "scenes/scene_ui.h"

namespace zintaro {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using namespace scene_ui;

struct Linea {
    const char* key;
    const char* english;
    float fontSize;
    Color color;
    float height;  // of the line's box: two lines for what a role covers
};

const Color kRole(1.0f, 0.86f, 0.2f, 1.0f);
const Color kName(1.0f);
constexpr float kOneLine = 64.0f, kTwoLines = 96.0f, kRoleLine = 52.0f;

// Top to bottom: who made the game, then each part of it and what it took; every text is a translation key.
const Linea kLineas[] = {
    {"titleText", "Zintaro", 90.0f, kRole, 120.0f},
    {"creditsText", "Credits", 50.0f, kName, 80.0f},
    {"creditsMadeText", "Made by the Zintaro team", 34.0f, kName, kTwoLines},
    {"creditsDesignText", "Game design", 30.0f, kRole, kRoleLine},
    {"creditsDesignWho", "The run, the passes and the pace", 28.0f, kName, kTwoLines},
    {"creditsCodeText", "Programming", 30.0f, kRole, kRoleLine},
    {"creditsCodeWho", "The game, its engine and the online service", 28.0f, kName, kTwoLines},
    {"creditsArtInCodeText", "Art made in code", 30.0f, kRole, kRoleLine},
    {"creditsArtWho", "Players, stadium, crowd and icons, drawn by the game itself", 28.0f, kName, kTwoLines},
    {"creditsSoundInCodeText", "Sound made in code", 30.0f, kRole, kRoleLine},
    {"creditsSoundWho", "Every sound and tune, synthesised by the game itself", 28.0f, kName, kTwoLines},
    {"creditsTranslationsText", "Translations", 30.0f, kRole, kRoleLine},
    {"creditsTranslationsWho", "English, Spanish, French, German, Italian and Portuguese", 28.0f, kName, kTwoLines},
    {"creditsThanksText", "Thanks for playing!", 44.0f, kRole, kOneLine + 40.0f},
};

void construirCreditos(World& w) {
    GameObject& camera = w.create(names::kMainCamera);
    camera.setTag("MainCamera");
    camera.add<engine::Camera>().background = Color(0.06f, 0.25f, 0.12f, 1.0f);
    camera.add<engine::AudioListener>();

    GameObject& canvas = scene_ui::canvas(w, "Canvas");
    // A dark pitch green behind the whole screen, and a darker column under the lines, so the yellow
    // and white read on it anywhere.
    engine::Image& backdrop =
        image(w, "fondoCreditos", canvas, Vec2(0.5f), Vec2(800.0f), {}, Color(0.05f, 0.2f, 0.1f, 1.0f));
    backdrop.object().get<engine::UIRect>()->stretch = true;
    backdrop.cornerRadius = 0.0f;
    // As tall as any screen can be in the canvas's units.
    engine::Image& column =
        image(w, "columnaCreditos", canvas, Vec2(0.5f), Vec2(800.0f, 4000.0f), {}, Color(0.02f, 0.1f, 0.05f, 0.55f));
    column.cornerRadius = 0.0f;
    // The block starts with its first lines on screen, so there is something to read at once, and
    // climbs out through the top.
    float height = 0.0f;
    for (const Linea& l : kLineas) height += l.height;
    GameObject& block =
        element(w, "todos2", canvas, Vec2(0.5f, 0.8f), Vec2(700.0f, height), Vec2(0.0f, -height * 0.5f));
    float y = height * 0.5f;
    for (const Linea& l : kLineas) {
        engine::Label& text = fixedText(w, l.key, block, Vec2(0.5f), Vec2(0.0f, y - l.height * 0.5f), l.english,
                                        l.fontSize, l.color, 680.0f);
        text.object().get<engine::UIRect>()->size.y = l.height;
        y -= l.height;
    }

    GameObject& scroller = w.create("Creditos");
    scroller.add<creditos>().todos2 = block;

    CargarEscena& home = w.create("Volver").add<CargarEscena>();
    home.escena = "inicio";
    home.conTeclaAtras = true;
    button(w, "botonVolverCreditos", canvas, Vec2(0.0f, 1.0f), Vec2(170.0f, 80.0f), Vec2(110.0f, -70.0f), home,
           "Cargar", "backText", "Back", 26.0f);
}

}  // namespace

void registerCreditosScene(World& world) { world.registerScene("creditos", construirCreditos); }

}  // namespace zintaro
