// The run's end: tutorial redirect, continue offer and its countdown, game-over screen, records, totals,
// continuing through a scene reload, re-entering the game-over screen, and the controls' stored keys.
#include <gtest/gtest.h>

#include "play/enemigo.h"
#include "run/runtexture.h"
#include "scenes/gameplay_fixture.h"
#include "services/velmora_ads.h"

namespace zintaro::testing {
namespace {

// Fixture for a run's last frame and the screens after it: runs are ended by hand, and what came
// of it is read back from scene objects by name, from stored settings and from the state carried
// between scenes.
class RunEnd : public GameplayTest {
protected:
    // A run of the given distance whose right runner is brought down; the end runs in the next frame.
    void runAndFall(int metres) {
        // Settings that a test needs must be stored before this point, because the run takes up
        // values such as the best distance as it starts.
        startRun();
        juego().addMarcador(metres);
        // The steps of pace at 60 and 70 m are put down, so a jump in distance brings no level-up
        // of its own.
        juego().subreMedioNivel = juego().subeCuartoNivel = false;
        // Clearing vivo takes the place of a collision. The controller finds the runner down in
        // the next frame, and the wait that follows lets the end's screens come up before a test
        // looks at them.
        derecho().vivo = false;
        frames();
        untilTheEndScreen();
    }
    // The animator sits on the parent object of a group of controls, so its state tells which menu
    // animation was played last.
    static std::string holderState(const char* name) { return on<engine::Animator>(name).state(); }
    // All three parts must be visible for true, so a false result says only that at least one of
    // them is hidden. The same goes for gameOverShown().
    bool offerShown() { return shown("botonRetry") && shown("timeBar") && shown("fondoRetry"); }
    bool gameOverShown() { return shown("gameover") && shown("puntuacionFinal") && shown("cerrar"); }
    // Tests compare this count before and after an action: one more means that the scene was
    // really reloaded, not just reset in place.
    int scenesLoaded() const { return static_cast<int>(world->scenesLoaded()); }
};

// The table pins both limits of the redirect. A run must be under 15 m and fewer than three
// redirects may have been made: 14 m with 2 stored is sent on and makes it 3, while 14 m with 3
// stored, or 15 m with none, gets the continue offer.
TEST_F(RunEnd, ShortRunsOfBeginnersAreSentToTheTutorial) {
    const struct {
        int metres;
        int redirectsBefore;
        bool redirected;
    } cases[] = {{10, 0, true}, {14, 2, true}, {14, 3, false}, {15, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.metres << " m, tutorial " << c.redirectsBefore);
        engine::settings::setInt("tutorial", c.redirectsBefore);
        engine::settings::setInt("metrosTotales", 0);
        // With a best of 0 every distance in the table is a new record, so the stored record can
        // be compared with the run's own metres.
        engine::settings::setInt("record", 0);
        engine::log::Capture log;
        runAndFall(c.metres);
        EXPECT_EQ(engine::settings::getInt("anterior"), c.metres);
        EXPECT_EQ(engine::settings::getInt("record"), c.metres);
        // The total is still 0 even in the cases that get the offer: metres are added when the
        // game-over screen comes up, not at the fall, since the run may yet be continued.
        EXPECT_EQ(engine::settings::getInt("metrosTotales"), 0);
        EXPECT_FALSE(gameOverShown());
        if (c.redirected) {
            EXPECT_EQ(engine::settings::getInt("tutorial"), c.redirectsBefore + 1);
            EXPECT_EQ(engine::settings::getText("LastScene"), "gameplay");
            EXPECT_TRUE(juego().saltaTutorial);
            EXPECT_FALSE(carried().retryUnaVez);
            EXPECT_FALSE(offerShown());
            // A card says why, with the run's distance; its button goes on to the tutorial.
            ASSERT_TRUE(shown("tarjetaTutorial"));
            EXPECT_EQ(text("distanciaTarjeta"), std::to_string(c.metres) + " mts");
            // A request for a scene that this world lacks shows up as this log line. Its absence
            // here and its presence after the click prove that the card waits for its button.
            EXPECT_FALSE(log.contains("scene: unknown scene \"Tutorial\""));
            ASSERT_TRUE(on<engine::Button>("botonTarjetaTutorial").click());
            frames();
            EXPECT_TRUE(log.contains("scene: unknown scene \"Tutorial\""));
        } else {
            EXPECT_EQ(engine::settings::getInt("tutorial"), c.redirectsBefore);
            EXPECT_FALSE(shown("tarjetaTutorial"));
            EXPECT_TRUE(offerShown());
            EXPECT_TRUE(shown("fondo_gameover"));
            EXPECT_EQ(holderState("_Ver_video_Parent"), "menuVer");
            EXPECT_TRUE(carried().retryUnaVez);
        }
        // The carried state outlives the run. Left true by the 14 m case with 3 redirects, the
        // flag would send the following 15 m case straight to the game-over screen, with no offer.
        carried().retryUnaVez = false;
    }
}

TEST_F(RunEnd, TheRunEndStopsTheRunAndPlaysTheEndClipOnce) {
    engine::settings::setInt("tutorial", 3);
    runAndFall(30);
    ControladorJuego& j = juego();
    // unaVez going false marks the end as dealt with, which keeps the following frames from
    // running it again while the runner is still down.
    EXPECT_FALSE(j.unaVez);
    EXPECT_FALSE(spawner().ACTIVADO);
    EXPECT_FLOAT_EQ(spawner().velocidad, 0.0f);
    const engine::AudioSource& music = on<engine::AudioSource>("ControladorJuegoo");
    EXPECT_EQ(music.clip, "awww");
    EXPECT_FALSE(music.loop);
    // Later frames with the runner still down change nothing.
    engine::settings::setInt("anterior", 0);
    // A second pass through the end would write the 30 m back into "anterior", so the zero lasting
    // through these frames shows that there was none.
    frames(5);
    EXPECT_EQ(engine::settings::getInt("anterior"), 0);
}

TEST_F(RunEnd, CountdownShrinksTheBarFor201StepsThenShowsTheGameOverScreen) {
    engine::settings::setInt("tutorial", 3);
    runAndFall(30);
    ASSERT_TRUE(offerShown());
    engine::Image& bar = on<engine::Image>("timeBar");
    EXPECT_FLOAT_EQ(bar.scale().x, 1.0f);
    // The bar has to fall below zero first, and the screen comes only on the step after that: 201
    // steps leave the scale negative with the offer still up, and step 202 swaps the screens and
    // reports the run.
    steps(201);
    EXPECT_LT(bar.scale().x, 0.0f);
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(attribution.count("Finish_Game"), 0);
    steps(1);
    EXPECT_TRUE(gameOverShown());
    EXPECT_FALSE(shown("botonRetry"));
    EXPECT_FALSE(shown("timeBar"));
    EXPECT_FALSE(juego().empiezaCuentaAtras);
    EXPECT_EQ(holderState("_Game_over_Parent"), "menuGameover");
    EXPECT_EQ(attribution.count("Finish_Game"), 1);
}

// The offer already used: the end goes straight to the game-over screen, and the countdown that the
// end starts must not bring the screen up and report the run a second time.
TEST_F(RunEnd, StraightGameOverIsShownAndReportedOnce) {
    engine::settings::setInt("tutorial", 3);
    // Starting from 100 makes a double addition visible: 25 m added once gives 125, twice would
    // give 150.
    engine::settings::setInt("metrosTotales", 100);
    startRun();
    carried().retryUnaVez = true;
    juego().addMarcador(25);
    engine::log::Capture log;
    // Capturing starts before the fall, so that the trace holds every animation played from the
    // end's first frame on.
    engine::trace::captureToMemory();
    derecho().vivo = false;
    frames();
    untilTheEndScreen();
    EXPECT_TRUE(gameOverShown());
    EXPECT_TRUE(shown("fondo_gameover"));
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(shown("marcador"));
    EXPECT_EQ(text("puntuacionFinal"), "25 mts");
    EXPECT_EQ(text("SombrapuntuacionFinal"), "25 mts");
    // The game-over screen clears the used offer, so the next run gets one of its own.
    EXPECT_FALSE(carried().retryUnaVez);
    EXPECT_EQ(engine::settings::getInt("metrosTotales"), 125);
    EXPECT_EQ(engine::settings::getInt("AlreadyAddedMeters"), 1);

    // Well past the 202 steps that a full bar takes, so a countdown left running would have
    // brought the screen up again by now.
    steps(400);
    engine::trace::close();
    const std::string trace = engine::trace::takeCaptured();
    EXPECT_EQ(attribution.count("Finish_Game"), 1);
    ASSERT_EQ(attribution.events.size(), 1u);
    EXPECT_EQ(attribution.events[0].second, "25");
    EXPECT_EQ(log.count("Logging Game over event"), 1);
    std::size_t plays = 0;
    // Counts the plays of the menu's animation in the trace. The quotes belong to the search text,
    // so a longer state name that contains this one does not match.
    for (std::size_t at = trace.find("\"menuGameover\""); at != std::string::npos;
         at = trace.find("\"menuGameover\"", at + 1))
        ++plays;
    EXPECT_EQ(plays, 1u);
    EXPECT_EQ(engine::settings::getInt("metrosTotales"), 125);
}

TEST_F(RunEnd, ABeatenRecordIsStoredAtTheEndAndShownOnTheGameOverScreen) {
    engine::settings::setInt("tutorial", 3);
    engine::settings::setInt("record", 12);
    runAndFall(20);
    EXPECT_EQ(engine::settings::getInt("record"), 20);
    EXPECT_EQ(juego().record, 12);  // the previous best until the screen shows the larger one
    // Retry() is called directly here, without waiting for the bar, and brings the game-over
    // screen up, which is when the controller's own record catches up with the stored 20.
    juego().Retry();
    EXPECT_EQ(text("recordActual"), "20 mts");
    EXPECT_EQ(juego().record, 20);
}

// Declining the offer and letting its bar run out end in the same place, and report the run once.
TEST_F(RunEnd, NoThanksBringsTheGameOverScreenAtOnceAsTheCountdownsEndDoes) {
    for (const bool declined : {true, false}) {
        SCOPED_TRACE(declined ? "no thanks" : "countdown");
        engine::settings::setInt("tutorial", 3);
        engine::settings::setInt("metrosTotales", 100);
        // Both passes need the same start. With the flag left at 1 by the first pass the second
        // would add no metres, and its events would be counted on top of the first's.
        engine::settings::setInt("AlreadyAddedMeters", 0);
        attribution.events.clear();
        engine::log::Capture log;
        runAndFall(30);
        ASSERT_TRUE(offerShown());
        ASSERT_TRUE(shown("botonNoGracias"));
        if (declined) {
            ASSERT_TRUE(on<engine::Button>("botonNoGracias").click());
            EXPECT_TRUE(gameOverShown());  // at once, not a step later
        } else {
            // The 201 steps that empty the bar and the one that acts on it.
            steps(202);
        }
        EXPECT_TRUE(gameOverShown());
        EXPECT_FALSE(offerShown());
        EXPECT_FALSE(shown("botonNoGracias"));
        EXPECT_FALSE(juego().empiezaCuentaAtras);
        EXPECT_FALSE(carried().retryUnaVez);
        EXPECT_EQ(holderState("_Game_over_Parent"), "menuGameover");
        // Nothing more comes of the bar, or of a second press.
        steps(300);
        // A press after the screen is up must be harmless: the total stays at 100 + 30 = 130, with
        // one report and one log line.
        juego().NoGracias();
        EXPECT_EQ(attribution.count("Finish_Game"), 1);
        EXPECT_EQ(log.count("Logging Game over event"), 1);
        EXPECT_EQ(engine::settings::getInt("metrosTotales"), 130);
        carried().retryUnaVez = false;
    }
}

TEST_F(RunEnd, TheGameOverScreenCallsOutANewRecordOnlyWhenTheRunBeatsTheBest) {
    // The best has to be beaten, not equalled: 20 m against 20 is no new record, while 20 m
    // against an empty best of 0 is.
    const struct {
        int best, metres;
        bool callOut;
    } cases[] = {{12, 20, true}, {0, 20, true}, {20, 20, false}, {50, 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.best << " then " << c.metres);
        engine::settings::setInt("tutorial", 3);
        engine::settings::setInt("record", c.best);
        startRun();
        carried().retryUnaVez = true;  // straight to the game-over screen
        juego().addMarcador(c.metres);
        derecho().vivo = false;
        frames();
        untilTheEndScreen();
        ASSERT_TRUE(gameOverShown());
        EXPECT_EQ(shown("newRecordText"), c.callOut);
    }
    // The screen re-entered from the tutorial is the same run's: its record is no longer new.
    juego().tutorial();
    frames();
    loadGameplay();
    frames(2);
    ASSERT_TRUE(gameOverShown());
    EXPECT_FALSE(shown("newRecordText"));
}

// AlreadyAddedMeters guards the total. At 0, the first Retry() adds the 40 m and raises it, so the
// second adds nothing; at 1 from the outset, nothing is added at all. Starting a run does not
// lower it, but the "juega" operation does.
TEST_F(RunEnd, TheTotalGrowsOncePerRunAndNotWhenAlreadyAdded) {
    engine::settings::setInt("tutorial", 3);
    const struct {
        int alreadyAdded;
        int expectedTotal;
    } cases[] = {{0, 40}, {1, 0}};
    for (const auto& c : cases) {
        engine::settings::setInt("metrosTotales", 0);
        engine::settings::setInt("AlreadyAddedMeters", c.alreadyAdded);
        runAndFall(40);
        juego().Retry();
        juego().Retry();
        EXPECT_EQ(engine::settings::getInt("metrosTotales"), c.expectedTotal);
        EXPECT_EQ(engine::settings::getInt("AlreadyAddedMeters"), 1);
        carried().retryUnaVez = false;
    }
}

TEST_F(RunEnd, ContinueRoundTripRestoresTheRunThroughASceneReload) {
    engine::settings::setInt("tutorial", 3);
    engine::settings::setInt("record", 50);
    startRun();
    ControladorJuego& j = juego();
    // Puts the timed level-up out of reach of the 390 steps below, so the level is still exactly 4
    // when it is compared after the reload.
    j.tiempoSubirNivel = 1.0e6f;
    j.nivel = 4.0f;
    j.nivelAnterior = 4.0f;
    j.actualizaDatos();
    // At level 4 a metre takes about 13 steps, so 390 steps make about 30 metres; the check below
    // leaves one metre of slack.
    steps(13 * 30);  // 30 metres at level 4
    const int metres = j.puntos;
    ASSERT_GE(metres, 29);
    // These are copies, not references, because the reload replaces the scene's objects. The
    // reference j must not be used after it either, so the controller is looked up again.
    const engine::Vec3 stadium = j.posicion_estadio;
    const engine::Vec3 goal = j.posicion_porteria;
    const float line = j.distanciaLinea;
    derecho().vivo = false;
    frames();
    untilTheEndScreen();
    ASSERT_TRUE(offerShown());

    engine::log::Capture log;
    engine::Operations ops;
    juego().listOperations(ops);
    // Called by name through the operations list, the way the buttons reach the controller.
    ASSERT_EQ(ops.call("continuar", std::nullopt), engine::Operations::Result::Done);
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
    EXPECT_EQ(engine::settings::getInt("continuar"), 1);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "VerVideo"));
    EXPECT_TRUE(log.contains(engine::log::Level::Info, "Rewarded ad is not ready yet"));
    // The run's state is handed over as soon as the player asks to continue, before any video is
    // seen, so it is ready whenever the reload comes.
    EXPECT_EQ(carried().puntos, metres);
    EXPECT_FLOAT_EQ(carried().nivel, 4.0f);
    // Without a reward time stays stopped and the bar frozen.
    const float bar = on<engine::Image>("timeBar").scale().x;
    frames(30);
    EXPECT_FLOAT_EQ(on<engine::Image>("timeBar").scale().x, bar);

    const int loadsBefore = scenesLoaded();
    // Takes the place of the reward for a watched video: only this operation, not the request
    // above, brings the reload.
    ASSERT_EQ(ops.call("VideoVisto", std::nullopt), engine::Operations::Result::Done);
    // The reload happens within this frame; the new controller needs the next one to take over the
    // carried state.
    frames();
    ASSERT_EQ(scenesLoaded(), loadsBefore + 1);
    frames();
    ControladorJuego& again = juego();
    EXPECT_EQ(again.puntos, metres);
    EXPECT_EQ(text("marcador"), std::to_string(metres) + " mts");
    EXPECT_FLOAT_EQ(again.nivel, 4.0f);
    EXPECT_EQ(again.posicion_estadio, stadium);
    EXPECT_EQ(again.posicion_porteria, goal);
    EXPECT_EQ(object("estadio").position(), stadium);
    EXPECT_FLOAT_EQ(again.distanciaLinea, line);
    EXPECT_FLOAT_EQ(object("linea").position().z, line);
    // The request is used up by the restored run, so a later load does not continue it again.
    EXPECT_EQ(engine::settings::getInt("continuar"), 0);
    EXPECT_EQ(engine::time::timeScale(), 0.0f);  // waits for the first tap again
    EXPECT_TRUE(carried().retryUnaVez);

    // The continued run's end goes straight to the game-over screen, adding the full distance once.
    withoutObstacles();
    // The first tap sets time going again. At about 13 steps a metre, the 65 steps add some five
    // metres to the carried ones.
    tapRight();
    steps(13 * 5);
    const int total = juego().puntos;
    EXPECT_GT(total, metres);
    izquierdo().vivo = false;
    frames();
    untilTheEndScreen();
    EXPECT_TRUE(gameOverShown());
    EXPECT_FALSE(offerShown());
    // Nothing was added at the first fall, as the offer was up, so the whole distance, carried
    // metres included, goes into the total now.
    EXPECT_EQ(engine::settings::getInt("metrosTotales"), total);
}

TEST_F(RunEnd, AContinuedRunFromSeventyMetresStepsUpBeforeTheFirstMove) {
    engine::settings::setInt("continuar", 1);
    loadGameplay();
    // The carried values go in after the load and before the first frame, which is when the
    // controller reads them. At 75 m both steps of pace, at 60 and 70 m, are already behind the
    // run, so the level goes from 4 to 4.75 at once, with time still stopped.
    carried().puntos = 75;
    carried().nivel = 4.0f;
    frames();
    EXPECT_FLOAT_EQ(juego().nivel, 4.75f);
    EXPECT_FLOAT_EQ(juego().nivelAnterior, 5.0f);
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
    withoutObstacles();
    tapLeft();
    // A little over eight seconds at 60 frames a second, counted from the tap that starts time; by
    // then the level has reached the 5 held in nivelAnterior.
    frames(8 * 60 + 5);
    EXPECT_FLOAT_EQ(juego().nivel, 5.0f);
}

TEST_F(RunEnd, AllZeroCarriedSceneryFallsBackToTheStartPositions) {
    engine::settings::setInt("continuar", 1);
    loadGameplay();
    // An all-zero position is read as nothing carried, so each of the two falls back to its own
    // starting constant instead of being placed at the origin.
    carried().posicion_estadio = engine::Vec3(0.0f);
    carried().posicion_porteria = engine::Vec3(0.0f);
    carried().nivel = 1.0f;
    frames();
    EXPECT_EQ(juego().posicion_estadio, kPosicionEstadioInicial);
    EXPECT_EQ(juego().posicion_porteria, kPosicionPorteriaInicial);
    EXPECT_FLOAT_EQ(juego().nivel, 2.0f);  // raised to at least 2
}

// The edition without advertising continues at once instead of freezing behind the offer.
TEST_F(RunEnd, PremiumContinueReloadsTheRunAtOnce) {
    engine::settings::setInt("tutorial", 3);
    engine::GameObject& services = world->create("Services");
    services.add<Services>().isPremium = true;
    // The services object must outlive both the load that starts the run and the reload that
    // continues it, or Services::instance would point at a destroyed component.
    world->keepAcrossLoads(services);
    Services::instance = services.get<Services>();
    runAndFall(30);
    engine::log::Capture log;
    const int loadsBefore = scenesLoaded();
    juego().continuar();
    EXPECT_EQ(engine::settings::getInt("continuar"), 1);
    frames();
    EXPECT_EQ(scenesLoaded(), loadsBefore + 1);
    EXPECT_FALSE(log.contains("VerVideo"));
    // One more frame lets the reloaded controller restore the 30 m.
    frames();
    EXPECT_EQ(juego().puntos, 30);
}

TEST_F(RunEnd, ContinueAsksTheAdvertisingComponentForAVideoInTheGameZone) {
    engine::settings::setInt("tutorial", 3);
    runAndFall(30);
    VelmoraAds& ads = world->create("Ads").add<VelmoraAds>();
    juego().continuar();
    // The controller finds the component by itself, as nothing here connects the two, and the zone
    // it asked for is left in zonaVideo.
    EXPECT_EQ(ads.zonaVideo, "game");
}

TEST_F(RunEnd, GameOverThenTutorialThenBackReopensTheGameOverScreen) {
    engine::settings::setInt("tutorial", 3);
    engine::settings::setInt("metrosTotales", 0);
    startRun();
    carried().retryUnaVez = true;
    juego().addMarcador(33);
    derecho().vivo = false;
    frames();
    untilTheEndScreen();
    ASSERT_TRUE(gameOverShown());
    ASSERT_EQ(engine::settings::getInt("metrosTotales"), 33);
    // Leaving for the tutorial stores the distance in "anterior" and raises vuelveGameOver. The
    // next load of the run scene uses the two to rebuild the same screen.
    juego().tutorial();
    frames();  // "Tutorial" is not in this world; the run scene stays
    EXPECT_TRUE(carried().vuelveGameOver);
    EXPECT_EQ(engine::settings::getInt("anterior"), 33);

    loadGameplay();
    frames(2);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(text("puntuacionFinal"), "33 mts");
    // The re-entered screen shows the scene as it was left, with the right-hand runner down, and
    // adds nothing to the total, since the 33 m are already in it.
    EXPECT_FALSE(derecho().vivo);
    EXPECT_EQ(derecho().animator->state(), "Caida");
    // The flag is lowered once used; otherwise each later load would open on the game-over screen
    // instead of a new run.
    EXPECT_FALSE(carried().vuelveGameOver);
    EXPECT_FALSE(carried().retryUnaVez);
    EXPECT_EQ(engine::settings::getInt("metrosTotales"), 33);
}

TEST_F(RunEnd, StartingPlayFromTheSelectorSkipsTheGameOverReEntry) {
    loadGameplay();
    carried().vuelveGameOver = true;
    // DirectPlay wins over a pending return to the game-over screen. The load clears both, and the
    // run waits for its first tap as usual.
    engine::settings::setInt("DirectPlay", 1);
    loadGameplay();
    frames(2);
    EXPECT_FALSE(carried().vuelveGameOver);
    EXPECT_EQ(engine::settings::getInt("DirectPlay"), 0);
    EXPECT_TRUE(derecho().vivo);
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
}

TEST_F(RunEnd, ControlsOfTheGameOverScreenStoreTheirKeys) {
    // The rows fall into two kinds: "selector" and "tutorial" are detours that come back to this
    // screen, so they store the scene to return to and raise vuelveGameOver, while "juega" and
    // "salir" leave the run behind and do not.
    const struct {
        const char* operation;
        const char* key;
        int value;
        const char* lastScene;
        bool vuelveGameOver;
    } cases[] = {
        {"juega", "AlreadyAddedMeters", 0, "", false},
        {"selector", "HomeState", 2, "gameplay", true},
        {"salir", "HomeState", 0, "caca", false},
        {"tutorial", "anterior", 17, "gameplay", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The starting values differ from the expected ones, so an operation that leaves its key
        // alone fails its row: AlreadyAddedMeters must go from 1 to 0 and HomeState from 5 to 2 or
        // 0.
        engine::settings::setInt("AlreadyAddedMeters", 1);
        engine::settings::setInt("HomeState", 5);
        engine::settings::setText("LastScene", "");
        loadGameplay();
        carried().vuelveGameOver = false;
        juego().puntos = 17;
        // The hidden game-over buttons are bound to these operations.
        const ControladorJuego& j = juego();
        // One side is made a std::string so that the text is compared; two plain const char
        // pointers would compare addresses.
        const engine::Button* button = c.operation == std::string("juega")      ? j.play.get()
                                       : c.operation == std::string("selector") ? j.select.get()
                                       : c.operation == std::string("salir")    ? j.cerrar.get()
                                                                                : j.tuto.get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->operation(), c.operation);
        engine::Operations ops;
        juego().listOperations(ops);
        ops.call(c.operation, std::nullopt);
        EXPECT_EQ(engine::settings::getInt(c.key), c.value);
        EXPECT_EQ(engine::settings::getText("LastScene"), c.lastScene);
        EXPECT_EQ(carried().vuelveGameOver, c.vuelveGameOver);
    }
}

// Only the return from a pause counts. The first one initialises the network and activates it;
// later ones just activate it, so two pauses give one init and two activations.
TEST_F(RunEnd, ResumingTheApplicationActivatesTheSocialNetwork) {
    loadGameplay();
    frames();
    world->setPaused(true);
    EXPECT_EQ(social.activations, 0);
    world->setPaused(false);
    EXPECT_EQ(social.inits, 1);
    EXPECT_EQ(social.activations, 1);
    world->setPaused(true);
    world->setPaused(false);
    EXPECT_EQ(social.inits, 1);
    EXPECT_EQ(social.activations, 2);
}

// The whole road: a collision with an obstacle ends a run that nobody steers.
TEST_F(RunEnd, AnObstacleBringsARunnerDownAndTheRunEnds) {
    // Where the obstacle strikes is not known beforehand. With three redirects already stored,
    // even a fall before 15 m is not sent to the tutorial.
    engine::settings::setInt("tutorial", 3);
    loadGameplay();
    frames();
    tapLeft();
    int guard = 0;
    while (derecho().vivo && izquierdo().vivo && ++guard < 60 * 120) frames();
    // The guard is counted last in the loop's condition, so a fall leaves it below 7200, which is
    // two minutes at 60 frames a second; reaching that number means that nobody fell.
    ASSERT_LT(guard, 60 * 120) << "no obstacle reached the runners in two minutes";
    frames();
    untilTheEndScreen();
    EXPECT_FALSE(juego().unaVez);
    EXPECT_TRUE(offerShown() || juego().saltaTutorial);
}

}  // namespace
}  // namespace zintaro::testing
