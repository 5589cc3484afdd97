// A world with the game's scenes, fresh stored settings and recording kits, for tests of the run.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/attribution_kit.h"
#include "platform/kits/social_kit.h"
#include "play/controlador_enem.h"
#include "play/controlador_personajes.h"
#include "play/enemigo.h"
#include "play/pelotica.h"
#include "play/personaje.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"
#include "scenes/gameplay.h"
#include "scenes/scene_lookups.h"
#include "services/services.h"
#include "support/temporary_folder.h"

namespace zintaro::testing {

// Keeps every event the run reports, so a test can count them.
class RecordingAttribution : public engine::kits::AttributionKit {
public:
    std::vector<std::pair<std::string, std::string>> events;
    void setDevKey(std::string_view) override {}
    void setAppId(std::string_view) override {}
    void setIsDebug(bool) override {}
    void getConversionData(std::string_view, std::string_view, std::string_view) override {}
    void trackAppLaunch() override {}
    void trackEvent(std::string_view name, std::string_view value) override {
        events.emplace_back(std::string(name), std::string(value));
    }
    int count(std::string_view name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name ? 1 : 0;
        return n;
    }
};

class RecordingSocial : public engine::kits::SocialKit {
public:
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    bool isInitialized() const override { return initialized; }
    void init(std::function<void()> onInitComplete) override {
        ++inits;
        initialized = true;
        onInitComplete();
    }
    void activateApp() override { ++activations; }
};

// A fresh world with fresh stored settings, a fixed seed and recording kits; each fixture registers the
// scenes it tests.
class RunWorldTest : public ::testing::Test, protected SceneLookups {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::log::setEchoToStandardError(false);
        dataDir = test_support::temporaryFolder("zintaro-run");
        ASSERT_FALSE(dataDir.empty());
        ASSERT_TRUE(engine::settings::open(dataDir));
        engine::random::overrideClockSeed(1u);
        engine::kits::installAttribution(&attribution);
        engine::kits::installSocial(&social);
        world = std::make_unique<engine::World>();
        engine::input::setScreenSize(1280, 720);
        registerScenesUnderTest(*world);
    }

    void TearDown() override {
        Services::instance = nullptr;
        world.reset();
        engine::kits::installAttribution(nullptr);
        engine::kits::installSocial(nullptr);
        engine::random::overrideClockSeed(std::nullopt);
        engine::settings::close();
        std::filesystem::remove_all(dataDir);
    }

    virtual void registerScenesUnderTest(engine::World& w) = 0;

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->runFrame(kFrame);
    }
    // Frames until the fixed-step counter has moved on by n steps.
    void steps(std::int64_t n) {
        const std::int64_t target = engine::time::fixedStepCount() + n;
        while (engine::time::fixedStepCount() < target) world->runFrame(kFrame);
    }

    std::filesystem::path dataDir;
    RecordingAttribution attribution;
    RecordingSocial social;
    std::unique_ptr<engine::World> world;
};

class GameplayTest : public RunWorldTest {
protected:
    // Only the run scene: the scenes it leaves for (home, tutorial) stay unknown, so a test sees the load
    // being asked for while the run scene stays in place.
    void registerScenesUnderTest(engine::World& w) override { registerGameplayScene(w); }

    void loadGameplay() { ASSERT_TRUE(world->loadSceneNow("gameplay")); }
    // A touch that comes down in one frame and is lifted in the next.
    void tapAt(float x) {
        engine::input::queueTap(0, engine::Vec2(x, 360.0f));
        frames(2);
    }
    void tapLeft() { tapAt(100.0f); }
    void tapRight() { tapAt(1180.0f); }

    static ControladorJuego& juego() { return on<ControladorJuego>("ControladorJuegoo"); }
    static ControladorPersonajes& pareja() { return on<ControladorPersonajes>("ControladorPersonajes"); }
    static ControladorEnem& spawner() { return on<ControladorEnem>("ControladorEnemigos"); }
    static Personaje& izquierdo() { return on<Personaje>("personajeIzq"); }
    static Personaje& derecho() { return on<Personaje>("personajeDer"); }
    static pelotica& pelota() { return on<pelotica>("Pelota"); }
    static datosEntrePartidas& carried() { return on<datosEntrePartidas>("No se destruye(Clone)"); }

    // Frames while the fall is seen (the game slowing to a stop), until the run's end screen is up.
    void untilTheEndScreen() {
        for (int i = 0; i < 600 && juego().finPendiente; ++i) frames();
        ASSERT_FALSE(juego().finPendiente);
    }
    // Keeps obstacles off the pitch so that a test decides when a runner falls.
    void withoutObstacles() { spawner().ACTIVADO = false; }
    // A run that has left the waiting state, with nothing coming at the runners.
    void startRun() {
        loadGameplay();
        frames();
        withoutObstacles();
        for (const auto& ref : spawner().EnemigosInactivos)
            if (ref) ref->setActive(false);
        tapLeft();
        frames();
    }
};

}  // namespace zintaro::testing
