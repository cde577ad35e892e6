// The tracked heap that image buffers come from: every block is given back with the size
// it was taken with, the total free memory can be asked for, and the budget can be set.
#pragma once

#include <cstdint>

namespace platform {

constexpr std::uint32_t DefaultHeapBudget = 64u * 1024u * 1024u;

// Takes a block; running out stops the program with runtime error 203.
void* HeapGet(std::uint32_t size);
// Gives a block back. A size other than the one it was taken with, or a block the heap
// never handed out, is a program defect: it is reported on stderr and the program aborts.
void HeapFree(void* block, std::uint32_t size);
std::uint32_t HeapMemAvail();  // total free memory of the budget
std::uint32_t HeapUsed();
void HeapSetBudget(std::uint32_t bytes);  // also for tests of the heap-overflow path
void HeapReset();                          // forgets every block (tests only)

}  // namespace platform
