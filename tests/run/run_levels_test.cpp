// The run controller's waiting state, level table and timeline, distance steps, record line and scenery.
#include <gtest/gtest.h>

#include "run/level_table.h"
#include "run/runtexture.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

using RunLevels = GameplayTest;

TEST_F(RunLevels, NothingAdvancesBeforeTheFirstMove) {
    loadGameplay();
    const std::int64_t stepsBefore = engine::time::fixedStepCount();
    frames(120);
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
    EXPECT_EQ(engine::time::fixedStepCount(), stepsBefore);
    EXPECT_EQ(juego().puntos, 0);
    EXPECT_EQ(text("marcador"), "0 mts");
    EXPECT_EQ(on<engine::MeshRenderer>("Campo").material.textureOffset, engine::Vec2(0.0f));
    EXPECT_TRUE(shown("tapIzquierda"));
    EXPECT_TRUE(shown("tapDerecha"));
    // The countdown starts at 0, so one obstacle is already out, waiting at the far end.
    const auto obstacles = engine::scene::findWithTag("Enemigo");
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_FLOAT_EQ(obstacles[0]->position().z, 45.0f);
}

TEST_F(RunLevels, TheFirstTapReleasesTheRunAndStartsThePitch) {
    loadGameplay();
    frames();
    tapRight();
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
    EXPECT_FALSE(juego().pauseUnaVez);
    EXPECT_FALSE(shown("tapIzquierda"));
    EXPECT_FALSE(shown("tapDerecha"));
    const runtexture& pitch = on<runtexture>("Campo");
    EXPECT_FLOAT_EQ(pitch.Escala_velocidad, 0.17f);
    EXPECT_FLOAT_EQ(pitch.velocidad, -1.434375f);  // level 2.75
}

// Creation level 2.75 counts nothing until the timed level-up at 8 s of run time gives 3.
TEST_F(RunLevels, WorkedExampleOfAFreshRun) {
    startRun();
    ControladorJuego& j = juego();
    frames(8 * 60 - 10);
    EXPECT_FLOAT_EQ(j.nivel, 2.75f);
    EXPECT_EQ(j.puntos, 0);
    frames(20);
    EXPECT_FLOAT_EQ(j.nivel, 3.0f);
    EXPECT_FLOAT_EQ(j.nivelAnterior, 3.0f);
    EXPECT_FLOAT_EQ(j.velJuego, 8.75f);
    EXPECT_FLOAT_EQ(j.tiempoSubirNivel, 20.0f);

    while (j.puntos < 1) steps(1);
    const std::int64_t first = engine::time::fixedStepCount();
    while (j.puntos < 2) steps(1);
    EXPECT_EQ(engine::time::fixedStepCount() - first, 25);

    // 20 s later the next timed level-up.
    frames(20 * 60 + 5);
    EXPECT_FLOAT_EQ(j.nivel, 4.0f);
}

struct LevelRow {
    float nivel;
    float velJuego;
    float pace;
    int stepsPerMetre;
};

TEST_F(RunLevels, MetresPerStepAtEachLevel) {
    const LevelRow rows[] = {
        {2.0f, 7.5f, 1.0f, 49},     {3.0f, 8.75f, 1.5f, 25},      {4.0f, 10.0f, 2.0f, 13},
        {4.5f, 10.625f, 2.25f, 11}, {4.75f, 10.9375f, 2.375f, 9}, {5.0f, 11.25f, 2.5f, 9},
    };
    startRun();
    ControladorJuego& j = juego();
    j.tiempoSubirNivel = 1.0e6f;  // no timed level-up in the middle of a measurement
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(row.nivel);
        EXPECT_FLOAT_EQ(niveles::velocidadJuego(row.nivel), row.velJuego);
        EXPECT_FLOAT_EQ(niveles::ritmoCorredores(row.nivel), row.pace);
        j.nivel = row.nivel;
        const int start = j.puntos;
        while (j.puntos < start + 1) steps(1);
        const std::int64_t first = engine::time::fixedStepCount();
        const float lineAtFirst = j.distanciaLinea;
        while (j.puntos < start + 2) steps(1);
        EXPECT_EQ(engine::time::fixedStepCount() - first, row.stepsPerMetre);
        // The record line moves about one world unit per metre at every level.
        EXPECT_NEAR(j.distanciaLinea - lineAtFirst, -1.0f, 0.05f);
    }
    // Between the rows nothing counts.
    j.nivel = 3.5f;
    const int before = j.puntos;
    steps(200);
    EXPECT_EQ(j.puntos, before);
}

struct LevelUpCase {
    float nivel;
    int puntos;
    float expectedNivel;
    float expectedAnterior;
};

TEST_F(RunLevels, LevelUpTable) {
    const LevelUpCase cases[] = {
        {2.75f, 0, 3.0f, 3.0f},   // 2 then +1 with 10 metres or fewer
        {2.75f, 10, 3.0f, 3.0f},  //
        {3.0f, 20, 4.0f, 4.0f},   //
        {4.75f, 70, 5.0f, 5.0f},  // capped
        {5.0f, 80, 5.0f, 5.0f},   //
        {5.0f, 62, 4.5f, 4.5f},   // 60 to 65 sets 4.5 even from a higher level
        {4.0f, 59, 5.0f, 5.0f},   // the band's edges: 59 and 66 are outside, 60 and 65 inside
        {4.0f, 60, 4.5f, 4.5f},   //
        {4.0f, 65, 4.5f, 4.5f},   //
        {4.0f, 66, 5.0f, 5.0f},   //
    };
    startRun();
    ControladorJuego& j = juego();
    for (const LevelUpCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nivel << " at " << c.puntos);
        j.nivel = c.nivel;
        j.puntos = c.puntos;
        j.nivelAnterior = 0.0f;
        j.subirNivel();
        EXPECT_FLOAT_EQ(j.nivel, c.expectedNivel);
        EXPECT_FLOAT_EQ(j.nivelAnterior, c.expectedAnterior);
        EXPECT_FLOAT_EQ(spawner().velocidad, niveles::velocidadJuego(c.expectedNivel) * 1.8f);
    }
}

TEST_F(RunLevels, SpeedLinesFollowTheLevel) {
    startRun();
    ControladorJuego& j = juego();
    engine::ParticleSystem& lines = on<engine::ParticleSystem>("ParticulasVelocidad");
    const struct {
        float nivelBefore;
        int puntos;
        float rate;
    } cases[] = {{3.0f, 20, 100.0f}, {3.0f, 62, 150.0f}, {4.75f, 80, 200.0f}};
    for (const auto& c : cases) {
        j.nivel = c.nivelBefore;
        j.puntos = c.puntos;
        j.subirNivel();
        EXPECT_FLOAT_EQ(lines.emissionRate, c.rate);
    }
    // The run's end goes to level -1: the object is switched off.
    derecho().vivo = false;
    frames();
    EXPECT_FLOAT_EQ(j.nivel, -1.0f);
    EXPECT_FLOAT_EQ(j.velJuego, 0.0f);
    EXPECT_FALSE(shown("ParticulasVelocidad"));
    EXPECT_FLOAT_EQ(on<runtexture>("Campo").velocidad, 0.0f);
}

TEST_F(RunLevels, DistanceStepsAtSixtyAndSeventyMetres) {
    startRun();
    ControladorJuego& j = juego();
    j.addMarcador(60);
    EXPECT_EQ(text("marcador"), "60 mts");
    EXPECT_EQ(text("Sombramarcador"), "60 mts");
    frames();
    EXPECT_FLOAT_EQ(j.nivel, 4.5f);
    EXPECT_FALSE(j.subreMedioNivel);
    j.addMarcador(10);
    frames();
    EXPECT_FLOAT_EQ(j.nivel, 4.75f);
    EXPECT_FLOAT_EQ(j.nivelAnterior, 4.5f);
    // The next timed level-up gives 5, where the level stays.
    j.timerNivel = j.tiempoSubirNivel;
    frames();
    EXPECT_FLOAT_EQ(j.nivel, 5.0f);
    j.timerNivel = j.tiempoSubirNivel;
    frames();
    EXPECT_FLOAT_EQ(j.nivel, 5.0f);
}

TEST_F(RunLevels, RecordLineOffAtTenOnAtEleven) {
    engine::settings::setInt("record", 10);
    startRun();
    steps(1);
    EXPECT_FALSE(shown("linea"));
    // Metres still count without the line on show.
    juego().nivel = 5.0f;
    steps(20);
    EXPECT_GT(juego().puntos, 0);
}

TEST_F(RunLevels, RecordLineStartsJustBeyondTheRecordAndComesCloser) {
    engine::settings::setInt("record", 11);
    loadGameplay();
    frames();
    EXPECT_FLOAT_EQ(object("linea").position().z, 11.03f);
    EXPECT_FLOAT_EQ(object("linea").position().x, 1.593582f);
    withoutObstacles();
    tapLeft();
    juego().nivel = 3.0f;
    steps(100);
    EXPECT_TRUE(shown("linea"));
    EXPECT_LT(object("linea").position().z, 11.03f - 3.0f);
    EXPECT_FLOAT_EQ(object("linea").position().z, juego().distanciaLinea);
}

// With 32-bit floats the stadium rises for 286 metres (ending just above 11) and the goal for 193.
TEST_F(RunLevels, SceneryStopsRisingAt286And193Metres) {
    startRun();
    ControladorJuego& j = juego();
    j.nivel = 5.0f;
    int lastStadiumRise = 0;
    int lastGoalRise = 0;
    while (j.puntos < 320) {
        const engine::Vec3 stadium = j.posicion_estadio;
        const engine::Vec3 goal = j.posicion_porteria;
        j.onFixedStep();
        if (j.posicion_estadio.y != stadium.y) lastStadiumRise = j.puntos;
        if (j.posicion_porteria.y != goal.y) lastGoalRise = j.puntos;
    }
    EXPECT_EQ(lastStadiumRise, 286);
    EXPECT_GT(j.posicion_estadio.y, 11.0f);
    EXPECT_LT(j.posicion_estadio.y, 11.05f);
    EXPECT_EQ(lastGoalRise, 193);
    EXPECT_NEAR(j.posicion_porteria.y, -8.9f, 0.01f);
    EXPECT_EQ(object("estadio").position(), j.posicion_estadio);
    EXPECT_EQ(object("porteria").position(), j.posicion_porteria);
}

TEST_F(RunLevels, BackKeyStoresHomeStateAndLeavesForTheHomeScene) {
    engine::settings::setInt("HomeState", 2);
    loadGameplay();
    frames();
    engine::log::Capture log;
    engine::input::queueKeyPress(engine::input::Key::Escape);
    frames();
    EXPECT_EQ(engine::settings::getInt("HomeState"), 0);
    // The home scene is not in this world: the load is refused by name.
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "scene: unknown scene \"inicio\""));
}

}  // namespace
}  // namespace zintaro::testing
