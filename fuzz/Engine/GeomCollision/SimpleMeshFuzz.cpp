// Arbitrary bytes as a simple collision mesh block.
#include "CollisionMeshFuzz.h"
#include "Engine/GeomCollision/SimpleCollisionMesh.h"

using namespace vosk::zarn;
using vosk::zarn::geom::SimpleCollisionMesh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No inspect step is passed, so the empty default runs. The 25 pairs include each point with
    // itself, which makes five of the queries use a zero movement.
    return collisionfuzz::fuzzBlock<SimpleCollisionMesh>(
        data, size, [](SimpleCollisionMesh* m, const Vec3& at, const Vec3& move) {
            Vec3 n, p;
            float a = 0, b = 0, c = 0;
            int material = 0;
            m->getDistanceToGeometry(true, Mat4::getIdentity(), at, move, n, p, a, b, c, &material);
        });
}
