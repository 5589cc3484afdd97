// The stadium in the run: the grass, the crowd and the boards come toward the runners as fast as the
// obstacles do, the crowd's rows stack into whole stands facing the pitch, and the plain stand boxes it
// replaces keep rising with the run without being drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
    ASSERT_GT(metresPerOffset, 0.0f)
        << "the painting runs against the plane, so the scroll brings it toward the runners";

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

// Where the renderer puts a crowd face's figures: its grid on the face's own axes, counted from the
// object's origin, in figures (x along a row, y from row to row).
std::pair<engine::Vec2, engine::Vec2> gridSpan(const engine::InstancedMesh& crowd,
                                               const engine::InstancedMesh::Instance& face) {
    const glm::mat3 turn = glm::mat3_cast(crowd.turn);
    const engine::Vec3 centre = glm::transpose(turn) * face.offset;
    // The plane is 10 x 10 in its x and z.
    const engine::Vec2 half(5.0f * face.scale.x, 5.0f * face.scale.z);
    const engine::Vec2 middle(centre.x, centre.z);
    return {(middle - half) / crowd.figureSize, (middle + half) / crowd.figureSize};
}

TEST_F(StadiumInTheRun, CrowdRowsStackIntoWholeStandsFacingThePitch) {
    startRun();
    int crowds = 0;
    for (engine::InstancedMesh* crowd : world->findComponents<engine::InstancedMesh>()) {
        if (crowd->figureSize.x <= 0.0f) continue;
        ++crowds;
        const std::string name = crowd->object().name();
        ASSERT_EQ(crowd->mesh, engine::Mesh::Plane) << name;
        ASSERT_FALSE(crowd->instances.empty()) << name;
        // Faces that show their backs to the pitch are not drawn at all.
        const glm::mat3 turn = glm::mat3_cast(crowd->turn);
        const engine::Vec3 facing = turn * engine::Vec3(0.0f, 1.0f, 0.0f);
        for (const engine::InstancedMesh::Instance& face : crowd->instances) {
            const engine::Vec3 towardPitch = -crowd->object().localToWorld() * glm::vec4(face.offset, 1.0f);
            EXPECT_GT(facing.x * towardPitch.x + facing.z * towardPitch.z, 0.0f) << name;
            EXPECT_NEAR(facing.y, 0.0f, 1e-4f) << name << ": upright, so the figures stand up on the screen";
        }
        // Seen level, each row's face shows exactly its row of the grid: a gap would show the steps through
        // the crowd, an overlap the same spectators twice. The first row's reaches down below it.
        std::vector<std::pair<float, float>> rows;
        float along0 = 1e9f, along1 = -1e9f;
        for (const engine::InstancedMesh::Instance& face : crowd->instances) {
            const auto [low, high] = gridSpan(*crowd, face);
            along0 = std::min(along0, low.x);
            along1 = std::max(along1, high.x);
            if (std::none_of(rows.begin(), rows.end(),
                             [&](const auto& r) { return std::abs(r.second - high.y) < 1e-3f; }))
                rows.emplace_back(low.y, high.y);
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_GE(rows.size(), 10u) << name;
        EXPECT_LT(rows.front().first, 0.0f) << name;
        EXPECT_NEAR(rows.front().second, 1.0f, 1e-3f) << name;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            EXPECT_NEAR(rows[r].first, static_cast<float>(r), 1e-3f) << name << " row " << r;
            EXPECT_NEAR(rows[r].second, static_cast<float>(r + 1), 1e-3f) << name << " row " << r;
        }
        // Along a row, the sections of one row meet end to end over the whole stand.
        float covered = 0.0f;
        for (const engine::InstancedMesh::Instance& face : crowd->instances) {
            const auto [low, high] = gridSpan(*crowd, face);
            if (std::abs(high.y - rows.back().second) < 1e-3f) covered += high.x - low.x;
        }
        EXPECT_NEAR(covered, along1 - along0, 1e-2f) << name;
        // A scrolling crowd wraps after whole widths of its painted stretch, so the jump back shows nothing.
        if (crowd->wrapLength > 0.0f) {
            const float stretches = crowd->wrapLength / (crowd->figureSize.x * static_cast<float>(crowd->columns));
            EXPECT_NEAR(stretches, std::round(stretches), 1e-3f) << name;
        }
    }
    EXPECT_EQ(crowds, 3) << "both side stands and the end stand";
}

TEST_F(StadiumInTheRun, PlainStandsAreHiddenButKeepRisingWithTheFloodlights) {
    startRun();
    engine::GameObject& stadium = object("estadio");
    const engine::GameObject& towers = object("torresFocos");
    const float towersBefore = towers.position().y, stadiumBefore = stadium.position().y;
    // The back stand and both side stands: each keeps its box in the stadium, only undrawn.
    for (const char* name : {"grada", "gradaIzquierda", "gradaDerecha"}) {
        const engine::GameObject& plain = object(name);
        EXPECT_EQ(plain.parent(), &stadium) << name;
        const engine::MeshRenderer* r = plain.get<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr) << name;
        EXPECT_FALSE(r->enabled) << name;
    }
    steps(600);
    const float rose = stadium.position().y - stadiumBefore;
    EXPECT_GT(rose, 0.1f);
    EXPECT_NEAR(towers.position().y - towersBefore, rose, 1e-4f);
}

}  // namespace
}  // namespace zintaro::testing
