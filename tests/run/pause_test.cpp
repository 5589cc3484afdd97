// The run's pause control: the world's pause, a panel that keeps touches off the pitch, the count of
// three back into the run, the way home and the sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "platform/ui/ui_layout.h"
#include "run/pausa_partida.h"
#include "run/sonido_fondo.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class RunPause : public GameplayTest {
protected:
    static PausaPartida& pausa() { return on<PausaPartida>("Pausa"); }
    bool paused() const { return world->paused(); }
    // The front-most live button at a pixel, as a touch there would find it.
    engine::Button* buttonAt(engine::Vec2 screen, engine::Vec2 pixel) const {
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(*world, screen, layout);
        return engine::ui_layout::buttonAt(layout, pixel);
    }
};

TEST_F(RunPause, TheButtonAndTheKeysPauseTheWorldAsLosingFocusDoes) {
    for (const char* how : {"button", "p key"}) {
        SCOPED_TRACE(how);
        startRun();
        ASSERT_EQ(engine::time::timeScale(), 1.0f);
        if (std::string_view(how) == "button") {
            ASSERT_TRUE(on<engine::Button>("botonPausa").click());
        } else {
            engine::input::queueKeyPress(engine::input::Key::Pause);
        }
        frames();
        EXPECT_TRUE(paused());
        EXPECT_TRUE(shown("panelPausa"));
        EXPECT_FALSE(shown("botonPausa"));
        // Nothing moves: no fixed step, no metre, however many frames go by.
        const std::int64_t stepsBefore = engine::time::fixedStepCount();
        const int metres = juego().puntos;
        frames(120);
        EXPECT_EQ(engine::time::fixedStepCount(), stepsBefore);
        EXPECT_EQ(juego().puntos, metres);
        pausa().Reanudar();
        frames(200);
    }
}

TEST_F(RunPause, ResumingCountsThreeSecondsBeforeTheRunMovesAgain) {
    startRun();
    const int resumesBefore = social.activations + social.inits;
    pausa().Pausar();
    frames();
    ASSERT_TRUE(paused());
    ASSERT_TRUE(on<engine::Button>("botonReanudar").click());
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shown("panelPausa"));
    // As the focus coming back: the components hear of the resume.
    EXPECT_GT(social.activations + social.inits, resumesBefore);
    const std::int64_t stepsBefore = engine::time::fixedStepCount();
    std::set<std::string> counted;
    for (int i = 0; i < 179; ++i) {
        frames();
        ASSERT_TRUE(shown("cuentaPausa")) << i;
        counted.insert(text("cuentaPausa"));
        EXPECT_EQ(engine::time::timeScale(), 0.0f);
    }
    EXPECT_EQ(counted, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(engine::time::fixedStepCount(), stepsBefore);
    frames(2);
    EXPECT_FALSE(shown("cuentaPausa"));
    EXPECT_FALSE(shown("bloqueoPausa"));
    EXPECT_TRUE(shown("botonPausa"));
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
    frames(10);
    EXPECT_GT(engine::time::fixedStepCount(), stepsBefore);
}

// The world's clock stands still while paused, yet the panel does not: the Resume button breathes and
// the title fades on the real clock, so no two frames two seconds apart are the same picture. With
// reduced motion the button keeps its size and only the fade is left. Resumed, both are at rest
// again exactly, so the run's state is as if the panel had never moved.
TEST_F(RunPause, ThePausedPanelNeverStandsStillYetLeavesNothingChangedBehind) {
    for (const int reduced : {0, 1}) {
        SCOPED_TRACE(reduced);
        engine::settings::setInt("reducedMotion", reduced);
        startRun();
        pausa().Pausar();
        frames();
        ASSERT_TRUE(paused());
        engine::GameObject& resume = *engine::scene::find("botonReanudar");
        const engine::Label& title = on<engine::Label>("pausedText");
        const std::int64_t stepsBefore = engine::time::fixedStepCount();
        float biggest = 1.0f, faintest = 1.0f;
        for (int window = 0; window < 4; ++window) {
            const float scaleBefore = resume.localScale().x, alphaBefore = title.color.a;
            for (int i = 0; i < 120; ++i) {
                frames();
                biggest = std::max(biggest, resume.localScale().x);
                faintest = std::min(faintest, title.color.a);
            }
            const bool moved = resume.localScale().x != scaleBefore || title.color.a != alphaBefore;
            EXPECT_TRUE(moved) << "two seconds from frame " << window * 120;
        }
        EXPECT_EQ(engine::time::fixedStepCount(), stepsBefore) << "the run itself stays paused";
        if (reduced == 1) {
            EXPECT_EQ(biggest, 1.0f) << "no pulse of size with reduced motion";
        } else {
            EXPECT_GT(biggest, 1.03f);
            EXPECT_LT(biggest, 1.1f) << "a breath, not a bounce";
        }
        EXPECT_LT(faintest, 0.8f);
        EXPECT_GT(faintest, 0.5f) << "the title stays readable";
        ASSERT_TRUE(on<engine::Button>("botonReanudar").click());
        EXPECT_EQ(resume.localScale(), engine::Vec3(1.0f));
        EXPECT_EQ(title.color.a, 1.0f);
        frames(200);
    }
}

// Paused, or counting back in, a touch anywhere lands on the pause's own backdrop or its buttons,
// never on the pitch; running, the corner button is a button too, so its touch is not a tap.
TEST_F(RunPause, NoTouchWhilePausedOrCountingReachesThePitch) {
    startRun();
    for (const engine::Vec2 screen : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(720.0f, 1280.0f)}) {
        engine::Button* corner = buttonAt(screen, screen - engine::Vec2(20.0f));
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->object().name(), "botonPausa");
    }
    pausa().Pausar();
    frames();
    for (int counting = 0; counting < 2; ++counting) {
        for (const engine::Vec2 screen : {engine::Vec2(1280.0f, 720.0f), engine::Vec2(720.0f, 1280.0f)})
            for (float x = 5.0f; x < screen.x; x += 60.0f)
                for (float y = 5.0f; y < screen.y; y += 60.0f)
                    ASSERT_NE(buttonAt(screen, engine::Vec2(x, y)), nullptr) << x << "," << y;
        pausa().Reanudar();
        frames();
    }
}

TEST_F(RunPause, HomeLeavesTheRunUnpaused) {
    startRun();
    pausa().Pausar();
    frames();
    engine::log::Capture log;
    ASSERT_TRUE(on<engine::Button>("botonInicioPausa").click());
    EXPECT_FALSE(paused());
    EXPECT_EQ(engine::settings::getInt("HomeState"), 0);
    frames();
    EXPECT_TRUE(log.contains("scene: unknown scene \"inicio\""));
    // The back key while paused leaves too, and the next scene is not born paused.
    pausa().Pausar();
    frames();
    ASSERT_TRUE(paused());
    engine::input::queueKeyPress(engine::input::Key::Escape);
    frames();
    EXPECT_FALSE(paused());
}

TEST_F(RunPause, TheSoundSwitchSilencesAndRestoresTheRun) {
    engine::GameObject& music = world->instantiate(plantillaMusicaDeFondo());
    frames();
    startRun();
    const char* sources[] = {"Main Camera", "ControladorInputs", "ControladorJuegoo", "ControladorPersonajes"};
    ASSERT_TRUE(on<engine::AudioSource>("Main Camera").isPlaying());
    pausa().Pausar();
    frames();
    ASSERT_TRUE(shown("conSonidoPausa"));
    ASSERT_TRUE(on<engine::Button>("conSonidoPausa").click());
    frames();
    EXPECT_FALSE(music.get<sonidoFondo>()->conSinSonido);
    EXPECT_TRUE(shown("sinSonidoPausa"));
    EXPECT_FALSE(shown("conSonidoPausa"));
    for (const char* name : sources) EXPECT_FALSE(on<engine::AudioSource>(name).isPlaying()) << name;
    ASSERT_TRUE(on<engine::Button>("sinSonidoPausa").click());
    frames();
    EXPECT_TRUE(music.get<sonidoFondo>()->conSinSonido);
    EXPECT_TRUE(shown("conSonidoPausa"));
    for (const char* name : sources) EXPECT_TRUE(on<engine::AudioSource>(name).enabled) << name;
    EXPECT_TRUE(on<engine::AudioSource>("Main Camera").isPlaying());
    EXPECT_TRUE(on<engine::AudioSource>("ControladorJuegoo").isPlaying());
}

TEST_F(RunPause, ThereIsNoPauseOnceTheRunHasEnded) {
    engine::settings::setInt("tutorial", 3);
    startRun();
    juego().addMarcador(30);
    derecho().vivo = false;
    frames(2);
    EXPECT_FALSE(shown("botonPausa"));
    pausa().Pausar();
    engine::input::queueKeyPress(engine::input::Key::Pause);
    frames();
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shown("panelPausa"));
}

}  // namespace
}  // namespace zintaro::testing
