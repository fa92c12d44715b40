// The road: two segments at every reset, one more when the ball has gone a segment further, and each
// segment retired once the ball is two segments past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/flow/world_fixture.h"
#include "game/generation/road.h"
#include "game/generation/road_generator.h"
#include "track_assets.h"

namespace gametest {
namespace {

using Quarro::Road;
using Quarro::RoadGenerator;
using Tessel::Events;
using Tessel::Pool::PoolsManager;

class RoadTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteRoadPrefab(assets);
        PoolsManager::Setup();
        settings.startRoadPosition = -10;
        settings.roadLength = 20;
        ball = &Spawn<Quarro::Player>("Ball");
        generator = &Spawn<RoadGenerator>("RoadGenerator");
    }

    // z of every segment out of the pool, ascending.
    std::vector<float> Segments() const {
        std::vector<float> z;
        for (Road* r : PoolsManager::GetActiveElements<Road>()) z.push_back(r->GetPositionZ());
        std::sort(z.begin(), z.end());
        return z;
    }
    void BallAt(float z) {
        ball->SetPositionZ(z);
        Frames(1);
    }

    testsupport::TempAssets assets;
    Quarro::Player* ball = nullptr;
    RoadGenerator* generator = nullptr;
};

TEST_F(RoadTest, AResetLaysTwoSegmentsFromTheStartPosition) {
    Events::GamePostReset.Call();
    EXPECT_EQ(Segments(), (std::vector<float>{-10, 10}));
    EXPECT_EQ(generator->generationPosition, 30);
}

TEST_F(RoadTest, TheNextSegmentComesOnceTheBallIsStrictlyASegmentPastWhereTheLastWasLaid) {
    Events::GamePostReset.Call();
    BallAt(10.0f);
    EXPECT_EQ(Segments().size(), 2u);
    BallAt(10.5f);  // past -10 + 20: the third segment, at 30
    EXPECT_EQ(Segments(), (std::vector<float>{-10, 10, 30}));
    // The threshold now runs from where the ball was: 10.5 + 20. (The segment at -10 is retired at 30+.)
    BallAt(30.5f);
    EXPECT_EQ(Segments(), (std::vector<float>{10, 30}));
    BallAt(30.6f);
    EXPECT_EQ(Segments(), (std::vector<float>{10, 30, 50}));
}

TEST_F(RoadTest, AHugeStepStillLaysOneSegmentAFrame) {
    Events::GamePostReset.Call();
    BallAt(500.0f);
    EXPECT_EQ(generator->generationPosition, 50);
    EXPECT_EQ(generator->playerLastPosition, 500.0f);
    BallAt(505.0f);  // not a segment past 500 yet
    EXPECT_EQ(generator->generationPosition, 50);
}

TEST_F(RoadTest, ASegmentIsRetiredOnlyWhenTheBallIsStrictlyTwoLengthsPastIt) {
    Events::GamePostReset.Call();
    Road* at10 = nullptr;
    for (Road* r : PoolsManager::GetActiveElements<Road>()) {
        if (r->GetPositionZ() == 10.0f) at10 = r;
    }
    ASSERT_NE(at10, nullptr);
    BallAt(50.0f);
    EXPECT_TRUE(at10->Object().ActiveSelf());
    BallAt(50.01f);
    EXPECT_FALSE(at10->Object().ActiveSelf());
    const auto active = PoolsManager::GetActiveElements<Road>();
    EXPECT_EQ(std::find(active.begin(), active.end(), at10), active.end());
}

TEST_F(RoadTest, ResetsInARowReturnEverySegmentAndLayExactlyTwo) {
    Events::GamePostReset.Call();
    BallAt(15.0f);
    ASSERT_EQ(Segments().size(), 3u);
    for (int i = 0; i < 2; ++i) {
        ball->SetPositionZ(0.0f);
        Events::GamePreReset.Call();
        EXPECT_TRUE(Segments().empty());
        Events::GamePostReset.Call();
        EXPECT_EQ(Segments(), (std::vector<float>{-10, 10}));
        EXPECT_EQ(Events::GamePreReset.SubscriberCount(), 2u + 1u);  // two segments and the ball
    }
    EXPECT_EQ(PoolsManager::PoolSizes().at("Road"), 3);
}

TEST_F(RoadTest, ARetrievedSegmentIsPlacedBeforeItIsActive) {
    // A waiting segment stands wherever it was returned; it must never show there.
    Events::GamePostReset.Call();
    Events::GamePreReset.Call();
    std::vector<float> placedAtActivation;
    struct Watch : host::Component {
        std::vector<float>* out = nullptr;
        void OnEnable() override { out->push_back(GetTransform().Position().z); }
    };
    for (Tessel::Pool::PoolableElement* r : {PoolsManager::Pools().at(typeid(Road)).inactiveElements[0],
                                             PoolsManager::Pools().at(typeid(Road)).inactiveElements[1]}) {
        r->Object().AddComponent<Watch>().out = &placedAtActivation;
    }
    generator->generationPosition = 200;
    generator->Generate();
    generator->Generate();
    std::sort(placedAtActivation.begin(), placedAtActivation.end());
    EXPECT_EQ(placedAtActivation, (std::vector<float>{200, 220}));
}

}  // namespace
}  // namespace gametest
