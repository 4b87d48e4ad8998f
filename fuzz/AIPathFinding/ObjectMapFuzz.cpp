// Arbitrary bytes as an object map's raw file and as the 8-bit image of a 5 x 4 object map. A
// refused input leaves the sizes, origin and image as they were; an accepted raw file has sizes of
// at least 1 and exactly their image, and saves to a file that loads back to the same map.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../Engine/IoFile/FileFuzzSupport.h"
#include "AIPathFinding/Main/ObjectMap.h"
#include "PathFuzzFolder.h"
#include "PathFuzzGrid.h"

using namespace korrin_fuzz;
using vosk::qv::ai::ObjectMap;

namespace {

std::string objectState(const ObjectMap& map) {
    std::string out;
    const int32_t sizes[3] = {map.getSizeX(), map.getSizeY(), map.getSizeZ()};
    out.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
    const float origin[3] = {map.getOrigin().x, map.getOrigin().y, map.getOrigin().z};
    out.append(reinterpret_cast<const char*>(origin), sizeof origin);
    if (map.getImage() != nullptr)
        out.append(reinterpret_cast<const char*>(map.getImage()), size_t(map.getSizeX()) * size_t(map.getSizeZ()));
    return out;
}

// A sound 5 x 2 x 4 raw file with two pixels set.
std::string soundRawFile() {
    std::string bytes(24 + 20, '\0');
    const int32_t header[3] = {5, 2, 4};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b) bytes[size_t(4 * i + b)] = char((uint32_t(header[i]) >> (8 * b)) & 0xFF);
    bytes[24] = char(192);
    bytes[24 + 19] = char(192);
    return bytes;
}

void loadRaw(const std::string& bytes) {
    ServedFolder served;
    served.folder->put("Objects/Fuzz.raw", bytes.data(), bytes.size());
    ObjectMap map("Fuzz");
    const std::string before = objectState(map);
    const bool taken = map.loadRawFile("Objects/");
    const std::string after = objectState(map);
    if (!taken) {
        if (after != before) abort();
        return;
    }
    if (map.getSizeX() < 1 || map.getSizeY() < 1 || map.getSizeZ() < 1) abort();
    if (bytes.size() != 24 + size_t(map.getSizeX()) * size_t(map.getSizeZ())) abort();
    ObjectMap copy("Fuzz");
    if (!map.saveRawFile("Objects/") || !copy.loadRawFile("Objects/")) abort();
    if (objectState(copy) != after) abort();
}

void load8Bit(const std::string& bytes) {
    ServedFolder served;
    const std::string raw = soundRawFile();
    served.folder->put("Objects/Fuzz.raw", raw.data(), raw.size());
    served.folder->put("Objects/Fuzz8Bit.raw", bytes.data(), bytes.size());
    ObjectMap map("Fuzz");
    if (!map.loadRawFile("Objects/")) abort();
    const std::string before = objectState(map);
    const bool taken = map.load8BitRawFile("Objects/");
    const std::string after = objectState(map);
    if (!taken && after != before) abort();
    if (taken && (bytes.size() != 20 || std::memcmp(map.getImage(), bytes.data(), 20) != 0)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    if (size > 4 * 1024 * 1024) return 0;
    usePathFuzzGrid();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    loadRaw(bytes);
    load8Bit(bytes);
    return 0;
}
