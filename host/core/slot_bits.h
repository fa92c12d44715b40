// One bit per slot of a list, and a walk over the set ones that skips 64 clear slots at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class SlotBits {
  public:
    // Room for slots below `count`; new slots start clear.
    void Cover(std::size_t count) {
        const std::size_t words = (count + 63) / 64;
        if (words > words_.size()) words_.resize(words, 0);
    }
    void ClearAll() { words_.assign(words_.size(), 0); }

    void Set(std::size_t slot, bool on) {
        std::uint64_t& word = words_[slot / 64];
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        word = on ? word | bit : word & ~bit;
    }
    bool Test(std::size_t slot) const {
        return slot / 64 < words_.size() && (words_[slot / 64] >> (slot % 64) & 1) != 0;
    }

    // The first set slot from `from` on that is below `limit`, else `limit`. It reads the bits as they
    // are at the call, so a walk sees slots set or cleared behind its position as it goes on.
    std::size_t Next(std::size_t from, std::size_t limit) const {
        std::size_t word = from / 64;
        if (from >= limit || word >= words_.size()) return limit;
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++word >= words_.size() || word * 64 >= limit) return limit;
            bits = words_[word];
        }
        const std::size_t slot = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        return slot < limit ? slot : limit;
    }

  private:
    std::vector<std::uint64_t> words_;
};

}  // namespace host
