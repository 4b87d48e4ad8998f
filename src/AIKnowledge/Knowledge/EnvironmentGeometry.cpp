// The environment's look-up of the geometry that stands for an object.
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {

// The first geometry among the object's children, depth first, player-control objects passed over.
zarn::geom::IGeometry* firstGeometryBelow(zarn::world::IObject* object) {
    for (zarn::world::ICompositeObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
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
