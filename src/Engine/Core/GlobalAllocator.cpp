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

// The first pool of every class lives in its own slot of one arena (a pool region) taken when the
// classes are built: whether a block is a first-pool block, and whose, is one subtraction, one
// comparison and one shift. Each slot holds the largest class region.
constexpr unsigned kSlotShift = 23;
constexpr size_t kSlotBytes = size_t(1) << kSlotShift;

// What every request reads, in one cache line. Written once by initMemoryChunks, except:
// `returned`, pushed to by other threads, and `chained`, set once a class has had to chain a
// pool (from then on a block outside the arena may still be a pool's).
struct alignas(64) Fast {
    std::atomic<uintptr_t> arenaStart{0};
    std::atomic<uintptr_t> arenaBytes{0};  // 0 until the classes exist: no block is then in the arena
    std::atomic<void*> returned{nullptr};  // blocks handed back by other threads, linked through their first bytes
    std::atomic<bool> chained{false};
};
Fast gFast;
MemoryPool* gClassPool[kMemoryChunkCount];  // the first pool of each class

void* readLink(const void* block) {
    void* next;
    std::memcpy(&next, block, sizeof next);
    return next;
}

void writeLink(void* block, void* next) { std::memcpy(block, &next, sizeof next); }

bool chunksReady() { return memoryChunksSz.load(std::memory_order_acquire) != 0; }

// Set on the thread that records itself as g_mainThreadId once the classes exist: the same answer
// as isAllocatorMainThread, without a call on every request.
thread_local bool tMainThread __attribute__((tls_model("initial-exec"))) = false;

// The class whose first pool owns p, or -1.
inline int firstPoolClass(const void* p) {
    uintptr_t bytes = gFast.arenaBytes.load(std::memory_order_acquire);
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - gFast.arenaStart.load(std::memory_order_relaxed);
    return offset < bytes ? static_cast<int>(offset >> kSlotShift) : -1;
}

// Main thread: gives p to the pool that owns it; false when none does.
bool returnToPools(void* p) {
    int c = firstPoolClass(p);
    if (c >= 0) {
        gClassPool[c]->pushFree(p);
        return true;
    }
    if (!gFast.chained.load(std::memory_order_relaxed)) return false;
    for (MemoryPool* pool : gClassPool) {
        if (pool->tryFree(p)) return true;
    }
    return false;
}

// Another thread: whether p belongs to a pool, and must go back through the return list.
bool ownedByPools(const void* p) {
    if (firstPoolClass(p) >= 0) return true;
    if (!gFast.chained.load(std::memory_order_acquire)) return false;
    for (MemoryPool* pool : gClassPool) {
        if (pool->owns(p)) return true;
    }
    return false;
}

inline void drainIfNeeded() {
    if (gFast.returned.load(std::memory_order_relaxed) != nullptr) [[unlikely]]
        drainReturnedBlocks();
}

// A class's first pool is full (or its list damaged): the pool chains another, and from then on
// blocks outside the arena are looked for in the chains too.
[[gnu::noinline]] void* allocChained(MemoryPool* pool, size_t size) {
    gFast.chained.store(true, std::memory_order_release);
    return pool->alloc(size);
}

}  // namespace

void initMemoryChunks() {
    if (chunksReady()) return;
    g_mainThreadId = pthread_self();
    // memoryChunksSz is still 0, so these come from the system heap.
    auto* arena = static_cast<uint8_t*>(MemoryPool::allocateRegion(kSlotBytes * kMemoryChunkCount));
    auto** chunks = new MemoryChunk*[kMemoryChunkCount];
    bool withoutArena = false;
    for (int i = 0; i < kMemoryChunkCount; ++i) {
        auto* chunk = new MemoryChunk;
        chunk->maxSize = kSizeClasses[i].maxSize;
        chunk->pool = new MemoryPool();
        int maxSize = static_cast<int>(kSizeClasses[i].maxSize);
        int budget = maxSize * kSizeClasses[i].count;
        // Without the arena (no memory for it) each pool takes its own, and every block is
        // looked for in the pools.
        if (arena != nullptr && MemoryPool::regionBytes(maxSize, budget) <= kSlotBytes) {
            chunk->pool->initIn(arena + kSlotBytes * static_cast<size_t>(i), maxSize, budget, false);
        } else {
            chunk->pool->init(maxSize, budget, false);
            withoutArena = true;
        }
        chunks[i] = chunk;
        gClassPool[i] = chunk->pool;
    }
    if (withoutArena) gFast.chained.store(true, std::memory_order_release);
    if (arena != nullptr) {
        gFast.arenaStart.store(reinterpret_cast<uintptr_t>(arena), std::memory_order_relaxed);
        gFast.arenaBytes.store(kSlotBytes * kMemoryChunkCount, std::memory_order_release);
    }
    memoryChunks = chunks;
    memoryChunksSz.store(kMemoryChunkCount, std::memory_order_release);
    tMainThread = true;
}

bool isAllocatorMainThread() { return tMainThread; }

void* globalNew(size_t size) {
    if (size <= kLargestSmall && tMainThread) {
        drainIfNeeded();
        MemoryPool* pool = gClassPool[kClassOfSize.chunk[size]];
        if (void* block = pool->popFree()) return block;
        return allocChained(pool, size);
    }
    return Malloc::malloc(size != 0 ? size : 1);
}

namespace {
// The rare cases of globalDelete, out of the way of the common ones.
[[gnu::noinline]] void deleteOutsideArena(void* p) {
    if (!returnToPools(p)) Malloc::free(p);
}

[[gnu::noinline]] void deleteOnOtherThread(void* p, int c) {
    if (p == nullptr) return;
    if (c >= 0 || ownedByPools(p)) {
        void* head = gFast.returned.load(std::memory_order_relaxed);
        do {
            writeLink(p, head);
        } while (!gFast.returned.compare_exchange_weak(head, p, std::memory_order_release, std::memory_order_relaxed));
        return;
    }
    Malloc::free(p);
}
}  // namespace

void globalDelete(void* p) {
    const int c = firstPoolClass(p);
    // A heap block (or null) while no class has chained a pool, on any thread: straight back to
    // the heap. (A block handed over from the thread that chained a pool comes with that store.)
    if (c < 0 && !gFast.chained.load(std::memory_order_acquire)) return Malloc::free(p);
    if (!tMainThread) return deleteOnOtherThread(p, c);
    drainIfNeeded();
    if (c < 0) return deleteOutsideArena(p);
    gClassPool[c]->pushFree(p);
}

void drainReturnedBlocks() {
    if (!isAllocatorMainThread()) return;
    void* block = gFast.returned.exchange(nullptr, std::memory_order_acquire);
    while (block != nullptr) {
        void* next = readLink(block);
        returnToPools(block);
        block = next;
    }
}

}  // namespace vosk::zarn
