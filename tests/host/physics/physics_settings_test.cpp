/*
 * Tests the reading of physics settings and of authored physics components from JSON. One test
 * goes through the project's own file as the fixture loads and applies it, and checks which layer
 * pairs collide. Another feeds broken settings texts to the parser and looks for the reported
 * field in the error. The registry tests pass component JSON through the same find, add and read
 * path, checking the resulting values, the refusals, and finally that hull and cylinder shapes
 * come to rest on a road.
 */
#include <gtest/gtest.h>

#include "host/core/asset_error.h"
#include "host/core/engine.h"
#include "host/core/json.h"
#include "host/core/layers.h"
#include "host/core/registry.h"
#include "host/physics/convex_hull_collider.h"
#include "host/physics/cylinder_collider.h"
#include "host/physics/register_physics.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::Json;
using host::PhysicsSettings;

// The fixture finds every layer the project uses by its name in the project's file.
class ProjectPhysicsTest : public PhysicsFixture {};

TEST_F(ProjectPhysicsTest, ProjectFileNamesTheGameLayersAndTheirPairs) {
    // What the game relies on: obstacles reach everything that acts on them, the road never reaches the
    // ball, swallowed obstacles touch nothing, pieces touch only the road.
    const host::LayerCollisionMatrix& m = settings.matrix;
    // The list holds ObstacleOutHole itself, so obstacles must also collide with one another.
    for (int layer : {Road, ObstacleOutHole, Magnet, HoleLayerChanger, Ball, Cleaner}) {
        EXPECT_TRUE(m.Collides(ObstacleOutHole, layer)) << layer;
    }
    EXPECT_FALSE(m.Collides(Road, Ball));
    EXPECT_EQ(m.Mask(ObstacleInHole), 0u);
    // Bit n of a mask stands for layer n. Comparing the whole mask, not one pair, makes the test
    // fail if the pieces gain any further layer.
    EXPECT_EQ(m.Mask(BallPieces), 1u << Road);
    EXPECT_FALSE(m.Collides(Magnet, HoleLayerChanger));

    // Applied, the file's names are the scene's.
    EXPECT_EQ(host::Layers::NameToLayer("Road"), Road);
    EXPECT_EQ(host::Layers::NameToLayer("Cleaner"), Cleaner);
}

TEST(PhysicsSettingsTest, MistakesNameTheFileAndField) {
    const host::Engine engine;  // the layer names belong to it
    // The second text is a fragment searched for in the error, so wording around it may change.
    // The first entry also pins the file name in front of the field. In the "UI" entry no other
    // layer of the text has that name, so the clash is with a name known before the text is read.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"collisions": []})", "physics.json: layers: missing field"},
        {R"({"layers": 5, "collisions": []})", "layers: expected an array"},
        {R"({"layers": [{"index": 3, "name": "X"}], "collisions": []})",
         "layers[0].index: layer 3 is not a user layer (8-31)"},
        {R"({"layers": [{"index": 8, "name": ""}], "collisions": []})",
         "layers[0].name: expected a layer name"},
        {R"({"layers": [{"index": 8, "name": "Road"}, {"index": 9, "name": "Road"}], "collisions": []})",
         "layers[1].name: the name \"Road\" is used by another layer"},
        {R"({"layers": [{"index": 8, "name": "UI"}], "collisions": []})", "is used by another layer"},
        {R"({"layers": [{"index": 10, "name": "Road"}], "collisions": [["Road", "Rod"]]})",
         "collisions[0][1]: no layer named \"Rod\""},
        {R"({"layers": [], "collisions": [["Default"]]})", "collisions[0]: expected a pair of layer names"},
        {R"({"layers": [], "collisions": [], "gravity": 1})", "gravity: unknown field"},
    };
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            PhysicsSettings::Parse(Json::parse(text), "physics.json");
            // Reached when Parse returns normally. An exception of another type passes the catch
            // and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const host::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(PhysicsSettings::Load("no_such_physics.json"), host::AssetError);
}

class PhysicsRegistryTest : public PhysicsFixture {
  protected:
    // Runs after the fixture's constructor and before the test body, so Read can find the types.
    // GoogleTest builds a new fixture for each test, so the registration must bear being repeated
    // within one process.
    PhysicsRegistryTest() { host::RegisterPhysicsComponents(); }

    // Takes the component type from the text's "type" field, adds such a component to the object
    // and then fills it from the same JSON. The add comes first, so a refused text throws with the
    // component already added. Callers cast the result to the class they named in the text.
    host::Component& Read(host::GameObject& o, const char* text) {
        const Json j = Json::parse(text);
        const host::ComponentType* type = host::ComponentRegistry::Find(j["type"].get<std::string>());
        EXPECT_NE(type, nullptr);
        host::Component& c = type->add(o);
        // This path is what BadAuthoredFieldsAreRefused expects to find in the messages.
        host::LoadContext ctx("prefabs/test.json");
        type->read(c, j, ctx);
        return c;
    }
};

TEST_F(PhysicsRegistryTest, AuthoredFieldsAreRead) {
    auto& o = engine.CreateObject("authored");
    auto& rb = static_cast<host::Rigidbody&>(
        Read(o, R"({"type": "Rigidbody", "isKinematic": true, "mass": 2.5, "useGravity": false})"));
    EXPECT_TRUE(rb.IsKinematic());
    EXPECT_FLOAT_EQ(rb.Mass(), 2.5f);
    EXPECT_FALSE(rb.UseGravity());

    auto& box = static_cast<host::BoxCollider&>(
        Read(o, R"({"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 3]})"));
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Center(), Vec3(0, 1, 0));
    EXPECT_EQ(box.Size(), Vec3(1, 2, 3));

    auto& cylinder = static_cast<host::CylinderCollider&>(
        Read(o, R"({"type": "CylinderCollider", "radius": 0.25, "height": 3})"));
    EXPECT_FLOAT_EQ(cylinder.Radius(), 0.25f);
    EXPECT_FLOAT_EQ(cylinder.Height(), 3.0f);

    // Four points are the fewest accepted: the refusal test below passes three.
    auto& hull = static_cast<host::ConvexHullCollider&>(
        Read(o, R"({"type": "ConvexHullCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]]})"));
    EXPECT_EQ(hull.Points().size(), 4u);
}

TEST_F(PhysicsRegistryTest, BadAuthoredFieldsAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Rigidbody", "mass": 0})", "mass: must be positive"},
        {R"({"type": "SphereCollider", "radius": -1})", "radius: must be positive"},
        {R"({"type": "CylinderCollider", "height": 0})", "height: must be positive"},
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "size: every size component must be positive"},
        {R"({"type": "ConvexHullCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]]})",
         "points: a convex hull needs at least 4 points"},
        {R"({"type": "BoxCollider", "isTrigger": 1})", "isTrigger: expected true or false"},
    };
    for (auto [text, message] : cases) {
        SCOPED_TRACE(text);
        // A new object for each text keeps a component from a refused read out of the next case.
        auto& o = engine.CreateObject("bad");
        try {
            Read(o, text);
            ADD_FAILURE() << "accepted";
        } catch (const host::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("prefabs/test.json"), std::string::npos);
        }
    }
}

TEST_F(PhysicsRegistryTest, ConvexHullAndCylinderCollide) {
    MakeRoad();
    auto& crystal = MakeObject("crystal", {0, 2, 0}, ObstacleOutHole, Body::Dynamic);
    // The hull starts with a point downwards. Balanced on it, the centre would be 1 above the
    // road; on a face it is about 0.45, since a face such as y + 2z = 1 lies 1/√5 from the centre.
    // The bounds below take in both.
    crystal.AddComponent<host::ConvexHullCollider>().SetPoints(
        {{0, 1, 0}, {0, -1, 0}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}});
    auto& pin = MakeObject("pin", {3, 2, 0}, ObstacleOutHole, Body::Dynamic);
    auto& cylinder = pin.AddComponent<host::CylinderCollider>();
    // With height 1 the centre rests at 0.5 standing up, and with radius 0.5 also lying on its
    // side, so the check does not depend on how it lands.
    cylinder.SetRadius(0.5f);
    cylinder.SetHeight(1);
    StepSeconds(3);
    EXPECT_NEAR(pin.GetTransform().Position().y, 0.5f, 0.03f);
    // The crystal tips over onto a face; it rests on the road in any case.
    EXPECT_GT(crystal.GetTransform().Position().y, 0.2f);
    EXPECT_LT(crystal.GetTransform().Position().y, 1.05f);
}

}  // namespace
}  // namespace physics_test
