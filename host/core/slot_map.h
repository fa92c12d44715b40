// A slot map: values reached through keys of index and generation, so that a key to an erased value
// reports it gone instead of reaching whatever took its place.
//
//   host::SlotMap<Timer> timers;
//   const host::SlotKey key = timers.Insert();
//   timers[key.index].seconds = 2.0f;
//   timers.Erase(key);
//   timers.Find(key);  // nullptr: the key is stale, even once the slot holds a new timer
//
// Values live in fixed-size chunks that never move, so references to them survive growth (code running
// inside a value may insert). Every slot's value is constructed with its chunk and kept for the life of
// the map: Insert hands out a slot's value as its last user left it, which lets values keep their
// reserved storage between uses. Reset what must not linger before erasing.
//
// An optional second column (`Aside`) holds, per slot, what the frequent walks over the values do not
// read, so that the values stay small and packed together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace host {

// Generation 0 is never live, so a default key is null.
struct SlotKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(SlotKey, SlotKey) = default;
};

namespace slot_map_detail {
template <typename Aside, std::size_t Count>
struct AsideColumn {
    std::array<Aside, Count> values;
};
template <std::size_t Count>
struct AsideColumn<void, Count> {};
}  // namespace slot_map_detail

template <typename T, typename Aside = void, std::size_t ChunkSize = 64>
class SlotMap {
    static_assert(ChunkSize > 0 && (ChunkSize & (ChunkSize - 1)) == 0, "chunk size must be a power of two");

  public:
    SlotMap() = default;
    SlotMap(const SlotMap&) = delete;
    SlotMap& operator=(const SlotMap&) = delete;

    // Takes a free slot: the last one freed, else the lowest fresh one; adds a chunk when none is free.
    SlotKey Insert() {
        if (free_.empty()) AddChunk();
        const std::uint32_t index = free_.back();
        free_.pop_back();
        std::uint32_t& generation = Generation(index);
        ++generation;  // even (free) to odd (taken)
        ++size_;
        return {index, generation};
    }

    // Frees the slot `key` names; a stale or null key is ignored.
    void Erase(SlotKey key) {
        if (Contains(key)) Erase(key.index);
    }
    // Frees a taken slot by index: every key to it stops resolving.
    void Erase(std::uint32_t index) {
        std::uint32_t& generation = Generation(index);
        ++generation;  // odd to even; wrapping past the top lands on 0, which is even too
        --size_;
        free_.push_back(index);
    }

    bool Contains(SlotKey key) const {
        return key.index < Capacity() && IsTaken(key.generation) && Generation(key.index) == key.generation;
    }
    T* Find(SlotKey key) { return Contains(key) ? &(*this)[key.index] : nullptr; }
    const T* Find(SlotKey key) const { return Contains(key) ? &(*this)[key.index] : nullptr; }

    bool Taken(std::uint32_t index) const { return IsTaken(Generation(index)); }
    // The key of a taken slot.
    SlotKey KeyOf(std::uint32_t index) const { return {index, Generation(index)}; }

    // Unchecked access to any slot below Capacity(), taken or free.
    T& operator[](std::uint32_t index) { return chunks_[index / ChunkSize]->values[index % ChunkSize]; }
    const T& operator[](std::uint32_t index) const {
        return chunks_[index / ChunkSize]->values[index % ChunkSize];
    }
    template <typename A = Aside>
    requires(!std::is_void_v<A>) A& AsideOf(std::uint32_t index) {
        return chunks_[index / ChunkSize]->aside.values[index % ChunkSize];
    }
    template <typename A = Aside>
    requires(!std::is_void_v<A>) const A& AsideOf(std::uint32_t index) const {
        return chunks_[index / ChunkSize]->aside.values[index % ChunkSize];
    }

    // Grows by whole chunks until at least `count` slots exist; never shrinks.
    void Reserve(std::size_t count) {
        while (Capacity() < count) AddChunk();
    }
    std::size_t Capacity() const { return chunks_.size() * ChunkSize; }
    // Slots taken now.
    std::size_t Size() const { return size_; }

  private:
    struct Chunk {
        std::array<std::uint32_t, ChunkSize> generations{};  // odd while taken
        std::array<T, ChunkSize> values{};
        [[no_unique_address]] slot_map_detail::AsideColumn<Aside, ChunkSize> aside{};
    };

    static bool IsTaken(std::uint32_t generation) { return (generation & 1U) != 0; }
    std::uint32_t& Generation(std::uint32_t index) {
        return chunks_[index / ChunkSize]->generations[index % ChunkSize];
    }
    std::uint32_t Generation(std::uint32_t index) const {
        return chunks_[index / ChunkSize]->generations[index % ChunkSize];
    }

    void AddChunk() {
        const auto first = static_cast<std::uint32_t>(Capacity());
        chunks_.push_back(std::make_unique<Chunk>());
        // Room for every slot, so that erasing never allocates.
        free_.reserve(Capacity());
        // New slots go on top, highest first, so that the lowest index is handed out first.
        for (std::uint32_t i = ChunkSize; i > 0; --i) free_.push_back(first + i - 1);
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;
    std::size_t size_ = 0;
};

}  // namespace host
