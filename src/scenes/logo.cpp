// The scene "logo": the launch controllers and the surviving service objects, made once per launch.
#include "scenes/logo.h"

#include "common/object_names.h"
#include "frontend/logo_controler.h"
#include "platform/kits/attribution_kit.h"
#include "platform/kits/attribution_receiver.h"
#include "platform/kits/kit_switches.h"
#include "services/attribution_start.h"
#include "services/autenticacion.h"
#include "services/inicio_mediacion.h"
#include "services/services.h"
#include "services/velmora_ads.h"

namespace zintaro {

namespace {

// The home scene's reset loads "logo" again; the services must stay one of each, with one sign-in.
bool alreadyMade(engine::World& w, const char* name) { return w.find(name) != nullptr; }

void makeServices(engine::World& w) {
    engine::GameObject& services = w.create("Services");
    services.add<Services>().isPremium = engine::kits::switches().premium;
    services.add<inicioMediacion>();
}

void makeAds(engine::World& w) { w.create("VelmoraAds").add<VelmoraAds>(); }

// A piece of the badge's drawing: a rounded shape centred on the badge, offset in UI units.
void pieza(engine::World& w, engine::GameObject& parent, const char* name, engine::Vec2 size, engine::Vec2 offset,
           engine::Color color, float radius) {
    engine::GameObject& o = w.create(name, &parent);
    engine::UIRect& r = o.add<engine::UIRect>();
    r.size = size;
    o.setLocalPosition({offset.x, offset.y, 0.0f});
    engine::Image& i = o.add<engine::Image>();
    i.color = color;
    i.cornerRadius = radius;
}

// A game controller drawn in shapes: body and grips, a cross on the left, two buttons on the right.
void dibujarMando(engine::World& w, engine::GameObject& badge) {
    const engine::Color light(0.94f, 0.95f, 0.97f, 1.0f);
    const engine::Color dark(0.13f, 0.2f, 0.3f, 1.0f);
    pieza(w, badge, "asaIzquierda", {20.0f, 30.0f}, {-17.0f, -8.0f}, light, 10.0f);
    pieza(w, badge, "asaDerecha", {20.0f, 30.0f}, {17.0f, -8.0f}, light, 10.0f);
    pieza(w, badge, "cuerpo", {56.0f, 28.0f}, {0.0f, 0.0f}, light, 13.0f);
    pieza(w, badge, "cruzH", {14.0f, 5.0f}, {-14.0f, 1.0f}, dark, 1.5f);
    pieza(w, badge, "cruzV", {5.0f, 14.0f}, {-14.0f, 1.0f}, dark, 1.5f);
    pieza(w, badge, "botonA", {7.0f, 7.0f}, {12.0f, -2.0f}, engine::Color(0.9f, 0.25f, 0.2f, 1.0f), 3.5f);
    pieza(w, badge, "botonB", {7.0f, 7.0f}, {18.0f, 4.0f}, engine::Color(0.2f, 0.65f, 0.3f, 1.0f), 3.5f);
}

// The launch frame: the game's name under a football on the pitch's green, in place of a dark screen for
// the moment before the home scene comes. The ball is the run's own, a lit sphere in its painted panels,
// turned to show them, and whole on any shape of screen.
void makeLaunchScreen(engine::World& w) {
    engine::GameObject& camera = w.create(names::kMainCamera);
    camera.add<engine::Camera>().background = engine::Color(0.09f, 0.36f, 0.16f, 1.0f);
    engine::GameObject& light = w.create("luzLogo");
    light.setLocalRotation(engine::eulerDegrees(40.0f, -25.0f, 0.0f));
    light.add<engine::Light>();
    engine::GameObject& ball = w.create("balon");
    ball.setLocalPosition({0.0f, 0.6f, 4.0f});
    ball.setLocalScale(engine::Vec3(1.0f));
    ball.setLocalRotation(engine::eulerDegrees(-20.0f, 35.0f, 10.0f));
    engine::MeshRenderer& look = ball.add<engine::MeshRenderer>();
    look.mesh = engine::Mesh::Sphere;
    look.material.texture = "ball";
    engine::GameObject& canvas = w.create("CanvasLogo");
    canvas.add<engine::Canvas>().referenceSize = {800.0f, 800.0f};
    engine::GameObject& title = w.create("tituloLogo", &canvas);
    engine::UIRect& r = title.add<engine::UIRect>();
    r.size = {700.0f, 140.0f};
    title.setLocalPosition({0.0f, -90.0f, 0.0f});
    engine::Label& l = title.add<engine::Label>();
    l.text = "Zintaro";
    l.fontSize = 100.0f;
    l.bold = true;
    l.color = engine::Color(1.0f, 0.86f, 0.2f, 1.0f);
}

void makeGamesService(engine::World& w) {
    engine::GameObject& games = w.create("Autenticacion");
    Autenticacion& autenticacion = games.add<Autenticacion>();

    // The sign-in control, a small badge under the home menu's top right corner until the player is
    // signed in, its name beside it; a press asks the games service again.
    engine::GameObject& canvas = w.create("CanvasMando", &games);
    engine::Canvas& layer = canvas.add<engine::Canvas>();
    layer.sortOrder = 100;
    layer.referenceSize = {800.0f, 800.0f};  // as the home menu's
    engine::GameObject& mando = w.create("mando", &canvas);
    engine::UIRect& rect = mando.add<engine::UIRect>();
    rect.anchor = {1.0f, 1.0f};
    rect.pivot = {1.0f, 1.0f};
    rect.size = {72.0f, 72.0f};
    mando.setLocalPosition({-16.0f, -140.0f, 0.0f});
    engine::Image& badge = mando.add<engine::Image>();
    badge.sprite = "mando";
    badge.color = engine::Color(0.13f, 0.2f, 0.3f, 0.92f);
    badge.cornerRadius = 16.0f;
    engine::Button& signIn = mando.add<engine::Button>();
    signIn.bind(autenticacion, "signIn");
    autenticacion.mando = &signIn;
    dibujarMando(w, mando);
    engine::GameObject& name = w.create("signInText", &mando);
    engine::UIRect& nameRect = name.add<engine::UIRect>();
    nameRect.anchor = {0.0f, 0.5f};
    nameRect.pivot = {1.0f, 0.5f};
    nameRect.size = {170.0f, 34.0f};
    name.setLocalPosition({-10.0f, 0.0f, 0.0f});
    engine::Label& caption = name.add<engine::Label>();
    caption.text = "Sign in";
    caption.fontSize = 24.0f;
    caption.bold = true;
    caption.align = engine::Label::Align::Right;  // in the player's language once the translations are in
}

void makeAttribution(engine::World& w) {
    engine::GameObject& start = w.create("AttributionStart");
    start.add<AttributionStart>();
    // The kit's own receiver rides on the surviving start-up object: conversion data comes frames later.
    w.create(engine::kits::kAttributionReceiverName, &start).add<engine::kits::AttributionReceiver>();
}

}  // namespace

void registerLogoScene(engine::World& world) {
    world.registerScene("logo", [](engine::World& w) {
        if (!alreadyMade(w, "Services")) makeServices(w);
        if (!alreadyMade(w, "VelmoraAds")) makeAds(w);
        if (!alreadyMade(w, "Autenticacion")) makeGamesService(w);
        if (!alreadyMade(w, "AttributionStart")) makeAttribution(w);

        makeLaunchScreen(w);
        engine::GameObject& launch = w.create("Logo");
        launch.add<logoControler>();
        launch.add<logo>();
    });
}

}  // namespace zintaro
