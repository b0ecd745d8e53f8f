// Counts the heap allocations of the benchmark binary, on any thread, so a benchmark can show how
// many a stretch of frames makes: every operator new (the C++ count), and apart from those every
// malloc, calloc, realloc and aligned allocation the C libraries (SQLite, curl, the C runtime)
// make (the C count).
#pragma once

namespace bench_support {

// Allocations made through operator new since the program started.
long long AllocationCount();
// Those made on the calling thread only: a frame's own, without the background threads'.
long long AllocationCountOnThisThread();

// Allocations made through malloc, calloc, realloc, reallocarray, posix_memalign, aligned_alloc,
// memalign, valloc and pvalloc by anything but operator new, since the program started.
long long CAllocationCount();
// Those made on the calling thread only.
long long CAllocationCountOnThisThread();

}  // namespace bench_support
