/*
 * Passes allocations on to Malloc while counting them, and holds the switches and the table that
 * the memory reports read. The table pointer starts as null, and startTrace and stopTrace then do
 * nothing.
 */
#include "Engine/Core/MemoryAllocator.h"

#include "Engine/Core/GlobalAllocator.h"

namespace vosk::zarn {

MemoryAllocator::MemoryInfo MemoryAllocator::m_memoryInfo = {};
MemoryAllocator::AllocationInfos* MemoryAllocator::m_allocationInfos = nullptr;
bool MemoryAllocator::m_traceAllocations[kKindCount] = {};
bool MemoryAllocator::m_newEnableBounderyChecking = false;
bool MemoryAllocator::m_voskNewEnableBounderyChecking = false;

void* MemoryAllocator::alloc(size_t size) {
    ++m_memoryInfo.numAllocCalls;
    ++m_memoryInfo.numLiveAllocs;
    return Malloc::malloc(size);
}

void* MemoryAllocator::alloc(size_t size, const char*, unsigned) { return alloc(size); }

void MemoryAllocator::free(void* p) {
    // Freeing null matches no allocation, so it must not lower the live count.
    if (p == nullptr) return;
    --m_memoryInfo.numLiveAllocs;
    Malloc::free(p);
}

void MemoryAllocator::free(void* p, const char*, unsigned) {
    --m_memoryInfo.numLiveAllocs;
    Malloc::free(p);
}

// Sets four of the totals to 0 on each call and leaves the other fields. The pointer leads to the
// shared record and not to a copy, so later allocations show through it.
MemoryAllocator::MemoryInfo* MemoryAllocator::getMemoryInfo() {
    m_memoryInfo.totalMemory = 0;
    m_memoryInfo.availableMemory = 0;
    m_memoryInfo.usedMemory = 0;
    m_memoryInfo.otherMemory = 0;
    return &m_memoryInfo;
}

MemoryAllocator::AllocationInfos* MemoryAllocator::getAllocationInfos() { return m_allocationInfos; }

void MemoryAllocator::setTraceAllocations(int kind, bool on) {
    // A kind outside 0 to 3 is ignored here and reads as false in getTraceAllocations.
    if (kind >= 0 && kind < kKindCount) m_traceAllocations[kind] = on;
}

bool MemoryAllocator::getTraceAllocations(int kind) {
    return kind >= 0 && kind < kKindCount && m_traceAllocations[kind];
}

void MemoryAllocator::startTrace(unsigned id) {
    if (m_allocationInfos == nullptr) return;
    for (AllocationInfo& info : *m_allocationInfos) {
        // The mark is masked off first, so an entry already traced still matches: 0x8005 has id 5.
        // An id above 0x7fff matches nothing.
        if ((info.idAndTrace & kIdMask) == id) info.idAndTrace |= kTraceMark;
    }
}

void MemoryAllocator::stopTrace(unsigned id) {
    if (m_allocationInfos == nullptr) return;
    for (AllocationInfo& info : *m_allocationInfos) {
        // Clears the top bit and keeps the id: 0x8005 becomes 0x0005.
        if ((info.idAndTrace & kIdMask) == id) info.idAndTrace &= kIdMask;
    }
}

}  // namespace vosk::zarn
