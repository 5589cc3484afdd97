// The look of each character: kit colours, skin, hair and build, one model per roster id.
#include "characters/roster_models.h"

#include <algorithm>
#include <string>

#include "characters/animaciones_inicio.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "play/personaje_animator_script.h"

namespace zintaro {

namespace {

using engine::Color;
using Hair = engine::Figure::Hair;

struct Look {
    const char* modelName;
    Color shirt, sleeves, shorts, socks, boots;
    Color skin;
    Hair hair;
    Color hairColor;
    float height, build;
    int number;  // on the back of the shirt
    Color numberColor;
};

constexpr Color rgb(int r, int g, int b) {
    return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f);
}

// Frames between two idle picks in the menus: about five seconds at 60 frames a second, so the
// two previews rarely change together.
constexpr int kIdlePickFrames = 300;

// Index = roster id. The names beyond the two built-in characters live in their data files; the
// model names are only what their copies are called.
const Look kLooks[] = {
    // 0 Vavo: the home kit, red and white.
    {"Vavo", rgb(214, 32, 38), rgb(214, 32, 38), rgb(250, 250, 250), rgb(214, 32, 38), rgb(25, 25, 25),
     rgb(224, 172, 130), Hair::Short, rgb(60, 36, 18), 1.0f, 1.0f, 10, rgb(250, 250, 250)},
    // 1 Dudo: the away kit, deep blue with white sleeves.
    {"Dudo", rgb(22, 58, 150), rgb(245, 245, 245), rgb(22, 58, 150), rgb(245, 245, 245), rgb(240, 240, 240),
     rgb(150, 100, 70), Hair::Curly, rgb(20, 14, 10), 1.04f, 1.08f, 9, rgb(245, 245, 245)},
    // 2 Tito: small and quick, yellow and green.
    {"Tito", rgb(250, 210, 30), rgb(30, 140, 60), rgb(30, 140, 60), rgb(250, 210, 30), rgb(30, 140, 60),
     rgb(240, 200, 170), Hair::Mohawk, rgb(230, 120, 30), 0.92f, 0.9f, 7, rgb(15, 80, 35)},
    // 3 Ramón: the old captain, all in white with black shorts on a tall frame (a black shirt would
    // pass for a defender's).
    {"Ramon", rgb(240, 240, 240), rgb(240, 240, 240), rgb(30, 30, 30), rgb(240, 240, 240), rgb(200, 30, 30),
     rgb(205, 150, 110), Hair::Bald, rgb(120, 120, 120), 1.1f, 1.12f, 5, rgb(30, 30, 30)},
    // 4 Chema: sky blue and navy.
    {"Chema", rgb(120, 190, 235), rgb(120, 190, 235), rgb(15, 30, 80), rgb(15, 30, 80), rgb(250, 120, 20),
     rgb(230, 185, 150), Hair::Long, rgb(110, 70, 30), 1.02f, 0.95f, 8, rgb(15, 30, 80)},
    // 5 Lola: purple and gold.
    {"Lola", rgb(110, 40, 150), rgb(230, 180, 40), rgb(110, 40, 150), rgb(230, 180, 40), rgb(250, 250, 250),
     rgb(196, 140, 100), Hair::Long, rgb(25, 15, 10), 0.96f, 0.88f, 11, rgb(230, 180, 40)},
    // 6 Nacho: teal with black shorts (orange would pass for a cone).
    {"Nacho", rgb(0, 160, 170), rgb(0, 160, 170), rgb(20, 20, 20), rgb(0, 160, 170), rgb(20, 20, 20),
     rgb(235, 190, 160), Hair::Curly, rgb(200, 60, 20), 1.0f, 1.05f, 6, rgb(20, 20, 20)},
    // 7 Josué: the goalkeeper's green, broad.
    {"Josue", rgb(20, 170, 90), rgb(20, 120, 60), rgb(20, 20, 20), rgb(20, 170, 90), rgb(250, 230, 40),
     rgb(110, 70, 45), Hair::Short, rgb(15, 10, 8), 1.08f, 1.18f, 1, rgb(20, 20, 20)},
    // 8 Quique: pink and light grey, lanky.
    {"Quique", rgb(240, 110, 170), rgb(200, 200, 210), rgb(120, 120, 130), rgb(240, 110, 170), rgb(60, 60, 70),
     rgb(250, 215, 190), Hair::Short, rgb(230, 200, 120), 1.12f, 0.85f, 17, rgb(40, 40, 50)},
    // 9 Begoña: claret and sky blue.
    {"Begona", rgb(125, 25, 50), rgb(120, 190, 235), rgb(250, 250, 250), rgb(125, 25, 50), rgb(120, 190, 235),
     rgb(215, 160, 120), Hair::Mohawk, rgb(90, 20, 30), 0.98f, 0.96f, 23, rgb(120, 190, 235)},
};

void dressFrom(const Look& look, engine::Figure& figure) {
    figure.top = look.shirt;
    figure.sleeves = look.sleeves;
    figure.bottoms = look.shorts;
    figure.stockings = look.socks;
    figure.shoes = look.boots;
    figure.skin = look.skin;
    figure.hair = look.hair;
    figure.hairColor = look.hairColor;
    figure.height = look.height;
    figure.build = look.build;
    figure.number = look.number;
    figure.numberColor = look.numberColor;
}

engine::Template modelFor(const Look& look) {
    engine::Template model;
    model.name = look.modelName;
    model.build = [look](engine::GameObject& root) {
        root.add<engine::Animator>().setController(menuIdleController());
        root.add<animacionesInicio>().time = kIdlePickFrames;
        // The runner's animation driver goes with the model into the run.
        root.add<PersonajeAnimatorScript>();
        engine::Figure& figure = root.add<engine::Figure>();
        dressFrom(look, figure);
    };
    return model;
}

}  // namespace

void dressAs(std::size_t rosterId, engine::Figure& figure) {
    constexpr std::size_t kCount = sizeof kLooks / sizeof kLooks[0];
    dressFrom(kLooks[std::min(rosterId, kCount - 1)], figure);
}

const std::vector<engine::Template>& characterModels() {
    static const std::vector<engine::Template> models = [] {
        std::vector<engine::Template> list;
        for (const Look& look : kLooks) list.push_back(modelFor(look));
        return list;
    }();
    return models;
}

std::shared_ptr<const engine::AnimatorController> menuIdleController() {
    static const auto controller = std::make_shared<const engine::AnimatorController>(engine::AnimatorController{
        "MenuIdle", {"Idle"}, {{"NumeroRamdom", engine::AnimatorParameter::Kind::Int, 0.0f}}});
    return controller;
}

}  // namespace zintaro
