// What the records tell of an object as cover and of where it stands: the cover value and the
// portals of its portal mesh, its geometry's box, the sector it is inside, and the template
// values the take-cover and scout behaviours read.
#include <vector>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::qv::ai {

namespace {

zarn::world::IObject* worldOf(const Information* information) {
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? object->getObject() : nullptr;
}

template <class T>
const T* templateAs(const std::shared_ptr<AITemplatePlugIn>& source) {
    return dynamic_cast<const T*>(source.get());
}

}  // namespace

bool IPIArmament::isAntiAircraft() const {
    AIObject* object = mInformation->getAIObject();
    const AIObjectPlugIn* armament = object != nullptr ? object->getPlugIn(AOKArmament) : nullptr;
    const auto* source = armament != nullptr ? dynamic_cast<const AITemplateArmament*>(armament->getTemplate()) : nullptr;
    return source != nullptr && source->isAntiAircraft;
}

float IPICover::getCoverValue() const {
    const auto* cover = templateAs<AITemplateCover>(mSource);
    return cover != nullptr ? cover->coverValue : 0.0f;
}

float IPICover::getTransparency() const {
    const auto* cover = templateAs<AITemplateCover>(mSource);
    return cover != nullptr ? cover->transparency : 0.0f;
}

unsigned IPICover::getPortalCount() const {
    zarn::world::IObject* world = worldOf(described());
    const zarn::geom::IPortalMesh* mesh = world != nullptr ? zarn::world::getPortalMesh(world, nullptr) : nullptr;
    return mesh != nullptr ? mesh->getPortalCount() : 0u;
}

CoverPortal coverPortalOf(const zarn::geom::IPortalMesh* mesh, unsigned index) {
    CoverPortal made;
    if (mesh == nullptr || index >= mesh->getPortalCount()) return made;
    std::vector<zarn::Vec3> corners;
    mesh->getPortal(index, corners);
    if (corners.empty()) return made;
    zarn::Vec3 sum(0.0f, 0.0f, 0.0f);
    for (const zarn::Vec3& corner : corners) sum += corner;
    sum *= 1.0f / float(corners.size());
    made.centre = sum;
    if (corners.size() >= 3) {
        const zarn::Vec3& p = corners[0];
        made.normal = zarn::normalisedByEngineRule(zarn::crossProduct(corners[2] - p, corners[1] - p));
    }
    const zarn::Vec3 d(made.normal.z, 0.0f, -made.normal.x);
    const float offset = -d.dot(made.centre);
    for (const zarn::Vec3& corner : corners) {
        const float t = d.dot(corner) + offset;
        if (t > 0.0f) {
            if (t > made.right) made.right = t;
        } else if (t < made.left) {
            made.left = t;
        }
    }
    return made;
}

CoverPortal IPICover::portal(unsigned index) const {
    zarn::world::IObject* world = worldOf(described());
    return coverPortalOf(world != nullptr ? zarn::world::getPortalMesh(world, nullptr) : nullptr, index);
}

const zarn::geom::IPortalMesh* AIObjectCover::mesh() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    return world != nullptr ? zarn::world::getPortalMesh(world, nullptr) : nullptr;
}

unsigned AIObjectCover::getPortalCount() const {
    const zarn::geom::IPortalMesh* portals = mesh();
    return portals != nullptr ? portals->getPortalCount() : 0u;
}

unsigned AIObjectCover::getPortalVertexCount(unsigned portal) const {
    const zarn::geom::IPortalMesh* portals = mesh();
    return portals != nullptr && portal < portals->getPortalCount() ? portals->getPortalVertexCount(portal) : 0u;
}

zarn::Vec3 AIObjectCover::getPortalVertex(unsigned portal, unsigned vertex) const {
    const zarn::geom::IPortalMesh* portals = mesh();
    if (portals == nullptr || portal >= portals->getPortalCount() || vertex >= portals->getPortalVertexCount(portal))
        return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return portals->getPortalVertex(portal, vertex);
}

const IAICoverPortals* AIObject::getCoverPortals() const {
    return dynamic_cast<const AIObjectCover*>(getPlugIn(AOKCover));
}

zarn::Vec3 IPICover::getPortalCenter(unsigned index) const { return portal(index).centre; }
zarn::Vec3 IPICover::getPortalNormal(unsigned index) const { return portal(index).normal; }
float IPICover::getPortalXZExtentR(unsigned index) const { return portal(index).right; }
float IPICover::getPortalXZExtentL(unsigned index) const { return portal(index).left; }

zarn::Vec3 IPICover::getPortalExtentDirection(unsigned index) const {
    const zarn::Vec3 n = portal(index).normal;
    return zarn::Vec3(n.z, 0.0f, -n.x);
}

}  // namespace vosk::qv::ai
