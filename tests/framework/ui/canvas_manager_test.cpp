// The screen registry: what it finds, the hidden and subscribed start, and the unsubscription at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui/canvas_manager.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using Strings = std::vector<std::string>;

class OpenRegistry : public Tessel::UI::CanvasManager {
  public:
    Strings Found() const {
        Strings names;
        for (const auto& screen : canvasElements) names.push_back(screen->Object().Name());
        return names;
    }
};

class CanvasManagerTest : public UiTest {
  protected:
    // root (registry) ┬ A (inactive) ─ A1
    //                 ├ plain ─ B (active)
    //                 └ C (inactive)
    void Build() {
        host::GameObject& root = Make("R");
        host::GameObject& a = Make("A", &root);
        a.SetActive(false);
        host::GameObject& c = Make("C", &root);
        c.SetActive(false);
        host::GameObject& b = Make("B", &Make("plain", &root));
        c.GetTransform().SetSiblingIndex(2);
        // A, A1 and C have never been active when the registry comes; B has.
        for (host::GameObject* o : {&a, &Make("A1", &a), &b, &c}) {
            LoggingScreen& s = Attach<LoggingScreen>(*o, [](auto&) {});
            s.log = &log;
            screens.push_back(&s);
        }
        root.SetActive(false);
        registry = &root.AddComponent<OpenRegistry>();
        root.SetActive(true);
    }

    std::vector<LoggingScreen*> screens;
    OpenRegistry* registry = nullptr;
};

TEST_F(CanvasManagerTest, FindsEveryScreenInHierarchyOrderAndLeavesEachCreatedSubscribedAndHidden) {
    Build();
    EXPECT_EQ(registry->Found(), (Strings{"A", "A1", "B", "C"}));
    EXPECT_EQ(log, (Strings{"A.Subscribe", "A1.Subscribe", "B.Subscribe", "C.Subscribe"}));
    for (LoggingScreen* s : screens) {
        SCOPED_TRACE(s->Object().Name());
        EXPECT_FALSE(s->Object().ActiveSelf());
        EXPECT_FALSE(s->IsAnySequenceRunning());
    }
    // A screen never active before is created when the registry activates it (A1 with its parent A),
    // before it subscribes; one created already is not created again.
    for (LoggingScreen* s : screens) {
        EXPECT_TRUE(s->awokeBeforeSubscribe) << s->Object().Name();
        EXPECT_EQ(s->awakeCount, 1) << s->Object().Name();
    }
}

TEST_F(CanvasManagerTest, SubscribedScreensAnswerTheirEventsAndUnsubscribeOnceWhenTheSceneGoes) {
    Build();
    log.clear();
    Tessel::Events::GameFailed.Call();
    EXPECT_TRUE(screens[2]->Object().ActiveSelf());
    EXPECT_EQ(log,
              (Strings{"C.OnStartShowing", "B.OnStartShowing", "A1.OnStartShowing", "A.OnStartShowing"}));
    log.clear();
    // Screens below the registry are destroyed first; the fixture checks that no subscriber is left.
    events.reset();
    engine.reset();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Strings{"A.Unsubscribe", "A1.Unsubscribe", "B.Unsubscribe", "C.Unsubscribe"}));
}

}  // namespace
}  // namespace uitest
