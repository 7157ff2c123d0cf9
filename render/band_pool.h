// A small pool of drawing threads that live for the rest of the process,
// for passes split into bands drawn at once.
#pragma once

#include <functional>

namespace band_pool {

// The threads a pass may use at most, the calling one included: the
// machine's hardware threads, at least 1 and at most 8.
int ThreadCount();

// Runs job(k) for every k in [0, count), each call whole on one thread: the
// calling thread and the pool's workers take the jobs in turn. Returns when
// every job has returned. Passes from several threads run one after the
// other.
void Run(int count, const std::function<void(int)>& job);

}  // namespace band_pool
