// Object pools: holders and copies, hook order, random choice, growth, the failures, and the two
// mended faults (a second return, destroying active elements).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../core/temp_assets.h"
#include "framework/events/events.h"
#include "framework/pool/pools_manager.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/tween/tweens.h"

namespace pooltest {
namespace {

using Tessel::Bind;
using Tessel::Events;
using Tessel::Pool::PoolableElement;
using Tessel::Pool::PoolsManager;

// Shared log of hook calls, filled by PoolCube::Note and by the preCreate callback of one test.
// Tests empty it again after their preparation, so that it holds just the hooks of the step being
// checked.
std::vector<std::string> g_hooks;

// Describes a component's state at the moment of the call, so a logged hook also shows whether the
// pool had already activated or moved the element. It uses the activity in the hierarchy, so an
// inactive parent counts as well.
std::string Where(const host::Component& c) {
    const host::Transform* parent = c.GetTransform().Parent();
    return std::string(c.Object().ActiveInHierarchy() ? "active" : "inactive") + " under " +
           (parent ? parent->Object().Name() : "nothing");
}

// Records every hook with the element's state, and subscribes to a game event while lent out, as the
// game's pooled elements do.
class PoolCube : public PoolableElement {
  public:
    void Subscribe() override {
        Note("Subscribe");
        Events::GamePreReset + Bind<&PoolCube::OnGamePreReset>(this);
    }
    void Unsubscribe() override {
        Note("Unsubscribe");
        Events::GamePreReset - Bind<&PoolCube::OnGamePreReset>(this);
    }
    void OnRetrieved() override { Note("OnRetrieved"); }
    // Both switches make the hook call back into the pool while a return is still in progress. The
    // counter goes down before the nested call, so the recursion ends even if that call runs this
    // hook again: starting from 1, a nested run would see 0.
    void OnReturned() override {
        Note("OnReturned");
        if (retrieveWhenReturned) PoolsManager::RetrieveElement<PoolCube>();
        if (returnsAgain > 0) {
            --returnsAgain;
            PoolsManager::ReturnElement(this);
        }
    }
    // The return runs Unsubscribe, so the cube leaves the event's subscriber list while that event
    // is still being called.
    void OnGamePreReset() { PoolsManager::ReturnElement(this); }

    // Static because the pool creates the cubes itself, which leaves a test no instance to
    // configure beforehand. The values outlive a test, so SetUp and TearDown both reset them.
    static inline bool retrieveWhenReturned = false;
    static inline int returnsAgain = 0;  // returns from inside its own return

  private:
    void Note(const char* hook) { g_hooks.push_back(std::string(hook) + " " + Where(*this)); }
};

class PoolRoad : public PoolableElement {};
// Registered as a component but named in no prefab, so it gets no pool.
class Unpooled : public PoolableElement {};

class PoolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::ComponentRegistry::Register<PoolCube>("PoolCube");
        host::ComponentRegistry::Register<PoolRoad>("PoolRoad");
        host::ComponentRegistry::Register<Unpooled>("Unpooled");
        // Some tests count warnings, so messages from earlier tests must not remain.
        host::Log::Clear();
        host::Log::SetEcho(false);
        // A fixed seed makes the random choices of template and waiting element repeatable.
        host::RandomSeed::Set(7);
        g_hooks.clear();
        PoolCube::retrieveWhenReturned = false;
        PoolCube::returnsAgain = 0;
        assets.Write("prefabs/cubes/cube_a.json",
                     R"({"name": "CubeA", "components": [{"type": "PoolCube"}]})");
        assets.Write("prefabs/cubes/cube_b.json",
                     R"({"name": "CubeB", "components": [{"type": "PoolCube"}]})");
        // Position, scale and child all differ from a bare object, so a copy that loses one of
        // them is noticed.
        assets.Write("prefabs/road.json", R"({"name": "Segment", "position": [0, 1, 5], "scale": [2, 2, 2],
            "components": [{"type": "PoolRoad"}], "children": [{"name": "Stripe"}]})");
        // Has no poolable component, so it must not add a pool: four prefabs, but two pools.
        assets.Write("prefabs/scenery.json", R"({"name": "Tree"})");
        // Comes last because the pools are built from the prefabs written above, which name the
        // component types registered at the start.
        PoolsManager::Setup();
    }
    void TearDown() override {
        // Must precede the return below: with this switch still on, the hook would take a cube
        // from the pool being returned and ReturnElements would throw.
        PoolCube::retrieveWhenReturned = false;
        PoolCube::returnsAgain = 0;
        // Lent-out cubes are subscribed to one of the engine's events: take them back before they die.
        if (PoolsManager::Pools().contains(typeid(PoolCube))) PoolsManager::ReturnElements<PoolCube>();
        host::Log::SetEcho(true);
    }

    // Throws std::out_of_range when the class has no pool.
    const PoolsManager::Pool& PoolOf(std::type_index type) { return PoolsManager::Pools().at(type); }
    const PoolsManager::Pool& Cubes() { return PoolOf(typeid(PoolCube)); }
    const PoolsManager::Pool& Roads() { return PoolOf(typeid(PoolRoad)); }

    // Declared before the engine, so it is built first and destroyed last; the files are there for
    // the engine's whole life.
    testsupport::TempAssets assets;
    host::Engine engine;
};

TEST_F(PoolsTest, SetUpMakesOnePoolPerClassWithAHolderAndNoElements) {
    ASSERT_EQ(PoolsManager::Pools().size(), 2u);
    EXPECT_EQ(Cubes().elementTemplates.size(), 2u);
    EXPECT_EQ(Cubes().elementTemplates[0]->Name(), "CubeA");
    EXPECT_EQ(Roads().elementTemplates.size(), 1u);
    for (const auto* pool : {&Cubes(), &Roads()}) {
        EXPECT_TRUE(pool->activeElements.empty());
        EXPECT_TRUE(pool->inactiveElements.empty());
        EXPECT_EQ(pool->holder->GetTransform().Parent(), nullptr);
        EXPECT_EQ(pool->holder->GetTransform().Position(), host::Vec3(0.0f));
        EXPECT_TRUE(pool->holder->Persistent());
        EXPECT_EQ(pool->holder->GetTransform().ChildCount(), 0);
    }
    EXPECT_EQ(Cubes().holder->Name(), "pool.PoolCube");
    EXPECT_EQ(Roads().holder->Name(), "pool.PoolRoad");
}

// The element takes the template's name, local transform and child, and is handed out active and
// persistent.
TEST_F(PoolsTest, TheFirstRetrievalCopiesATemplateUnderTheHolder) {
    PoolRoad* road = PoolsManager::RetrieveElement<PoolRoad>();
    ASSERT_NE(road, nullptr);
    host::GameObject& o = road->Object();
    EXPECT_EQ(o.Name(), "Segment");
    EXPECT_EQ(o.GetTransform().Parent(), &Roads().holder->GetTransform());
    EXPECT_EQ(o.GetTransform().LocalPosition(), host::Vec3(0.0f, 1.0f, 5.0f));
    EXPECT_EQ(o.GetTransform().LocalScale(), host::Vec3(2.0f));
    EXPECT_EQ(o.GetTransform().ChildCount(), 1);
    EXPECT_TRUE(o.ActiveInHierarchy());
    EXPECT_TRUE(o.Persistent());
    EXPECT_EQ(PoolsManager::GetActiveElements<PoolRoad>(), std::vector<PoolRoad*>{road});

    engine.UnloadScene();  // pools, holders and elements outlive scene loads
    EXPECT_EQ(PoolsManager::GetActiveElements<PoolRoad>().front()->Object().Name(), "Segment");
}

TEST_F(PoolsTest, RetrievalRunsPreCreateOnTheInactiveElementThenTheHooksOnTheActiveOne) {
    PoolCube* seen = nullptr;
    // The callback runs before activation and before Subscribe, so a caller can set up the element
    // before its hooks see it.
    PoolCube* cube = PoolsManager::RetrieveElement<PoolCube>([&](PoolCube* c) {
        seen = c;
        g_hooks.push_back("preCreate " + Where(*c));
    });
    EXPECT_EQ(seen, cube);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"preCreate inactive under pool.PoolCube",
                                                 "Subscribe active under pool.PoolCube",
                                                 "OnRetrieved active under pool.PoolCube"}));
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), 1u);
}

TEST_F(PoolsTest, ReturnRunsTheHooksThenDeactivatesAndReparentsUnderTheHolder) {
    host::GameObject& hole = engine.CreateObject("hole");
    // The offset separates local from world position. The cube at local (1, 2, 3) is at world (4,
    // 2, 3); a return that kept the world position would leave (4, 2, 3) as its local position
    // under the holder at the origin.
    hole.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    PoolCube* cube = PoolsManager::RetrieveElement<PoolCube>();
    cube->GetTransform().SetParent(&hole.GetTransform(), false);
    cube->SetLocalPosition({1.0f, 2.0f, 3.0f});
    g_hooks.clear();

    PoolsManager::ReturnElement(cube);
    // Both hooks still see the cube active and under the hole, because deactivation and the move
    // to the holder come after them.
    EXPECT_EQ(g_hooks,
              (std::vector<std::string>{"Unsubscribe active under hole", "OnReturned active under hole"}));
    EXPECT_FALSE(cube->Object().ActiveSelf());
    EXPECT_EQ(cube->GetTransform().Parent(), &Cubes().holder->GetTransform());
    EXPECT_EQ(cube->GetLocalPosition(), host::Vec3(1.0f, 2.0f, 3.0f));  // local values kept
    EXPECT_TRUE(Cubes().activeElements.empty());
    EXPECT_EQ(Cubes().inactiveElements, std::vector<PoolableElement*>{cube});
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), 0u);
}

TEST_F(PoolsTest, ReturningAnElementKillsItsRunningSequences) {
    PoolRoad* road = PoolsManager::RetrieveElement<PoolRoad>();
    bool finished = false;
    // No frame runs before the return, so the one-second move is still unfinished when it is
    // killed. Killing it must not run the finish callback.
    road->Sequence({road->MoveX(4.0f, 1.0f), road->OnFinish([&finished] { finished = true; })});
    PoolsManager::ReturnElement(road);
    EXPECT_FALSE(road->IsAnySequenceRunning());
    EXPECT_EQ(host::Tweens::AliveSequences(), 0u);
    EXPECT_FALSE(finished);
}

TEST_F(PoolsTest, AReturnedElementIsHandedOutAgainWithoutCreatingAnother) {
    PoolRoad* first = PoolsManager::RetrieveElement<PoolRoad>();
    PoolsManager::ReturnElement(first);
    PoolRoad* second = PoolsManager::RetrieveElement<PoolRoad>();
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->Object().ActiveInHierarchy());
    // A single child under the holder shows that the second retrieval made no new copy.
    EXPECT_EQ(Roads().holder->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(Roads().inactiveElements.empty());
}

// Four cubes out at once set the size. Taking three again after all are back creates nothing, so
// the size stays 4 and 4 - 3 = 1 is left waiting.
TEST_F(PoolsTest, APoolGrowsToTheMostElementsOutAtOnce) {
    std::vector<PoolCube*> out;
    for (int i = 0; i < 4; ++i) out.push_back(PoolsManager::RetrieveElement<PoolCube>());
    for (PoolCube* c : out) PoolsManager::ReturnElement(c);
    for (int i = 0; i < 3; ++i) PoolsManager::RetrieveElement<PoolCube>();
    EXPECT_EQ(PoolsManager::PoolSizes().at("PoolCube"), 4);
    EXPECT_EQ(Cubes().holder->GetTransform().ChildCount(), 4);
    EXPECT_EQ(Cubes().inactiveElements.size(), 1u);
}

TEST_F(PoolsTest, NewElementsAreCopiesOfEitherTemplateAtRandom) {
    std::map<std::string, int> names;
    // Nothing is returned in this loop, so each retrieval has to create a copy and choose a
    // template: about 30 of each are expected, and the limit of 15 leaves wide room.
    for (int i = 0; i < 60; ++i) ++names[PoolsManager::RetrieveElement<PoolCube>()->Object().Name()];
    // Checked before the lookups below, since operator[] would add a missing name and raise the
    // count.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_GT(names["CubeA"], 15);
    EXPECT_GT(names["CubeB"], 15);
}

TEST_F(PoolsTest, AWaitingElementIsChosenAtRandomNotTheMostRecentlyReturned) {
    std::vector<PoolCube*> five;
    for (int i = 0; i < 5; ++i) five.push_back(PoolsManager::RetrieveElement<PoolCube>());
    for (PoolCube* c : five) PoolsManager::ReturnElement(c);

    std::map<PoolCube*, int> handedOut;
    int mostRecent = 0;
    constexpr int kDraws = 500;
    for (int i = 0; i < kDraws; ++i) {
        // Returned elements are appended, so the back is the latest one. It must be read before
        // the retrieval, which takes an element out of the list.
        const PoolableElement* last = Cubes().inactiveElements.back();
        PoolCube* c = PoolsManager::RetrieveElement<PoolCube>();
        if (c == last) ++mostRecent;
        ++handedOut[c];
        PoolsManager::ReturnElement(c);
    }
    // Uniform over five: each about a fifth of the draws.
    EXPECT_EQ(handedOut.size(), 5u);
    for (const auto& [element, count] : handedOut) {
        // An even choice gives about 100 of the 500 draws to each cube; the limits are 50 and 150.
        // Always taking the newest or the oldest would break them.
        EXPECT_GT(count, kDraws / 10);
        EXPECT_LT(count, kDraws * 3 / 10);
    }
    EXPECT_GT(mostRecent, kDraws / 10);
    EXPECT_LT(mostRecent, kDraws * 3 / 10);
    EXPECT_EQ(Cubes().inactiveElements.size(), 5u);
}

// Each handler removes its own cube from the active list and its own subscription during the call;
// none of the three may be skipped because of that.
TEST_F(PoolsTest, ElementsReturningThemselvesInsideAnEventAllGoBack) {
    for (int i = 0; i < 3; ++i) PoolsManager::RetrieveElement<PoolCube>();
    Events::GamePreReset.Call();
    EXPECT_TRUE(Cubes().activeElements.empty());
    EXPECT_EQ(Cubes().inactiveElements.size(), 3u);
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), 0u);
}

TEST_F(PoolsTest, ASecondReturnOfAWaitingElementIsIgnoredAndLogged) {
    PoolCube* cube = PoolsManager::RetrieveElement<PoolCube>();
    PoolsManager::ReturnElement(cube);
    g_hooks.clear();
    PoolsManager::ReturnElement(cube);
    EXPECT_EQ(Cubes().inactiveElements, std::vector<PoolableElement*>{cube});
    // The repeated return stops before the hooks, so the cube is not unsubscribed twice.
    EXPECT_TRUE(g_hooks.empty());
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning, "second return"), 1);
    // Were it listed twice, two retrievals could hand out the same object.
    PoolCube* a = PoolsManager::RetrieveElement<PoolCube>();
    // The one waiting cube went to `a`, so this retrieval has to create a new copy.
    PoolCube* b = PoolsManager::RetrieveElement<PoolCube>();
    EXPECT_NE(a, b);
}

TEST_F(PoolsTest, AReturnFromInsideItsOwnReturnLeavesTheElementWaitingOnce) {
    PoolCube* cube = PoolsManager::RetrieveElement<PoolCube>();
    // One nested return: OnReturned hands the same cube back while the outer call has not finished
    // with it.
    PoolCube::returnsAgain = 1;
    PoolsManager::ReturnElement(cube);
    EXPECT_EQ(Cubes().inactiveElements, std::vector<PoolableElement*>{cube});
    EXPECT_TRUE(Cubes().activeElements.empty());
}

TEST_F(PoolsTest, ReturnElementsTakesEveryActiveElementBackOldestFirst) {
    std::vector<PoolCube*> out;
    for (int i = 0; i < 3; ++i) out.push_back(PoolsManager::RetrieveElement<PoolCube>());
    PoolCube* waiting = PoolsManager::RetrieveElement<PoolCube>();
    // Returned before the others, so it stands at the front of the waiting list in the expected
    // order below.
    PoolsManager::ReturnElement(waiting);
    EXPECT_EQ(PoolsManager::GetActiveElements<PoolCube>(), out);
    g_hooks.clear();

    PoolsManager::ReturnElements<PoolCube>();
    // Three active cubes with two hooks each; the one already waiting adds none.
    EXPECT_EQ(g_hooks.size(), 6u);
    EXPECT_EQ(g_hooks[0], "Unsubscribe active under pool.PoolCube");
    EXPECT_EQ(g_hooks[1], "OnReturned active under pool.PoolCube");
    EXPECT_TRUE(PoolsManager::GetActiveElements<PoolCube>().empty());
    const std::vector<PoolableElement*> expected{waiting, out[0], out[1], out[2]};
    EXPECT_EQ(Cubes().inactiveElements, expected);
    for (PoolCube* c : out) EXPECT_FALSE(c->Object().ActiveSelf());
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), 0u);
}

TEST_F(PoolsTest, ReturnElementsFailsNamingThePoolAndTheHookWhenAHookChangesTheSamePool) {
    PoolCube* first = PoolsManager::RetrieveElement<PoolCube>();
    PoolsManager::RetrieveElement<PoolCube>();
    // The first cube's OnReturned now takes an element from the pool while ReturnElements is
    // working through it. The oldest goes first, so the message must name `first`, not the second
    // cube.
    PoolCube::retrieveWhenReturned = true;
    try {
        PoolsManager::ReturnElements<PoolCube>();
        ADD_FAILURE() << "no failure raised";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(e.what(),
                  "The PoolCube pool was changed by the OnReturned hook of \"" + first->Object().Name() +
                      "\" while all its active elements were being returned; a hook must not take or "
                      "return elements of the pool being returned");
    }
}

TEST_F(PoolsTest, DestroyElementsReturnsActiveElementsFirstSoNoSubscriptionIsLeft) {
    PoolCube* a = PoolsManager::RetrieveElement<PoolCube>();
    PoolCube* b = PoolsManager::RetrieveElement<PoolCube>();
    PoolCube* waiting = PoolsManager::RetrieveElement<PoolCube>();
    PoolsManager::ReturnElement(waiting);
    // Handles can be asked whether their object is alive after it is gone, when the raw pointers
    // may no longer be used.
    host::Handle<PoolCube> handles[] = {a, b, waiting};
    ASSERT_EQ(Events::GamePreReset.SubscriberCount(), 2u);
    g_hooks.clear();

    PoolsManager::DestroyElements<PoolCube>();
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), 0u);
    // Two and not three: the waiting cube had already unsubscribed when it was returned.
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "Unsubscribe active under pool.PoolCube"), 2);
    EXPECT_FALSE(a->Object().ActiveInHierarchy());  // stopped at once, gone at the end of the frame
    EXPECT_TRUE(Cubes().activeElements.empty());
    EXPECT_TRUE(Cubes().inactiveElements.empty());

    // A late return of a destroyed element must not put it back in the pool.
    PoolsManager::ReturnElement(b);
    EXPECT_TRUE(Cubes().inactiveElements.empty());
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning, "destroyed"), 1);

    // Ends the frame, which carries out the pending destruction. The late return above has to come
    // before this, while `b` still points to an existing object.
    engine.Frame(0.02f);
    for (const auto& h : handles) EXPECT_FALSE(h.Alive());
    EXPECT_EQ(Cubes().holder->GetTransform().ChildCount(), 0);
    // The templates stay: the pool starts again from scratch.
    PoolCube* fresh = PoolsManager::RetrieveElement<PoolCube>();
    EXPECT_TRUE(fresh->Object().ActiveInHierarchy());
    EXPECT_EQ(Cubes().elementTemplates.size(), 2u);
}

TEST_F(PoolsTest, AnElementDestroyedWhileLentOutIsForgottenWhenReturned) {
    PoolCube* kept = PoolsManager::RetrieveElement<PoolCube>();
    PoolCube* doomed = PoolsManager::RetrieveElement<PoolCube>();
    doomed->Unsubscribe();  // its own clean-up, so that the event keeps no callback into it
    engine.Destroy(doomed->Object());
    // Comes before the frame that removes the object, so the pointer is still valid. The pool
    // drops the cube from its active list without adding it to the waiting one.
    PoolsManager::ReturnElement(doomed);
    engine.Frame(0.02f);
    EXPECT_EQ(PoolsManager::GetActiveElements<PoolCube>(), std::vector<PoolCube*>{kept});
    EXPECT_TRUE(Cubes().inactiveElements.empty());
    PoolsManager::ReturnElements<PoolCube>();  // touches only the living one
    EXPECT_EQ(Cubes().inactiveElements, std::vector<PoolableElement*>{kept});
}

TEST_F(PoolsTest, AClassWithoutTemplatesHasNoPool) {
    try {
        PoolsManager::RetrieveElement<Unpooled>();
        FAIL() << "retrieved a class without templates";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Unpooled"), std::string::npos) << e.what();
    }
    // Made outside the pools, to show that returning an element of a class without a pool fails
    // too.
    auto& stray = engine.CreateObject("stray").AddComponent<Unpooled>();
    EXPECT_THROW(PoolsManager::ReturnElement(&stray), std::out_of_range);
    EXPECT_THROW(PoolsManager::GetActiveElements<Unpooled>(), std::out_of_range);
    EXPECT_THROW(PoolsManager::ReturnElements<Unpooled>(), std::out_of_range);
    EXPECT_THROW(PoolsManager::DestroyElements<Unpooled>(), std::out_of_range);
    // Asking for a base class finds nothing either: pools are keyed by the exact class.
    EXPECT_THROW(PoolsManager::RetrieveElement<PoolableElement>(), std::out_of_range);
    // A null pointer has no class by which to look up a pool, so it raises a different exception
    // from a missing pool.
    EXPECT_THROW(PoolsManager::ReturnElement(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace pooltest
