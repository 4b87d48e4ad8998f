// Arbitrary bytes as the level section of a mesh file, read past as the animated mesh template
// does: a section that is taken must end inside the input, and reading it again from a copy of
// exactly its bytes must take it again and end at their end.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/StandardMeshBase.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

io::IMemStream* streamOf(const uint8_t* data, size_t size) {
    auto* stream = static_cast<io::IMemStream*>(new io::MemStream());
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(io::Begin, 0);
    return stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");

    io::IMemStream* input = streamOf(data, size);
    if (skipLodSections(input, "fuzz")) {
        const uint32_t consumed = input->getPosition();
        if (consumed > size) std::abort();
        io::IMemStream* exact = streamOf(data, consumed);
        if (!skipLodSections(exact, "fuzz") || exact->getPosition() != consumed) std::abort();
        exact->release();
    }
    input->release();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
