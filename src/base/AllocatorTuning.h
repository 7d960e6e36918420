#pragma once

// How the process's allocator treats large blocks; called first thing in main, before Qt
// allocates anything.
namespace AllocatorTuning {

// Qt's PDF engine takes two 16 MiB buffers for every page it writes. glibc serves blocks that
// large with mmap and unmaps them when they are freed, so each page of a continuous run paid
// two map/unmap pairs and faulted every buffer page in afresh. Keeping blocks up to 32 MiB in
// the heap, and not trimming the heap for them, took a third off a 1,000-slip --pdf run on the
// same binary (CPU 1.14 to 0.72 s, wall 3.8 to 2.5 s; the peak resident memory grew by
// about 3 MiB). Elsewhere than glibc this does nothing.
void keepLargeBlocksInHeap();

} // namespace AllocatorTuning
