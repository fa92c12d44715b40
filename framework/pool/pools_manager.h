// One pool per pooled element class, filled lazily from the templates in the resources and never
// emptied while the game runs. The pools belong to the current engine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/i_auto_loadable.h"
#include "framework/pool/poolable_element.h"
#include "host/core/resources.h"

namespace Tessel::Pool {

class PoolsManager : public Core::IAutoLoadable {
  public:
    class Pool {
      public:
        std::vector<const host::Template*> elementTemplates;
        std::vector<PoolableElement*> activeElements;  // in order of retrieval
        std::vector<PoolableElement*>
            inactiveElements;                // returns are appended; a taken one's slot is refilled
        host::GameObject* holder = nullptr;  // "pool." + class name
        std::string className;
        std::type_index type = typeid(void);
        // Grows whenever activeElements changes, so that a walk over it can tell it was disturbed.
        std::uint64_t activeChanges = 0;
    };

    // Creates one pool per exact class of the templates that carry a PoolableElement.
    static void Setup();

    template <typename T>
    static T* RetrieveElement(const std::function<void(T*)>& preCreate = nullptr) {
        Pool& pool = Find(typeid(T));
        PoolableElement* element = Take(pool);
        if (preCreate) preCreate(static_cast<T*>(element));
        Hand(pool, *element);
        return static_cast<T*>(element);
    }

    static void ReturnElement(PoolableElement* element);

    template <typename T>
    static void ReturnElements() {
        ReturnAll(Find(typeid(T)));
    }

    template <typename T>
    static std::vector<T*> GetActiveElements() {
        const Pool& pool = Find(typeid(T));
        std::vector<T*> out;
        out.reserve(pool.activeElements.size());
        for (PoolableElement* e : pool.activeElements) out.push_back(static_cast<T*>(e));
        return out;
    }

    template <typename T>
    static void DestroyElements() {
        DestroyAll(Find(typeid(T)));
    }

    static const std::map<std::type_index, Pool>& Pools() { return Current().pools; }
    // Element count (active + waiting) per class name, for diagnostics.
    static std::map<std::string, int> PoolSizes();

  private:
    static Pool& Find(const std::type_info& type);
    static PoolableElement* Take(Pool& pool);
    static void Hand(Pool& pool, PoolableElement& element);
    static void RunReturnActions(Pool& pool, PoolableElement& element);
    static void AddWaiting(Pool& pool, PoolableElement& element);
    static void ForgetActive(Pool& pool, const PoolableElement* element);
    static void ReturnAll(Pool& pool);
    static void DestroyAll(Pool& pool);

    // One engine's pools.
    struct State {
        std::map<std::type_index, Pool> pools;
        // The pools by the address of their class's type_info, a short list compared by pointer: the
        // map's own order compares type names, and a reset looks a pool up for every element it returns.
        std::vector<std::pair<const std::type_info*, Pool*>> byTypeInfo;
    };
    static State& Current();
};

}  // namespace Tessel::Pool
