/*
 * Checks the text reports on memory use: the registry of named memory entries, the allocator's
 * figures and the allocation listings. The registry tests register byte amounts under type,
 * sub-type and name, then compare whole reports, padding included. The allocator tests place
 * values straight into global state, build their texts, restore the state and only then compare,
 * so a failed check leaves nothing behind. Registry contents cannot be cleared, so the order of
 * the steps in that test matters.
 */
#include "Engine/Core/MemoryInfoCenter.h"

#include <gtest/gtest.h>

#include "Engine/Core/MemoryAllocator.h"

using namespace vosk::zarn;

namespace {

const std::string kTypeLine = "G Texture                       num: 3     avgSize 1365.3    totSize: 4.0  k\n";
// The leading number is the id that selects this sub-type in a report.
const std::string kSubTypeLine = "1     Terrain                         num: 3     avgSize 1365.3    totSize: 4.0  k\n";
const std::string kDetailLines =
    "            grass                           num: 2     avgSize 1024.0    totSize: 2.0  k\n"
    "            rock                            num: 1     avgSize 2048.0    totSize: 2.0  k\n";

// Takes the figures already formatted, so a caller spells out the padding too. The total line is
// the one without a percentage.
std::string totals(const char* graphics, const char* instance, const char* other, const char* unknown,
                   const char* total) {
    return std::string("Graphics memory:    ") + graphics + "\nInstance memory:    " + instance +
           "\nOther memory:       " + other + "\nUnknown memory:     " + unknown + "\nTotal memory:       " + total +
           "\n";
}

// The registry lives for the whole process, so its story is told in one test, in order.
TEST(MemoryInfoCenter, ReportsTheRegistryGroupedAndSelectedById) {
    const std::string emptyTotals =
        totals("0.0      k (0.0%)", "0.0      k (0.0%)", "0.0      k (0.0%)", "0.0      k (0.0%)", "0.0      k");
    // The first argument selects the detail: -1 lists types, sub-types and names, 0 stops at
    // sub-types, 10001 at types. These three end with the totals, while the id of a single
    // sub-type gives its block alone. The second argument is the total byte count that the shares
    // refer to.
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(-1, 0), emptyTotals);
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(10001, 0), emptyTotals);
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(1, 0), "");

    // Registered and unregistered again: stays in the registry with 0 bytes and drops out.
    MemoryInfoCenter::registerMemory("StandardMesh", "Meshes", "tank", 500);
    MemoryInfoCenter::unregisterMemory("StandardMesh", "Meshes", "tank", 500);
    EXPECT_EQ(getSystemMemory("StandardMesh", "Meshes", "tank").count, 0);
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(-1, 0), emptyTotals);

    MemoryInfoCenter::registerMemory("Texture", "Terrain", "grass", 1024);
    // The same three names again add to the existing entry, giving "grass" a count of 2 and 2048
    // bytes.
    MemoryInfoCenter::registerMemory("Texture", "Terrain", "grass", 1024);
    MemoryInfoCenter::registerMemory("Texture", "Terrain", "rock", 2048);

    // A zero total gives 0% shares instead of a division by zero; the remainder is negative.
    EXPECT_EQ(
        MemoryInfoCenter::getSystemMemoryReport(-1, 0),
        kTypeLine + kSubTypeLine + kDetailLines +
            totals("4.0      k (0.0%)", "0.0      k (0.0%)", "0.0      k (0.0%)", "-4.0     k (0.0%)", "0.0      k"));
    // With 8192 bytes in total, the 4096 registered ones are 50%, and the 4096 nobody registered
    // appear as unknown memory.
    const std::string halfTotals =
        totals("4.0      k (50.0%)", "0.0      k (0.0%)", "0.0      k (0.0%)", "4.0      k (50.0%)", "8.0      k");
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(0, 8192), kTypeLine + kSubTypeLine + halfTotals);
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(1, 8192), kSubTypeLine + kDetailLines);
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(2, 8192), "");  // the empty "Meshes" sub-type
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(10001, 8192), kTypeLine + halfTotals);

    // Types are matched whole and case-sensitively; the instance and other groups.
    MemoryInfoCenter::registerMemory("texture", "a", "x", 1024);
    MemoryInfoCenter::registerMemory("ObjectInstance", "Soldier", "s", 3072);
    // The groups add up to 4096 + 3072 + 1024 = 8192 bytes, so against a total of 0 the unknown
    // part is -8.0 k. "StandardMesh" holds 0 bytes and gets no line.
    EXPECT_EQ(
        MemoryInfoCenter::getSystemMemoryReport(10001, 0),
        kTypeLine +
            "I ObjectInstance                num: 1     avgSize 3072.0    totSize: 3.0  k\n"
            "O texture                       num: 1     avgSize 1024.0    totSize: 1.0  k\n" +
            totals("4.0      k (0.0%)", "3.0      k (0.0%)", "1.0      k (0.0%)", "-8.0     k (0.0%)", "0.0      k"));
    // Sub-types are numbered across types in key order: G Texture/Terrain 1, I ObjectInstance/Soldier 2,
    // O StandardMesh/Meshes 3, O texture/a 4.
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(4, 0),
              "4     a                               num: 1     avgSize 1024.0    totSize: 1.0  k\n"
              "            x                               num: 1     avgSize 1024.0    totSize: 1.0  k\n");

    // Unregistering what was never registered leaves the entry negative (the byte total wraps);
    // an average over a count of 0 reads 0.
    MemoryInfoCenter::unregisterMemory("Effect", "Smoke", "puff", 10);
    SystemMemory& puff = getSystemMemory("Effect", "Smoke", "puff");
    // The unsigned 32-bit total goes from 0 to 0 - 10, which is 4294967296 - 10.
    EXPECT_EQ(puff.bytes, 4294967286u);
    EXPECT_EQ(puff.count, -1);
    MemoryInfoCenter::registerMemory("Effect", "Smoke", "puff", 30);
    // The bytes wrap back as well: 4294967286 + 30 gives 20. That is not 0, so the entry is
    // reported although its count is 0, and 20 bytes round to 0.0 k.
    EXPECT_EQ(puff.count, 0);
    // "Smoke" now comes first in key order and takes id 1, which "Terrain" had before. Ids are
    // positions at the time of the report, not lasting names.
    EXPECT_EQ(MemoryInfoCenter::getSystemMemoryReport(1, 0),
              "1     Smoke                           num: 0     avgSize 0.0       totSize: 0.0  k\n"
              "            puff                            num: 0     avgSize 0.0       totSize: 0.0  k\n");
}

}  // namespace

namespace {

TEST(MemoryReports, InfoTextShowsEveryFigureOfTheAllocator) {
    const std::string zero = "0.00M (0M 0k)\n";
    const std::string zeroBytes = "0.00M (0M 0k 0b)\n";
    // Holds only while the allocator's statistics are all zero, so nothing run earlier may leave a
    // figure in them.
    EXPECT_EQ(getMemoryInfoText(),
              "Used:      " + zero + "Available: " + zero + "Total:     " + zero + "----------------------\n" +
                  "Static:                  " + zero + "new allocated:           " + zeroBytes +
                  "vosk_new allocated:       " + zeroBytes + "small new allocated:      " + zeroBytes +
                  "small vosk_new allocated: " + zeroBytes + "Other allocated:          " + zero +
                  "--------------------------------\n"
                  "Num new allocations:           0\n"
                  "Num new allocation calls:      0\n"
                  "Num vosk_new allocations:      0\n"
                  "Num vosk_new allocation calls: 0\n"
                  "--------------------------------\n"
                  "Num new small allocations:           0\n"
                  "Num new small allocation calls:      0\n"
                  "Num vosk_new small allocations:      0\n"
                  "Num vosk_new small allocation calls: 0\n");

    // Each line shows its own value in all its parts: 3 MiB + 5 KiB + 7 bytes.
    MemoryAllocator::MemoryInfo saved = MemoryAllocator::m_memoryInfo;
    // The value is 3150855 bytes, or 3.0049 MiB, printed as 3.00M and split into 3M 5k 7b. Index 1
    // feeds the vosk_new line and index 3 below the small vosk_new calls.
    MemoryAllocator::m_memoryInfo.allocatedBytes[1] = 3 * 1048576 + 5 * 1024 + 7;
    MemoryAllocator::m_memoryInfo.numAllocationCalls[3] = 42;
    std::string text = getMemoryInfoText();
    MemoryAllocator::m_memoryInfo = saved;
    EXPECT_NE(text.find("vosk_new allocated:       3.00M (3M 5k 7b)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Num vosk_new small allocation calls: 42\n"), std::string::npos) << text;
}

TEST(MemoryReports, AllocationListings) {
    // Without a table the listings return this fixed text instead of an empty string.
    EXPECT_EQ(listAllocationsText(1000000), "No allocations.");
    EXPECT_EQ(listDiffAllocationsText(1000000, false), "No allocations.");
    EXPECT_EQ(listDiffAllocationsText(0, true), "No allocations.");

    MemoryAllocator::AllocationInfos table(2);
    table[0].file = "a.cpp";
    table[0].line = 10;
    table[0].bytes = 64;
    table[0].count = 2;
    table[1].file = "b.cpp";
    table[1].line = 20;
    table[1].bytes = 32;
    table[1].count = 1;
    // The global points at a local table and has to be null again before the test ends.
    MemoryAllocator::m_allocationInfos = &table;
    std::string all = listAllocationsText(1000000);
    std::string first = listAllocationsText(1);
    // Also sets the state that the later difference is measured against. Nothing was recorded
    // before it, so this first difference equals the full listing.
    std::string diffBefore = listDiffAllocationsText(1000000, true);
    table[1].bytes = 96;
    table[1].count = 3;
    std::string diffAfter = listDiffAllocationsText(1000000, false);
    MemoryAllocator::m_allocationInfos = nullptr;

    EXPECT_EQ(all, "a.cpp(10): 64 bytes, 2 allocations\nb.cpp(20): 32 bytes, 1 allocations\n");
    EXPECT_EQ(first, "a.cpp(10): 64 bytes, 2 allocations\n");
    EXPECT_EQ(diffBefore, all);
    // Only growth since the previous snapshot is listed: 96 - 32 = 64 bytes and 3 - 1 = 2
    // allocations for b.cpp. The unchanged a.cpp drops out.
    EXPECT_EQ(diffAfter, "b.cpp(20): 64 bytes, 2 allocations\n");
}

}  // namespace
