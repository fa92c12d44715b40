/*
 * Each test writes small JSON files into a temporary folder, points Resources at it, and loads
 * them through the same calls a program would use. The checks then follow the result: the objects,
 * references, assets and templates a good file yields, or the file and field a bad one is refused
 * with. Spinner and Marker are the component kinds the files name and Speed is the asset kind; the
 * fixture registers all three by name before any file is read. The later tests hold a failed build
 * to leaving the engine's root list as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host/core/engine.h"
#include "host/core/registry.h"
#include "host/core/resources.h"

namespace {

using host::AssetError;
using host::Resources;

// Authored test kinds.
struct Speed : host::DataAsset {
    float value = 0;
    std::vector<int> steps;
    // Only "steps" is declared through Optional; fast.json further down leaves it out and still
    // loads.
    static void Describe(host::Fields<Speed>& f) {
        f.Add("value", &Speed::value).Optional("steps", &Speed::steps);
    }
};
// Has one field for each way a file can supply a value: a plain number, an object named by its id
// in the scene, an asset named by path and a template named by path. All four are optional, so
// {"type": "Spinner"} alone is a valid component.
struct Spinner : host::Component {
    float rate = 1;
    host::Handle<host::GameObject> target;
    const Speed* speed = nullptr;
    const host::Template* spawn = nullptr;
    // Static, so it collects names across all Spinners and outlives a test; SetUp clears it so
    // that one test's names do not show up in the next.
    static inline std::vector<std::string> awakeOrder;
    void Awake() override { awakeOrder.push_back(Object().Name()); }
    static void Describe(host::Fields<Spinner>& f) {
        f.Optional("rate", &Spinner::rate)
            .Optional("target", &Spinner::target)
            .Optional("speed", &Spinner::speed)
            .Optional("spawn", &Spinner::spawn);
    }
};
// Has no fields, which lets a template carry a component without being one that
// TemplatesWith<Spinner> may return.
struct Marker : host::Component {};

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The names given here are the ones the JSON uses in "type" and "assetType"; a type with
        // no registration is refused as unknown, as the "Nope" case shows.
        host::ComponentRegistry::Register<Spinner>("Spinner");
        host::ComponentRegistry::Register<Marker>("Marker");
        host::AssetRegistry::Register<Speed>("Speed");
        // The random suffix keeps test processes running at the same time out of each other's
        // files.
        root_ =
            std::filesystem::temp_directory_path() / ("quarro-res-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "prefabs");
        Resources::SetRoot(root_);
        Spinner::awakeOrder.clear();
    }
    void TearDown() override {
        // The root goes back to the real asset folder before the temporary one is deleted, so
        // Resources is not left pointing at a folder that is gone.
        Resources::SetRoot(QUARRO_ASSET_DIR);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& path, const std::string& text) {
        // Makes the parent folder first, because opening an ofstream does not create folders and
        // paths such as settings/fast.json need one.
        std::filesystem::create_directories((root_ / path).parent_path());
        // The stream is a temporary, so it is closed at the end of this statement and the whole
        // text is on disk before a loader opens the file. Writing to a path again replaces its
        // text.
        std::ofstream(root_ / path) << text;
    }
    // Returns the error text, or "loaded" when nothing was thrown. No expected message starts with
    // that word, so a bad scene that loads after all fails its case.
    std::string LoadError(const std::string& scene) {
        Write("scene.json", scene);
        host::Engine engine;
        try {
            Resources::LoadScene(engine, "scene.json");
        } catch (const AssetError& e) {
            return e.what();
        }
        return "loaded";
    }

    std::filesystem::path root_;
};

// Object A refers to id "b", which is defined after it, so the reference can only be resolved once
// B exists as well.
TEST_F(ResourcesTest, SceneResolvesReferencesAssetsAndTemplatesBeforeCreationSteps) {
    Write("speed.json", R"({"assetType": "Speed", "value": 2.5, "steps": [1, 2]})");
    Write("prefabs/ring.json", R"({"name": "Ring", "components": [{"type": "Marker"}]})");
    Write("scene.json", R"({"objects": [
        {"name": "A", "layer": "UI", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Spinner", "rate": 4, "target": {"ref": "b"}, "speed": "speed.json",
                         "spawn": "prefabs/ring.json"}],
         "children": [{"name": "A1", "active": false, "components": [{"type": "Spinner"}]}]},
        {"name": "B", "id": "b", "prefab": "prefabs/ring.json"}]})");
    host::Engine engine;
    std::vector<std::string> loaded;
    // Connected before the load, since the scene is reported during LoadScene.
    engine.SceneLoaded().Connect([&](const std::string& s) { loaded.push_back(s); });
    Resources::LoadScene(engine, "scene.json");

    auto* a = engine.Find("A");
    ASSERT_NE(a, nullptr);
    auto* spinner = a->GetComponent<Spinner>();
    EXPECT_EQ(spinner->rate, 4);
    EXPECT_EQ(spinner->target.Get(), engine.Find("B"));  // a prefab instance renamed in the scene
    EXPECT_EQ(spinner->speed->value, 2.5f);
    EXPECT_EQ(spinner->speed->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(spinner->spawn->Name(), "Ring");
    // The scene gives the layer by name, and "UI" is layer 5.
    EXPECT_EQ(a->Layer(), 5);
    EXPECT_TRUE(a->CompareTag("Player"));
    // A turn of 90 degrees about y brings forward onto the x axis; the tolerance absorbs rounding
    // in the rotation.
    EXPECT_NEAR(a->GetTransform().Forward().x, 1.0f, 1e-5f);
    // The inactive child has not run its creation step; the scene was reported once, after the steps.
    EXPECT_EQ(Spinner::awakeOrder, (std::vector<std::string>{"A"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"scene.json"}));

    // The template pointer held by the component can be instantiated directly, here under A
    // instead of as a root.
    host::GameObject& copy = Resources::Instantiate(*spinner->spawn, &a->GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &a->GetTransform());
    EXPECT_NE(copy.GetComponent<Marker>(), nullptr);
}

// Nothing is loaded beforehand, so both searches have to find the files under the root themselves.
// notes.json has no assetType and must be passed over without an error.
TEST_F(ResourcesTest, FindsTemplatesAndAssetsByKind) {
    Write("prefabs/b.json", R"({"name": "WithSpinner", "components": [{"type": "Spinner"}]})");
    Write("prefabs/a.json", R"({"name": "Plain", "components": [{"type": "Marker"}]})");
    Write("settings/fast.json", R"({"assetType": "Speed", "value": 9})");
    Write("settings/notes.json", R"({"hello": 1})");
    auto spinners = Resources::TemplatesWith<Spinner>();
    ASSERT_EQ(spinners.size(), 1u);
    EXPECT_EQ(spinners[0]->Name(), "WithSpinner");
    // Asking for the base class matches both templates, since Spinner and Marker each derive from
    // Component.
    EXPECT_EQ(Resources::TemplatesWith<host::Component>().size(), 2u);
    auto speeds = Resources::AssetsOf<Speed>();
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0]->value, 9);
}

// The message is the start of the expected error, not all of it.
struct BadScene {
    const char* json;
    const char* message;
};

class ResourcesErrors : public ResourcesTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(ResourcesErrors, NameTheFileAndField) {
    const std::string error = LoadError(GetParam().json);
    // rfind with position 0 can match only at the very start, so this is a prefix test. It lets a
    // message stop before text that varies, such as the temporary folder's path or the parser's
    // own wording.
    EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
}

// The path in a message counts from zero and goes as deep as the fault: an unknown type stops at
// components[0], a bad value goes on to .rate. A missing asset has its own error appended to the
// field that named it, and text that is not JSON gives the file alone.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ResourcesErrors,
    ::testing::Values(
        BadScene{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "scene.json: objects[0].components[0]: unknown component type \"Nope\""},
        BadScene{R"({"objects": [{"components": [{"type": "Spinner", "rate": "fast"}]}]})",
                 "scene.json: objects[0].components[0].rate: expected a number"},
        BadScene{R"({"objects": [{"components": [{"type": "Spinner", "rat": 1}]}]})",
                 "scene.json: objects[0].components[0].rat: unknown field"},
        BadScene{R"({"objects": [{"components": [{"type": "Spinner", "target": {"ref": "x"}}]}]})",
                 "scene.json: objects[0].components[0].target: no object with id \"x\""},
        BadScene{R"({"objects": [{"layer": "Nowhere"}]})",
                 "scene.json: objects[0].layer: no layer named \"Nowhere\""},
        BadScene{R"({"objects": [{"position": [1, 2]}]})",
                 "scene.json: objects[0].position: expected an array of 3 numbers"},
        BadScene{R"({"objects": [{"components": [{"type": "Spinner", "speed": "missing.json"}]}]})",
                 "scene.json: objects[0].components[0].speed: asset: missing.json: cannot open file under "},
        BadScene{R"({"objects": [)", "scene.json: not valid JSON: "}));

TEST_F(ResourcesTest, AssetErrorsNameTheAssetFileAndField) {
    // The fault is in the second element, so the field is steps[1]; the valid "value" after it
    // does not hide it.
    Write("speed.json", R"({"assetType": "Speed", "steps": [1, "two"], "value": 1})");
    try {
        Resources::LoadAsset("speed.json");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File(), "speed.json");
        EXPECT_EQ(e.Field(), "steps[1]");
    }
}

}  // namespace

namespace {

// A template that names itself, directly or through another, is refused naming the cycle, from a scene
// or when copied, instead of building without end.
TEST_F(ResourcesTest, ATemplateCycleIsRefusedNamingIt) {
    Write("prefabs/self.json", R"({"name": "Self", "children": [{"prefab": "prefabs/self.json"}]})");
    Write("prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})");
    // The child that closes the loop has a name of its own, so the cycle must be recognised by
    // template path and not by object name.
    Write("prefabs/b.json", R"({"name": "B", "children": [{"name": "C", "prefab": "prefabs/a.json"}]})");
    const struct {
        const char* path;
        const char* cycle;
    } cases[] = {
        {"prefabs/self.json", "template cycle: prefabs/self.json -> prefabs/self.json"},
        {"prefabs/a.json", "template cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Drops templates loaded in the previous round, so each case reads its files afresh.
        Resources::ClearCache();
        host::Engine engine;
        try {
            // Loading and copying share one try block, so the test accepts the refusal from either
            // step.
            Resources::Instantiate(Resources::LoadTemplate(c.path));
            ADD_FAILURE() << "built";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.cycle), std::string::npos) << e.what();
        }
        EXPECT_TRUE(engine.Roots().empty());
        Write("scene.json", std::string(R"({"objects": [{"prefab": ")") + c.path + R"("}]})");
        // The same cycle is reached a second way, through a scene object that names the template.
        EXPECT_THROW(Resources::LoadScene(engine, "scene.json"), AssetError);
        EXPECT_TRUE(engine.Roots().empty());
    }
}

// A build that fails part-way leaves nothing of itself in the scene, whatever stage it failed at.
TEST_F(ResourcesTest, AFailedBuildLeavesNoObjectBehind) {
    Write("prefabs/inner.json", R"({"name": "Inner", "children": [{"name": "Deep"}]})");
    const char* templates[] = {
        // a child deep in the tree fails after its parent and siblings exist
        R"({"name": "Root", "children": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})",
        // a nested template instance with a name that is no text
        R"({"name": "Root", "children": [{"prefab": "prefabs/inner.json", "name": 7}]})",
        // a reference resolved only after the whole tree is built
        R"({"name": "Root", "children": [{"components": [{"type": "Spinner", "target": {"ref": "x"}}]}]})",
    };
    // Each text is tried twice, first copied under an existing parent and then as part of a scene.
    for (const char* text : templates) {
        SCOPED_TRACE(text);
        Write("prefabs/bad.json", text);
        // Every round reuses the path prefabs/bad.json, so a template cached from the last round
        // would stand in for the new text.
        Resources::ClearCache();
        host::Engine engine;
        host::GameObject& parent = engine.CreateObject("Parent");
        EXPECT_THROW(
            Resources::Instantiate(Resources::LoadTemplate("prefabs/bad.json"), &parent.GetTransform()),
            AssetError);
        // The one root left is Parent, which was there before the build and must survive it.
        EXPECT_EQ(engine.Roots().size(), 1u);
        EXPECT_TRUE(parent.GetTransform().Children().empty());

        // "First" is valid and comes before the bad prefab, so an empty root list shows that the
        // whole scene was undone and not just the object that failed.
        Write("scene.json",
              std::string(R"({"objects": [{"name": "First"}, {"prefab": "prefabs/bad.json"}]})"));
        EXPECT_THROW(Resources::LoadScene(engine, "scene.json"), AssetError);
        EXPECT_TRUE(engine.Roots().empty());
    }
}

}  // namespace
