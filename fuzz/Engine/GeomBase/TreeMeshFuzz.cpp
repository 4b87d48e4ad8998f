// Arbitrary bytes as a ".tm" tree mesh file, with a test collider registered among the collision
// meshes: what loads must make trees that answer their queries, and save, load and save again to
// the same bytes; a class outside the collision meshes is never created.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../../../tests/Engine/GeomBase/TreeMeshSupport.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Writing leaves the position at the end, hence the seek back to the start. No bytes give an empty
// stream. The caller owns the stream and must release it.
io::MemStream* streamOf(const void* data, size_t size) {
    auto* stream = new io::MemStream();
    if (size != 0) stream->write(data, static_cast<uint32_t>(size));
    stream->seek(io::Begin, 0);
    return stream;
}

TreeMeshTemplate* newTemplate() {
    return static_cast<TreeMeshTemplate*>(
        static_cast<ITreeMeshTemplate*>(TreeMeshTemplate::create(IID_ITreeMeshTemplate, nullptr)));
}

// The stream is released whether or not the load succeeded, so the template must not need it
// afterwards.
bool loadInto(TreeMeshTemplate* t, const void* data, size_t size) {
    io::MemStream* stream = streamOf(data, size);
    const bool loaded = t->load(static_cast<io::IMemStream*>(stream), "fuzz.tm");
    stream->release();
    return loaded;
}

// The bytes are copied into the string before the release, because the pointer belongs to the
// stream. A failed save aborts: whatever loaded must also be savable.
std::string savedBytes(TreeMeshTemplate* t) {
    auto* stream = new io::MemStream();
    if (!t->save(static_cast<io::IMemStream*>(stream))) std::abort();
    std::string bytes(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    // Runs on the first input only; the classes and the renderer then stay in place for the whole
    // run.
    static const bool registered = [] {
        treetest::registerTreeClasses();
        treeRenderer = static_cast<ITreeRenderer*>(TreeRenderer::create(IID_ITreeRenderer, nullptr));
        return true;
    }();
    (void)registered;
    setChannelStream(&sink);
    sink.str("");

    TreeMeshTemplate* t = newTemplate();
    if (loadInto(t, data, size)) {
        IGeometry* geometry = t->createGeometry();
        // The queried pointer is taken as ITreeMesh first, the interface requested, and only then
        // cast down to the class.
        auto* tree = static_cast<TreeMesh*>(static_cast<ITreeMesh*>(geometry->queryInterface(IID_ITreeMesh)));
        const Mat4 at = Mat4::getIdentity();
        tree->setTransformation(at);
        // Set before the vertices are read and the collision is asked, so both work on an unevenly
        // scaled tree.
        tree->setScale(Vec3(1.5f, 0.5f, 2.0f));
        tree->setIntensity(200.0f, 0.0f);
        tree->getAngleIndex(Vec3(3, 0, -4));
        const CollisionVertex* points = tree->getVertices();
        for (uint32_t i = 0; i < tree->getVertexCount(); ++i) (void)points[i].x;
        Vec3 n, p;
        float a = 0, b = 0, c = 0;
        tree->getDistanceToGeometry(false, at, Vec3(0, 5, 0), Vec3(0, -10, 0), n, p, a, b, c, nullptr);

        // The second save is compared with the first and not with the input, so a file may be
        // stored differently from how it arrived, as long as the saved form is stable.
        const std::string first = savedBytes(t);
        TreeMeshTemplate* again = newTemplate();
        // The order matters: the second template is saved only if it accepted the first save.
        if (!loadInto(again, first.data(), first.size()) || savedBytes(again) != first) std::abort();
        again->release();
        geometry->release();
    }
    t->release();
    // Outside the block above, so that a refused file is checked as well: a load could create an
    // object before it fails.
    if (treetest::DecoyCollider::created() != 0) std::abort();
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
