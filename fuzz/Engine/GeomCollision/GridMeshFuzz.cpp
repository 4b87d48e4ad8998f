// Arbitrary bytes as a grid collision mesh block.
#include "CollisionMeshFuzz.h"
#include "Engine/GeomCollision/GridCollisionMesh.h"

using namespace vosk::zarn;
using vosk::zarn::geom::GridCollisionMesh;

// A mesh that loads gets 100 distance queries: 25 point pairs, two interpolation settings, two
// movements.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return collisionfuzz::fuzzBlock<GridCollisionMesh>(
        data, size, [](GridCollisionMesh* m, const Vec3& at, const Vec3& move) {
            Vec3 n, p;
            float a = 0, b = 0, c = 0;
            int material = 0;
            for (bool phong : {false, true}) {
                m->setUsePhongInterpolation(phong);
                m->getDistanceToGeometry(false, Mat4::getIdentity(), at, move, n, p, a, b, c, &material);
                // Ignores the pair's movement for a nearly vertical drop: from (1, 2, 3) it ends
                // at about (1.01, -18, 3).
                m->getDistanceToGeometry(false, Mat4::getIdentity(), at, Vec3(0.01f, -20, 0), n, p, a, b, c, &material);
            }
        });
}
