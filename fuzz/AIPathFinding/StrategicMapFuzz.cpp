// Arbitrary bytes as the map file of a strategic map on a 512-step grid (beside a sound area map)
// and as its area map (beside a sound map file). A refused input leaves every cell and pixel as it was; an
// accepted one carries no radius-query mark and saves to a file that loads back to the same map.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../Engine/IoFile/FileFuzzSupport.h"
#include "PathFuzzFolder.h"
#include "PathFuzzGrid.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/FileReplace.h"

using namespace korrin_fuzz;
using vosk::qv::ai::CellMap;
using vosk::qv::ai::LocalMap;
using vosk::qv::ai::StrategicMap;
using vosk::qv::ai::Vehicle;

namespace {

// Every cell's record and the words of every area-map cell.
std::string strategicState(const StrategicMap& map) {
    std::string out;
    for (int i = 0; i < map.getCellCount(); ++i) {
        uint8_t record[StrategicMap::kRecordBytes];
        map.getCell(i).write(record);
        out.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    const CellMap& info = *map.getInfoMap();
    for (int c = 0; c < info.getCellCount(); ++c) {
        const uint32_t* block = info.getCell(c);
        out.append(reinterpret_cast<const char*>(block), size_t(info.getWordsPerCell()) * sizeof *block);
    }
    return out;
}

// A local map of levels 0 and 1 with nothing drawn: the strategic map reads only its vehicle's
// lowest search level.
struct Maps {
    LocalMap local{"Fuzz", nullptr, false, 1.0f, 30.0f, 0, 1, 9, 9};
    Vehicle vehicle{&local, 0, 0, nullptr};
    StrategicMap map{"Fuzz", &vehicle, 9, 9};
};

// Loads the map from a folder in memory holding the two files; checks what the load did.
std::string loadAndCheck(const std::string& mapFile, const std::string& infoFile, bool& taken) {
    ServedFolder served;
    served.folder->put("Pathfinding/Fuzz.raw", mapFile.data(), mapFile.size());
    served.folder->put("Pathfinding/FuzzInfo.raw", infoFile.data(), infoFile.size());

    Maps maps;
    const std::string before = strategicState(maps.map);
    taken = maps.map.load("Pathfinding/");
    const std::string after = strategicState(maps.map);
    if (!taken && after != before) abort();
    if (taken && mapFile.size() != 8 + 16 * 64) abort();
    for (int i = 0; taken && i < maps.map.getCellCount(); ++i)
        if ((maps.map.getCell(i).getFlags() & 0x0F) != 0) abort();
    if (taken) {
        // Saved over the files and loaded into a fresh map: the same state.
        Maps copy;
        if (!maps.map.save("Pathfinding/") || !copy.map.load("Pathfinding/")) abort();
        if (strategicState(copy.map) != after) abort();
    }
    return after;
}

// The two files a fresh map saves.
struct FreshFiles {
    std::string map, info;
    FreshFiles() {
        ServedFolder served;
        Maps maps;
        maps.map.save("Pathfinding/");
        map = served.folder->content("Pathfinding/Fuzz.raw");
        info = served.folder->content("Pathfinding/FuzzInfo.raw");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    if (size > 4 * 1024 * 1024) return 0;
    usePathFuzzGrid();
    static const FreshFiles fresh;
    if (fresh.map.size() != 8 + 16 * 64 || fresh.info.empty()) abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bool taken = false;
    loadAndCheck(bytes, fresh.info, taken);
    loadAndCheck(fresh.map, bytes, taken);
    return 0;
}
