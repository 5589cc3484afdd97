// The tutorial's script by fixed steps: hints sliding in and out, halts with their pulses, the scripted
// lane moves, and the reload at the end of each pass.
#include <gtest/gtest.h>

#include <map>

#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

// What the player sees after one fixed step of the script.
struct Estado {
    int nivel = 0;
    float velJuego = 0.0f;
    float debajoD = 0.0f;  // how far below its home each hint stands
    float debajoI = 0.0f;
    bool pulsoD = false;
    bool pulsoI = false;
    int carrilI = 0;
    int carrilD = 0;
    int fasesActivas = 0;
    std::string marcador;
    float velocidadCampo = 0.0f;
    float velocidadEnemigos = 0.0f;
    float oleada = 0.0f;
    float ritmoCorredores = 0.0f;
    std::int64_t escenasCargadas = 0;
};

class TutorialScript : public TutorialTest {
protected:
    // Runs one whole pass with no defenders, so that no fall ever stops a scripted move.
    void SetUp() override {
        TutorialTest::SetUp();
        loadTutorial();
        spawner().ACTIVADO = false;
        everyStep([this](int step) {
            const ControladorJuego1& g = juego();
            Estado e;
            e.nivel = g.nivel;
            e.velJuego = g.velJuego;
            e.debajoD = g._posicion_tap_D.y - g.tapDerecho->object().localPosition().y;
            e.debajoI = g._Posicion_tap_I.y - g.tapIzquierdo->object().localPosition().y;
            e.pulsoD = g.tapDerecho->object().get<engine::Animator>()->getBool("playable");
            e.pulsoI = g.tapIzquierdo->object().get<engine::Animator>()->getBool("playable");
            e.carrilI = g.personajeI->carrilActual;
            e.carrilD = g.personajeD->carrilActual;
            for (bool f : {g.fase1, g.fase2, g.fase3, g.fase4, g.fase5, g.fase6}) e.fasesActivas += f ? 1 : 0;
            e.marcador = g.marcador->text;
            e.velocidadCampo = g.terreno->velocidad;
            e.velocidadEnemigos = g.controlEnem->velocidad;
            e.oleada = g.controlEnem->tiempoOleada;
            e.ritmoCorredores = g.personajeI->animator->speed;
            e.escenasCargadas = world->scenesLoaded();
            estados.emplace(step, e);
        });
        cargadas = world->scenesLoaded();
        while (!estados.count(886)) frames();
    }

    std::map<int, Estado> estados;
    std::int64_t cargadas = 0;
};

TEST_F(TutorialScript, EachStepOfThePassShowsWhatTheScriptSays) {
    const struct {
        int step;
        bool moving;
        float debajoD, debajoI;
        bool pulsoD, pulsoI;
        int carrilI, carrilD;
    } rows[] = {
        {1, true, 500, 500, false, false, 0, 2},     // both hints out of view from the start
        {122, true, 500, 500, false, false, 0, 2},   //
        {123, true, 95, 500, false, false, 0, 2},    // the right hint pops up 95 below home...
        {142, true, 0, 500, false, false, 0, 2},     // ...and reaches home 20 steps on
        {143, false, 0, 500, true, false, 0, 2},     // first halt, pulsing
        {215, false, 0, 500, true, false, 0, 2},     //
        {216, true, 5, 500, false, false, 1, 2},     // moving again: closed up on the right, hint leaves
        {264, true, 245, 500, false, false, 1, 2},   //
        {265, true, 250, 95, false, false, 1, 2},    // the left hint comes in
        {284, true, 345, 0, false, false, 1, 2},     //
        {285, false, 350, 0, false, true, 1, 2},     // second halt
        {414, false, 995, 0, false, true, 1, 2},     //
        {415, true, 1000, 5, false, false, 1, 2},    // moving, the left hint leaves
        {443, true, 1000, 145, false, false, 1, 2},  //
        {444, true, 1000, 150, false, false, 0, 2},  // first left tap's move
        {488, true, 1000, 370, false, false, 0, 2},  //
        {489, true, 1000, 375, false, false, 0, 1},  // second left tap's move: closed up on the left
        {490, true, 1000, 375, false, false, 0, 1},  // the left hint stays where it stopped
        {607, true, 1000, 375, false, false, 0, 1},  //
        {608, true, 95, 375, false, false, 0, 1},    // the right hint comes in again
        {627, true, 0, 375, false, false, 0, 1},     //
        {628, false, 0, 375, true, false, 0, 1},     // third halt, at home exactly
        {697, false, 0, 375, true, false, 0, 1},     //
        {698, true, 5, 375, false, false, 0, 2},     // spread again, the hint leaves
        {737, true, 200, 375, false, false, 0, 2},   // phase 5 ends, already moving
        {738, true, 200, 375, false, false, 0, 2},   // and the hint waits there
        {885, true, 200, 375, false, false, 0, 2},   //
        {886, false, 200, 375, false, false, 0, 2},  // halt before the reload
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("step " + std::to_string(r.step));
        const Estado& e = estados.at(r.step);
        EXPECT_EQ(e.nivel, r.moving ? 3 : 0);
        EXPECT_EQ(e.velJuego, r.moving ? 8.0f : 0.0f);
        EXPECT_FLOAT_EQ(e.debajoD, r.debajoD);
        EXPECT_FLOAT_EQ(e.debajoI, r.debajoI);
        EXPECT_EQ(e.pulsoD, r.pulsoD);
        EXPECT_EQ(e.pulsoI, r.pulsoI);
        EXPECT_EQ(e.carrilI, r.carrilI);
        EXPECT_EQ(e.carrilD, r.carrilD);
    }
}

TEST_F(TutorialScript, HaltsStopThePitchTheDefendersAndTheRunnersAndMovesRestartThem) {
    for (const auto& [step, e] : estados) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (e.nivel == 3) {
            EXPECT_FLOAT_EQ(e.velocidadCampo, -8.0f * 0.17f);
            EXPECT_EQ(e.velocidadEnemigos, 8.0f);
            EXPECT_FLOAT_EQ(e.oleada, 0.7f);
            EXPECT_EQ(e.ritmoCorredores, 0.75f);
        } else {
            EXPECT_EQ(e.velocidadCampo, 0.0f);
            EXPECT_EQ(e.velocidadEnemigos, 0.0f);
            EXPECT_FLOAT_EQ(e.oleada, 1.5f);
            EXPECT_EQ(e.ritmoCorredores, 0.0f);
        }
    }
    int halted = 0;
    for (const auto& [step, e] : estados) halted += step <= 886 && e.nivel == 0 ? 1 : 0;
    EXPECT_EQ(halted, (216 - 143) + (415 - 285) + (698 - 628) + 1);
}

TEST_F(TutorialScript, ThroughoutThePassOnePhaseRunsTheScoreStaysAtNoughtAndNoHintShowsEarly) {
    for (const auto& [step, e] : estados) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(e.fasesActivas, 1);
        EXPECT_EQ(e.marcador, "Metros: 0");
        if (step < 123) {
            EXPECT_EQ(e.debajoD, 500.0f);
            EXPECT_EQ(e.debajoI, 500.0f);
        }
    }
}

TEST_F(TutorialScript, TheSceneReloadsRightAfterStep886AndStartsThePassAfresh) {
    EXPECT_EQ(estados.at(885).escenasCargadas, cargadas);
    frames();
    EXPECT_EQ(world->scenesLoaded(), cargadas + 1);
    EXPECT_EQ(world->sceneName(), "Tutorial");
    ControladorJuego1& fresh = juego();
    EXPECT_TRUE(fresh.fase1);
    EXPECT_FALSE(fresh.fase6);
    EXPECT_LE(fresh.fotogramas, 2);
    EXPECT_EQ(fresh.nivel, 3);
    EXPECT_EQ(engine::time::timeScale(), 1.5f);
    EXPECT_EQ(izquierdo().carrilActual, 0);
    EXPECT_EQ(derecho().carrilActual, 2);
    EXPECT_FLOAT_EQ(fresh._posicion_tap_D.y - fresh.tapDerecho->object().localPosition().y, 500.0f);
    EXPECT_FALSE(shown("puntuacionFinal"));
}

}  // namespace
}  // namespace zintaro::testing
