// A few bits per slot of a list (bit `kind` of each slot), the bits of one slot side by side, and a walk
// over the slots set in one kind that skips 64 clear slots at a time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

template <std::size_t Kinds>
class SlotBits {
  public:
    using Group = std::array<std::uint64_t, Kinds>;  // 64 slots, one word per kind

    // Room for slots below `count`; new slots start clear.
    void Cover(std::size_t count) {
        const std::size_t groups = (count + 63) / 64;
        if (groups > groups_.size()) groups_.resize(groups, Group{});
    }

    // Bit k of `bits` becomes kind k of `slot`.
    void Assign(std::size_t slot, std::uint32_t bits) {
        Group& group = groups_[slot / 64];
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        for (std::size_t kind = 0; kind < Kinds; ++kind) {
            if ((bits >> kind) & 1u) {
                group[kind] |= bit;
            } else {
                group[kind] &= ~bit;
            }
        }
    }
    // Every kind of `slot` clear.
    void Clear(std::size_t slot) {
        const std::uint64_t keep = ~(std::uint64_t{1} << (slot % 64));
        for (std::uint64_t& word : groups_[slot / 64]) word &= keep;
    }
    // Slots 64 × `group` to 64 × `group` + 63, lowest slot lowest.
    std::size_t Groups() const { return groups_.size(); }
    void AssignGroup(std::size_t group, const Group& bits) { groups_[group] = bits; }

    // The first slot from `from` on, below `limit`, set in `kind`; else `limit`. It reads the bits as they
    // are at the call, so a walk sees slots set or cleared ahead of its position as it goes on.
    std::size_t Next(std::size_t kind, std::size_t from, std::size_t limit) const {
        std::size_t group = from / 64;
        if (from >= limit || group >= groups_.size()) return limit;
        std::uint64_t bits = groups_[group][kind] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++group >= groups_.size() || group * 64 >= limit) return limit;
            bits = groups_[group][kind];
        }
        const std::size_t slot = group * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        return slot < limit ? slot : limit;
    }

  private:
    std::vector<Group> groups_;
};

}  // namespace host
