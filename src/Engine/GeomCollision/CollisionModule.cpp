/*
 * Appends the class id, registered name and create function of the three collision mesh classes to
 * the caller's list; entries already in it stay, and the meshes themselves are made later through
 * those functions.
 */
#include "Engine/GeomCollision/CollisionModule.h"

#include "Engine/GeomCollision/GridCollisionMesh.h"
#include "Engine/GeomCollision/PortalMesh.h"
#include "Engine/GeomCollision/SimpleCollisionMesh.h"

namespace vosk::zarn::geom {

void CollisionModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_SimpleCollisionMesh, "vosk.zarn.geom.CollisionMesh.Simple", &SimpleCollisionMesh::create});
    classes.push_back({CID_GridCollisionMesh, "vosk.zarn.geom.CollisionMesh.Grid", &GridCollisionMesh::create});
    classes.push_back({CID_PortalMesh, "vosk.zarn.geom.PortalMesh.standard", &PortalMesh::create});
}

}  // namespace vosk::zarn::geom
