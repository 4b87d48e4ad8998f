// Arbitrary bytes as the raw file of a local map's level on a 512-step grid (from its file and from
// a stream), as the raw file of a two-bit area map (from a stream) and as the level's 8-bit image.
// A refused input leaves every word of every cell as it was; an accepted one saves and reads back
// to the same pixels, and a file the file form takes the stream form takes too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../Engine/IoFile/FileFuzzSupport.h"
#include "PathFuzzGrid.h"
#include "AIPathFinding/Main/CellMap.h"
#include "Engine/Io/FileManager.h"

using namespace korrin_fuzz;
using vosk::qv::ai::CellMap;
using vosk::qv::ai::MapPos;

namespace {

// The words of every cell in index order, and which cells share a special.
std::vector<uint32_t> cellWords(const CellMap& map) {
    std::vector<uint32_t> out;
    for (int c = 0; c < map.getCellCount(); ++c) {
        const uint32_t* block = map.getCell(c);
        out.insert(out.end(), block, block + map.getWordsPerCell());
        out.push_back(map.isCellShared(c) ? 1u : 0u);
    }
    return out;
}

// A map with a few pixels set and some cells private, some shared.
void paint(CellMap& map) {
    map.unPack(MapPos(0, 0, 0), MapPos(0, 0, 0));
    map.setPixel(MapPos(3, 0, 3), 1);
    map.setPixel(MapPos(300, 0, 411), 1);
    map.pack(MapPos(0, 0, 128), MapPos(511, 0, 511));
}

// The map's raw content written to a stream and read into a fresh map of the same shape.
bool readsBackTheSame(CellMap& map, int pixelLog, int bitsLog) {
    auto* stream = new MemStream();
    bool same = map.saveRawFile(static_cast<IMemStream*>(stream));
    stream->seek(Begin, 0);
    CellMap copy(map.getName(), pixelLog, bitsLog, 6, 9, 9);
    same = same && copy.loadRawFile(static_cast<IMemStream*>(stream));
    stream->release();
    std::vector<uint32_t> a = cellWords(map), b = cellWords(copy);
    return same && a == b;
}

bool fromStream(CellMap& map, const uint8_t* data, size_t size) {
    auto* stream = new MemStream();
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(Begin, 0);
    const bool taken = map.loadRawFile(static_cast<IMemStream*>(stream));
    if (stream->getPosition() > size) abort();
    stream->release();
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    if (size > 4 * 1024 * 1024) return 0;
    usePathFuzzGrid();
    auto* files = new MemoryFileSystem(data, size);
    auto* manager = new FileManager();
    manager->setBaseSystem(files);
    IFileManager* previous = fileManager;
    fileManager = manager;

    // A level of a local map: pixel log 0, one bit, cells of 64 x 64 pixels, 8 x 8 cells.
    CellMap level("Level", 0, 0, 6, 9, 9);
    paint(level);
    const std::vector<uint32_t> painted = cellWords(level);
    const bool fromFile = level.loadRawFile("Pathfinding/");
    const std::vector<uint32_t> loaded = cellWords(level);
    if (!fromFile && loaded != painted) abort();
    CellMap streamed("Level", 0, 0, 6, 9, 9);
    paint(streamed);
    const bool taken = fromStream(streamed, data, size);
    if (!taken && cellWords(streamed) != painted) abort();
    if (fromFile && (!taken || cellWords(streamed) != loaded)) abort();
    if (fromFile && !readsBackTheSame(level, 0, 0)) abort();

    // A strategic area map: two bits a pixel, pixel log 1.
    CellMap area("AreaInfo", 1, 1, 6, 9, 9);
    paint(area);
    const std::vector<uint32_t> areaPainted = cellWords(area);
    if (fromStream(area, data, size) ? !readsBackTheSame(area, 1, 1) : cellWords(area) != areaPainted) abort();

    // The level's 8-bit image: 512 x 512 bytes, each pixel the byte's top bit.
    CellMap image("Level", 0, 0, 6, 9, 9);
    paint(image);
    const std::vector<uint32_t> before = cellWords(image);
    const bool imported = image.load8BitRawFile("Pathfinding/");
    if (imported != (size == 512u * 512u)) abort();
    if (!imported && cellWords(image) != before) abort();
    for (size_t at = 0; imported && at < size; at += 4093)
        if (image.getPixel(int(at % 512), int(at / 512)) != unsigned(data[at] >> 7)) abort();

    fileManager = previous;
    manager->release();
    files->release();
    return 0;
}
