/*
 * Turns JSON descriptions into object trees, for template copies and whole scenes. BuildObject
 * checks the keys and makes the object, or copies the template it names; FillObject then applies
 * the remaining keys and calls BuildObject again for the children. A LoadContext goes along to
 * report errors, take ids and hold deferred work. That work is resolved once the tree or scene is
 * complete and before construction ends. Failures travel as exceptions, and what was built is
 * destroyed on the way out.
 */
#include "host/core/template_loader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.h"
#include "host/core/json.h"
#include "host/core/layers.h"
#include "host/core/resources.h"

namespace host {
namespace {

void ReadLayer(GameObject& o, const Json& j, LoadContext& ctx) {
    FieldScope scope(ctx, "layer");
    if (j.is_number_integer()) {
        const long long layer = j.get<long long>();
        // Checked as a long long before narrowing: 4294967296 fails here instead of wrapping to
        // layer 0.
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
        // The order of these tests matters: indexing a const Json by a key it lacks is not
        // allowed, so contains comes first.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx.Fail("expected {\"type\": ...}");
        const std::string& type = cj["type"].get_ref<const std::string&>();
        const ComponentType* kind = ComponentRegistry::Find(type);
        if (!kind) ctx.Fail("unknown component type \"" + type + "\"");
        Component& c = kind->add(o);
        // Each component is read right after it is added, so later entries of the list have not
        // been added yet at this point.
        kind->read(c, cj, ctx);
    }
}

// An absent key leaves its part of the transform alone, so an instance keeps the placement its
// template gave it.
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

// BuildObject rejects a key that is not listed here, so a key newly handled in FillObject must be
// added too.
constexpr std::string_view kObjectKeys[] = {"name",       "id",       "tag",      "layer",
                                            "active",     "position", "rotation", "scale",
                                            "components", "children", "prefab"};

// Everything of an object description after the object itself exists.
void FillObject(Engine& engine, GameObject& o, const Json& j, LoadContext& ctx) {
    // A plain object was created with its name already; only a template copy still bears the
    // template's name here.
    if (auto it = j.find("name"); it != j.end() && j.contains("prefab")) {
        FieldScope s(ctx, "name");
        o.SetName(ReadString(*it, ctx));
    }

    if (auto it = j.find("id"); it != j.end()) {
        FieldScope s(ctx, "id");
        if (!it->is_string()) ctx.Fail("expected a string");
        ctx.AddId(it->get<std::string>(), o);
    }
    if (auto it = j.find("tag"); it != j.end()) {
        FieldScope s(ctx, "tag");
        o.SetTag(ReadString(*it, ctx));
    }
    if (auto it = j.find("layer"); it != j.end()) ReadLayer(o, *it, ctx);
    if (auto it = j.find("active"); it != j.end()) {
        FieldScope s(ctx, "active");
        bool active = true;
        ReadValue(active, *it, ctx);
        o.SetActive(active);
    }
    ApplyPlacement(o, j, ctx);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(o, *it, ctx);
    if (auto it = j.find("children"); it != j.end()) {
        FieldScope s(ctx, "children");
        if (!it->is_array()) ctx.Fail("expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            FieldScope item(ctx, IndexSegment(i));
            BuildObject(engine, (*it)[i], ctx, &o.GetTransform());
        }
    }
}

// The templates whose copies are being built, outermost first: one met again is a cycle, which would
// build without end.
class TemplateChain {
  public:
    // `path` is the template's own (it lives in the resource cache); a warm chain allocates nothing.
    TemplateChain(const std::string& path, LoadContext& ctx) {
        // The search finds where the cycle starts, leaving out the templates before it: with X, A,
        // B in the chain, meeting A again reports "A -> B -> A".
        if (const auto from = std::find(chain_.begin(), chain_.end(), path); from != chain_.end()) {
            std::string cycle = "template cycle: ";
            for (auto it = from; it != chain_.end(); ++it) cycle.append(*it).append(" -> ");
            ctx.Fail(cycle + path);
        }
        // Pushed only after the check: a constructor that throws gets no destructor call, so a
        // rejected path must not be left on the chain.
        chain_.push_back(path);
    }
    ~TemplateChain() { chain_.pop_back(); }
    TemplateChain(const TemplateChain&) = delete;
    TemplateChain& operator=(const TemplateChain&) = delete;

  private:
    // Shared by all builds without a lock, so building belongs on one thread. The views require
    // each template to outlive its link.
    static inline std::vector<std::string_view> chain_;
};

// Runs `step` on a tree just built; when it fails, the tree goes before the failure passes on.
template <typename Step>
void OrDiscard(Engine& engine, GameObject& root, Step step) {
    try {
        step();
    } catch (...) {
        // In nested builds each level destroys its own object and rethrows, so a failing child
        // goes first, then its parent, up to the root.
        engine.DestroyImmediate(root);
        throw;
    }
}

}  // namespace

GameObject& BuildObject(Engine& engine, const Json& j, LoadContext& ctx, Transform* parent) {
    if (!j.is_object()) ctx.Fail("expected an object description");
    // Keys are checked before anything is made, so an unknown key leaves nothing to undo at this
    // level.
    for (const auto& [key, value] : j.items()) {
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
        if (!prefab) ctx.Fail("expected a template path");
        // The link covers the nested build, which is where a cycle would show. It ends with this
        // block, so children listed beside "prefab" may use the same template again.
        const TemplateChain link(prefab->Path(), ctx);
        LoadContext inner(prefab->Path());
        made = &BuildObject(engine, prefab->Root(), inner, nullptr);
        // The copy's own deferred work is finished in its own context before this description's
        // overrides are applied.
        OrDiscard(engine, *made, [&] { inner.ResolveDeferred(); });
        // The local placement is kept and now counts relative to the parent. Attaching waits until
        // the copy has resolved.
        if (parent) made->GetTransform().SetParent(parent, false);
    } else {
        std::string_view name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            FieldScope s(ctx, "name");
            name = ReadString(*it, ctx);
        }
        made = &engine.CreateObject(name);
        // Instantiate and LoadScene make the matching EndConstruction call, on the root, after
        // everything is resolved.
        engine.BeginConstruction(*made);
        // Attached before FillObject, so components read there can already reach their ancestors;
        // those inside a template copy are read while that copy is still detached.
        if (parent) made->GetTransform().SetParent(parent, false);
    }
    // A failed build leaves nothing behind: the half-built tree (children included) goes at once.
    OrDiscard(engine, *made, [&] { FillObject(engine, *made, j, ctx); });
    return *made;
}

GameObject& Resources::Instantiate(const Template& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    LoadContext ctx(prefab.Path());
    const TemplateChain link(prefab.Path(), ctx);
    GameObject& root = BuildObject(engine, prefab.Root(), ctx, nullptr);
    // Resolved while the tree is still detached, so a failure never touches the parent's list of
    // children. EndConstruction comes last, with the tree complete and in place.
    OrDiscard(engine, root, [&] { ctx.ResolveDeferred(); });
    if (parent) root.GetTransform().SetParent(parent, false);
    engine.EndConstruction(root);
    return root;
}

void Resources::LoadScene(Engine& engine, std::string_view relativePath) {
    const std::string rel(relativePath);
    Json scene = LoadJson(rel);
    LoadContext ctx(rel);
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        FieldScope s(ctx, "objects");
        ctx.Fail("expected an array of objects");
    }
    // Whatever fails above this line leaves the current scene loaded. An error in a single object
    // is found only later, when the old scene is already gone.
    engine.UnloadScene();
    std::vector<GameObject*> roots;
    try {
        FieldScope s(ctx, "objects");
        for (std::size_t i = 0; i < scene["objects"].size(); ++i) {
            FieldScope item(ctx, IndexSegment(i));
            // A root that fails is destroyed inside BuildObject and never reaches the list, so the
            // handler below destroys each finished tree exactly once.
            roots.push_back(&BuildObject(engine, scene["objects"][i], ctx, nullptr));
        }
        // One context serves all the roots, so this must wait until the last of them is built.
        ctx.ResolveDeferred();
    } catch (...) {
        // Objects built before the failure go too: a scene loads whole or not at all.
        for (GameObject* root : roots) engine.DestroyImmediate(*root);
        throw;
    }
    // A separate pass, so that no root ends construction before all of them are built and
    // resolved.
    for (GameObject* root : roots) engine.EndConstruction(*root);
    engine.FinishSceneLoad(rel);
}

}  // namespace host
