// Fixed-address record storage with a free list: records never move, so references survive growth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace host::tween_detail {

template <typename Record, std::size_t ChunkSize = 64>
class SlotPool {
  public:
    // Grows by whole chunks until `count` records exist; never shrinks.
    void Reserve(std::size_t count) {
        while (Size() < count) AddChunk();
    }

    // A free record's index; `grew` tells whether storage had to be added for it.
    std::uint32_t Acquire(bool& grew) {
        grew = free_.empty();
        if (grew) AddChunk();
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }

    void Release(std::uint32_t index) { free_.push_back(index); }

    Record& operator[](std::uint32_t index) { return chunks_[index / ChunkSize][index % ChunkSize]; }
    const Record& operator[](std::uint32_t index) const {
        return chunks_[index / ChunkSize][index % ChunkSize];
    }

    std::size_t Size() const { return chunks_.size() * ChunkSize; }
    std::size_t FreeCount() const { return free_.size(); }

  private:
    void AddChunk() {
        const auto first = static_cast<std::uint32_t>(Size());
        chunks_.push_back(std::make_unique<Record[]>(ChunkSize));
        free_.reserve(Size());
        // Pushed highest first so that the lowest index is handed out first.
        for (std::uint32_t i = ChunkSize; i > 0; --i) free_.push_back(first + i - 1);
    }

    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::vector<std::uint32_t> free_;
};

}  // namespace host::tween_detail
