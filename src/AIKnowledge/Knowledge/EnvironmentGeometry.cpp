// The environment's look-up of the geometry that stands for an object.
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::qv::ai {

namespace {

// The first object of the walk below `object`: its first child, or, when that is a level-of-detail
// object, the child of its highest level of detail (whose siblings are the other children).
zarn::world::IObject* firstChildForGeometry(zarn::world::IObject* object) {
    zarn::world::IObject* child = object->getChild();
    if (child != nullptr && child->queryInterface(zarn::world::IID_ILodObject) != nullptr)
        return zarn::world::getHighestLodChild(child);
    return child;
}

// The first geometry among the object's children, depth first, player-control objects passed over
// with everything below them.
zarn::geom::IGeometry* firstGeometryBelow(zarn::world::IObject* object) {
    for (zarn::world::IObject* child = firstChildForGeometry(object); child != nullptr; child = child->getNextSibling()) {
        if (child->queryInterface(zarn::world::IID_IPlayerControlObject) != nullptr) continue;
        if (zarn::geom::IGeometry* geometry = child->getGeometry()) return geometry;
        if (zarn::geom::IGeometry* geometry = firstGeometryBelow(child)) return geometry;
    }
    return nullptr;
}

}  // namespace

zarn::geom::IGeometry* IAIEnvironment::getFirstGeometry(zarn::world::IObject* object) {
    if (object == nullptr) {
        reportAIAssertion("AIKnowledge/AIEnvironment", __LINE__, "obj", "");
        return nullptr;
    }
    if (zarn::geom::IGeometry* geometry = object->getGeometry()) return geometry;
    return firstGeometryBelow(object);
}

}  // namespace vosk::qv::ai
