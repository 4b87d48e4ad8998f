// Arbitrary bytes as an IMESH record and as an IMESH group file: reading must refuse what does not
// fit without reading or writing outside an array, and what is read must write, copy, sort and
// free cleanly.
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFile.h"

using namespace vosk::zarn::geom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    sink.str("");
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    {
        std::istringstream in(bytes);
        IMESH_TAG mesh;
        if (readIMESH(&mesh, nullptr, &in) == 1) {
            std::ostringstream out;
            writeIMESH(&mesh, nullptr, &out);
            IMESH_TAG* copy = copyIMESH(&mesh);
            sortIMESHFaces(copy, int(copy->numMaterials));
            sortIMESHTriStrips(copy, int(copy->numMaterials));
            freeIMESH(copy, nullptr, 0);
            freeIMESH(&mesh, nullptr, 1);
        }
    }
    {
        std::istringstream in(bytes);
        IMESHGROUP_TAG group;
        if (readIMESHGROUP(&group, &in) == 1) {
            std::ostringstream out;
            writeIMESHGROUP(&group, &out);
            freeIMESHGROUP(&group);
        }
    }
    vosk::zarn::Debug::flushPending();
    return 0;
}
