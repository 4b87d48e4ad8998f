// Arbitrary bytes as the stream form of a BSP tree: what loads must save back to exactly the bytes
// it was read from, answer queries without reading or writing outside its arrays, and save, load
// and save again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/Bsp.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

io::MemStream* streamOf(const uint8_t* data, size_t size) {
    auto* stream = new io::MemStream();
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(io::Begin, 0);
    return stream;
}

std::vector<uint8_t> savedBytes(const Bsp& tree) {
    auto* stream = new io::MemStream();
    if (!tree.save(static_cast<io::IMemStream*>(stream))) std::abort();
    std::vector<uint8_t> bytes(stream->getPtr(), stream->getPtr() + stream->getSize());
    stream->release();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");

    io::MemStream* input = streamOf(data, size);
    Bsp tree;
    if (tree.load(static_cast<io::IMemStream*>(input))) {
        const size_t consumed = size - input->getAvailableBytes();
        const std::vector<uint8_t> first = savedBytes(tree);
        if (first.size() != consumed || std::memcmp(first.data(), data, consumed) != 0) std::abort();

        std::vector<const BspNode::Face*> faces;
        const Vec3 points[] = {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-5, 7, -1), Vec3(100, -100, 50)};
        for (const Vec3& a : points)
            for (const Vec3& b : points) tree.getCollidingFaces(faces, a, b);
        for (const BspNode::Face* face : faces)
            if (tree.findFaceIndex(face) < 0 || uint32_t(tree.findFaceIndex(face)) >= tree.getFaceCount()) std::abort();
        tree.printInfo();

        const std::vector<uint8_t> second = savedBytes(tree);
        io::MemStream* again = streamOf(second.data(), second.size());
        Bsp reloaded;
        if (!reloaded.load(static_cast<io::IMemStream*>(again))) std::abort();
        if (savedBytes(reloaded) != second) std::abort();
        again->release();
    }
    input->release();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
