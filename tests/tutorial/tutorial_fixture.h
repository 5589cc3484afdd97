// A world with the tutorial and run scenes, a stand-in home scene and fresh stored settings, for tests of the tutorial.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "play/controlador_personajes.h"
#include "play/enemigo.h"
#include "play/personaje.h"
#include "run/runtexture.h"
#include "scenes/gameplay.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/scene_lookups.h"
#include "scenes/tutorial.h"
#include "tutorial/controlador_enem1.h"
#include "tutorial/controlador_juego1.h"

namespace zintaro::testing {

// Made after the scene, so its step comes after the controller's within each fixed step.
class SondaPaso : public engine::ComponentOf<SondaPaso> {
public:
    static constexpr const char* kTypeName = "SondaPaso";
    std::function<void(int)> each;
    int paso = 0;
    void onFixedStep() override { each(++paso); }
};

class TutorialTest : public RunWorldTest {
protected:
    void registerScenesUnderTest(engine::World& w) override {
        registerTutorialScene(w);
        registerGameplayScene(w);
        // The home scene is the front end's; here it only has to exist so that loads of it can land.
        w.registerScene("inicio", [](engine::World&) {});
    }

    void loadTutorial() {
        ASSERT_TRUE(world->loadSceneNow("Tutorial"));
        firstStep = engine::time::fixedStepCount();
    }
    // Frames until the scene has run at least n fixed steps since it was loaded; a frame may hold two.
    void untilStep(std::int64_t n) {
        while (engine::time::fixedStepCount() - firstStep < n) world->runFrame(kFrame);
    }
    // Calls `each` once in every fixed step, right after the scene's own components have had theirs.
    void everyStep(std::function<void(int step)> each) {
        world->create("sonda").add<SondaPaso>().each = std::move(each);
    }

    static ControladorJuego1& juego() { return on<ControladorJuego1>("ControladorJuegoo"); }
    static ControladorEnem1& spawner() { return on<ControladorEnem1>("ControladorEnemigos"); }
    static Personaje& izquierdo() { return on<Personaje>("personajeIzq"); }
    static Personaje& derecho() { return on<Personaje>("personajeDer"); }
    // Every obstacle copy, shown or not, in the order the spawner made them.
    std::vector<engine::GameObject*> obstacles() const {
        std::vector<engine::GameObject*> found;
        for (const auto& o : world->objects())
            if (o->get<Enemigo>() && o->name().ends_with("(Clone)")) found.push_back(o.get());
        return found;
    }

    std::int64_t firstStep = 0;
};

}  // namespace zintaro::testing
