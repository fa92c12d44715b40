// The authored content as the main scene loads it: what the levels and the random pool must offer
// together, levels that ask more of the player one after another, and the fairness margins of the
// ball's and the hole's triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/ball/player.h"
#include "game/generation/generation_manager.h"
#include "game/generation/random_generator.h"
#include "game/hole/hole_layer_changer.h"
#include "game/hole/hole_material_updater.h"
#include "game/session_fixture.h"
#include "host/core/json.h"
#include "host/core/resources.h"
#include "host/physics/box_collider.h"
#include "host/physics/cylinder_collider.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace gametest {
namespace {

// The prefab of each obstacle kind, in ObstacleType order.
const char* const kKindPrefabs[] = {"cube",       "cylinder",  "crystal",   "prism",
                                    "small_cube", "small_pin", "big_prism", "small_crystal"};

// What one group template places.
struct GroupFacts {
    std::set<int> kinds;  // pooled kinds
    int obstacles = 0;
    // Counts obstacles, not groups, and serves as the measure of how hard a level is.
    int inThePath = 0;  // obstacles that reach within a ball's width of the road's middle
    bool turning = false;
    bool handPlaced = false;
};

float HalfWidth(const host::Json& scale) {
    return 0.5f * std::max(scale[0].get<float>(), scale[2].get<float>());
}

GroupFacts Facts(const host::Template& group) {
    constexpr float pathHalfWidth = 1.0f;  // the ball's radius and a margin
    GroupFacts f;
    const host::Json& root = group.Root();
    // Turning is settled in a pass of its own, because the holder that makes a group turn may be
    // listed after the obstacles whose reach depends on it.
    for (const host::Json& c : root.value("components", host::Json::array())) {
        if (c["type"] == "RotatableHolder") f.turning = true;
    }
    for (const host::Json& c : root.value("components", host::Json::array())) {
        if (c["type"] != "ObstaclesHolder") continue;
        // The number indexes kKindPrefabs directly, so it must lie between 0 and 7, and the order
        // of that table must match the obstacle types.
        const int kind = c["obstaclesType"].get<int>();
        f.kinds.insert(kind);
        const host::Json prefab =
            host::Resources::LoadJson(std::string("prefabs/obstacles/") + kKindPrefabs[kind] + ".json");
        for (const host::Json& p : c["positions"]) {
            ++f.obstacles;
            // This is the gap between the road's middle and the obstacle's inner edge. At x 1.4
            // with half width 0.45 it is 0.95 and counts as in the path; at x 1.5 it is 1.05 and
            // does not. Obstacles of a turning group always count, since turning can carry them
            // across the middle.
            const float reach = f.turning ? 0.0f : std::abs(p[0].get<float>()) - HalfWidth(prefab["scale"]);
            if (reach < pathHalfWidth) ++f.inThePath;
        }
    }
    // Every child of the root is taken for a hand-placed obstacle and judged by its authored x,
    // even in a turning group. Such a child needs a position and a scale of its own.
    for (const host::Json& child : root.value("children", host::Json::array())) {
        f.handPlaced = true;
        ++f.obstacles;
        if (std::abs(child["position"][0].get<float>()) - HalfWidth(child["scale"]) < pathHalfWidth)
            ++f.inThePath;
    }
    return f;
}

class AuthoredContent : public quarro_test::SessionTest {};

TEST_F(AuthoredContent, LevelsAndPoolTogetherOfferEveryKindTurningLargeAndHandPlacedGroups) {
    Start();
    const auto& levels = Quarro::GenerationManager::GetLevels();
    ASSERT_EQ(levels.size(), 5u);
    ASSERT_NE(RandomGenerator::Current().AllLevelInfo, nullptr);
    const auto& pool = *RandomGenerator::Current().AllLevelInfo;
    EXPECT_GE(pool.size(), 12u);

    std::vector<const host::Template*> all(pool.begin(), pool.end());
    for (const auto& level : levels)
        all.insert(all.end(), level.obstaclesTemplates.begin(), level.obstaclesTemplates.end());
    std::set<int> kinds;
    bool turning = false, large = false, handPlaced = false;
    for (const host::Template* group : all) {
        const GroupFacts f = Facts(*group);
        kinds.insert(f.kinds.begin(), f.kinds.end());
        turning |= f.turning;
        large |= f.obstacles > 30;
        handPlaced |= f.handPlaced;
        EXPECT_GT(f.obstacles, 0) << group->Path();
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(turning);
    EXPECT_TRUE(large);
    EXPECT_TRUE(handPlaced);
}

// Obstacles are placed asleep (they would otherwise spend their first seconds settling): that keeps
// the game as it was only if every group stands still where it is placed when it is awake.
TEST_F(AuthoredContent, EveryStandingGroupRestsWhereItIsPlaced) {
    Start();
    std::vector<const host::Template*> groups(RandomGenerator::Current().AllLevelInfo->begin(),
                                              RandomGenerator::Current().AllLevelInfo->end());
    for (const auto& level : Quarro::GenerationManager::GetLevels())
        groups.insert(groups.end(), level.obstaclesTemplates.begin(), level.obstaclesTemplates.end());
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    std::erase_if(groups, [](const host::Template* g) { return Facts(*g).turning; });  // kinematic

    // Far ahead of the ball, the hole and the level's own road, on a road of their own (in place before
    // them: a solid that appears wakes what it meets).
    constexpr float firstZ = 300.0f, spacing = 40.0f;
    host::GameObject& road = Engine().CreateObject("RoadUnderTest");
    road.SetLayer(10);
    road.GetTransform().SetPosition({0, -0.5f, firstZ + spacing * static_cast<float>(groups.size()) * 0.5f});
    road.AddComponent<host::BoxCollider>().SetSize({10, 1, spacing * static_cast<float>(groups.size() + 2)});
    Frames(2);
    for (std::size_t i = 0; i < groups.size(); ++i)
        host::Resources::Instantiate(*groups[i])
            .GetTransform()
            .SetPosition({0, 0, firstZ + spacing * static_cast<float>(i)});
    Frames(3);  // every obstacle placed and in the simulation

    struct Placed {
        host::Rigidbody* body;
        host::Vec3 position;
        host::Quat rotation;
    };
    std::vector<Placed> placed;
    for (host::Rigidbody* body : Engine().FindComponents<host::Rigidbody>()) {
        const host::Transform& t = body->Object().GetTransform();
        if (body->IsKinematic() || t.Position().z < firstZ - spacing * 0.5f) continue;
        EXPECT_TRUE(body->IsSleeping()) << body->Object().Name() << " was placed awake";
        body->WakeUp();
        placed.push_back({body, t.Position(), t.Rotation()});
    }
    ASSERT_GT(placed.size(), groups.size());
    Frames(180);
    for (const Placed& p : placed) {
        const host::Transform& t = p.body->Object().GetTransform();
        const auto group = static_cast<std::size_t>(std::lround((p.position.z - firstZ) / spacing));
        SCOPED_TRACE(groups.at(group)->Path() + ", " + p.body->Object().Name());
        EXPECT_LT(glm::length(t.Position() - p.position), 0.01f)
            << "moved by " << t.Position().x - p.position.x << ", " << t.Position().y - p.position.y << ", "
            << t.Position().z - p.position.z;
        EXPECT_GT(std::abs(glm::dot(t.Rotation(), p.rotation)), std::cos(glm::radians(0.5f)));
    }
}

TEST_F(AuthoredContent, EachAuthoredLevelPutsMoreInTheBallsPathThanTheOneBefore) {
    Start();
    // Starting at -1 lets the first level pass with any count, even 0; after that each level needs
    // strictly more than the one before.
    int previous = -1;
    for (const auto& level : Quarro::GenerationManager::GetLevels()) {
        int inThePath = 0;
        // A template listed several times in a level counts each time, as the ball meets it each
        // time.
        for (const host::Template* group : level.obstaclesTemplates) inThePath += Facts(*group).inThePath;
        EXPECT_GT(inThePath, previous) << level.name;
        previous = inThePath;
    }
}

// Where along the road one group reaches, from its near edge to its far edge (a turning group sweeps
// the circle of its farthest obstacle), and where its first obstacle in the ball's lane stands.
struct Footprint {
    float nearZ = 0.0f, farZ = 0.0f;
    // Stays at the largest float if nothing stands in the lane, which makes the check for an early
    // first obstacle fail instead of passing unnoticed.
    float firstInLane = std::numeric_limits<float>::max();
};

Footprint FootprintAt(const host::Template& group, float groupZ) {
    const host::Json& root = group.Root();
    bool turns = false;
    for (const host::Json& c : root.value("components", host::Json::array()))
        turns |= c["type"] == "RotatableHolder";
    std::vector<host::Vec2> offsets;  // x across, z along
    for (const host::Json& c : root.value("components", host::Json::array())) {
        if (c["type"] != "ObstaclesHolder") continue;
        for (const host::Json& p : c["positions"]) offsets.emplace_back(p[0].get<float>(), p[2].get<float>());
    }
    for (const host::Json& child : root.value("children", host::Json::array()))
        offsets.emplace_back(child["position"][0].get<float>(), child["position"][2].get<float>());
    // Near starts at the largest value and far at the lowest, so the first offset replaces both. A
    // group without obstacles would keep these reversed limits.
    Footprint f{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const host::Vec2 o : offsets) {
        // A turning group is measured by the circle it sweeps: an offset of (3, 4) in a group at z
        // 100 covers 95 to 105, whereas standing still it would be at 104 only.
        const float reach = turns ? glm::length(o) : std::abs(o.y);
        f.nearZ = std::min(f.nearZ, groupZ + (turns ? -reach : o.y));
        f.farZ = std::max(f.farZ, groupZ + (turns ? reach : o.y));
        // The lane is judged by the obstacle's centre, within half a unit of the middle. Turning
        // groups are left out, since where their obstacles are depends on the moment the ball
        // arrives.
        if (!turns && std::abs(o.x) < 0.5f) f.firstInLane = std::min(f.firstInLane, groupZ + o.y);
    }
    return f;
}

TEST_F(AuthoredContent, TheFirstLevelPutsAnObstacleInTheLaneWithinSecondsAndLeavesNoLongEmptyStretch) {
    Start();
    const float speed = Quarro::Player::GetInstance()->speed;
    const auto& level = Quarro::GenerationManager::GetLevels().at(0);
    const float start = static_cast<float>(Quarro::GenerationManager::GetStartObstaclePosition());
    const float spacing = static_cast<float>(Quarro::GenerationManager::GetDistanceBetweenObstacles());
    std::vector<Footprint> prints;
    // Groups stand in list order at equal distances, the first at the start position, so the index
    // alone gives each one's place.
    for (std::size_t i = 0; i < level.obstaclesTemplates.size(); ++i)
        prints.push_back(FootprintAt(*level.obstaclesTemplates[i], start + static_cast<float>(i) * spacing));
    ASSERT_FALSE(prints.empty());
    EXPECT_LT(prints.front().firstInLane / speed, 3.0f) << "seconds until the ball meets its first obstacle";
    // Starting at the first group's near edge makes its own gap 0; the road before it is covered
    // by the check on the first obstacle.
    float covered = prints.front().nearZ;
    for (const Footprint& f : prints) {
        EXPECT_LT((f.nearZ - covered) / speed, 2.0f) << "seconds of empty road before z = " << f.nearZ;
        // The farthest edge so far is kept, because a wide turning group can reach beyond the
        // group after it. Overlapping groups then give a negative gap, which passes.
        covered = std::max(covered, f.farZ);
    }
}

TEST_F(AuthoredContent, TheBallBreaksOnlyOnContactInsideItsMeshAndTheHoleSwallowsWhatTouchesItsRim) {
    Start();
    const Quarro::Player* ball = Quarro::Player::GetInstance();
    ASSERT_NE(ball, nullptr);
    const auto* lethal = ball->Object().GetComponent<host::SphereCollider>();
    ASSERT_NE(lethal, nullptr);
    const float visibleRadius = 0.5f * ball->GetTransform().LossyScale().x;  // the sphere mesh has radius 0.5
    // The lethal sphere must be smaller than the visible ball, so a near miss is forgiven, but
    // larger than three quarters of it, so the ball does not visibly sink into obstacles. For a
    // visible radius of 0.5 that means between 0.375 and 0.5.
    EXPECT_LT(lethal->Radius(), visibleRadius);
    EXPECT_GT(lethal->Radius(), 0.75f * visibleRadius);

    const auto* opening = session_->Engine().FindComponent<Quarro::HoleMaterialUpdater>();
    const auto* changer = session_->Engine().FindComponent<Quarro::HoleLayerChanger>();
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(changer, nullptr);
    const auto* swallowing = changer->Object().GetComponent<host::CylinderCollider>();
    ASSERT_NE(swallowing, nullptr);
    // The swallowing cylinder is at least as wide as the drawn opening, so touching the rim is
    // enough, but stays under 1.2 times its radius. An opening of 1.5 allows 1.5 up to just below
    // 1.8.
    EXPECT_GE(swallowing->Radius(), opening->radius);
    EXPECT_LT(swallowing->Radius(), 1.2f * opening->radius);
}

}  // namespace
}  // namespace gametest
