// Arbitrary bytes as a ".sm" mesh file, with the collision and portal mesh classes registered:
// an accepted file makes an instance, which is scaled and asked collision, portal and box
// questions.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/GeomBase/StandardMesh.h"
#include "Engine/GeomCollision/CollisionModule.h"
#include "Engine/Io/MemStream.h"
#include "MeshFuzzStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// The result of create is cast to the interface that was asked for before the step down to T, so
// the compiler can adjust the address from that base.
template <class T>
T* newTemplate() {
    return static_cast<T*>(static_cast<IStandardMeshTemplate*>(T::create(IID_IStandardMeshTemplate, nullptr)));
}

// The collider, scaling and collision-mesh interfaces are used without a null test, so a mesh
// passed here must provide all three; only the portal interface may be missing.
void ask(IGeometry* mesh) {
    Vec3 normal, point;
    float a = 0, b = 0, c = 0;
    int material = 0;
    auto* collider = static_cast<IVectorCollider*>(mesh->queryInterface(IID_IVectorCollider));
    // Scaled before any question is asked, and unevenly, so each answer below comes from a mesh
    // with a different factor on each axis.
    static_cast<IScaleable*>(mesh->queryInterface(IID_IScaleable))->setScale(Vec3(2, 1, 0.5f));
    collider->getDistanceToGeometry(true, Mat4::getIdentity(), Vec3(5, 1, 0.25f), Vec3(-10, 0.5f, 0), normal, point, a,
                                    b, c, &material);
    auto* lods = static_cast<ICollisionMesh*>(mesh->queryInterface(IID_ICollisionMesh));
    for (unsigned lod = 0; lod < lods->getNumCollisionLods(); ++lod) {
        lods->setCollisionLod(lod);
        const CollisionVertex* vertices = lods->getVertices();
        const CollisionFace* faces = lods->getFaces();
        // Volatile makes the additions observable, so the compiler cannot drop the reads, and a
        // count larger than its array really touches the memory past it.
        volatile float sum = 0;
        for (uint32_t i = 0; i < lods->getVertexCount(); ++i) sum = sum + vertices[i].x;
        for (uint32_t i = 0; i < lods->getFaceCount(); ++i) sum = sum + faces[i].corner[2];
        // Asked again after each switch of level, straight down from y = 10 to y = -10, this time
        // with no place to store a material.
        collider->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(0, 10, 0), Vec3(0, -20, 0), normal, point, a,
                                        b, c, nullptr);
    }
    if (auto* portals = static_cast<IPortalMesh*>(mesh->queryInterface(IID_IPortalMesh))) {
        unsigned portal = 0;
        for (unsigned i = 0; i < portals->getPortalCount(); ++i) {
            // A new vector for each portal, so the size compared below counts the corners of this
            // portal alone.
            std::vector<Vec3> corners;
            portals->getPortal(i, corners);
            if (corners.size() != portals->getPortalVertexCount(i)) std::abort();
        }
        static_cast<IPortalCollider*>(mesh->queryInterface(IID_IPortalCollider))
            ->getFirstPortalIntersection(portal, normal, point, a, Mat4::getIdentity(), Vec3(0, 1, 5), Vec3(0, 1, -5),
                                         true);
    }
    // The first test is true for a negative radius and for a NaN, the second is false for a NaN:
    // -1 aborts, while 0 and NaN pass.
    if (!(mesh->getRadius() >= 0.0f) && mesh->getRadius() == mesh->getRadius()) std::abort();
}

template <class T>
void loadAndAsk(const uint8_t* data, size_t size) {
    T* t = newTemplate<T>();
    t->setName("fuzz");
    io::IMemStream* input = fuzzStreamOf(data, size);
    if (t->load(input)) {
        // A reader that moved past the end took more than the file holds, even though it reported
        // success.
        if (input->getPosition() > size) std::abort();
        IGeometry* mesh = t->createInstance();
        ask(mesh);
        mesh->release();
    }
    input->release();
    t->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    // Registration and the memory set-up run once, on the first input; later inputs reuse them.
    static bool ready = [] {
        auto* module = new CollisionModule();
        classManager->registerServer(module);
        module->release();
        StandardMesh::initMemory();
        AnimatedMesh::initMemory();
        return true;
    }();
    (void)ready;
    setChannelStream(&sink);
    sink.str("");
    // Both templates get the same bytes, each through a stream of its own, so neither depends on
    // how far the other read.
    loadAndAsk<StandardMeshTemplate>(data, size);
    loadAndAsk<AnimatedMeshTemplate>(data, size);
    Debug::flushPending();
    setChannelStream(nullptr);
    return 0;
}
