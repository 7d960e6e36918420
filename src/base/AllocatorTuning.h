#pragma once

// How the process's allocator treats large blocks; called first thing in main, before Qt
// allocates anything.
namespace AllocatorTuning {

// Qt's PDF engine takes two 16 MiB buffers for every page it writes. glibc serves blocks that
// large with mmap and unmaps them when they are freed, so each page of a continuous run paid
// two map/unmap pairs and faulted every buffer page in afresh. Keeping blocks up to 32 MiB in
// the heap, and not trimming the heap for them, took a third off the CPU time of a --pdf run
// on the same binary (10,000 slips: 9.6 to 6.4 s; 1,000 slips: 1.14 to 0.72 s). The heap keeps
// the buffers: the peak grew from 63 to 90 MiB at 10,000 slips. Elsewhere than glibc this does
// nothing.
void keepLargeBlocksInHeap();

} // namespace AllocatorTuning
