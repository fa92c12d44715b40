// The components of one kind that take part in an engine's frames (its renderers, cameras, lights,
// canvases). The engine owns one registry per kind, so every engine sees only its own components.
//
// A component holds a RegistryEntry and joins on enable, leaves on disable; the entry also leaves when
// the component is destroyed without being disabled first. The list keeps the order in which the
// components joined. Leaving is O(1): the slot is cleared and the next Items() closes the gaps in one
// pass, so removing thousands of renderers in one frame costs no more than walking them once.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace host {

template <typename T>
class RegistryEntry;

template <typename T>
class EngineRegistry {
  public:
    EngineRegistry() = default;
    EngineRegistry(const EngineRegistry&) = delete;
    EngineRegistry& operator=(const EngineRegistry&) = delete;
    ~EngineRegistry() {
        // Entries that outlive their registry must not reach back into it.
        for (RegistryEntry<T>* entry : entries_) {
            if (entry) entry->registry_ = nullptr;
        }
    }

    // Every registered component, in joining order. Valid until the next join, leave or Items().
    std::span<T* const> Items() {
        if (gaps_ > 0) CloseGaps();
        return items_;
    }
    std::size_t Size() const { return items_.size() - gaps_; }
    bool Empty() const { return Size() == 0; }

  private:
    friend class RegistryEntry<T>;

    void Add(T& item, RegistryEntry<T>& entry) {
        entry.index_ = items_.size();
        items_.push_back(&item);
        entries_.push_back(&entry);
    }
    void Remove(std::size_t index) {
        items_[index] = nullptr;
        entries_[index] = nullptr;
        ++gaps_;
        // Trailing gaps cost nothing to drop at once: a component enabled and disabled in turn never
        // makes the list grow.
        while (!items_.empty() && items_.back() == nullptr) {
            items_.pop_back();
            entries_.pop_back();
            --gaps_;
        }
    }
    void CloseGaps() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[kept] = items_[i];
            entries_[kept] = entries_[i];
            entries_[kept]->index_ = kept;
            ++kept;
        }
        items_.resize(kept);
        entries_.resize(kept);
        gaps_ = 0;
    }

    std::vector<T*> items_;
    std::vector<RegistryEntry<T>*> entries_;  // beside items_, so Items() hands out a plain span
    std::size_t gaps_ = 0;
};

// A component's place in a registry: at most one at a time.
template <typename T>
class RegistryEntry {
  public:
    RegistryEntry() = default;
    RegistryEntry(const RegistryEntry&) = delete;
    RegistryEntry& operator=(const RegistryEntry&) = delete;
    ~RegistryEntry() { Leave(); }

    // Joins `registry` as `item`; nothing happens when already registered.
    void Join(EngineRegistry<T>& registry, T& item) {
        if (registry_) return;
        registry_ = &registry;
        registry.Add(item, *this);
    }
    void Leave() {
        if (!registry_) return;
        registry_->Remove(index_);
        registry_ = nullptr;
    }
    bool Joined() const { return registry_ != nullptr; }

  private:
    friend class EngineRegistry<T>;
    EngineRegistry<T>* registry_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace host
