#pragma once
// A small world for physics nodes: real composite objects in a real object manager, the physics
// system and node manager as the globals, box geometries and named templates. Shared by the
// physics tests, the determinism scenario driver and the physics benchmark.
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/Object.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/Physics.h"
#include "Engine/WorldPhysics/PhysicsVariants.h"

namespace physics_world {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// A geometry of a bounding box that draws nothing; what else it offers is its subclass's.
class QuietGeometry : public geom::IGeometry, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit QuietGeometry(const LocalBoundingBox& box) : mBox(box) {}
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == geom::IID_IGeometry)
            return static_cast<geom::IGeometry*>(const_cast<QuietGeometry*>(this));
        return nullptr;
    }
    void draw(rend::IRenderView*, geom::IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(geom::IRenderContext*) override { return true; }
    geom::IGeometryTemplate* getTemplate() override { return nullptr; }
    LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return 1.0f; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}

private:
    LocalBoundingBox mBox;
};

// A geometry that is only a bounding box.
class BoxGeometry final : public QuietGeometry {
public:
    BoxGeometry(const Vec3& low, const Vec3& high) : QuietGeometry(LocalBoundingBox(low, high)) {}
};

enum class NodeKind { Rigid, Point, Static };

class World {
public:
    World() {
        Debug::flushPending();
        mSavedClassManager = classManager;
        classManager = new ClassManager();
        auto* core = new vosk::zarn::Module();
        classManager->registerServer(core);
        core->release();
        classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
        mObjectModule = new ObjectModule();
        classManager->registerServer(mObjectModule);
        mObjectModule->init();
        objects = static_cast<ObjectManager*>(ObjectManager::create(IID_IObjectManagerForImpl, nullptr));
        objectManager = objects;
        basicPhysicsSystem = &system;
        physicsNodeManager = &nodes;
    }
    ~World() {
        objects->release();  // destroys the objects and with them their nodes
        objectManager = nullptr;
        basicPhysicsSystem = nullptr;
        physicsNodeManager = nullptr;
        for (standin::Template* t : mTemplates) t->release();
        mObjectModule->close();
        mObjectModule->release();
        classManager->release();
        classManager = mSavedClassManager;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    standin::Template* objectTemplate(const std::string& name, uint32_t classId = 38014) {
        mTemplates.push_back(new standin::Template(name, classId));
        return mTemplates.back();
    }

    // A root object at `position` with a node of the kind, listed when mobile; a box geometry of
    // the extents when they are not zero, centred on the object.
    ICompositeObject* body(const standin::Template* t, const Vec3& extents, const Pos3& position,
                           NodeKind kind = NodeKind::Rigid) {
        auto* object = static_cast<ICompositeObject*>(CompositeObject::create(IID_ICompositeObject, nullptr));
        object->mTemplate = t;
        if (extents.x != 0 || extents.y != 0 || extents.z != 0) {
            auto* box = new BoxGeometry(Vec3(-extents.x / 2, -extents.y / 2, -extents.z / 2),
                                        Vec3(extents.x / 2, extents.y / 2, extents.z / 2));
            object->setComponent(geom::IID_IGeometry, box);
            box->release();  // the object holds it now
        }
        object->setAbsolutePosition(position);
        object->init();
        IPhysicsNode* node = kind == NodeKind::Rigid   ? static_cast<IPhysicsNode*>(new PhysicsNode())
                             : kind == NodeKind::Point ? static_cast<IPhysicsNode*>(new PointPhysicsNode())
                                                       : static_cast<IPhysicsNode*>(new StaticPhysicsNode());
        node->setCompositeObject(object);
        object->setComponent(IID_IPhysicsNode, node);
        node->release();  // the object holds it now
        nodes.addPhysicsNode(node);
        return object;
    }
    // A child object below `parent` at the offset, with a rigid-body node.
    ICompositeObject* child(ICompositeObject* parent, const standin::Template* t, const Vec3& offset) {
        ICompositeObject* object = body(t, Vec3(0, 0, 0), Pos3(0, 0, 0));
        parent->addChild(object);
        object->setRelativePosition(offset);
        return object;
    }
    static PhysicsNode* rigid(IObject* object) { return static_cast<PhysicsNode*>(object->getPhysicsNode()); }

    ObjectManager* objects = nullptr;
    BasicPhysicsSystem system;
    PhysicsNodeManager nodes;

private:
    ClassManager* mSavedClassManager = nullptr;
    ObjectModule* mObjectModule = nullptr;
    std::vector<standin::Template*> mTemplates;
};

}  // namespace physics_world
