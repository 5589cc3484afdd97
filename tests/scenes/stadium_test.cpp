// The stadium in the run: the grass, the crowd and the boards come toward the runners as fast as the
// obstacles do, and the plain stand boxes it replaces keep rising with the run without being drawn.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class StadiumInTheRun : public GameplayTest {};

TEST_F(StadiumInTheRun, GrassCrowdAndBoardsComeTowardTheRunnersAtTheObstaclesSpeed) {
    startRun();
    frames(30);
    const engine::MeshRenderer& grass = on<engine::MeshRenderer>("Campo");
    // Metres along the pitch that one unit of the texture's offset moves the painting.
    const float planeLength = 10.0f * object("Campo").lossyScale().z;
    const float metresPerOffset = planeLength / -grass.material.textureScale.y;
    ASSERT_GT(metresPerOffset, 0.0f) << "the painting runs against the plane, so the scroll brings it toward the runners";

    const float offsetBefore = grass.material.textureOffset.y;
    const double timeBefore = engine::time::time();
    frames(60);
    const float seconds = static_cast<float>(engine::time::time() - timeBefore);
    ASSERT_GT(seconds, 0.5f);
    // A feature of the painting sits where (its texture coordinate) = (plane coordinate) + offset.
    const float grassSpeed = (grass.material.textureOffset.y - offsetBefore) * metresPerOffset / seconds;
    const float obstacleSpeed = spawner().velocidad;  // metres per second toward the runners
    ASSERT_GT(obstacleSpeed, 0.0f);
    EXPECT_NEAR(-grassSpeed, obstacleSpeed, 0.05f * obstacleSpeed);

    int scrolling = 0;
    for (engine::InstancedMesh* copies : world->findComponents<engine::InstancedMesh>()) {
        if (!copies->scrollWith) continue;
        ++scrolling;
        EXPECT_EQ(copies->scrollWith.get(), &grass) << copies->object().name();
        EXPECT_NEAR(copies->scrollRepeat, metresPerOffset, 1e-3f * metresPerOffset) << copies->object().name();
        EXPECT_GT(copies->wrapLength, 40.0f) << copies->object().name();
    }
    EXPECT_GE(scrolling, 3) << "both side crowds and the side boards";
}

TEST_F(StadiumInTheRun, PlainStandsAreHiddenButKeepRisingWithTheFloodlights) {
    startRun();
    engine::GameObject& stadium = object("estadio");
    const engine::GameObject& towers = object("torresFocos");
    const float towersBefore = towers.position().y, stadiumBefore = stadium.position().y;
    for (const engine::GameObject* plain : stadium.children()) {
        const engine::MeshRenderer* r = plain->get<engine::MeshRenderer>();
        if (r) {
            EXPECT_FALSE(r->enabled) << plain->name();
        }
    }
    steps(600);
    const float rose = stadium.position().y - stadiumBefore;
    EXPECT_GT(rose, 0.1f);
    EXPECT_NEAR(towers.position().y - towersBefore, rose, 1e-4f);
}

}  // namespace
}  // namespace zintaro::testing
