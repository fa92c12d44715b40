// Counts global heap allocations so that tests and benchmarks can assert "no allocation here".
#pragma once

#include <cstdint>

namespace testing_support {

std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace testing_support
