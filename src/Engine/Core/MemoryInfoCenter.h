#pragma once
// The memory registry that loaders feed with the bytes they hold, and the texts of the memory
// reports.
#include <cstdint>
#include <string>

namespace vosk::zarn {

// One entry of the registry.
struct SystemMemory {
    uint32_t bytes = 0;  // wraps below zero when more is unregistered than was registered
    int32_t count = 0;
};

// The entry of a type, sub-type and name, created empty when absent. The type is kept under its
// group prefix: "G " graphics, "I " instance, "O " any other.
SystemMemory& getSystemMemory(const char* type, const char* subType, const std::string& name);

class MemoryInfoCenter {
public:
    static void registerMemory(const char* type, const char* subType, const std::string& name, unsigned bytes);
    static void unregisterMemory(const char* type, const char* subType, const std::string& name, unsigned bytes);

    // The registry report against the allocator's figure of memory in use. `id` selects:
    // -1 everything; 0 or below types, sub-types and totals; 1 to 10000 one numbered sub-type
    // with its entries; above 10000 types and totals.
    static std::string getSystemMemoryReport(int id);
    // The same against a given figure of memory in use.
    static std::string getSystemMemoryReport(int id, uint32_t usedMemory);
};

// The allocator's statistics as the lines of the "Memory.info" command.
std::string getMemoryInfoText();
// The allocation-information table, at most `limit` records; "No allocations." without a table.
std::string listAllocationsText(int limit);
// The records that changed since the last reset, at most `limit`; `reset` makes the current
// state the new reference.
std::string listDiffAllocationsText(int limit, bool reset);

}  // namespace vosk::zarn
