// Counts the heap allocations of the benchmark binary: every operator new is counted, on any
// thread, so a benchmark can show how many a stretch of frames makes.
#pragma once

namespace bench_support {

// Allocations made through operator new since the program started.
long long AllocationCount();
// Those made on the calling thread only: a frame's own, without the background threads'.
long long AllocationCountOnThisThread();

}  // namespace bench_support
