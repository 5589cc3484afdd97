// The scene "logo": the launch controllers and the surviving service objects, made once per launch.
#include "scenes/logo.h"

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

void makeGamesService(engine::World& w) {
    engine::GameObject& games = w.create("Autenticacion");
    Autenticacion& autenticacion = games.add<Autenticacion>();

    // The sign-in control, a small badge in the top right corner until the player is signed in.
    engine::GameObject& canvas = w.create("CanvasMando", &games);
    canvas.add<engine::Canvas>().sortOrder = 100;
    engine::GameObject& mando = w.create("mando", &canvas);
    engine::UIRect& rect = mando.add<engine::UIRect>();
    rect.anchor = {1.0f, 1.0f};
    rect.pivot = {1.0f, 1.0f};
    rect.size = {72.0f, 72.0f};
    mando.setLocalPosition({-16.0f, -16.0f, 0.0f});
    engine::Image& badge = mando.add<engine::Image>();
    badge.sprite = "mando";
    badge.cornerRadius = 12.0f;
    autenticacion.mando = &mando.add<engine::Button>();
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

        engine::GameObject& launch = w.create("Logo");
        launch.add<logoControler>();
        launch.add<logo>();
    });
}

}  // namespace zintaro
