/*
 * Turns authored JSON into cached templates and assets, and into live objects. The Load calls try
 * the cache first, then parse, check and store. BuildObject walks a description recursively: it
 * creates an object or instantiates the named prefab, then FillObject applies the keys, adds
 * components and builds children, while LoadContext follows the field path and collects
 * references. Instantiate and LoadScene resolve those references once the objects exist and end
 * construction last. Bad data is thrown as AssetError, and a partly built tree is destroyed on the
 * way out.
 */
#include "host/core/resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "host/core/asset_root.h"
#include "host/core/engine.h"
#include "host/core/layers.h"
#include "host/core/log.h"

namespace host {
namespace {

struct Cache {
    // The program sets the root it found at start-up; until then (tests) the lookup's own answer.
    std::filesystem::path root = AssetRoot::Find("").root.value_or(std::filesystem::path());
    // These maps own what the Load calls return by reference. Adding entries never moves the
    // pointed-to objects; clearing the maps destroys them.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;
    bool scannedTemplates = false;
    bool scannedAssets = false;
    std::vector<const Template*> allTemplates;
    std::vector<const DataAsset*> allAssets;
};

Cache& C() {
    static Cache cache;
    return cache;
}

// Returns sorted root-relative paths, for example "prefabs/a.json" for a file found under the
// prefabs directory. The error_code overloads make a missing or unreadable directory end the
// search without an exception.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            out.push_back(std::filesystem::relative(it->path(), C().root).generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Accepts 5 or "UI" for the same layer. An unknown name is an error, never a fall back to the
// default layer.
void ReadLayer(GameObject& o, const Json& j, LoadContext& ctx) {
    FieldScope scope(ctx, "layer");
    if (j.is_number_integer()) {
        // Read wide and checked before narrowing: 4294967296 fails the range check here, while
        // cast to int first it would typically pass as layer 0.
        const long long layer = j.get<long long>();
        if (layer < 0 || layer >= Layers::Count) ctx.Fail("layer out of range 0-31");
        o.SetLayer(static_cast<int>(layer));
    } else if (j.is_string()) {
        const int layer = Layers::NameToLayer(j.get<std::string>());
        if (layer < 0) ctx.Fail("no layer named \"" + j.get<std::string>() + "\"");
        o.SetLayer(layer);
    } else {
        ctx.Fail("expected a layer number or name");
    }
}

void ReadComponents(GameObject& o, const Json& list, LoadContext& ctx) {
    FieldScope scope(ctx, "components");
    if (!list.is_array()) ctx.Fail("expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, IndexSegment(i));
        const Json& cj = list[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx.Fail("expected {\"type\": ...}");
        const std::string type = cj["type"].get<std::string>();
        const ComponentType* kind = ComponentRegistry::Find(type);
        if (!kind) ctx.Fail("unknown component type \"" + type + "\"");
        // The component is attached before its fields are read. If reading throws, it is still on
        // the object and goes when BuildObject discards the tree.
        Component& c = kind->add(o);
        kind->read(c, cj, ctx);
    }
}

// Sets only the parts that are present. On a prefab instance the template's own placement has been
// applied already, so an absent key keeps the template's value.
void ApplyPlacement(GameObject& o, const Json& j, LoadContext& ctx) {
    Transform& t = o.GetTransform();
    if (auto it = j.find("position"); it != j.end()) {
        FieldScope s(ctx, "position");
        Vec3 p;
        ReadValue(p, *it, ctx);
        t.SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        FieldScope s(ctx, "rotation");
        Quat q;
        ReadValue(q, *it, ctx);
        t.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        FieldScope s(ctx, "scale");
        Vec3 v;
        ReadValue(v, *it, ctx);
        t.SetLocalScale(v);
    }
}

constexpr int kMaxJsonDepth = 64;

// BuildObject refuses a key that is not listed here, which catches misspellings. A new key needs
// an entry here as well as code that reads it.
constexpr std::string_view kObjectKeys[] = {"name",       "id",       "tag",      "layer",
                                            "active",     "position", "rotation", "scale",
                                            "components", "children", "prefab"};

}  // namespace

// ---- LoadContext and field helpers ----

std::string LoadContext::FieldPath() const {
    std::string out;
    for (const auto& seg : path_) {
        // The segments "objects", "[2]", "components" and "[0]" join to objects[2].components[0]:
        // an index follows its array without a dot.
        if (!out.empty() && seg.front() != '[') out += '.';
        out += seg;
    }
    return out;
}

void LoadContext::Fail(const std::string& problem) const {
    throw AssetError(file_, FieldPath(), problem);
}

void LoadContext::ResolveDeferred() {
    // A callback may call Defer. Walking a moved-out list keeps that from invalidating the loop,
    // and the new entry waits for the next ResolveDeferred.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& resolve : pending) resolve();
}

void LoadContext::AddId(const std::string& id, GameObject& object) {
    // emplace keeps the first object when the id is taken. Ids need to be unique within one
    // context only, so two instances of a template can carry the same ones.
    if (!ids_.emplace(id, &object).second) Fail("duplicate object id \"" + id + "\"");
}

GameObject* LoadContext::FindId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void ReadFloats(float* out, int count, const Json& j, LoadContext& ctx) {
    // The length must match exactly; neither missing nor surplus numbers are tolerated.
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        // The message is built only for a failure: a group template reads thousands of these.
        if (!j[i].is_number()) ctx.Fail("expected an array of " + std::to_string(count) + " numbers");
        out[i] = ReadFloat(j[i], ctx);
    }
}

float ReadFloat(const Json& j, LoadContext& ctx, std::string_view problem) {
    if (!j.is_number()) ctx.Fail(std::string(problem));
    const double v = j.get<double>();
    // Checked as a double, because a value such as 1e39 has no finite float to be converted to.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range");
    return static_cast<float>(v);
}

// Copies the id without looking it up, since the object it names may come later in the file.
void ReadRefId(std::string& id, const Json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        ctx.Fail("expected {\"ref\": \"<object id>\"}");
    id = j["ref"].get<std::string>();
}

// A JSON null means no template and gives nullptr. A failure inside the template is thrown again
// from the referring file and field, with the original message kept in the text.
const Template* ReadTemplatePath(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.Fail("expected a template path");
    try {
        return &Resources::LoadTemplate(j.get<std::string>());
    } catch (const AssetError& e) {
        ctx.Fail(std::string("template: ") + e.what());
    }
}

// Unlike a template path, null is refused here, so the result is never a null pointer.
const DataAsset* ReadAssetPath(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected an asset path");
    try {
        return &Resources::LoadAsset(j.get<std::string>());
    } catch (const AssetError& e) {
        ctx.Fail(std::string("asset: ") + e.what());
    }
}

// ---- object building ----

namespace {

// Everything of an object description after the object itself exists.
void FillObject(Engine& engine, GameObject& o, const Json& j, LoadContext& ctx) {
    // A plain object received its name when it was created, so only a prefab instance needs its
    // name replaced here.
    if (auto it = j.find("name"); it != j.end() && j.contains("prefab")) {
        FieldScope s(ctx, "name");
        std::string name;
        ReadValue(name, *it, ctx);
        o.SetName(name);
    }

    if (auto it = j.find("id"); it != j.end()) {
        FieldScope s(ctx, "id");
        if (!it->is_string()) ctx.Fail("expected a string");
        // The id goes into the context of the file that holds this description. For a prefab
        // instance that is the outer file, so siblings there can refer to the instance.
        ctx.AddId(it->get<std::string>(), o);
    }
    if (auto it = j.find("tag"); it != j.end()) {
        FieldScope s(ctx, "tag");
        std::string tag;
        ReadValue(tag, *it, ctx);
        o.SetTag(tag);
    }
    if (auto it = j.find("layer"); it != j.end()) ReadLayer(o, *it, ctx);
    if (auto it = j.find("active"); it != j.end()) {
        FieldScope s(ctx, "active");
        bool active = true;
        ReadValue(active, *it, ctx);
        o.SetActive(active);
    }
    ApplyPlacement(o, j, ctx);
    // On a prefab instance these components are added to those the template brought; none of the
    // template's are replaced.
    if (auto it = j.find("components"); it != j.end()) ReadComponents(o, *it, ctx);
    if (auto it = j.find("children"); it != j.end()) {
        FieldScope s(ctx, "children");
        if (!it->is_array()) ctx.Fail("expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            FieldScope item(ctx, IndexSegment(i));
            // The child is parented as it is built, so discarding this object later takes its
            // finished children along.
            BuildObject(engine, (*it)[i], ctx, &o.GetTransform());
        }
    }
}

// Runs `step` on a tree just built; when it fails, the tree goes before the failure passes on.
template <typename Step>
void OrDiscard(Engine& engine, GameObject& root, Step step) {
    try {
        step();
    } catch (...) {
        engine.DestroyImmediate(root);
        // Rethrows the same exception, so its file and field path reach the caller unchanged.
        throw;
    }
}

}  // namespace

GameObject& BuildObject(Engine& engine, const Json& j, LoadContext& ctx, Transform* parent) {
    if (!j.is_object()) ctx.Fail("expected an object description");
    for (const auto& [key, value] : j.items()) {
        // Keys are checked before anything is created, so this failure has no object to clean up.
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
            FieldScope s(ctx, key);
            ctx.Fail("unknown object key");
        }
    }

    GameObject* made = nullptr;
    if (auto it = j.find("prefab"); it != j.end()) {
        // An instance of another template, with its placement and name overridable here.
        FieldScope s(ctx, "prefab");
        const Template* prefab = ReadTemplatePath(*it, ctx);
        // The template gets its own context: its ids stay apart from the outer file's, and its
        // errors name the template's file.
        LoadContext inner(prefab->Path());
        made = &BuildObject(engine, prefab->Root(), inner, nullptr);
        // The template's references are resolved while its own ids are at hand, before the keys of
        // the outer description are applied.
        OrDiscard(engine, *made, [&] { inner.ResolveDeferred(); });
        if (parent) made->GetTransform().SetParent(parent, false);
    } else {
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            FieldScope s(ctx, "name");
            ReadValue(name, *it, ctx);
        }
        made = &engine.CreateObject(name);
        // Only a newly created object is marked here. A prefab root went through this branch in
        // the inner call.
        engine.BeginConstruction(*made);
        if (parent) made->GetTransform().SetParent(parent, false);
    }
    // A failed build leaves nothing behind: the half-built tree (children included) goes at once.
    OrDiscard(engine, *made, [&] { FillObject(engine, *made, j, ctx); });
    return *made;
}

// ---- Resources ----

void Resources::SetRoot(std::filesystem::path root) {
    // Cached entries are keyed relative to the old root and would be wrong answers under the new
    // one.
    ClearCache();
    C().root = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    return C().root;
}

// Destroys each cached template and asset, so references from the Load and All calls end here. The
// scan flags are reset so that the next All call reads the disk again.
void Resources::ClearCache() {
    auto& c = C();
    c.templates.clear();
    c.assets.clear();
    c.allTemplates.clear();
    c.allAssets.clear();
    c.scannedTemplates = c.scannedAssets = false;
}

Json Resources::LoadJson(std::string_view relativePath) {
    const std::string rel(relativePath);
    std::ifstream in(C().root / rel, std::ios::binary);
    if (!in) throw AssetError(rel, "", "cannot open file under " + C().root.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJson(buffer.str(), rel);
}

Json Resources::ParseJson(std::string_view text, const std::string& file) {
    // Authored content nests a handful of levels; far deeper nesting is refused here, so that no
    // recursive reader of the value (object building, field reading) can run out of stack on it.
    const auto limitDepth = [&file](int depth, Json::parse_event_t event, Json&) {
        // The outermost container arrives with depth 0, so 64 nested levels pass and the 65th, at
        // depth 64, is refused.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            throw AssetError(file, "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception& e) {  // syntax, and numbers beyond any range (out_of_range)
        throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

const Template& Resources::LoadTemplate(std::string_view relativePath) {
    auto& c = C();
    // A hit skips the disk, so edits to a file stay unseen until ClearCache. A load that throws
    // stores nothing and is tried afresh next time.
    if (auto it = c.templates.find(relativePath); it != c.templates.end()) return *it->second;
    auto t = std::make_unique<Template>();
    t->path_ = std::string(relativePath);
    t->root_ = LoadJson(relativePath);
    LoadContext ctx(t->path_);
    if (!t->root_.is_object()) ctx.Fail("expected an object description");
    t->name_ = "GameObject";
    if (auto it = t->root_.find("name"); it != t->root_.end()) {
        FieldScope s(ctx, "name");
        ReadValue(t->name_, *it, ctx);
    }
    // Lists the registered kinds on the root so they can be known without building the object.
    // Entries that do not fit are skipped here and reported by ReadComponents on a build.
    if (auto it = t->root_.find("components"); it != t->root_.end() && it->is_array()) {
        for (const auto& cj : *it) {
            if (cj.is_object() && cj.contains("type") && cj["type"].is_string()) {
                if (const ComponentType* kind = ComponentRegistry::Find(cj["type"].get<std::string>())) {
                    t->rootTypes_.push_back(kind);
                }
            }
        }
    }
    const Template& ref = *t;
    c.templates.emplace(t->path_, std::move(t));
    return ref;
}

const DataAsset& Resources::LoadAsset(std::string_view relativePath) {
    auto& c = C();
    if (auto it = c.assets.find(relativePath); it != c.assets.end()) return *it->second;
    const std::string rel(relativePath);
    Json j = LoadJson(rel);
    LoadContext ctx(rel);
    // contains must come before operator[], which on this non-const value would add a null for a
    // missing key.
    if (!j.is_object() || !j.contains("assetType") || !j["assetType"].is_string()) {
        FieldScope s(ctx, "assetType");
        ctx.Fail("missing field");
    }
    const AssetType* kind = AssetRegistry::Find(j["assetType"].get<std::string>());
    if (!kind) {
        FieldScope s(ctx, "assetType");
        ctx.Fail("unknown asset type \"" + j["assetType"].get<std::string>() + "\"");
    }
    auto asset = kind->load(j, ctx);
    // Set after load returns, so the path is not available to code that runs while the fields are
    // read.
    asset->path_ = rel;
    const DataAsset& ref = *asset;
    c.assets.emplace(rel, std::move(asset));
    return ref;
}

const std::vector<const Template*>& Resources::AllTemplates() {
    auto& c = C();
    if (!c.scannedTemplates) {
        c.scannedTemplates = true;
        for (const auto& rel : JsonFilesUnder(c.root / "prefabs"))
            c.allTemplates.push_back(&LoadTemplate(rel));
    }
    return c.allTemplates;
}

const std::vector<const DataAsset*>& Resources::AllAssets() {
    auto& c = C();
    if (!c.scannedAssets) {
        c.scannedAssets = true;
        for (const auto& rel : JsonFilesUnder(c.root)) {
            // Templates and scenes are left out by path prefix before being parsed.
            if (rel.rfind("prefabs/", 0) == 0 || rel.rfind("scenes/", 0) == 0) continue;
            Json j;
            try {
                j = LoadJson(rel);
            } catch (const AssetError&) {
                continue;
            }
            // Other JSON files may lie under the root, so one without a registered asset type is
            // passed over, not reported.
            if (j.is_object() && j.contains("assetType") && j["assetType"].is_string() &&
                AssetRegistry::Find(j["assetType"].get<std::string>())) {
                c.allAssets.push_back(&LoadAsset(rel));
            }
        }
    }
    return c.allAssets;
}

// Builds the tree detached, resolves its references, attaches it to the parent and only then ends
// construction, so by that step the object is complete and in place.
GameObject& Resources::Instantiate(const Template& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    LoadContext ctx(prefab.Path());
    GameObject& root = BuildObject(engine, prefab.Root(), ctx, nullptr);
    OrDiscard(engine, root, [&] { ctx.ResolveDeferred(); });
    if (parent) root.GetTransform().SetParent(parent, false);
    engine.EndConstruction(root);
    return root;
}

void Resources::LoadScene(Engine& engine, std::string_view relativePath) {
    const std::string rel(relativePath);
    Json scene = LoadJson(rel);
    LoadContext ctx(rel);
    // Checked before the running scene is unloaded, so a file that cannot be parsed or has no
    // objects array leaves that scene alone.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        FieldScope s(ctx, "objects");
        ctx.Fail("expected an array of objects");
    }
    engine.UnloadScene();
    // Holds finished trees only; one that fails while being built has already discarded itself.
    std::vector<GameObject*> roots;
    try {
        FieldScope s(ctx, "objects");
        for (std::size_t i = 0; i < scene["objects"].size(); ++i) {
            FieldScope item(ctx, IndexSegment(i));
            roots.push_back(&BuildObject(engine, scene["objects"][i], ctx, nullptr));
        }
        // One context serves the whole scene, so an object may refer to another under a different
        // root, or to one further down the file.
        ctx.ResolveDeferred();
    } catch (...) {
        // Objects built before the failure go too: a scene loads whole or not at all.
        for (GameObject* root : roots) engine.DestroyImmediate(*root);
        throw;
    }
    // Waits until every root is built and resolved, so no root finishes construction in a scene
    // that may still be abandoned.
    for (GameObject* root : roots) engine.EndConstruction(*root);
    engine.FinishSceneLoad(rel);
}

// ---- registries ----

std::vector<std::unique_ptr<ComponentType>>& ComponentRegistry::Types() {
    // Created on first use, so registration works even during static initialisation. The
    // unique_ptr elements keep handed-out pointers valid when the vector grows.
    static std::vector<std::unique_ptr<ComponentType>> types;
    return types;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    for (const auto& t : Types()) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

// Compares exact classes: a class derived from a registered one is not found.
const ComponentType* ComponentRegistry::Find(std::type_index type) {
    for (const auto& t : Types()) {
        if (t->type == type) return t.get();
    }
    return nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) {
    if (const ComponentType* t = Find(std::type_index(typeid(component)))) return t->name;
    // For an unregistered class the text depends on the compiler, so it suits messages and not
    // stored data.
    return typeid(component).name();
}

std::vector<std::unique_ptr<AssetType>>& AssetRegistry::Types() {
    static std::vector<std::unique_ptr<AssetType>> types;
    return types;
}

// Returns nullptr for an unknown name; LoadAsset reports that as an error, while AllAssets skips
// the file.
const AssetType* AssetRegistry::Find(std::string_view name) {
    for (const auto& t : Types()) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

}  // namespace host
