// Arbitrary bytes as the level section of a mesh file, read past as the animated mesh template
// does: a section that is taken must end inside the input, and reading it again from a copy of
// exactly its bytes must take it again and end at their end.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/StandardMeshBase.h"
#include "Engine/Io/MemStream.h"
#include "MeshFuzzStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");

    io::IMemStream* input = fuzzStreamOf(data, size);
    if (skipLodSections(input, "fuzz")) {
        const uint32_t consumed = input->getPosition();
        if (consumed > size) std::abort();
        io::IMemStream* exact = fuzzStreamOf(data, consumed);
        if (!skipLodSections(exact, "fuzz") || exact->getPosition() != consumed) std::abort();
        exact->release();
    }
    input->release();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
