// The tracked heap: every block is remembered with its size, so that giving one back with
// another size, or twice, is caught instead of corrupting memory.
#include "platform/heap.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/runtime_error.h"

namespace platform {

namespace {

struct Block {
  std::unique_ptr<unsigned char[]> Memory;
  std::uint32_t Size;
};

struct Heap {
  std::unordered_map<const void*, Block> Blocks;
  std::uint32_t Budget = DefaultHeapBudget;
  std::uint32_t Used = 0;
};

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

[[noreturn]] void Defect(const std::string& message) {
  std::fprintf(stderr, "vortel: heap defect: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string Describe(const void* block) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", block);
  return text;
}

}  // namespace

void* HeapGet(std::uint32_t size) {
  Heap& heap = TheHeap();
  if (size > HeapMemAvail()) RaiseRuntimeError(IoError::HeapOverflow, "heap overflow", "");
  // A block of 0 bytes is still a block of its own, so it can be given back like any other.
  std::unique_ptr<unsigned char[]> memory(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
  if (!memory) RaiseRuntimeError(IoError::HeapOverflow, "heap overflow", "");
  void* block = memory.get();
  heap.Blocks.emplace(block, Block{std::move(memory), size});
  heap.Used += size;
  return block;
}

void HeapFree(void* block, std::uint32_t size) {
  if (block == nullptr) return;
  Heap& heap = TheHeap();
  const auto it = heap.Blocks.find(block);
  if (it == heap.Blocks.end()) {
    Defect("block " + Describe(block) + " freed but never taken (or freed twice)");
  }
  if (it->second.Size != size) {
    Defect("block " + Describe(block) + " taken with " + std::to_string(it->second.Size) +
           " bytes, freed with " + std::to_string(size));
  }
  heap.Used -= size;
  heap.Blocks.erase(it);
}

std::uint32_t HeapMemAvail() {
  const Heap& heap = TheHeap();
  return heap.Budget > heap.Used ? heap.Budget - heap.Used : 0;
}

std::uint32_t HeapUsed() {
  return TheHeap().Used;
}

void HeapSetBudget(std::uint32_t bytes) {
  TheHeap().Budget = bytes;
}

void HeapReset() {
  Heap& heap = TheHeap();
  heap.Blocks.clear();
  heap.Used = 0;
}

}  // namespace platform
