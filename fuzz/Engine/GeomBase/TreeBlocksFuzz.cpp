// Arbitrary bytes as four tree block lists followed by a tree vertex array: what reads must
// write back to exactly the bytes it consumed; what is refused must leave the list as it was.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ostringstream sink;
    setChannelStream(&sink);
    io::IMemStream* in = new io::MemStream();
    if (size != 0) in->write(data, static_cast<uint32_t>(size));
    in->seek(io::Begin, 0);
    io::IMemStream* out = new io::MemStream();
    bool ok = true;
    for (int list = 0; list < 4 && ok; ++list) {
        std::vector<TreeMeshTemplate::Block> blocks(2);
        blocks[0].textureName = "sentinel";
        ok = io::read(in, blocks);
        if (!ok && (blocks.size() != 2 || blocks[0].textureName != "sentinel")) std::abort();
        if (ok && !io::write(out, blocks)) std::abort();
    }
    if (ok) {
        std::vector<VertexDifNormal2SetTex2D> vertices;
        const uint32_t before = in->getAvailableBytes();
        if (io::readBytes(in, vertices)) {
            if (!io::writeBytes(out, vertices)) std::abort();
        } else {
            // A short array keeps only whole vertices that arrived.
            if (uint64_t(vertices.size()) * VertexDifNormal2SetTex2D::kStoredSize > before) std::abort();
            ok = false;
        }
    }
    const uint32_t consumed = static_cast<uint32_t>(size) - in->getAvailableBytes();
    if (ok && (out->getSize() != consumed || std::string(reinterpret_cast<const char*>(out->getPtr()), consumed) !=
                                                 std::string(reinterpret_cast<const char*>(data), consumed)))
        std::abort();
    out->release();
    in->release();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
