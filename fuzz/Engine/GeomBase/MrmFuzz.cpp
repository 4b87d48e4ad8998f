// Arbitrary bytes as an MRM stream: what is read is built into a progressive mesh and moved down to
// no vertices and back up; nothing may be read or written outside an array.
#include <cstdint>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFile.h"

using namespace vosk::zarn::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");

    IMESH_TAG* mesh = nullptr;
    MRMUpdatesTag* updates = nullptr;
    if (MRMRead(&mesh, &updates, reinterpret_cast<const char*>(data), int(size)) == 1) {
        // A small output keeps the bucket walks short and reaches the overflow path.
        const int base = int(mesh->numVertices < 256 ? mesh->numVertices + 1 : 256);
        std::vector<Vertex1SetTex2D> out(std::size_t(base) * 9);
        int count = 0;
        if (MRMBuildTable("fuzz", updates->updates, count, out.data(), base, mesh, updates->numUpdates) == 1) {
            const int full = int(mesh->numVertices);
            MRMfastSetNumVertices(updates, mesh, 0);
            MRMfastSetNumVertices(updates, mesh, full);
        }
        std::ostringstream written;
        writeMRMUpdates(updates, &written);
        MRMFree(updates);
        freeIMESH(mesh, nullptr, 0);
    }
    vosk::zarn::Debug::flushPending();
    return 0;
}
