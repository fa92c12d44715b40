// Where a build without threads (the web page) keeps the writers' work: each writer adds the pass that
// writes what it has queued, and the frame driver runs every pass on the main thread after each frame,
// so that a frame still never waits for a file. Desktop writers have threads and add nothing here.
#pragma once

#include <functional>

namespace host::DeferredWrites {

// `pass` writes what its owner has queued and returns whether it wrote anything.
void Add(const void* owner, std::function<bool()> pass);
void Remove(const void* owner);
// Runs every pass in the order they were added; true when one of them wrote.
bool RunAll();

}  // namespace host::DeferredWrites
