// The game's resources: JSON templates (prefabs), data assets and scenes under the asset folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/json_fwd.h"
#include "host/core/registry.h"
#include "host/core/template.h"
#include "host/core/template_loader.h"

namespace host {

class Engine;

class Resources {
  public:
    // The asset folder; relative paths below are relative to it.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    static Json LoadJson(std::string_view relativePath);
    // The JSON reader LoadJson uses, on text already read; `file` names it in errors. Throws AssetError.
    static Json ParseJson(std::string_view text, const std::string& file);
    static const Template& LoadTemplate(std::string_view relativePath);
    static const DataAsset& LoadAsset(std::string_view relativePath);
    template <typename T>
    static const T& Load(std::string_view relativePath) {
        const auto* t = dynamic_cast<const T*>(&LoadAsset(relativePath));
        if (!t) throw AssetError(std::string(relativePath), "assetType", "asset is of another kind");
        return *t;
    }

    // Every template under prefabs/ whose root carries a component of kind T, in path order.
    template <typename T>
    static std::vector<const Template*> TemplatesWith() {
        std::vector<const Template*> out;
        for (const Template* t : AllTemplates()) {
            if (t->Carries<T>()) out.push_back(t);
        }
        return out;
    }
    // Every data asset under the asset folder of kind T (including derived kinds), in path order.
    template <typename T>
    static std::vector<const T*> AssetsOf() {
        std::vector<const T*> out;
        for (const DataAsset* a : AllAssets()) {
            if (auto* t = dynamic_cast<const T*>(a)) out.push_back(t);
        }
        return out;
    }

    // Builds a fresh object tree from a template under `parent` (local values kept) and activates it.
    static GameObject& Instantiate(const Template& prefab, Transform* parent = nullptr);

    // Replaces the scene: unloads every object not kept across loads, builds the scene file's objects,
    // runs their creation steps, then reports the load.
    static void LoadScene(Engine& engine, std::string_view relativePath);

    // Forgets cached templates and assets (tests that write their own files).
    static void ClearCache();

    // Every template under prefabs/, in path order.
    static const std::vector<const Template*>& AllTemplates();

  private:
    static const std::vector<const DataAsset*>& AllAssets();
};

}  // namespace host
