// Arbitrary bytes read as the shadow-bits records of a row of patches and as a cell-geometry
// stream: hostile counts must be refused before anything is allocated, every record accepted
// must save back to the bytes it was read from, and an accepted geometry must write back the
// same and index only its own vertices.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/GeomPatchTerrain/Patch.h"
#include "Engine/GeomPatchTerrain/PatchCellGeometry.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace vosk::zarn::geom;

namespace {

IMemStream* streamOf(const uint8_t* data, size_t size) {
    IMemStream* stream = new MemStream();
    if (size > 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(Begin, 0);
    return stream;
}

void matchesWritten(IMemStream* out, const uint8_t* original, uint32_t size) {
    if (out->getSize() != size || (size > 0 && std::memcmp(out->getPtr(), original, size) != 0)) __builtin_trap();
}

void readPatches(const uint8_t* data, size_t size) {
    IMemStream* in = streamOf(data, size);
    for (int i = 0; i < 16; ++i) {
        const uint32_t before = in->getPosition();
        Patch patch;
        if (!patch.load(in, "fuzz.lsb")) {
            if (patch.getWidth() != 0 || in->getPosition() != in->getSize()) __builtin_trap();
            break;
        }
        const uint32_t read = in->getPosition() - before;
        if (read == 0) break;
        IMemStream* out = new MemStream();
        if (!patch.save(out, "tile")) __builtin_trap();
        matchesWritten(out, in->getPtr() + before, read);
        out->release();
    }
    in->release();
}

void readGeometry(const uint8_t* data, size_t size) {
    IMemStream* in = streamOf(data, size);
    PatchCellGeometry geometry;
    if (geometry.read(in)) {
        const uint16_t* vertices = nullptr;
        const uint16_t* indexes = nullptr;
        const uint32_t vertexCount = geometry.getVertexPositions(vertices);
        const uint32_t indexCount = geometry.getIndices(indexes);
        for (uint32_t i = 0; i < indexCount; ++i)
            if (indexes[i] >= vertexCount) __builtin_trap();
        IMemStream* out = new MemStream();
        if (!geometry.write(out)) __builtin_trap();
        matchesWritten(out, in->getPtr(), in->getPosition());
        out->release();
    }
    in->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str(std::string());
    readPatches(data, size);
    readGeometry(data, size);
    Debug::flushPending();
    return 0;
}
