// Screens and buttons authored in a scene file: derived fields and operations, click actions bound
// by object and operation name, and the load errors of bindings and fields.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/temp_assets.h"
#include "framework/ui/base_button_scale.h"
#include "framework/ui/canvas_manager.h"
#include "framework/ui/register_ui_types.h"
#include "host/core/asset_error.h"
#include "host/core/registry.h"
#include "host/core/resources.h"
#include "host/ui/register_ui.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// A screen as the game writes them: its own field and operation on top of the base's.
class TestFail : public Tessel::UI::CanvasElement {
  public:
    // Optional in a scene, so it stays 0 when the JSON leaves it out.
    float dim = 0.0f;
    int continues = 0;
    bool createdBeforeSubscribe = false;
    int subscribes = 0;

    void Continue() { ++continues; }
    // Notes whether Awake had already run at the moment of subscribing. Looking at created_ after
    // the load could not tell the order of the two.
    void Subscribe() override {
        ++subscribes;
        createdBeforeSubscribe = created_;
    }

    // The base's description comes along through the first call, which is how a scene can use
    // showTime, hideTime and InstantHide on this type next to its own field and operation.
    static void Describe(host::Fields<TestFail>& f) {
        DescribeCanvasElement(f);
        f.Optional("dim", &TestFail::dim).Operation("Continue", &TestFail::Continue);
    }

  protected:
    void Awake() override { created_ = true; }

  private:
    bool created_ = false;
};

// `button` is the JSON of the button's BaseButtonScale component; `screen` that of the TestFail.
std::string Scene(const std::string& button,
                  const std::string& screen = R"({"type": "TestFail", "showTime": 0.2, "dim": 0.5})") {
    // The nesting and the order of components matter to the error tests, which spell out paths by
    // index: the screen is components[1] of the first child, after its RectTransform, and the
    // button is components[2] of that child's own child, after RectTransform and Image. With
    // anchors and pivot at zero and a size of 200 by 200, the button covers the point (100, 100)
    // that the click test presses.
    return R"({"objects": [
      {"name": "UI", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "CanvasManager"}], "children": [
        {"name": "Fail", "id": "fail", "layer": "UI",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, )" +
           screen + R"(],
         "children": [
          {"name": "Continue", "id": "continue", "layer": "UI", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "sizeDelta": [200, 200]},
            {"type": "Image"}, )" +
           button + R"(]}]}]}]})";
}

class SceneBindingTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A scene names its component types as strings, so the host's, the framework's and the
        // test's own types must all be registered before a load.
        host::RegisterUiComponents();
        Tessel::UI::RegisterUiTypes();
        host::ComponentRegistry::Register<TestFail>("TestFail");
    }

    // The load's failure message, or "" when it loaded.
    std::string Load(const std::string& scene) {
        // Each call overwrites the same file, so one test can load several scenes in turn.
        assets.Write("scenes/ui.json", scene);
        try {
            host::Resources::LoadScene(*engine, "scenes/ui.json");
        } catch (const host::AssetError& e) {
            // The exception ends with this handler; the copy lets tests look at its file and field
            // afterwards. A successful load leaves the copy as it was.
            error = e;
            return e.what();
        }
        return "";
    }

    // Dereferences what it finds, so a scene with a TestFail must have been loaded. The registry
    // has hidden the screen by then, which means that the search has to take in inactive objects.
    TestFail& Fail() { return *engine->FindComponent<TestFail>(true); }

    testsupport::TempAssets assets;
    host::AssetError error{"", "", ""};
};

TEST_F(SceneBindingTest, AClickCallsTheBoundOperationsOfTheTargetInOrder) {
    ASSERT_EQ(Load(Scene(R"({"type": "BaseButtonScale", "onClick": [
        {"target": {"ref": "fail"}, "operation": "Continue"},
        {"target": {"ref": "fail"}, "operation": "InstantHide"}]})")),
              "");
    TestFail& fail = Fail();
    EXPECT_EQ(fail.dim, 0.5f);
    EXPECT_EQ(fail.showTime, 0.2f);
    // The registry came up with the scene: the screen was created before it subscribed, and is hidden.
    EXPECT_TRUE(fail.createdBeforeSubscribe);
    // The registry subscribes the screen during the load, and exactly once.
    EXPECT_EQ(fail.subscribes, 1);
    EXPECT_FALSE(fail.Object().ActiveSelf());

    // The button sits below the hidden screen, so the screen has to be shown before the button can
    // be pressed.
    fail.InstantShow();
    Press({100, 100});
    // Press and release each need a frame of their own to reach the button.
    Frames(1);
    Release({100, 100});
    Frames(1);
    EXPECT_EQ(fail.continues, 1);
    EXPECT_FALSE(fail.Object().ActiveSelf());  // InstantHide ran after Continue
}

// `binding` is the JSON of one onClick entry, and `field` is the part of the error's path that
// follows the button component.
struct BindingError {
    const char* name;
    const char* binding;
    const char* field;
    const char* problem;
};

class BindingErrors : public SceneBindingTest, public ::testing::WithParamInterface<BindingError> {};

TEST_P(BindingErrors, FailTheLoadNamingTheFileAndTheField) {
    const BindingError& c = GetParam();
    // A valid binding goes first, so the bad one is entry 1. An error that always pointed to the
    // first entry, or to the list as a whole, would not match.
    const std::string message =
        Load(Scene(std::string(R"({"type": "BaseButtonScale", "onClick": [)") +
                   R"({"target": {"ref": "fail"}, "operation": "Show"}, )" + c.binding + "]}"));
    const std::string button = "objects[0].children[0].children[0].components[2]";
    EXPECT_EQ(error.File(), "scenes/ui.json");
    EXPECT_EQ(error.Field(), button + c.field);
    // For NoSuchObject this gives the file, then the button's path with .onClick[1].target, then
    // the problem, joined by a colon and a space. Had the load succeeded, the message would be
    // empty and all three checks would fail.
    EXPECT_EQ(message, "scenes/ui.json: " + button + c.field + ": " + c.problem);
}

// The path goes down to the key at fault within the entry, even when that key is absent, as in
// NoOperationName. An unknown object is reported at target, and an operation that the object does
// not offer at operation.
INSTANTIATE_TEST_SUITE_P(
    NoSuchObjectOrOperation, BindingErrors,
    ::testing::Values(
        BindingError{"NoSuchObject", R"({"target": {"ref": "nowhere"}, "operation": "Continue"})",
                     ".onClick[1].target", "no object with id \"nowhere\""},
        BindingError{"NoSuchOperation", R"({"target": {"ref": "fail"}, "operation": "Retry"})",
                     ".onClick[1].operation", "object \"fail\" has no component with an operation \"Retry\""},
        // The button's object has components, but none declares an operation of that name.
        BindingError{"NoOperationOnThatObject", R"({"target": {"ref": "continue"}, "operation": "Continue"})",
                     ".onClick[1].operation",
                     "object \"continue\" has no component with an operation \"Continue\""},
        BindingError{"NotAReference", R"({"target": "fail", "operation": "Continue"})", ".onClick[1].target",
                     "expected {\"ref\": \"<object id>\"}"},
        BindingError{"NoOperationName", R"({"target": {"ref": "fail"}})", ".onClick[1].operation",
                     "missing field"},
        BindingError{"UnknownKey", R"({"target": {"ref": "fail"}, "operation": "Show", "argument": 1})",
                     ".onClick[1].argument", "unknown field"}),
    [](const ::testing::TestParamInfo<BindingError>& info) { return std::string(info.param.name); });

TEST_F(SceneBindingTest, PhaseTimesOutsideZeroToTenSecondsFailTheLoad) {
    const std::string button = R"({"type": "BaseButtonScale"})";
    // One value above the upper bound and one below the lower, each on a different field, so both
    // fields and both bounds are touched.
    for (const char* bad : {R"("showTime": 10.5)", R"("hideTime": -0.1)"}) {
        SCOPED_TRACE(bad);
        const std::string screen = std::string(R"({"type": "TestFail", )") + bad + "}";
        EXPECT_NE(Load(Scene(button, screen)), "");
        // The screen is components[1] here, unlike the button's index in the binding tests. The
        // expected field name is picked by looking for "show" in the JSON snippet.
        EXPECT_EQ(error.Field(),
                  std::string("objects[0].children[0].components[1].") +
                      (std::string(bad).find("show") != std::string::npos ? "showTime" : "hideTime"));
        EXPECT_NE(std::string(error.what()).find("expected seconds from 0 to 10"), std::string::npos);
    }
    // Both bounds are themselves allowed: 10 and 0 load without an error.
    EXPECT_EQ(Load(Scene(button, R"({"type": "TestFail", "showTime": 10, "hideTime": 0})")), "");
}

}  // namespace
}  // namespace uitest
