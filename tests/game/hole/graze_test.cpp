// Solids the hole only grazes, on the real scene: the magnet pulls each toward the opening while the hole
// goes by, and then it has either dropped in or stands still within a few frames. It never slides on
// beside the ball and drifts into it, and nothing keeps tumbling round the hole under the failure screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/generation/obstacle_factory.h"
#include "game/generation/obstacle_generator.h"
#include "game/generation/obstacle_kinds.h"
#include "game/hole/game_layers.h"
#include "game/hole/hole.h"
#include "game/hole/magnet.h"
#include "game/hole/obstacle.h"
#include "game/session_fixture.h"
#include "host/physics/box_collider.h"
#include "host/physics/cylinder_collider.h"
#include "host/physics/rigidbody.h"

namespace gametest {
namespace {

using host::Vec3;
using Quarro::Obstacle;
using Quarro::ObstacleType;

// A body still moving this many frames after the magnet let go of it does not count as settled.
constexpr int SettleFrames = 12;
// What a settled body may still creep, in world units, until the ball has gone by.
constexpr float Creep = 0.05f;

class Graze : public quarro_test::SessionTest {
  protected:
    // A started attempt on an empty road: no group comes, none stands.
    void StartOnEmptyRoad() {
        Start();
        Frames(5);
        Tap();
        Engine().FindComponent<Quarro::ObstacleGenerator>()->SetEnabled(false);
        Quarro::ForEachObstacleKind([](const auto& kind) {
            Tessel::Pool::PoolsManager::ReturnElements<typename std::decay_t<decltype(kind)>::Class>();
        });
        hole = Engine().FindComponent<Quarro::Hole>();
        magnet = Engine().FindComponent<Quarro::Magnet>();
        changerRadius = Engine().Find("HoleLayerChanger")->GetComponent<host::CylinderCollider>()->Radius();
        magnetRadius = magnet->Object().GetComponent<host::CylinderCollider>()->Radius();
    }

    Obstacle& Place(ObstacleType type, float x, float z) {
        Obstacle* o = Quarro::ObstacleFactory::GetObstacle(type);
        const float standing = 0.5f * o->GetTransform().LossyScale().y;
        o->SetPosition({x, standing, z});
        return *o;
    }

    // Half the obstacle's footprint across and along the road, as its mesh (the unit cube) stands now.
    static host::Vec2 HalfFootprint(const Obstacle& o) {
        const host::Mat4& m = o.GetTransform().LocalToWorld();
        return {0.5f * (std::abs(m[0][0]) + std::abs(m[1][0]) + std::abs(m[2][0])),
                0.5f * (std::abs(m[0][2]) + std::abs(m[1][2]) + std::abs(m[2][2]))};
    }
    // Whether the magnet's circle reaches the obstacle's footprint.
    bool InMagnet(const Obstacle& o) const {
        const Vec3 p = o.GetTransform().Position();
        const Vec3 h = magnet->GetTransform().Position();
        const host::Vec2 half = HalfFootprint(o);
        const float gx = std::max(0.0f, std::abs(p.x - h.x) - half.x);
        const float gz = std::max(0.0f, std::abs(p.z - h.z) - half.y);
        return std::hypot(gx, gz) < magnetRadius;
    }
    static bool Swallowed(const Obstacle& o) {
        return !o.Object().ActiveInHierarchy() || o.Object().Layer() == Quarro::GameLayers::ObstacleInHole;
    }

    Quarro::Hole* hole = nullptr;
    Quarro::Magnet* magnet = nullptr;
    float changerRadius = 0.0f;
    float magnetRadius = 0.0f;
};

// Obstacles of one kind beside the lane while the hole runs straight down the middle, each at another
// depth into the ring between the magnet's edge (depth 0) and the swallowing edge (depth 1).

class GrazeOfEveryKind : public Graze, public ::testing::WithParamInterface<ObstacleType> {};

TEST_P(GrazeOfEveryKind, DropsInOrStandsStillAndNeverClosesOnTheBall) {
    StartOnEmptyRoad();
    hole->SetLocalPosition(Vec3(0.0f));
    struct Watched {
        Obstacle* obstacle;
        float depth;  // into the ring between the magnet's edge (0) and the swallowing edge (1)
        bool touched = false;
        int releasedAt = -1;
        Vec3 settledAt{0.0f};
    };
    std::vector<Watched> watched;
    // Alternate sides, a few units apart, so that no two of them meet.
    float z = Quarro::Player::BallZ() + 14.0f;
    int side = 1;
    for (const float depth : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        Obstacle& o = Place(GetParam(), 0.0f, z);
        const float reach = magnetRadius + HalfFootprint(o).x;
        const float across = reach - depth * (magnetRadius - changerRadius) - 0.01f;
        o.SetPositionX(static_cast<float>(side) * across);
        watched.push_back({&o, depth});
        z += 4.0f;
        side = -side;
    }

    auto* ball = Quarro::Player::GetInstance();
    int pulled = 0;
    for (int frame = 0; frame < 600 && ball->GetPositionZ() < z + 2.0f; ++frame) {
        Frames(1);
        ASSERT_FALSE(ball->IsBroken()) << "frame " << frame << ": a grazed obstacle reached the ball";
        for (Watched& w : watched) {
            if (Swallowed(*w.obstacle)) continue;
            const bool in = InMagnet(*w.obstacle);
            if (in && !w.touched) ++pulled;
            w.touched = w.touched || in;
            if (in) w.releasedAt = -1;
            if (!in && w.touched && w.releasedAt < 0) w.releasedAt = frame;
            if (w.releasedAt >= 0 && frame == w.releasedAt + SettleFrames)
                w.settledAt = w.obstacle->GetTransform().Position();
            if (w.releasedAt >= 0 && frame > w.releasedAt + SettleFrames) {
                const float moved = glm::length(w.obstacle->GetTransform().Position() - w.settledAt);
                ASSERT_LT(moved, Creep) << "depth " << w.depth << ": still moving " << frame - w.releasedAt
                                        << " frames after the magnet let go";
            }
        }
    }
    EXPECT_GT(ball->GetPositionZ(), z) << "the ball did not get past them";
    EXPECT_EQ(pulled, static_cast<int>(watched.size())) << "the magnet reached only " << pulled;
    // The magnet is there to draw the nearest in.
    EXPECT_TRUE(
        std::any_of(watched.begin(), watched.end(), [](const Watched& w) { return Swallowed(*w.obstacle); }));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrazeOfEveryKind,
                         ::testing::Values(ObstacleType::Cube, ObstacleType::Cylinder, ObstacleType::Crystal,
                                           ObstacleType::Prism, ObstacleType::SmallCube,
                                           ObstacleType::SmallPin, ObstacleType::BigPrism,
                                           ObstacleType::SmallCrystal));

// Under the failure screen the hole stands still: whatever was sliding in its ring when the ball broke
// drops in or stops well within the screen's first second.
TEST_F(Graze, NothingTumblesRoundTheStillHoleAfterABreak) {
    StartOnEmptyRoad();
    Frames(30);
    auto& rock = host::CreateObject("Rock");
    Quarro::Player::GetInstance()->OnTriggerEnter(rock.AddComponent<host::BoxCollider>());
    Frames(2);
    ASSERT_TRUE(Quarro::Player::GetInstance()->IsBroken());

    const Vec3 centre = magnet->GetTransform().Position();
    std::vector<Obstacle*> loose;
    for (int k = 0; k < Quarro::ObstacleTypeCount; ++k) {
        // Round the ring, each already sliding past the hole as a graze leaves it.
        const float angle =
            6.2831853f * static_cast<float>(k) / static_cast<float>(Quarro::ObstacleTypeCount);
        const host::Vec2 out(std::cos(angle), std::sin(angle));
        Obstacle& o = Place(static_cast<ObstacleType>(k), 0.0f, 0.0f);
        const float at = magnetRadius + 0.5f * HalfFootprint(o).x;
        o.SetPosition({centre.x + out.x * at, o.GetPositionY(), centre.z + out.y * at});
        o.Object().GetComponent<host::Rigidbody>()->SetVelocity({-out.y * 2.5f, 0.0f, out.x * 2.5f});
        loose.push_back(&o);
    }
    Frames(45);
    std::vector<Vec3> after;
    for (Obstacle* o : loose) after.push_back(o->GetTransform().Position());
    Frames(60);
    for (std::size_t k = 0; k < loose.size(); ++k) {
        if (Swallowed(*loose[k])) continue;
        EXPECT_LT(glm::length(loose[k]->GetTransform().Position() - after[k]), Creep)
            << loose[k]->Object().Name() << " still moves round the hole";
    }
}

}  // namespace
}  // namespace gametest
