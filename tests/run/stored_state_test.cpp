// Stored keys on a fresh install, the carried run state and its survival, the pitch scroll and the sound switch.
#include <gtest/gtest.h>

#include "common/stored_keys.h"
#include "run/runtexture.h"
#include "run/sonido_fondo.h"
#include "scenes/gameplay.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

using StoredState = GameplayTest;

// Checking hasKey first shows that the value read next comes from the key's default and not from
// something stored earlier, so nothing may write a setting before the loop. A key whose type is
// not Integer is read as text and compared with defaultText.
TEST_F(StoredState, EveryKeyReadsItsDefaultOnAFreshInstall) {
    for (const keys::StoredKey& key : keys::kAll) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_FALSE(engine::settings::hasKey(key.name));
        if (key.type == keys::KeyType::Integer) {
            EXPECT_EQ(engine::settings::getInt(key.name), key.defaultInt);
        } else {
            EXPECT_EQ(engine::settings::getText(key.name), key.defaultText);
        }
    }
}

TEST_F(StoredState, TheFirstRunSceneMakesTheCarriedStateWithItsCreationValues) {
    loadGameplay();
    const datosEntrePartidas& d = carried();
    EXPECT_FLOAT_EQ(d.nivel, 3.0f);
    EXPECT_EQ(d.puntos, 0);
    EXPECT_EQ(d.posicion_porteria, engine::Vec3(0.93f, -28.2f, 44.2f));
    EXPECT_EQ(d.posicion_estadio, engine::Vec3(0.93f, -3.3f, 56.17f));
    EXPECT_FALSE(d.retryUnaVez);
    EXPECT_FLOAT_EQ(d.posicionLinea, 0.0f);
    EXPECT_FALSE(d.vuelveGameOver);
    EXPECT_EQ(juego().datos.get(), &d.object());
}

// The pointer taken in the first run scene is compared with the one found after a detour through
// another scene, so the carried object must outlive both loads. The flag set before the detour
// shows its contents were not reset either.
TEST_F(StoredState, LaterRunScenesFindTheSameCarriedStateWithItsFlags) {
    world->registerScene("elsewhere", [](engine::World& w) { w.create("nothing"); });
    loadGameplay();
    datosEntrePartidas* first = &carried();
    first->retryUnaVez = true;
    ASSERT_TRUE(world->loadSceneNow("elsewhere"));
    loadGameplay();
    EXPECT_EQ(&carried(), first);
    EXPECT_TRUE(carried().retryUnaVez);
    // An equal address would not reveal a second copy standing beside the first, so the world's
    // objects are counted by name.
    int copies = 0;
    for (const auto& o : world->objects()) copies += o->name() == "No se destruye(Clone)" ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

// The scroll is the game speed times the scale, negated: 8.75 * 0.17 gives -1.4875. Zero and below
// give 0, so -3 does not make the pitch run backwards at 0.51.
TEST_F(StoredState, ScrollSpeedsFollowTheGameSpeed) {
    const struct {
        float speed;
        float scroll;
    } cases[] = {{7.5f, -1.275f},        {8.4375f, -1.434375f}, {8.75f, -1.4875f}, {10.0f, -1.7f}, {10.625f, -1.80625f},
                 {10.9375f, -1.859375f}, {11.25f, -1.9125f},    {0.0f, 0.0f},      {-3.0f, 0.0f}};
    loadGameplay();
    runtexture& pitch = on<runtexture>("Campo");
    // No tap starts the run here, so the scale is set by hand and the table rests on 0.17 alone.
    pitch.Escala_velocidad = 0.17f;
    for (const auto& c : cases) {
        pitch.actualizarVelocidad(c.speed);
        EXPECT_FLOAT_EQ(pitch.velocidad, c.scroll) << c.speed;
    }
}

// The offset is the whole clock times the current speed, not a sum of per-frame steps. At 2 s,
// going from -1.434375 to -3.4 would move it from about -2.87 to -6.8 in one frame.
TEST_F(StoredState, PitchOffsetComesFromTheClockSoASpeedChangeJumpsAtOnce) {
    startRun();
    frames(60);
    runtexture& pitch = on<runtexture>("Campo");
    const engine::MeshRenderer& grass = on<engine::MeshRenderer>("Campo");
    const float clock = static_cast<float>(engine::time::time());
    EXPECT_NEAR(grass.material.textureOffset.y, clock * pitch.velocidad, 1e-4f);
    pitch.actualizarVelocidad(20.0f);
    frames();
    EXPECT_NEAR(grass.material.textureOffset.y, static_cast<float>(engine::time::time()) * -3.4f, 1e-4f);
}

TEST_F(StoredState, SoundOffSilencesTheFourRunSourcesOnlyInTheRunScene) {
    engine::GameObject& music = world->instantiate(plantillaMusicaDeFondo());
    ASSERT_EQ(music.name(), "Musica de fondo(Clone)");
    sonidoFondo& switchOfSound = *music.get<sonidoFondo>();
    switchOfSound.conSinSonido = false;
    // This frame comes before the scene load because music and switchOfSound are references used
    // after it; they stay valid only if the object survives.
    frames();
    EXPECT_TRUE(music.survivesSceneLoads());
    // Cleared before the load, so the silencing cannot come from a flag still set from earlier:
    // the run controller has to set it again.
    switchOfSound.unaVez = false;
    loadGameplay();
    frames(2);
    EXPECT_FALSE(switchOfSound.unaVez);  // the run controller re-armed it and it ran
    for (const char* name : {"Main Camera", "ControladorInputs", "ControladorJuegoo", "ControladorPersonajes"}) {
        EXPECT_FALSE(on<engine::AudioSource>(name).enabled) << name;
        // Switched off is silent: the crowd and the stadium's loops, playing from the start, stop too.
        EXPECT_FALSE(on<engine::AudioSource>(name).isPlaying()) << name;
    }
    EXPECT_TRUE(music.get<engine::AudioSource>()->enabled);
}

// With sound on, unaVez is still true after the run scene's frames, whereas the silencing path
// leaves it false.
TEST_F(StoredState, SoundOnLeavesTheRunAudible) {
    engine::GameObject& music = world->instantiate(plantillaMusicaDeFondo());
    frames();  // it marks itself to survive before its first frame
    loadGameplay();
    frames(2);
    EXPECT_TRUE(music.get<sonidoFondo>()->unaVez);
    for (const char* name : {"Main Camera", "ControladorInputs", "ControladorJuegoo", "ControladorPersonajes"})
        EXPECT_TRUE(on<engine::AudioSource>(name).enabled) << name;
}

}  // namespace
}  // namespace zintaro::testing
