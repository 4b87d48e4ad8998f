// Arbitrary bytes as a portal mesh block.
#include <vector>

#include "CollisionMeshFuzz.h"
#include "Engine/GeomCollision/PortalMesh.h"

using namespace vosk::zarn;
using vosk::zarn::geom::PortalMesh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return collisionfuzz::fuzzBlock<PortalMesh>(
        data, size,
        [](PortalMesh* m, const Vec3& at, const Vec3& move) {
            unsigned portal = 0;
            Vec3 n, p;
            float d = 0;
            m->getFirstPortalIntersection(portal, n, p, d, Mat4::getIdentity(), at, at + move, true);
            m->getFirstPortalIntersection(portal, n, p, d, Mat4::getIdentity(), at, at + move, false);
        },
        [](PortalMesh* m) {
            std::vector<Vec3> corners;
            for (unsigned k = 0; k < m->getPortalCount(); ++k) m->getPortal(k, corners);
        });
}
