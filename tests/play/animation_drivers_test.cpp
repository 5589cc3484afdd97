// The animation drivers' pulses and flags, the arrow-key driver, and the time-based pass driver.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "play/animator_controllers.h"
#include "play/controlpase.h"
#include "play/controlsalto.h"
#include "play/pelota_animator_script.h"
#include "play/personaje.h"
#include "play/personaje_animator_script.h"

namespace zintaro {
namespace {

using engine::GameObject;
using engine::World;

// Shared world for the driver tests. Components added in a test are only exercised once frames()
// runs, so the tests call it once before checking references that a script looks up for itself.
class AnimationDrivers : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setEchoToStandardError(false); }
    // Advances whole frames of 1/60 s. With a fixed step of 0.02 s that is five steps in six
    // frames, so counts given to this helper are frames and not fixed steps.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0 / 60.0);
    }
    engine::Animator& animated(GameObject& o, const controladores::Controller& c) {
        engine::Animator& a = o.add<engine::Animator>();
        a.setController(c);
        return a;
    }
    World world;
};

TEST_F(AnimationDrivers, BallPassPulseHoldsFiveFramesThenReturnsToZero) {
    GameObject& ball = world.create("Pelota");
    PelotaAnimatorScript& script = ball.add<PelotaAnimatorScript>();
    GameObject& model = world.create("modelo", &ball);
    engine::Animator& a = animated(model, controladores::pelota());
    // The script sits on the parent and the Animator on its child; after this frame the script
    // must hold that Animator, or the pulse below has nothing to write to.
    frames();
    ASSERT_EQ(script.animator.get(), &a);
    // The pulse reaches the parameter inside the call, before another frame runs. It then survives
    // five frames and the sixth clears it.
    script.PaseDeBalon(1.0f);
    EXPECT_FLOAT_EQ(a.getFloat("Pase"), 1.0f);
    frames(5);
    EXPECT_FLOAT_EQ(a.getFloat("Pase"), 1.0f);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("Pase"), 0.0f);
    script.PelotaSuelta(true);
    frames();
    EXPECT_TRUE(a.getBool("Suelta"));
}

TEST_F(AnimationDrivers, RunnerFlagsAreCopiedEveryFrameAndPaseStaysZero) {
    GameObject& model = world.create("modelo");
    engine::Animator& a = animated(model, controladores::corredor());
    PersonajeAnimatorScript& script = model.add<PersonajeAnimatorScript>();
    frames();
    a.setFloat("Pase", 0.7f);  // raised by a clip
    // Unlike the ball's script, this one does not write its argument: the 0.7 already in the
    // parameter stays for five frames, and the sixth writes zero over it.
    script.PaseDeBalon(1.0f);
    frames(5);
    EXPECT_FLOAT_EQ(a.getFloat("Pase"), 0.7f);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("Pase"), 0.0f);
    script.CambiarDeCorrer(true);
    script.Caida();
    script.Lamento();
    frames();
    EXPECT_TRUE(a.getBool("CorrerConBalon"));
    EXPECT_TRUE(a.getBool("Caida"));
    EXPECT_TRUE(a.getBool("Lamento"));
    // Clearing one flag must not disturb the others: Caida still reads true after the next copy.
    script.CambiarDeCorrer(false);
    frames();
    EXPECT_FALSE(a.getBool("CorrerConBalon"));
    EXPECT_TRUE(a.getBool("Caida"));
}

TEST_F(AnimationDrivers, ArrowKeysDriveJumpAndTurnWithTheLeftArrowWinning) {
    using engine::input::Key;
    GameObject& o = world.create("saltador");
    engine::Animator& a = o.add<engine::Animator>();
    o.add<controlsalto>();
    frames();
    engine::input::queueKeyDown(Key::Up);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("salto"), 0.5f);
    engine::input::queueKeyUp(Key::Up);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("salto"), 0.0f);

    engine::input::queueKeyDown(Key::Right);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("giro"), 0.5f);
    // Right is still down here, so both arrows are held and the negative value shows which one
    // wins.
    engine::input::queueKeyDown(Key::Left);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("giro"), -0.5f);
    // The frame that sees the release writes zero even though Right is still held. Only the frame
    // after it picks Right up again, which is why two frames are checked one by one.
    engine::input::queueKeyUp(Key::Left);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("giro"), 0.0f);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("giro"), 0.5f);
    engine::input::queueKeyUp(Key::Right);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("giro"), 0.0f);
    frames();
    EXPECT_FLOAT_EQ(a.getFloat("giro"), 0.0f);  // no arrow held or released: keeps its last value
}

// Two team-mates 3 units apart, number one at x = 1.5 and number two at x = -1.5 with the ball. In
// the driver, ultimoEstado is true when team-mate 1 has the ball and false when team-mate 2 has
// it, so it must start false to match this layout.
class PassDriver : public AnimationDrivers {
protected:
    void SetUp() override {
        AnimationDrivers::SetUp();
        one = &world.create("uno");
        one->setPosition(engine::Vec3(1.5f, 0.0f, 0.0f));
        oneScript = &one->add<PersonajeAnimatorScript>();
        two = &world.create("dos");
        two->setPosition(engine::Vec3(-1.5f, 0.0f, 0.0f));
        twoScript = &two->add<PersonajeAnimatorScript>();
        ball = &world.create("balon");
        ball->setPosition(engine::Vec3(-1.5f, 0.3f, 0.6f));
        ballScript = &ball->add<PelotaAnimatorScript>();
        driver = &world.create("pases").add<controlpase>();
        driver->_Jugador_1 = one;
        driver->_Jugador_2 = two;
        driver->_Pelota = ball;
        driver->_Velocidad_de_Pase = 10.0f;
        driver->ultimoEstado = false;
        // Runs only after the driver's references are set, because by the end of this frame the
        // driver must have taken the ball's height and depth into Ypelota and Zpelota.
        frames();
    }
    GameObject* one = nullptr;
    GameObject* two = nullptr;
    GameObject* ball = nullptr;
    PersonajeAnimatorScript* oneScript = nullptr;
    PersonajeAnimatorScript* twoScript = nullptr;
    PelotaAnimatorScript* ballScript = nullptr;
    controlpase* driver = nullptr;
};

// Team-mates 3 apart at 10 units a second: the glide takes 0.3 s of game time.
TEST_F(PassDriver, RightPassGlidesToTeamMateOneInPointThreeSeconds) {
    EXPECT_FLOAT_EQ(driver->Ypelota, 0.3f);
    EXPECT_FLOAT_EQ(driver->Zpelota, 0.6f);
    driver->pase_derecha();
    EXPECT_TRUE(driver->llendo_al_jugador_1);
    EXPECT_FLOAT_EQ(driver->journeyLength, 3.0f);
    // The passer's own script gets the five-frame countdown and loses its running-with-ball flag;
    // here that is team-mate 2.
    EXPECT_EQ(twoScript->cont, 5);
    EXPECT_FALSE(twoScript->E_Correr_con_Balon);
    // Half of the glide: 0.15 s at 10 units a second is 1.5 units, from -1.5 to 0.
    frames(9);  // 0.15 s
    EXPECT_NEAR(ball->position().x, 0.0f, 0.02f);
    EXPECT_TRUE(ballScript->_Suelta);
    // Nineteen frames in all are about 0.317 s, just past the 0.3 s needed, so the ball must stop
    // exactly at the team-mate and not overshoot.
    frames(10);
    EXPECT_FLOAT_EQ(ball->position().x, 1.5f);
    EXPECT_FALSE(ballScript->_Suelta);
    EXPECT_TRUE(driver->ultimoEstado);
    // Held by team-mate 1, the ball follows it sideways.
    one->setPosition(engine::Vec3(0.5f, 0.0f, 0.0f));
    frames(2);
    EXPECT_FLOAT_EQ(ball->position().x, 0.5f);
    EXPECT_FLOAT_EQ(ball->position().y, 0.3f);
}

TEST_F(PassDriver, PassesNeedTheBallWithThePasser) {
    ball->setPosition(engine::Vec3(-1.0f, 0.3f, 0.6f));  // more than 0.35 right of team-mate 2
    driver->pase_derecha();
    EXPECT_FALSE(driver->llendo_al_jugador_1);
    driver->pase_izquierda();  // nor with team-mate 1
    // A refused pass leaves no trace: neither countdown starts and no journey is measured.
    EXPECT_EQ(oneScript->cont, 0);
    EXPECT_EQ(twoScript->cont, 0);
    EXPECT_FLOAT_EQ(driver->journeyLength, 0.0f);
}

TEST_F(PassDriver, NothingMovesWhileATeamMateIsDown) {
    Personaje& runner = one->add<Personaje>();
    runner.vivo = false;
    ball->setPosition(engine::Vec3(-1.5f, 0.3f, 0.6f));
    driver->pase_derecha();
    // Half a second is longer than a whole glide, so a ball that was moving at all would be seen
    // away from its start.
    frames(30);
    EXPECT_FLOAT_EQ(ball->position().x, -1.5f);
}

TEST_F(PassDriver, VuelveTurnsAGlideBackFromWhereTheBallIs) {
    driver->pase_derecha();
    frames(9);
    const float turnAt = ball->position().x;
    driver->vuelve();
    EXPECT_TRUE(driver->llendo_al_jugador_2);
    EXPECT_FALSE(driver->llendo_al_jugador_1);
    // The way back starts from the x where the ball was turned, not from team-mate 1, so the ball
    // does not jump.
    EXPECT_FLOAT_EQ(driver->direccion, turnAt);
    // The team-mate the ball was heading for now counts as the passer and gets the countdown.
    EXPECT_EQ(oneScript->cont, 5);
    frames(30);
    EXPECT_FLOAT_EQ(ball->position().x, -1.5f);
    EXPECT_FALSE(driver->ultimoEstado);
}

}  // namespace
}  // namespace zintaro
