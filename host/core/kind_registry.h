// A list of registered kinds by name: the shape that component types and asset types share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace host {

// A registered kind: its name, its exact class and a sample of it that is never used otherwise and
// answers "is it a kind of T".
template <typename Base>
struct RegisteredKind {
    std::string name;
    std::type_index type;
    std::unique_ptr<Base> sample;

    template <typename T>
    static RegisteredKind Of(std::string name) {
        static_assert(std::is_base_of_v<Base, T>);
        return {std::move(name), std::type_index(typeid(T)), std::make_unique<T>()};
    }
    template <typename T>
    bool IsKindOf() const {
        return dynamic_cast<const T*>(sample.get()) != nullptr;
    }
};

// The process's kinds of one family, in registration order. Kinds are never removed and never move,
// so pointers to them stay valid for the life of the process.
template <typename Kind>
class KindRegistry {
  public:
    static const Kind* Find(std::string_view name) {
        for (const auto& k : Kinds()) {
            if (k->name == name) return k.get();
        }
        return nullptr;
    }
    static const Kind* Find(std::type_index type) {
        for (const auto& k : Kinds()) {
            if (k->type == type) return k.get();
        }
        return nullptr;
    }

  protected:
    // A name registered before keeps its first kind.
    static void Add(Kind kind) {
        if (Find(kind.name)) return;
        Kinds().push_back(std::make_unique<Kind>(std::move(kind)));
    }

  private:
    static std::vector<std::unique_ptr<Kind>>& Kinds() {
        static std::vector<std::unique_ptr<Kind>> kinds;
        return kinds;
    }
};

}  // namespace host
