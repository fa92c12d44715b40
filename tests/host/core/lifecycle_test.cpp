/*
 * Records the steps of components and frame stages as strings in one shared list and compares the
 * list with the order the engine has to keep. Tests build objects in a fresh engine, clear the
 * list to drop the calls of the set-up, run frames by hand and read the list. Since both
 * components and stages write to the same list, it shows how their steps interleave. The later
 * tests look at the walk over many components, at lookups in the hierarchy and at handles to
 * destroyed objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/core/engine.h"
#include "host/core/frame_stage.h"
#include "host/core/log.h"

namespace {

using host::Component;
using host::Engine;
using host::GameObject;

// Shared by all recorders and stages, and cleared in SetUp, so one test does not see the calls of
// another.
std::vector<std::string> g_calls;
std::string g_nextTag;

class Recorder : public Component {
  public:
    // Read from the global while the component is being constructed. Awake can run inside
    // AddComponent, before the caller has a reference through which to set the tag.
    std::string tag = g_nextTag;
    bool throwInUpdate = false;

  protected:
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override {
        g_calls.push_back(tag + ".Update");
        // The call is noted before the throw, so a failing Update still shows in the list.
        if (throwInUpdate) throw std::runtime_error("update failed");
    }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Turns its object back on, once, while the object is being turned off.
class Reviver : public Recorder {
  protected:
    void OnDisable() override {
        Recorder::OnDisable();
        // The flag is cleared before SetActive runs, so if this hook is entered again it does not
        // turn the object on a second time.
        if (std::exchange(revive_, false)) Object().SetActive(true);
    }

  private:
    bool revive_ = true;
};

class StageRecorder : public host::FrameStage {
  public:
    void OnInput() override { g_calls.push_back("stage.Input"); }
    void OnFixedStep(float) override { g_calls.push_back("stage.Fixed"); }
    void OnTweens(float, float) override { g_calls.push_back("stage.Tweens"); }
    void OnRender() override { g_calls.push_back("stage.Render"); }
};

// The tag is known before the component's creation step runs.
Recorder& Add(GameObject& o, std::string tag) {
    // Has to come before AddComponent, which constructs the component and may already run its
    // Awake and OnEnable.
    g_nextTag = std::move(tag);
    return o.AddComponent<Recorder>();
}

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        host::Log::Clear();
    }
    Engine engine;
};

TEST_F(LifecycleTest, CreationRunsOnFirstActivationOnly) {
    GameObject& o = engine.CreateObject("o");
    o.SetActive(false);
    // On an inactive object the component is only constructed; Awake waits for the first
    // activation. The later activations bring OnEnable alone.
    Add(o, "a");
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ChildFollowsParentActivity) {
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.GetTransform());
    Add(child, "c");
    parent.SetActive(false);
    // The parent's state leaves the child's own flag untouched; only the combined state changes.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child is already off through its parent, so this adds no second OnDisable. Its own flag
    // then keeps it off when the parent returns, which is why no OnEnable follows.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable"}));
}

TEST_F(LifecycleTest, AnObjectTurnedBackOnWhileTurningOffKeepsItsComponentsRunning) {
    GameObject& o = engine.CreateObject("o");
    g_nextTag = "a";
    o.AddComponent<Reviver>();
    Add(o, "b");
    g_calls.clear();
    o.SetActive(false);
    EXPECT_TRUE(o.ActiveInHierarchy());
    // The hook of "a" turns the object on in the middle of the walk that turns it off. The walk
    // has to notice this and stop, or "b" would be disabled on an active object.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"})) << "b is never turned off";
    g_calls.clear();
    engine.Frame(1.0f / 60.0f);
    for (const char* update : {"a.Update", "b.Update"})
        EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), update), g_calls.end()) << update;
}

TEST_F(LifecycleTest, FrameOrderWithFixedSteps) {
    StageRecorder stage;
    engine.AddStage(stage);
    GameObject& o = engine.CreateObject("o");
    Add(o, "a");
    g_calls.clear();
    host::Time::SetFixedDeltaTime(0.02f);
    engine.Frame(0.025f);  // one fixed step
    // The fixed step shows for the stage but not for "a", which has not started yet: Start comes
    // after the fixed steps of the frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"stage.Input", "stage.Fixed", "a.Start", "a.Update",
                                                 "a.LateUpdate", "stage.Tweens", "stage.Render"}));
    // Started components take part in fixed steps; 0.025 + 0.025 leaves 0.05 → two more steps.
    g_calls.clear();
    engine.Frame(0.025f);
    // The first frame left 0.025 - 0.02 = 0.005 s. With 0.025 more that makes 0.03, enough for one
    // step of 0.02 with 0.01 left over.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"), 1);
    host::Time::SetTimeScale(0.5f);
    g_calls.clear();
    engine.Frame(0.02f);  // 0.01 scaled: accumulator 0.01+0.01 = 0.02 → one step
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate"), 1);
    EXPECT_FLOAT_EQ(host::Time::DeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(host::Time::UnscaledDeltaTime(), 0.02f);
    // The stage is a local and ends before the fixture's engine does, so the engine must let go of
    // it first.
    engine.RemoveStage(stage);
}

// Each kind of wait resumes at its own place in the frame: time and next-frame waits between the
// per-frame and after-update steps, end-of-frame waits after rendering.
TEST_F(LifecycleTest, RoutinesResumeAtTheirPlaceInTheFrameOrder) {
    struct Waiter : Recorder {
        host::Routine Waits() {
            co_await host::WaitForSeconds{0.01f};
            g_calls.push_back("seconds");
            co_await host::WaitForNextFrame{};
            g_calls.push_back("next frame");
            co_await host::WaitForSecondsRealtime{0.01f};
            g_calls.push_back("realtime");
            co_await host::WaitForEndOfFrame{};
            g_calls.push_back("end of frame");
        }
    };
    StageRecorder stage;
    engine.AddStage(stage);
    g_nextTag = "a";
    auto& waiter = engine.CreateObject("o").AddComponent<Waiter>();
    // Gets Start out of the way, so that it does not appear in the lists compared below.
    engine.Frame(0.016f);
    // Runs the routine up to its first wait. A frame of 0.016 s is longer than either timed wait
    // of 0.01 s, so each of them is over in the very next frame.
    waiter.StartRoutine(waiter.Waits());
    using Calls = std::vector<std::string>;
    // The last frame holds two entries of the routine: it resumes after the realtime wait, then
    // waits for the end of that same frame and resumes once more after rendering.
    const Calls frames[] = {
        {"stage.Input", "a.Update", "seconds", "a.LateUpdate", "stage.Tweens", "stage.Render"},
        {"stage.Input", "a.Update", "next frame", "a.LateUpdate", "stage.Tweens", "stage.Render"},
        {"stage.Input", "a.Update", "realtime", "a.LateUpdate", "stage.Tweens", "stage.Render",
         "end of frame"},
    };
    for (const Calls& expected : frames) {
        g_calls.clear();
        engine.Frame(0.016f);
        // How many fixed steps fall into a frame depends on the time saved up so far and is not
        // the subject here, so they are dropped.
        std::erase_if(g_calls, [](const std::string& c) { return c.find("Fixed") != std::string::npos; });
        EXPECT_EQ(g_calls, expected);
    }
    engine.RemoveStage(stage);
}

TEST_F(LifecycleTest, DestructionIsDeferredToEndOfFrame) {
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.GetTransform());
    Add(parent, "p");
    Add(child, "c");
    // Handles can be asked after the objects are gone, when the references above may no longer be
    // used.
    host::Handle<GameObject> hp(&parent), hc(&child);
    engine.Frame(0.016f);
    g_calls.clear();
    // Only marks the parent. Both objects stay alive until the end of the next frame, and the
    // child goes with its parent.
    engine.Destroy(parent);
    EXPECT_TRUE(hp.Alive());
    engine.Frame(0.016f);
    EXPECT_FALSE(hp.Alive());
    EXPECT_FALSE(hc.Alive());
    // Still updated in the frame it was destroyed in; then disabled and destroyed.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "p.Update"), g_calls.end());
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "c.OnDestroy"), g_calls.end());
    // Compares positions in the list: the parent has to be disabled before it is destroyed.
    EXPECT_LT(std::find(g_calls.begin(), g_calls.end(), "p.OnDisable"),
              std::find(g_calls.begin(), g_calls.end(), "p.OnDestroy"));
    EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(LifecycleTest, FailingStepIsLoggedAndStopsOnlyItself) {
    // The error is expected, so it is kept from being echoed; the log still counts it.
    host::Log::SetEcho(false);
    GameObject& o = engine.CreateObject("o");
    Add(o, "a").throwInUpdate = true;
    Add(o, "b");
    engine.Frame(0.016f);
    host::Log::SetEcho(true);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "update failed"), 1);
    // The exception ends only that one Update. The other component still gets its step, and even
    // "a" itself goes on to its LateUpdate.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.Update"), g_calls.end());
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.LateUpdate"), g_calls.end());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // Without the flag each frame would add another component.
            if (!spawned) {
                spawned = true;
                Add(Object(), "late");
            }
        }
        bool spawned = false;
    };
    GameObject& o = engine.CreateObject("o");
    o.AddComponent<Spawner>();
    engine.Frame(0.016f);
    // The new component is created and enabled inside the running Update, but its Start and Update
    // have to wait for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    engine.Frame(0.016f);
    // The first two entries are those checked above, so this is the first call of the second
    // frame.
    EXPECT_EQ(g_calls[2], "late.Start");
}

// The per-frame walk goes by creation order among parked components and components whose steps do
// nothing: one turned on ahead of it this frame runs, one turned off ahead of it does not, parked ones
// never do, and the order holds once destroyed components have left the list.
TEST_F(LifecycleTest, TheFrameWalkSeesComponentsTurnedOnAndOffAheadOfIt) {
    struct Switcher : Component {
        Component* turnOff = nullptr;
        Component* turnOn = nullptr;
        void Update() override {
            // The pointer is cleared as it is used, so each switch happens once and later frames
            // leave the components as they are.
            if (turnOff) std::exchange(turnOff, nullptr)->SetEnabled(false);
            if (turnOn) std::exchange(turnOn, nullptr)->SetEnabled(true);
        }
    };
    struct Quiet : Component {};  // no steps of its own
    // Created first, so its Update comes before those of all the recorders and both switched
    // components still lie ahead of the walk.
    auto& switcher = engine.CreateObject("switcher").AddComponent<Switcher>();
    std::vector<GameObject*> objects;
    std::vector<Recorder*> recorders;
    // Each object has a silent component and a recorder. Every third object is turned off, which
    // leaves 100 of the 150 recorders active; 70 and 100 are among the active ones.
    for (int i = 0; i < 150; ++i) {
        objects.push_back(&engine.CreateObject(std::to_string(i)));
        objects.back()->AddComponent<Quiet>();
        recorders.push_back(&Add(*objects.back(), std::to_string(i)));
        if (i % 3 == 2) objects.back()->SetActive(false);  // parked, as pooled objects are
    }
    engine.Frame(0.016f);
    // Number 70 is off when the frame begins and is turned on during it, so it has to run; number
    // 100 goes the other way and must not.
    recorders[70]->SetEnabled(false);
    switcher.turnOff = recorders[100];
    switcher.turnOn = recorders[70];
    g_calls.clear();
    engine.Frame(0.016f);

    auto updates = [] {
        std::vector<int> tags;
        for (const std::string& call : g_calls) {
            // The dot belongs to the test: "5.LateUpdate" also ends with "Update" but not with
            // ".Update". The number before the dot is the recorder's place in creation order.
            if (call.ends_with(".Update")) tags.push_back(std::stoi(call.substr(0, call.find('.'))));
        }
        return tags;
    };
    std::vector<int> expected;
    for (int i = 0; i < 150; ++i) {
        // Leaves 99 numbers: the 100 active ones without number 100. Comparing whole lists checks
        // the order too.
        if (i % 3 != 2 && i != 100) expected.push_back(i);
    }
    EXPECT_EQ(updates(), expected);

    // Destroys running and parked objects alike. The frame that follows carries the destruction
    // out, and only the one after it is compared.
    for (int i = 0; i < 60; ++i) engine.Destroy(*objects[static_cast<std::size_t>(i)]);
    engine.Frame(0.016f);
    g_calls.clear();
    engine.Frame(0.016f);
    std::erase_if(expected, [](int i) { return i < 60; });
    EXPECT_EQ(updates(), expected);
}

TEST_F(LifecycleTest, LookupsCoverChildrenInHierarchyOrderIncludingInactive) {
    GameObject& root = engine.CreateObject("root");
    GameObject& a = engine.CreateObject("a", &root.GetTransform());
    GameObject& b = engine.CreateObject("b", &root.GetTransform());
    GameObject& a1 = engine.CreateObject("a1", &a.GetTransform());
    Add(b, "b");
    Add(a1, "a1");
    a.SetActive(false);
    // The search goes depth first, so a1 under "a" comes before "b". Without the argument inactive
    // objects are skipped, and a1 is inactive through its parent.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>()->tag, "b");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true)->tag, "a1");
    auto all = root.GetComponentsInChildren<Recorder>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->tag, "a1");
    // Searching the whole engine also leaves out inactive objects by default, so only the
    // component of "b" counts.
    EXPECT_EQ(engine.FindComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveUnload) {
    GameObject& kept = engine.CreateObject("kept");
    kept.DontDestroyOnLoad();
    GameObject& gone = engine.CreateObject("gone");
    host::Handle<GameObject> hk(&kept), hg(&gone);
    engine.UnloadScene();
    EXPECT_TRUE(hk.Alive());
    // No frame has run since the unload, so unlike Destroy it takes the objects away at once.
    EXPECT_FALSE(hg.Alive());
}

TEST_F(LifecycleTest, StaleHandleDoesNotResolveToReusedSlot) {
    GameObject& a = engine.CreateObject("a");
    host::Handle<GameObject> h(&a);
    engine.DestroyImmediate(a);
    // The new object may take the slot just freed. The old handle has to stay dead even then, so a
    // slot alone cannot be what identifies an object.
    GameObject& b = engine.CreateObject("b");
    EXPECT_FALSE(h.Alive());
    EXPECT_TRUE(host::Handle<GameObject>(&b).Alive());
}

}  // namespace
