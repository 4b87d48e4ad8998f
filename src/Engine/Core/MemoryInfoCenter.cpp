/*
 * Keeps a registry of bytes and counts, nested by type, subtype and name, and turns it and the
 * allocator's statistics into text. registerMemory and unregisterMemory change the same entry, so
 * they must be given the same names and size for it to return to zero. The report numbers subtypes
 * while walking the sorted maps, so a newly registered subtype can shift the numbers after it. The
 * text is returned, and printing is left to the caller.
 */
#include "Engine/Core/MemoryInfoCenter.h"

#include <cstring>
#include <map>

#include "Engine/Core/MemoryAllocator.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn {

namespace {

// Keys compare byte-wise and case-sensitively, shorter first on a common prefix.
using NameMap = std::map<std::string, SystemMemory>;
using SubTypeMap = std::map<std::string, NameMap>;
using TypeMap = std::map<std::string, SubTypeMap>;

TypeMap& registry() {
    static TypeMap* map = new TypeMap();  // lives to the end of the process, usable from static destructors
    return *map;
}

const char* const kGraphicsTypes[] = {"Texture",   "VertexBlock",      "IndexBlock",     "Animation",
                                      "Collision", "GeometryTemplate", "ObjectTemplate", "Effect"};
const char* const kInstanceTypes[] = {"ObjectInstance", "MiscInstances", "PhysicInstance", "GeometryInstance"};

// Puts the letter of its group before the type, and the report later sums by that letter:
// "Texture" becomes "G Texture", "ObjectInstance" becomes "I ObjectInstance", and other names,
// null included, get "O ". The match is exact in case. As the map sorts by this key, graphics
// types are listed first, then instances, then the rest.
std::string groupKey(const char* type) {
    const char* t = type != nullptr ? type : "";
    for (const char* g : kGraphicsTypes)
        if (std::strcmp(t, g) == 0) return std::string("G ") + t;
    for (const char* i : kInstanceTypes)
        if (std::strcmp(t, i) == 0) return std::string("I ") + t;
    return std::string("O ") + t;
}

// Takes a double because it is given unsigned sizes as well as the signed unknown remainder, and a
// double holds both exactly.
float kilobytes(double bytes) { return static_cast<float>(bytes * (1.0 / 1024.0)); }

// An average of nothing is 0, not a division by zero.
float average(uint32_t bytes, int32_t count) {
    return count != 0 ? static_cast<float>(bytes) / static_cast<float>(count) : 0.0f;
}

// A share of a zero total reads 0%.
float percent(double part, uint32_t total) { return total != 0 ? static_cast<float>(100.0 * part / total) : 0.0f; }

// Ids in this range stand for one numbered subtype; for them the report leaves out type lines and
// totals.
bool selectsOneSubType(int id) { return id >= 1 && id <= 10000; }

// This and the next three split one size for display: 1572869 bytes are 1.50 M, or 1 M, 512 k and
// 5 bytes.
float megabytes(uint32_t v) { return static_cast<float>(v / 1048576.0); }
int wholeMegabytes(uint32_t v) { return static_cast<int>(v >> 20); }
int kilobytePart(uint32_t v) { return static_cast<int>((v >> 10) & 1023); }
int bytePart(uint32_t v) { return static_cast<int>(v & 1023); }

// The format must take one floating-point value and then two integers; bytesLine needs a third
// integer for the odd bytes.
std::string sizeLine(const char* format, uint32_t v) {
    return formatString(format, megabytes(v), wholeMegabytes(v), kilobytePart(v));
}
std::string bytesLine(const char* format, uint32_t v) {
    return formatString(format, megabytes(v), wholeMegabytes(v), kilobytePart(v), bytePart(v));
}

// The count is signed and 64 bits wide because the difference listing passes falls too: from 5
// allocations to 3 is -2.
std::string allocationLine(const MemoryAllocator::AllocationInfo& info, uint32_t bytes, int64_t count) {
    return formatString("%s(%u): %u bytes, %lld allocations\n", info.file.c_str(), info.line, bytes,
                        static_cast<long long>(count));
}

// The reference state of the difference listing: bytes and count per source place.
std::map<std::pair<std::string, unsigned>, std::pair<uint32_t, uint32_t>>& diffReference() {
    // Starts empty and lasts as long as the process, so one call can be compared with an earlier
    // one.
    static auto* reference = new std::map<std::pair<std::string, unsigned>, std::pair<uint32_t, uint32_t>>();
    return *reference;
}

}  // namespace

// Takes the allocator's used memory as the total. getMemoryInfo sets that to 0, for which percent
// gives 0 for each share.
std::string MemoryInfoCenter::getSystemMemoryReport(int id) {
    return getSystemMemoryReport(id, MemoryAllocator::getMemoryInfo()->usedMemory);
}

std::string getMemoryInfoText() {
    const MemoryAllocator::MemoryInfo& m = *MemoryAllocator::getMemoryInfo();
    std::string text;
    text += sizeLine("Used:      %3.2fM (%dM %dk)\n", m.usedMemory);
    text += sizeLine("Available: %3.2fM (%dM %dk)\n", m.availableMemory);
    text += sizeLine("Total:     %3.2fM (%dM %dk)\n", m.totalMemory);
    text += "----------------------\n";
    text += sizeLine("Static:                  %3.2fM (%dM %dk)\n", m.staticMemory);
    // The array index is the allocation kind: 0 and 1 for new and vosk_new, 2 and 3 for their
    // small variants.
    text += bytesLine("new allocated:           %3.2fM (%dM %dk %db)\n", m.allocatedBytes[0]);
    text += bytesLine("vosk_new allocated:       %3.2fM (%dM %dk %db)\n", m.allocatedBytes[1]);
    text += bytesLine("small new allocated:      %3.2fM (%dM %dk %db)\n", m.allocatedBytes[2]);
    text += bytesLine("small vosk_new allocated: %3.2fM (%dM %dk %db)\n", m.allocatedBytes[3]);
    text += sizeLine("Other allocated:          %3.2fM (%dM %dk)\n", m.otherMemory);
    text += "--------------------------------\n";
    text += formatString("Num new allocations:           %u\n", m.numAllocations[0]);
    text += formatString("Num new allocation calls:      %u\n", m.numAllocationCalls[0]);
    text += formatString("Num vosk_new allocations:      %u\n", m.numAllocations[1]);
    text += formatString("Num vosk_new allocation calls: %u\n", m.numAllocationCalls[1]);
    text += "--------------------------------\n";
    text += formatString("Num new small allocations:           %u\n", m.numAllocations[2]);
    text += formatString("Num new small allocation calls:      %u\n", m.numAllocationCalls[2]);
    text += formatString("Num vosk_new small allocations:      %u\n", m.numAllocations[3]);
    text += formatString("Num vosk_new small allocation calls: %u\n", m.numAllocationCalls[3]);
    return text;
}

std::string listAllocationsText(int limit) {
    const MemoryAllocator::AllocationInfos* infos = MemoryAllocator::getAllocationInfos();
    if (infos == nullptr) return "No allocations.";
    std::string text;
    int listed = 0;
    for (const auto& info : *infos) {
        // With a limit of 2 the first two entries are listed and the third ends the loop; a limit
        // of 0 or less gives an empty text.
        if (listed++ >= limit) break;
        text += allocationLine(info, info.bytes, info.count);
    }
    return text;
}

// Lists the places whose bytes or count differ from the reference state. Without `reset` the
// reference values stay, so repeated calls measure from the same point.
std::string listDiffAllocationsText(int limit, bool reset) {
    const MemoryAllocator::AllocationInfos* infos = MemoryAllocator::getAllocationInfos();
    if (infos == nullptr) return "No allocations.";
    auto& reference = diffReference();
    std::string text;
    int listed = 0;
    for (const auto& info : *infos) {
        // A place not seen before gets a reference of 0 bytes and 0 allocations, so it is reported
        // with its full amounts.
        auto [bytes, count] = reference[{info.file, info.line}];
        // The counter moves just for changed places, as && skips it otherwise, so unchanged ones
        // do not use up the limit.
        if ((info.bytes != bytes || info.count != count) && listed++ < limit)
            text += allocationLine(info, info.bytes - bytes, int64_t(info.count) - int64_t(count));
    }
    // Takes in the whole table, including changed places that the limit kept out of the text.
    if (reset)
        for (const auto& info : *infos) reference[{info.file, info.line}] = {info.bytes, info.count};
    return text;
}

// Finds the entry or creates it, with any missing level above it. Map nodes do not move, so the
// reference stays good while other entries are added. A null subtype is filed under the empty
// name.
SystemMemory& getSystemMemory(const char* type, const char* subType, const std::string& name) {
    return registry()[groupKey(type)][subType != nullptr ? subType : ""][name];
}

void MemoryInfoCenter::registerMemory(const char* type, const char* subType, const std::string& name, unsigned bytes) {
    SystemMemory& entry = getSystemMemory(type, subType, name);
    entry.bytes += bytes;
    entry.count += 1;
}

// The entry stays in the map even at zero, so its subtype keeps its place in the numbering.
void MemoryInfoCenter::unregisterMemory(const char* type, const char* subType, const std::string& name,
                                        unsigned bytes) {
    SystemMemory& entry = getSystemMemory(type, subType, name);
    entry.bytes -= bytes;
    entry.count -= 1;
}

// An `id` of -1 lists types, subtypes and names; 0 leaves out the names. From 1 to 10000 it shows
// the subtype of that number with its names and nothing else. Above that, the type lines and
// totals remain. `total` is what the shares are measured against.
std::string MemoryInfoCenter::getSystemMemoryReport(int id, uint32_t total) {
    std::string report;
    int subTypeNumber = 1;
    uint32_t grandSum = 0;
    uint32_t graphics = 0, instance = 0, other = 0;

    for (const auto& [typeKey, subTypes] : registry()) {
        // Collected aside, because the type's own line comes first but needs sums that are known
        // after its subtypes have been walked.
        std::string typeText;
        uint32_t typeBytes = 0;
        int32_t typeCount = 0;
        for (const auto& [subType, names] : subTypes) {
            // Counted for subtypes that are not shown as well, so a number read from the full list
            // picks the same subtype when passed as `id`, as long as no subtype is added in
            // between.
            const int number = subTypeNumber++;
            std::string details;
            uint32_t subBytes = 0;
            int32_t subCount = 0;
            for (const auto& [name, entry] : names) {
                // Entries without bytes add neither a line nor their count to the sums.
                if (entry.bytes == 0) continue;
                subBytes += entry.bytes;
                subCount += entry.count;
                if (id == -1 || id == number)
                    details +=
                        formatString("            %-30s  num: %-5d avgSize %-9.1f totSize: %-5.1fk\n", name.c_str(),
                                     entry.count, average(entry.bytes, entry.count), kilobytes(entry.bytes));
            }
            // A subtype whose entries are all at zero is left out, even when it is asked for by
            // number.
            if (subBytes != 0 && (id <= 0 || id == number)) {
                typeText += formatString("%-3d   %-30s  num: %-5d avgSize %-9.1f totSize: %-5.1fk\n", number,
                                         subType.c_str(), subCount, average(subBytes, subCount), kilobytes(subBytes));
                typeText += details;
            }
            // Added whether or not the subtype was shown, since `id` selects lines and does not
            // change the sums.
            typeBytes += subBytes;
            typeCount += subCount;
        }
        if (typeBytes != 0 && !selectsOneSubType(id))
            report += formatString("%-30s  num: %-5d avgSize %-9.1f totSize: %-5.1fk\n", typeKey.c_str(), typeCount,
                                   average(typeBytes, typeCount), kilobytes(typeBytes));
        report += typeText;
        grandSum += typeBytes;
        // The first letter of the key is the group that groupKey chose.
        switch (typeKey[0]) {
            case 'G': graphics += typeBytes; break;
            case 'I': instance += typeBytes; break;
            default: other += typeBytes; break;
        }
    }

    if (!selectsOneSubType(id)) {
        // The subtraction wraps and the cast turns it negative when more is registered than
        // `total`: 1000 - 1500 gives -500, shown as about -0.5k.
        const int32_t unknown = static_cast<int32_t>(total - grandSum);
        report += formatString("Graphics memory:    %-9.1fk (%.1f%%)\n", kilobytes(graphics), percent(graphics, total));
        report += formatString("Instance memory:    %-9.1fk (%.1f%%)\n", kilobytes(instance), percent(instance, total));
        report += formatString("Other memory:       %-9.1fk (%.1f%%)\n", kilobytes(other), percent(other, total));
        report += formatString("Unknown memory:     %-9.1fk (%.1f%%)\n", kilobytes(unknown), percent(unknown, total));
        report += formatString("Total memory:       %-9.1fk\n", kilobytes(total));
    }
    return report;
}

}  // namespace vosk::zarn
