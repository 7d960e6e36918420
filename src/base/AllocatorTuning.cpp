#include "base/AllocatorTuning.h"

// Any C library header tells whether this is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace AllocatorTuning {

void keepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024; // glibc's ceiling for this threshold
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
#endif
}

} // namespace AllocatorTuning
