/*
 * Loads templates and data assets on demand and owns them in one process-wide cache, keyed by path
 * relative to the root. A hit returns the stored object; a miss parses and checks the file and
 * stores the result only when nothing threw. The All calls scan the disk and then hand back the
 * gathered list. ClearCache, and SetRoot through it, destroys what earlier calls returned, so no
 * reference may be kept across either.
 */
#include "host/core/resources.h"

#include <algorithm>
#include <map>

#include "host/core/asset_root.h"
#include "host/core/json.h"

namespace host {
namespace {

struct Cache {
    // The program sets the root it found at start-up; until then (tests) the lookup's own answer.
    std::filesystem::path root = AssetRoot::Find("").root.value_or(std::filesystem::path());
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;
    bool scannedTemplates = false;
    bool scannedAssets = false;
    // Points into the maps above, so these lists must be emptied whenever the maps are.
    std::vector<const Template*> allTemplates;
    std::vector<const DataAsset*> allAssets;
};

Cache& C() {
    static Cache cache;
    return cache;
}

// A missing directory gives an empty list, and an error while stepping through the tree ends the
// walk with what was found so far.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            // Relative to the root even when dir is a subdirectory, so the result can be passed to
            // the Load calls as it is.
            out.push_back(std::filesystem::relative(it->path(), C().root).generic_string());
        }
    }
    // Directory order is unspecified; sorting makes the lists come out alike on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

Template::Template() : root_(std::make_unique<Json>()) {}
Template::~Template() = default;

void Resources::SetRoot(std::filesystem::path root) {
    ClearCache();
    C().root = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    return C().root;
}

void Resources::ClearCache() {
    auto& c = C();
    c.templates.clear();
    c.assets.clear();
    c.allTemplates.clear();
    c.allAssets.clear();
    c.scannedTemplates = c.scannedAssets = false;
}

const Template& Resources::LoadTemplate(std::string_view relativePath) {
    auto& c = C();
    if (auto it = c.templates.find(relativePath); it != c.templates.end()) return *it->second;
    auto t = std::make_unique<Template>();
    t->path_ = std::string(relativePath);
    Json& root = *t->root_;
    root = LoadJson(relativePath);
    LoadContext ctx(t->path_);
    if (!root.is_object()) ctx.Fail("expected an object description");
    t->name_ = "GameObject";
    if (auto it = root.find("name"); it != root.end()) {
        FieldScope s(ctx, "name");
        ReadValue(t->name_, *it, ctx);
    }
    // Unknown or malformed entries are passed over here, since this only gathers the known kinds
    // on the root object and creates no components.
    if (auto it = root.find("components"); it != root.end() && it->is_array()) {
        for (const auto& cj : *it) {
            if (cj.is_object() && cj.contains("type") && cj["type"].is_string()) {
                if (const ComponentType* kind = ComponentRegistry::Find(cj["type"].get<std::string>())) {
                    t->rootTypes_.push_back(kind);
                }
            }
        }
    }
    // Moving the owner into the map leaves the Template where it is on the heap, so the reference
    // outlives the move.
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
    // The checks run in this order because operator[] would insert a null for a missing key.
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
            // A search limited to position 0 is a prefix test.
            if (rel.rfind("prefabs/", 0) == 0 || rel.rfind("scenes/", 0) == 0) continue;
            Json j;
            try {
                j = LoadJson(rel);
            } catch (const AssetError&) {
                continue;
            }
            if (j.is_object() && j.contains("assetType") && j["assetType"].is_string() &&
                AssetRegistry::Find(j["assetType"].get<std::string>())) {
                c.allAssets.push_back(&LoadAsset(rel));
            }
        }
    }
    return c.allAssets;
}

}  // namespace host
