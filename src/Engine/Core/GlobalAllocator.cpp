#include "Engine/Core/GlobalAllocator.h"

#include <cstdlib>
#include <cstring>

#include "Engine/Core/MemoryPool.h"

pthread_t g_mainThreadId = 0;

namespace vosk::zarn {

MemoryChunk** memoryChunks = nullptr;
std::atomic<int> memoryChunksSz{0};

namespace {

struct SizeClass {
    uint32_t maxSize;
    int count;
};

constexpr SizeClass kSizeClasses[kMemoryChunkCount] = {
    {6, 90000}, {12, 400000}, {20, 50000}, {32, 130000}, {64, 80000}, {96, 30000}, {128, 6000}, {256, 15000},
};

constexpr uint32_t kLargestSmall = kSizeClasses[kMemoryChunkCount - 1].maxSize;

// The first class, in search order, whose largest request is at least the index.
struct ClassOfSize {
    uint8_t chunk[kLargestSmall + 1] = {};
    constexpr ClassOfSize() {
        for (uint32_t size = 0; size <= kLargestSmall; ++size) {
            int i = 0;
            while (kSizeClasses[i].maxSize < size) ++i;
            chunk[size] = static_cast<uint8_t>(i);
        }
    }
};
constexpr ClassOfSize kClassOfSize;

// Head of the blocks handed back by other threads, linked through their first bytes.
std::atomic<void*> gReturnedBlocks{nullptr};

void* readLink(const void* block) {
    void* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void writeLink(void* block, void* next) { std::memcpy(block, &next, sizeof next); }

bool chunksReady() { return memoryChunksSz.load(std::memory_order_acquire) != 0; }

// Set on the thread that records itself as g_mainThreadId: the same answer as comparing
// pthread_self() with it, without a call on every request.
thread_local bool tMainThread __attribute__((tls_model("initial-exec"))) = false;

bool onMainThread() { return tMainThread; }

bool returnToPools(void* p) {
    for (int i = 0; i < kMemoryChunkCount; ++i) {
        if (memoryChunks[i]->pool->tryFree(p)) return true;
    }
    return false;
}

void drainIfNeeded() {
    if (gReturnedBlocks.load(std::memory_order_relaxed) != nullptr) drainReturnedBlocks();
}

}  // namespace

void* Malloc::malloc(size_t size) { return std::malloc(size); }
void Malloc::free(void* p) { std::free(p); }

void initMemoryChunks() {
    if (chunksReady()) return;
    g_mainThreadId = pthread_self();
    tMainThread = true;
    // memoryChunksSz is still 0, so these come from the system heap.
    auto** chunks = new MemoryChunk*[kMemoryChunkCount];
    for (int i = 0; i < kMemoryChunkCount; ++i) {
        auto* chunk = new MemoryChunk;
        chunk->maxSize = kSizeClasses[i].maxSize;
        chunk->pool = new MemoryPool();
        int maxSize = static_cast<int>(kSizeClasses[i].maxSize);
        chunk->pool->init(maxSize, maxSize * kSizeClasses[i].count, false);
        chunks[i] = chunk;
    }
    memoryChunks = chunks;
    memoryChunksSz.store(kMemoryChunkCount, std::memory_order_release);
}

bool isAllocatorMainThread() { return chunksReady() && onMainThread(); }

void* globalNew(size_t size) {
    if (size <= kLargestSmall && isAllocatorMainThread()) {
        drainIfNeeded();
        return memoryChunks[kClassOfSize.chunk[size]]->pool->alloc(size);
    }
    return Malloc::malloc(size != 0 ? size : 1);
}

void globalDelete(void* p) {
    if (p == nullptr) return;
    if (!chunksReady()) {
        Malloc::free(p);
        return;
    }
    if (onMainThread()) {
        drainIfNeeded();
        if (!returnToPools(p)) Malloc::free(p);
        return;
    }
    for (int i = 0; i < kMemoryChunkCount; ++i) {
        if (memoryChunks[i]->pool->owns(p)) {
            void* head = gReturnedBlocks.load(std::memory_order_relaxed);
            do {
                writeLink(p, head);
            } while (!gReturnedBlocks.compare_exchange_weak(head, p, std::memory_order_release,
                                                            std::memory_order_relaxed));
            return;
        }
    }
    Malloc::free(p);
}

void drainReturnedBlocks() {
    if (!isAllocatorMainThread()) return;
    void* block = gReturnedBlocks.exchange(nullptr, std::memory_order_acquire);
    while (block != nullptr) {
        void* next = readLink(block);
        returnToPools(block);
        block = next;
    }
}

}  // namespace vosk::zarn
