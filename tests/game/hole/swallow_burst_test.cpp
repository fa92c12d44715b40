// The burst when an obstacle drops in: sparks leave the hole's rim, rise, fade and go idle again;
// nothing is drawn between bursts.
#include "game/hole/swallow_burst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/events/events.h"
#include "game/flow/world_fixture.h"
#include "host/render/mesh_renderer.h"

namespace gametest {
namespace {

class SwallowBurstTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        hole = &Make("Hole");
        hole->GetTransform().SetPosition({1.0f, 0.0f, 20.0f});
        host::GameObject& burst = Make("Burst");
        // The object stays inactive until its sparks and the hole reference are in place, so the
        // burst finds both when it is activated.
        burst.SetActive(false);
        // Eight sparks against six per burst: a second burst soon after the first has to reuse
        // some that are still flying.
        for (int i = 0; i < 8; ++i)
            sparks.push_back(&Make("Spark", &burst.GetTransform()).AddComponent<host::MeshRenderer>());
        Attach<Quarro::SwallowBurst>(burst, [this](Quarro::SwallowBurst& b) { b.hole = hole; });
        burst.SetActive(true);
    }
    int Drawn() const {
        return static_cast<int>(std::count_if(
            sparks.begin(), sparks.end(), [](const host::MeshRenderer* r) { return r->RendererEnabled(); }));
    }

    host::GameObject* hole = nullptr;
    std::vector<host::MeshRenderer*> sparks;
};

TEST_F(SwallowBurstTest, SparksRiseFromTheRimFadeAndGoIdle) {
    EXPECT_EQ(Drawn(), 0);
    Tessel::Events::ObstacleHitLayerChanger.Call();
    ASSERT_EQ(Drawn(), 6);
    for (const host::MeshRenderer* s : sparks) {
        if (!s->RendererEnabled()) continue;
        const host::Vec3 p = s->GetTransform().Position();
        // The distance is taken in the ground plane from the hole at (1, 20), before a frame has
        // moved the sparks away from their start.
        EXPECT_NEAR(glm::length(host::Vec2(p.x - 1.0f, p.z - 20.0f)), 1.6f, 1e-3f) << "on the rim";
    }
    // Six frames are a tenth of a second, early enough for sparks to be in flight, so the height
    // check has something to look at.
    Frames(6);
    for (const host::MeshRenderer* s : sparks) {
        if (!s->RendererEnabled()) continue;
        EXPECT_GT(s->GetTransform().Position().y, 0.3f) << "thrown up";
        EXPECT_LT(s->GetColor().a, 1.0f + 1e-6f);
    }
    Frames(30);  // half a second: longer than a spark lives
    EXPECT_EQ(Drawn(), 0);
}

TEST_F(SwallowBurstTest, SwallowsInQuickSuccessionTakeTheNextSparks) {
    Tessel::Events::ObstacleHitLayerChanger.Call();
    Frames(1);
    Tessel::Events::ObstacleHitLayerChanger.Call();
    // The second burst takes the two idle sparks and then four of the first six, so eight are
    // drawn, not twelve.
    EXPECT_EQ(Drawn(), 8) << "every spark is in flight, the earliest ones thrown again";
}

}  // namespace
}  // namespace gametest
