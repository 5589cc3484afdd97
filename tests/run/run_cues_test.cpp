// The run's cues: a level-up, every 100 m, passing the best distance and a near miss each play their
// own clip from the cues' source, once; a continued run does not replay what it carried.
#include "run/run_cues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "art/art.h"
#include "common/stored_keys.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class RunCuesTest : public GameplayTest {
protected:
    static RunCues& cues() { return on<RunCues>("RunCues"); }
    // The clips the cues' source played while `what` ran, as the trace heard them.
    std::vector<std::string> cuesPlayedDuring(const std::function<void()>& what) {
        engine::trace::captureToMemory();
        what();
        engine::trace::close();
        const std::string trace = engine::trace::takeCaptured();
        std::vector<std::string> clips;
        const std::string mark = "\"object\":\"RunCues\",\"clip\":\"";
        for (std::size_t at = trace.find(mark); at != std::string::npos; at = trace.find(mark, at + 1)) {
            const std::size_t from = at + mark.size();
            clips.push_back(trace.substr(from, trace.find('"', from) - from));
        }
        return clips;
    }
    // An obstacle set down the given lane's middle, this far ahead of the runners.
    engine::GameObject& obstacleAt(int lane, float z) {
        engine::GameObject& o = *spawner().EnemigosInactivos.front();
        o.setActive(true);
        o.setPosition(engine::Vec3(1.5f * static_cast<float>(lane - 1), 0.0f, z));
        return o;
    }
};

TEST_F(RunCuesTest, EachEventPlaysItsOwnClipOnce) {
    struct Case {
        const char* what;
        int record;
        std::function<void()> event;
        const char* clip;
    };
    const Case cases[] = {
        {"a level-up", 0,
         [] {
             juego().puntos = 20;
             juego().nivel = 3.0f;
             juego().subirNivel();
         },
         "subida"},
        {"100 m", 0, [] { juego().addMarcador(100 - juego().puntos); }, "cien"},
        {"the best passed", 40, [] { juego().addMarcador(41 - juego().puntos); }, "fanfarria"},
        {"a near miss", 0,
         [this] {
             // The right-hand runner steps into the right lane and straight out again (the pair opened
             // up, then closed up on the left); an obstacle comes down that lane past the runners.
             tapRight();
             tapLeft();
             ASSERT_NE(derecho().carrilActual, 2);
             engine::GameObject& o = obstacleAt(2, 0.05f);
             steps(1);
             o.setPosition(engine::Vec3(1.5f, 0.0f, -0.05f));
             steps(1);
         },
         "casi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::settings::setInt(keys::kRecord, c.record);
        engine::settings::setInt(keys::kTutorial, 3);
        startRun();
        // The steps of pace at 60 and 70 m are level-ups of their own.
        juego().subreMedioNivel = juego().subeCuartoNivel = false;
        steps(3);
        EXPECT_TRUE(cuesPlayedDuring([] {}).empty());
        const std::vector<std::string> heard = cuesPlayedDuring([&] {
            c.event();
            steps(30);
        });
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.clip);
        EXPECT_TRUE(cuesPlayedDuring([&] { steps(60); }).empty()) << "once";
    }
}

TEST_F(RunCuesTest, AnObstacleDownALaneLeftAWhileAgoIsNoNearMiss) {
    engine::settings::setInt(keys::kTutorial, 3);
    startRun();
    tapRight();
    tapLeft();
    steps(60);  // the right lane was left a second ago
    const std::vector<std::string> heard = cuesPlayedDuring([&] {
        engine::GameObject& o = obstacleAt(2, 0.05f);
        steps(1);
        o.setPosition(engine::Vec3(1.5f, 0.0f, -0.05f));
        steps(1);
    });
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(cues().casiOidos, 0);
}

TEST_F(RunCuesTest, AContinuedRunCuesOnlyWhatItPassesAfresh) {
    engine::settings::setInt(keys::kTutorial, 3);
    engine::settings::setInt(keys::kRecord, 150);
    startRun();
    juego().subreMedioNivel = juego().subeCuartoNivel = false;
    juego().addMarcador(230);  // past the best and two hundreds already, as a carried run starts
    cues().empezado = false;
    const std::vector<std::string> carried = cuesPlayedDuring([&] { steps(5); });
    EXPECT_TRUE(carried.empty());
    const std::vector<std::string> next = cuesPlayedDuring([&] {
        juego().addMarcador(300 - juego().puntos);
        steps(5);
    });
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0], "cien");
}

TEST_F(RunCuesTest, EveryCueClipIsMade) {
    loadGameplay();
    std::set<std::string> made;
    for (const auto& [name, make] : art::sounds()) made.insert(name);
    const RunCues& c = cues();
    for (const std::string* clip : {&c.clipCasi, &c.clipNivel, &c.clipCien, &c.clipRecord})
        EXPECT_TRUE(made.count(*clip)) << *clip;
}

}  // namespace
}  // namespace zintaro::testing
