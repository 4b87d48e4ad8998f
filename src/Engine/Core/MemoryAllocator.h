#pragma once
// The tracing allocator: allocation statistics, per-kind trace switches, the allocation
// information table and the boundary-check switches read by the Memory commands and reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vosk::zarn {

class MemoryAllocator {
public:
    // Allocation kinds: 0 "new", 1 "vosk_new", 2 "small new", 3 "small vosk_new".
    static constexpr int kKindCount = 4;

    struct MemoryInfo {
        uint32_t totalMemory;
        uint32_t staticMemory;
        uint32_t availableMemory;
        uint32_t usedMemory;
        uint32_t otherMemory;
        uint32_t allocatedBytes[kKindCount];
        uint32_t numAllocations[kKindCount];
        uint32_t numAllocationCalls[kKindCount];
        uint32_t numAllocCalls;
        int32_t numLiveAllocs;
    };

    // One place of the source that allocates.
    struct AllocationInfo {
        std::string file;
        unsigned line = 0;
        uint32_t bytes = 0;
        uint32_t count = 0;
        uint16_t idAndTrace = 0;  // 15-bit id, trace mark in the top bit
    };
    static constexpr uint16_t kTraceMark = 0x8000;
    static constexpr uint16_t kIdMask = 0x7fff;
    using AllocationInfos = std::vector<AllocationInfo>;

    static void* alloc(size_t size);
    static void* alloc(size_t size, const char* file, unsigned line);
    static void free(void* p);
    static void free(void* p, const char* file, unsigned line);

    static MemoryInfo* getMemoryInfo();
    static AllocationInfos* getAllocationInfos();

    static void setTraceAllocations(int kind, bool on);
    static bool getTraceAllocations(int kind);
    static void startTrace(unsigned id);
    static void stopTrace(unsigned id);

    static void checkBounderies() {}
    static void checkBounderies(int) {}
    static void resetNewDiff() {}
    static void listNewDiff() {}

    static MemoryInfo m_memoryInfo;
    static AllocationInfos* m_allocationInfos;  // null: nothing records allocations
    static bool m_traceAllocations[kKindCount];
    static bool m_newEnableBounderyChecking;
    static bool m_voskNewEnableBounderyChecking;
};

}  // namespace vosk::zarn
