// Where each subscriber of an event stands: how many times it is subscribed and the slot of its oldest
// subscription. An open-addressing table that keeps its storage, so that subscribing, unsubscribing and
// the duplicate check cost the same with ten subscribers or thousands, and nothing is allocated once it
// has grown to the most subscribers seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tessel::detail {

template <typename Key>
class SubscriberIndex {
  public:
    struct Entry {
        Key key;  // empty when the entry is free
        std::uint32_t count = 0;
        std::uint32_t oldest = 0;  // slot in the subscriber list
    };

    Entry* Find(const Key& key) {
        if (entries_.empty()) return nullptr;
        for (std::size_t i = Home(key);; i = Next(i)) {
            Entry& e = entries_[i];
            if (!e.key) return nullptr;
            if (e.key == key) return &e;
        }
    }

    // A new entry for a key that is not in the table.
    Entry& Insert(const Key& key, std::uint32_t oldest) {
        if ((used_ + 1) * 2 > entries_.size()) Grow();
        ++used_;
        return Place({key, 1, oldest});
    }

    // Removes the entry; later entries of its probe run move back so that no search stops early.
    void Erase(Entry& entry) {
        std::size_t hole = static_cast<std::size_t>(&entry - entries_.data());
        entries_[hole] = Entry{};
        --used_;
        for (std::size_t i = Next(hole); entries_[i].key; i = Next(i)) {
            const std::size_t home = Home(entries_[i].key);
            // Moves back unless its home lies in the cyclic range (hole, i].
            const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (stays) continue;
            entries_[hole] = entries_[i];
            entries_[i] = Entry{};
            hole = i;
        }
    }

  private:
    std::size_t Home(const Key& key) const { return key.Hash() & (entries_.size() - 1); }
    std::size_t Next(std::size_t i) const { return (i + 1) & (entries_.size() - 1); }

    Entry& Place(const Entry& entry) {
        std::size_t i = Home(entry.key);
        while (entries_[i].key) i = Next(i);
        entries_[i] = entry;
        return entries_[i];
    }

    void Grow() {
        std::vector<Entry> old(entries_.size() < 8 ? 16 : entries_.size() * 2);
        old.swap(entries_);
        for (const Entry& e : old) {
            if (e.key) Place(e);
        }
    }

    std::vector<Entry> entries_;  // a power of two in size, at most half full
    std::size_t used_ = 0;
};

}  // namespace Tessel::detail
