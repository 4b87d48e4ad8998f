/*
 * Formats the refusal warnings for collision blocks and hands back false, so that a loader can
 * report and fail in one return statement, as GridCollisionMesh::load does.
 */
#include "Engine/GeomCollision/CollisionBlocks.h"

#include "Engine/Core/Debug.h"

namespace vosk::zarn::geom {

bool refuseCollisionBlockVersion(const char* className, uint32_t version, const char* expected) {
    streamWarning() << "Invalid version " << version << " in " << className << ", expected: " << expected;
    return false;
}

bool refuseCollisionBlock(const char* className, const std::string& reason) {
    streamWarning() << "Damaged " << className << " block: " << reason << "; nothing loaded";
    return false;
}

}  // namespace vosk::zarn::geom
