// A template object tree (prefab), parsed and checked once; copies are built from it on demand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/json_fwd.h"
#include "host/core/registry.h"

namespace host {

class Template {
  public:
    Template();
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    const Json& Root() const { return *root_; }
    // The kinds of component on the template's root object.
    const std::vector<const ComponentType*>& RootTypes() const { return rootTypes_; }

    template <typename T>
    bool Carries() const {
        for (const ComponentType* t : rootTypes_) {
            if (t->IsKindOf<T>()) return true;
        }
        return false;
    }

  private:
    friend class Resources;
    std::string path_;
    std::string name_;
    std::unique_ptr<Json> root_;  // held apart so that this header needs no JSON library
    std::vector<const ComponentType*> rootTypes_;
};

}  // namespace host
