/*
 * Turns the project's physics JSON into layer names and a collision matrix, then hands them to the
 * running engine. Load fetches the document and Parse reads it into plain structs, which are
 * checked entry by entry while a PhysicsSettings is filled. Layers are read before collisions,
 * because pairs are resolved against the names just stored. Nothing global changes until
 * ApplyLayerNames or Apply is called.
 */
#include "host/physics/physics_settings.h"

#include <vector>

#include "host/core/json.h"
#include "host/core/resources.h"
#include "host/physics/physics_world.h"

namespace host {
namespace {

struct LayerEntry {
    int index = 0;
    std::string name;
    static void Describe(Fields<LayerEntry>& f) {
        f.Add("index", &LayerEntry::index).Add("name", &LayerEntry::name);
    }
};

struct Document {
    std::vector<LayerEntry> layers;
    std::vector<std::vector<std::string>> collisions;
    static void Describe(Fields<Document>& f) {
        f.Add("layers", &Document::layers).Add("collisions", &Document::collisions);
    }
};

// Built-in names (0–7) as host::Layers knows them, then the file's.
int FindLayer(const PhysicsSettings& s, const std::string& name) {
    // Unnamed layers are skipped, so an empty name finds nothing and gives -1 instead of the first
    // free slot.
    for (int i = 0; i < Layers::Count; ++i) {
        const std::string& known =
            i < PhysicsSettings::FirstUserLayer ? Layers::LayerToName(i) : s.layerNames[i];
        if (!known.empty() && known == name) return i;
    }
    return -1;
}

void ReadLayers(PhysicsSettings& s, const std::vector<LayerEntry>& layers, LoadContext& ctx) {
    FieldScope scope(ctx, "layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        FieldScope item(ctx, IndexSegment(i));
        const LayerEntry& e = layers[i];
        // Must come before the index is used as a subscript below, and relies on Fail not
        // returning: 7 and 32 are refused, 8 and 31 pass.
        if (e.index < PhysicsSettings::FirstUserLayer || e.index >= Layers::Count) {
            FieldScope field(ctx, "index");
            ctx.Fail("layer " + std::to_string(e.index) + " is not a user layer (8-31)");
        }
        FieldScope field(ctx, "name");
        if (e.name.empty()) ctx.Fail("expected a layer name");
        if (!s.layerNames[e.index].empty()) ctx.Fail("layer " + std::to_string(e.index) + " is named twice");
        // Runs before the name is stored, so a match is always a different layer, built-in ones
        // included.
        if (FindLayer(s, e.name) >= 0) ctx.Fail("the name \"" + e.name + "\" is used by another layer");
        s.layerNames[e.index] = e.name;
    }
}

void ReadCollisions(PhysicsSettings& s, const std::vector<std::vector<std::string>>& pairs,
                    LoadContext& ctx) {
    FieldScope scope(ctx, "collisions");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        FieldScope item(ctx, IndexSegment(i));
        if (pairs[i].size() != 2) ctx.Fail("expected a pair of layer names");
        int layer[2];
        for (std::size_t k = 0; k < 2; ++k) {
            FieldScope side(ctx, IndexSegment(k));
            layer[k] = FindLayer(s, pairs[i][k]);
            if (layer[k] < 0) ctx.Fail("no layer named \"" + pairs[i][k] + "\"");
        }
        // One listed order covers both, and naming a layer twice in a pair makes it interact with
        // itself.
        s.matrix.Set(layer[0], layer[1], true);
    }
}

}  // namespace

PhysicsSettings PhysicsSettings::Load(std::string_view relativePath) {
    return Parse(Resources::LoadJson(relativePath), std::string(relativePath));
}

PhysicsSettings PhysicsSettings::Parse(const Json& document, const std::string& file) {
    LoadContext ctx(file);
    Document doc;
    FieldsOf<Document>().Read(doc, document, ctx);
    PhysicsSettings s;
    ReadLayers(s, doc.layers, ctx);
    ReadCollisions(s, doc.collisions, ctx);
    return s;
}

void PhysicsSettings::ApplyLayerNames() const {
    for (int i = FirstUserLayer; i < Layers::Count; ++i) {
        // A layer the file leaves unnamed keeps whatever name Layers already has for it.
        if (!layerNames[i].empty()) Layers::SetName(i, layerNames[i]);
    }
}

void PhysicsSettings::Apply(PhysicsWorld& world) const {
    ApplyLayerNames();
    world.SetCollisionMatrix(matrix);
}

}  // namespace host
