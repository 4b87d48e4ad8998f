/*
 * Sets loading priorities by distance from the camera. Each update asks the object manager for the
 * objects around the camera, finds the resource priority interface through their geometry and
 * writes a value from the distance; without a render view or an object manager it does nothing.
 */
#include "Engine/WorldObject/ObjectPriorityCalculator.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Io/IResourcePriority.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::world {

IBase* ObjectPriorityCalculator::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<ObjectPriorityCalculator>(iid, outer);
}

IBase* ObjectPriorityCalculator::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IObjectPriorityCalculator) return const_cast<ObjectPriorityCalculator*>(this);
    return nullptr;
}

void ObjectPriorityCalculator::update() {
    if (rend::renderView == nullptr || objectManager == nullptr) return;
    const float range = 2 * rend::renderView->getViewDistance();
    const Mat4& view = rend::renderView->getTransformation();
    const Pos3 camera(view[12], view[13], view[14]);
    std::vector<IObject*> objects;
    objectManager->getObjectsFromGrid(camera, range, objects, nullptr);
    for (IObject* object : objects) {
        auto* priority =
            static_cast<io::IResourcePriority*>(object->queryComponent(geom::IID_IGeometry, io::IID_IResourcePriority));
        if (priority == nullptr) continue;
        const Vec3 offset = Vec3(object->getAbsolutePosition()) - Vec3(camera);
        const float distance = std::sqrt(offset.dot(offset));
        // With a view distance of 300 the range is 600, so an object 150 away gets 4. At the range
        // or beyond, the priority is left as it was, and a zero distance is kept out of the
        // division.
        if (distance < range) priority->setPriority(distance > 0 ? range / distance : FLT_MAX);
    }
}

}  // namespace vosk::zarn::world
