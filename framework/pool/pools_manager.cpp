#include "framework/pool/pools_manager.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/random.h"
#include "host/core/recycled_storage.h"

namespace Tessel::Pool {

PoolsManager::State& PoolsManager::Current() {
    return host::Engine::Current().State<State>();
}

void PoolsManager::Setup() {
    auto& [pools, byTypeInfo] = Current();
    pools.clear();
    byTypeInfo.clear();
    for (const host::Template* t : host::Resources::TemplatesWith<PoolableElement>()) {
        const host::ComponentType* kind = nullptr;
        for (const host::ComponentType* c : t->RootTypes()) {
            if (c->IsKindOf<PoolableElement>()) {
                kind = c;
                break;
            }
        }
        auto [it, created] = pools.try_emplace(kind->type);
        Pool& pool = it->second;
        if (created) {
            pool.className = kind->name;
            pool.type = kind->type;
            pool.holder = &host::CreateObject("pool." + kind->name);
            pool.holder->DontDestroyOnLoad();
        }
        pool.elementTemplates.push_back(t);
    }
    // Room for every class, and for a second address of one (a type_info copy from another library),
    // so that a lookup in a later frame allocates nothing.
    byTypeInfo.reserve(2 * pools.size());
}

PoolsManager::Pool& PoolsManager::Find(const std::type_info& type) {
    auto& [pools, byTypeInfo] = Current();
    for (const auto& [info, pool] : byTypeInfo) {
        if (info == &type) return *pool;
    }
    auto it = pools.find(std::type_index(type));
    if (it == pools.end()) {
        const host::ComponentType* kind = host::ComponentRegistry::Find(std::type_index(type));
        throw std::out_of_range("The given key was not present in the pools: " +
                                (kind ? kind->name : std::string(type.name())));
    }
    byTypeInfo.emplace_back(&type, &it->second);
    return it->second;
}

PoolableElement* PoolsManager::Take(Pool& pool) {
    if (!pool.inactiveElements.empty()) {
        const int i = host::Random::Range(0, static_cast<int>(pool.inactiveElements.size()));
        // The last waiting element fills the slot: an erase would move all that follow.
        PoolableElement*& slot = pool.inactiveElements[static_cast<std::size_t>(i)];
        PoolableElement* element = slot;
        slot = pool.inactiveElements.back();
        pool.inactiveElements.pop_back();
        element->waiting_ = false;
        return element;
    }
    const int t = host::Random::Range(0, static_cast<int>(pool.elementTemplates.size()));
    const host::Template& prefab = *pool.elementTemplates[static_cast<std::size_t>(t)];
    const host::LastingAllocations lasting;  // the pool keeps it to the end
    host::GameObject& copy = host::Resources::Instantiate(prefab);
    copy.DontDestroyOnLoad();
    copy.SetName(prefab.Name());
    copy.GetTransform().SetParent(&pool.holder->GetTransform(), false);
    copy.SetActive(false);
    for (const auto& c : copy.Components()) {
        const host::Component& component = *c;
        if (std::type_index(typeid(component)) == pool.type) return static_cast<PoolableElement*>(c.get());
    }
    throw std::logic_error("Template " + prefab.Path() + " lost its " + pool.className + " component");
}

void PoolsManager::Hand(Pool& pool, PoolableElement& element) {
    pool.activeElements.push_back(&element);
    ++pool.activeChanges;
    element.Object().SetActive(true);
    element.Subscribe();
    element.OnRetrieved();
}

namespace {

// The return sequence; `afterHook(name)` runs after each step that runs the element's own code.
template <typename AfterHook>
void ReturnSteps(PoolsManager::Pool& pool, PoolableElement& element, AfterHook&& afterHook) {
    element.Unsubscribe();
    afterHook("Unsubscribe");
    element.OnReturned();
    afterHook("OnReturned");
    element.Object().SetActive(false);
    afterHook("OnDisable");
    element.GetTransform().SetParent(&pool.holder->GetTransform(), false);
}

}  // namespace

void PoolsManager::RunReturnActions(Pool& pool, PoolableElement& element) {
    ReturnSteps(pool, element, [](const char*) {});
}

void PoolsManager::ForgetActive(Pool& pool, const PoolableElement* element) {
    // Searched from the newest: a reset returns elements newest first (the event's order).
    auto it = std::find(pool.activeElements.rbegin(), pool.activeElements.rend(), element);
    if (it == pool.activeElements.rend()) return;
    pool.activeElements.erase(std::next(it).base());
    ++pool.activeChanges;
}

void PoolsManager::AddWaiting(Pool& pool, PoolableElement& element) {
    pool.inactiveElements.push_back(&element);
    element.waiting_ = true;
}

void PoolsManager::ReturnElement(PoolableElement* element) {
    if (!element) throw std::invalid_argument("ReturnElement needs an element, not null");
    Pool& pool = Find(typeid(*element));
    // A second return of a waiting element would let it stand twice in the pool.
    if (element->waiting_) {
        host::Log::Warning("pool", "ignored a second return of a waiting " + pool.className + " (\"" +
                                       element->Object().Name() + "\")");
        return;
    }
    // An element on its way out (DestroyElements, or destroyed by its caller) is gone at the end of the
    // frame: the pool forgets it instead of handing it out again.
    if (element->Object().DestroyPending()) {
        host::Log::Warning("pool", "ignored the return of a destroyed " + pool.className + " (\"" +
                                       element->Object().Name() + "\")");
        ForgetActive(pool, element);
        return;
    }
    RunReturnActions(pool, *element);
    ForgetActive(pool, element);
    // A hook may have returned the element again from inside this return; it is then waiting already.
    if (!element->waiting_) AddWaiting(pool, *element);
}

void PoolsManager::ReturnAll(Pool& pool) {
    // Hooks must leave this pool's active list alone; the change count catches them without copying it.
    // The element's return still runs to its end, and the failure then names the first hook that did it.
    const std::uint64_t changes = pool.activeChanges;
    for (std::size_t i = 0; i < pool.activeElements.size(); ++i) {
        PoolableElement& element = *pool.activeElements[i];
        const char* changedBy = nullptr;
        ReturnSteps(pool, element, [&](const char* hook) {
            if (!changedBy && pool.activeChanges != changes) changedBy = hook;
        });
        if (changedBy) {
            throw std::logic_error("The " + pool.className + " pool was changed by the " + changedBy +
                                   " hook of \"" + element.Object().Name() +
                                   "\" while all its active elements were being returned; a hook must not "
                                   "take or return elements of the pool being returned");
        }
    }
    for (PoolableElement* e : pool.activeElements) AddWaiting(pool, *e);
    pool.activeElements.clear();
    ++pool.activeChanges;
}

void PoolsManager::DestroyAll(Pool& pool) {
    // Active elements are returned first, so that none leaves a subscription behind and none keeps
    // running until the deferred destruction at the end of the frame.
    const std::vector<PoolableElement*> active = pool.activeElements;
    for (PoolableElement* e : active) RunReturnActions(pool, *e);
    host::Engine& engine = host::Engine::Current();
    for (PoolableElement* e : pool.activeElements) engine.Destroy(e->Object());
    for (PoolableElement* e : pool.inactiveElements) {
        engine.Destroy(e->Object());
        e->waiting_ = false;
    }
    pool.activeElements.clear();
    pool.inactiveElements.clear();
    ++pool.activeChanges;
}

std::map<std::string, int> PoolsManager::PoolSizes() {
    std::map<std::string, int> sizes;
    for (const auto& [type, pool] : Current().pools) {
        sizes[pool.className] = static_cast<int>(pool.activeElements.size() + pool.inactiveElements.size());
    }
    return sizes;
}

}  // namespace Tessel::Pool
