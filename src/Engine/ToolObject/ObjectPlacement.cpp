// Object creation and placement: new objects in front of the object manager's camera, the camera
// moved to an object, objects and positions put on the ground, and entry point markers.
#include <cmath>
#include <iostream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/ToolObject/CompositeHelpers.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/Rotation.h"

namespace vosk::zarn::tool {

using world::objectManager;
using world::objectTemplateManager;

namespace {

constexpr uint32_t PlacedObjectFlag = world::OFIsSaveable;  // 0x40000
constexpr float EntryMarkerOffset = 0.6f;
// The smallest factor a marker's scale may be multiplied by, which keeps a small entry radius from
// shrinking the marker to nothing or turning it inside out.
constexpr float EntryMarkerFloor = 0.05f;

// Without a manager or a camera the identity stands in, which puts new objects at the world
// origin.
const Mat4& cameraTransformation() {
    IObject* camera = objectManager != nullptr ? objectManager->getCamera() : nullptr;
    return camera != nullptr ? camera->getAbsoluteTransformation() : Mat4::getIdentity();
}

bool hasGeometry(IObject* object) {
    return object->queryComponent(geom::IID_IGeometry, geom::IID_IGeometry) != nullptr;
}

// The object whose bounding radius places the object: itself, or the chosen level of a
// level-of-detail object (itself or its first child) when it has no geometry of its own.
IObject* radiusObject(IObject* object) {
    // An object with geometry of its own is its own measure, and so is one that is not a
    // composite.
    if (hasGeometry(object) || object->queryInterface(world::IID_ICompositeObject) == nullptr) return object;
    IObject* child = object->getChild();
    if (child == nullptr) return object;
    // The object itself is tried before its first child, and further children are not looked at.
    IObject* lod = object->queryInterface(world::IID_ILodObject) != nullptr  ? object
                   : child->queryInterface(world::IID_ILodObject) != nullptr ? child
                                                                             : nullptr;
    if (lod == nullptr) return object;
    IObject* chosen = lod->getChild();  // the level its selector chooses now
    // A chosen level without geometry is not used; the radius then comes from the object itself.
    return chosen != nullptr && hasGeometry(chosen) ? chosen : object;
}

}  // namespace

// The three overloads share createPlacedObject, where a null pointer means that the value was not
// given and the camera placement stands.
IObject* ObjectTemplateAdm::createObject(const IObjectTemplate* t) { return createPlacedObject(t, nullptr, nullptr); }

IObject* ObjectTemplateAdm::createObject(const IObjectTemplate* t, const Pos3& position) {
    return createPlacedObject(t, &position, nullptr);
}

IObject* ObjectTemplateAdm::createObject(const IObjectTemplate* t, const Pos3& position, const Vec3& rotation) {
    return createPlacedObject(t, &position, &rotation);
}

// Makes t the active template, creates the object, places it, initialises it and makes it the
// active object. Every failure clears the active object and returns null, so an earlier selection
// does not survive a failed call.
IObject* ObjectTemplateAdm::createPlacedObject(const IObjectTemplate* t, const Pos3* position, const Vec3* rotation) {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer timed(timer, "createObject");
    if (t == nullptr) {
        streamInfo() << "createObject failed, objectTemplate NULL";
        activateObject(nullptr, false);
        return nullptr;
    }
    if (objectTemplateManager != nullptr) objectTemplateManager->setActiveObjectTemplate(t);
    // The template is read back from the manager, so the object is made from whatever the manager
    // now holds as active. Without a manager, t is used directly.
    const IObjectTemplate* active =
        objectTemplateManager != nullptr ? objectTemplateManager->getActiveObjectTemplate() : t;
    IObject* object = active != nullptr ? active->createObject() : nullptr;
    if (object == nullptr) {
        activateObject(nullptr, false);
        return nullptr;
    }
    // Done first in all cases, since the given values may cover only part of the placement: with a
    // position but no rotation, the unrotated axes of this matrix remain.
    object->setAbsoluteTransformation(getMoveObjectToCameraMatrix(object));
    // A given position and rotation replace the camera placement.
    if (position != nullptr) object->setAbsolutePosition(*position);
    if (rotation != nullptr) {
        // For an object with a parent the angles are applied relative to that parent, otherwise to
        // the world. The same choice must hold for reading and writing, or a matrix from one space
        // would be stored in the other.
        const bool child = object->getParent() != nullptr;
        Mat4 m = child ? object->getRelativeTransformation() : object->getAbsoluteTransformation();
        world::setRotationFromYawPitchRoll(m, rotation->x, rotation->y, rotation->z);
        if (child)
            object->setRelativeTransformation(m);
        else
            object->setAbsoluteTransformation(m);
    }
    // Flag and placement are both set before init, so initialisation already sees the object at
    // its final position.
    object->updateFlags(PlacedObjectFlag, 0);
    object->init();
    activateObject(object, false);
    return object;
}

// Row 3 of a matrix holds the position and row 2 the viewing direction. With the camera at (0, 10,
// 0) looking along (0, 0, 1) and d of 6, the object lands at (0, 10, 6). The axes stay those of
// the identity, so the camera's rotation is not passed on. A null object gives d of 0, the
// camera's own position.
Mat4 ObjectTemplateAdm::getMoveObjectToCameraMatrix(IObject* object) {
    const Mat4& camera = cameraTransformation();
    // The distance grows with the bounding radius, so a large object is set further away than a
    // small one.
    const float d = CameraDistanceFactor * (object != nullptr ? radiusObject(object)->getBoundingRadius() : 0.0f);
    Mat4 m = Mat4::getIdentity();
    for (int i = 0; i < 3; ++i) m(3, i) = camera(3, i) + d * camera(2, i);
    return m;
}

// The whole transformation is replaced, so the object loses its rotation as well as its old
// position.
void ObjectTemplateAdm::moveActiveObjectToCamera() {
    IObject* active = objectManager != nullptr ? objectManager->getActiveObject() : nullptr;
    if (active != nullptr) active->setAbsoluteTransformation(getMoveObjectToCameraMatrix(active));
}

// The reverse of moving the object: the camera backs away from it along its own viewing direction
// and keeps its orientation. With the object at (0, 0, 20), direction (0, 0, 1) and d of 6, the
// camera goes to (0, 0, 14).
void ObjectTemplateAdm::moveCameraToActiveObject() {
    IObject* active = objectManager != nullptr ? objectManager->getActiveObject() : nullptr;
    // The camera is asked for only when an active object was found, which also proves that the
    // manager exists.
    IObject* camera = active != nullptr ? objectManager->getCamera() : nullptr;
    if (camera == nullptr) return;
    const Mat4& m = camera->getAbsoluteTransformation();
    // Normalised so that the length of the camera's axis does not alter the distance d.
    const Vec3 dir = normalisedByEngineRule(Vec3(m(2, 0), m(2, 1), m(2, 2)));
    const Pos3& p = active->getAbsolutePosition();
    const float d = CameraDistanceFactor * active->getBoundingRadius();
    camera->setAbsolutePosition(Pos3(p.x - d * dir.x, p.y - d * dir.y, p.z - d * dir.z));
}

// Only the height changes; x and z are kept. Without terrain the object stays where it is and its
// present position is returned, and a null object gives the zero vector.
Vec3 ObjectTemplateAdm::setObjectToGround(IObject* object) {
    if (object == nullptr) return Vec3(0.0f, 0.0f, 0.0f);
    Pos3 p = object->getAbsolutePosition();
    if (geom::terrainBase != nullptr) {
        p.y = geom::terrainBase->getHeight(p.x, p.z);
        object->setAbsolutePosition(p);
    } else {
        streamDebug() << "No terrain found";
    }
    return Vec3(p.x, p.y, p.z);
}

// The counterpart of setObjectToGround for a bare position: it moves no object, and without
// terrain gives the position back unchanged.
Vec3 ObjectTemplateAdm::getGroundPos(const Vec3& position) {
    if (geom::terrainBase == nullptr) {
        streamDebug() << "No collision agaist ground found";
        return position;
    }
    return Vec3(position.x, geom::terrainBase->getHeight(position.x, position.z), position.z);
}

bool ObjectTemplateAdm::setShowEntryPoints(bool show) {
    if (objectManager != nullptr) {
        // Collected before any is changed, so that giving them new geometry cannot disturb the
        // walk over the manager's objects.
        std::vector<IObject*> entryPoints;
        for (const auto& [id, object] : objectManager->getAllRegisteredObjects())
            if (object->queryInterface(world::IID_IEntryPointObject) != nullptr) entryPoints.push_back(object);
        for (IObject* object : entryPoints) {
            // The cast relies on the class ID asked for in the query. A template of another class
            // gives null, and the radius is then taken as 0.
            auto* t = static_cast<const world::EntryPointTemplate*>(
                object->getTemplate() != nullptr
                    ? object->getTemplate()->queryImplementation(world::CID_EntryPointTemplate)
                    : nullptr);
            // The amount added to each scale component: the entry diameter less the offset. A
            // radius of 2 gives 3.4, so a scale of 1 becomes 4.4. A radius of 0 gives -0.6, and a
            // scale of 0.5 would become -0.1; its ratio of -0.2 is raised to 0.05, giving 0.025.
            const float d = 2.0f * (t != nullptr ? t->getEntryRadius() : 0.0f) - EntryMarkerOffset;
            // Must come before the scale is queried, because the scale to be changed belongs to
            // the geometry set here.
            world::setGeometry(object, "dummySphere");
            if (auto* scaleable =
                    static_cast<geom::IScaleable*>(object->queryComponent(geom::IID_IGeometry, geom::IID_IScaleable))) {
                const Vec3 s = scaleable->getScale();
                // The new scale is expressed as a ratio to the old one, so that the floor below
                // limits the shrinking relative to the present size.
                Vec3 r = componentWiseDiv(Vec3(s.x + d, s.y + d, s.z + d), s);
                // A zero or non-finite scale component has no ratio: it is left as it is.
                for (int i = 0; i < 3; ++i) {
                    float& c = r[i];
                    const float si = s[i];
                    if (si == 0.0f || !std::isfinite(si) || !std::isfinite(c))
                        c = 1.0f;
                    else if (c < EntryMarkerFloor)
                        c = EntryMarkerFloor;
                }
                scaleable->setScale(componentWiseMult(s, r));
            }
            object->updateFlags(world::OFIsVisible, 0);
        }
    }
    mShowEntryPoints = show;
    return show;
}

}  // namespace vosk::zarn::tool
