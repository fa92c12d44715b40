// The "current" instance of a scene-wide object (the engine, the physics world) as a strict stack:
// a newer instance hides the older one until it ends, and instances must end newest first. Ending
// one out of that order would leave the current pointer on a freed object, so it stops the process
// with a message instead.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace host {

template <typename T>
class CurrentStack {
  public:
    // Makes `item` current; returns the instance it hides (null for the first).
    T* Push(T& item) {
        T* hidden = top_;
        top_ = &item;
        return hidden;
    }
    // Ends `item`, which must be current; `hidden` (what Push returned) becomes current again.
    void Pop(T& item, T* hidden, const char* what) {
        if (top_ != &item) {
            std::fprintf(stderr,
                         "%s destroyed out of creation order: destroy the most recently made one first\n",
                         what);
            std::abort();
        }
        top_ = hidden;
    }
    T* Top() const { return top_; }

  private:
    T* top_ = nullptr;
};

}  // namespace host
