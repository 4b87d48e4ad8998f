#pragma once
// The global allocator behind operator new and delete: on the main thread, requests of up to
// 256 bytes come from eight size-class pools; everything else comes from the system heap.
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vosk::zarn {

class MemoryPool;

// The system heap, and nothing else.
struct Malloc {
    static void* malloc(size_t size) { return std::malloc(size); }
    static void free(void* p) { std::free(p); }
};

// One size class: its pool and the largest request it serves.
struct MemoryChunk {
    MemoryPool* pool = nullptr;
    uint32_t maxSize = 0;
};

inline constexpr int kMemoryChunkCount = 8;

// The size classes, in search order; memoryChunksSz is 0 until they all exist, then 8.
extern MemoryChunk** memoryChunks;
extern std::atomic<int> memoryChunksSz;

// Records the calling thread as the main thread and builds the eight size classes; from then on
// the allocator serves that thread's small requests from them. Called once by the core module's
// init; later calls do nothing. The classes are never destroyed.
void initMemoryChunks();

// True on the thread recorded by initMemoryChunks once the size classes exist.
bool isAllocatorMainThread();

// What operator new and delete do. globalNew answers null only when the heap is exhausted.
void* globalNew(size_t size);
void globalDelete(void* p);

// A size-class block deleted on another thread is not given to the heap (which does not own it):
// it waits on a return list that the main thread empties into its pool, at its next globalNew or
// globalDelete or when it calls this.
void drainReturnedBlocks();

}  // namespace vosk::zarn

// The id of the thread that ran initMemoryChunks (0 before).
extern pthread_t g_mainThreadId;
