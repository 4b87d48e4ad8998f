#include "Engine/WorldPhysics/Physics.h"

#include "Engine/WorldPhysics/PhysicsVariants.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObjTemplBase/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

namespace {

template <class T, class I>
IBase* answer(const T* self, uint32_t iid, uint32_t own) {
    if (iid == IID_IBase || iid == own) return static_cast<I*>(const_cast<T*>(self));
    return nullptr;
}

}  // namespace

IBase* BasicPhysicsSystem::queryInterface(uint32_t iid) const {
    return answer<BasicPhysicsSystem, IPhysicsSystem>(this, iid, IID_IPhysicsSystem);
}

std::string BasicPhysicsSystem::listProperties() {
    return physicsNodeManager != nullptr ? physicsNodeManager->listProperties() : std::string();
}

IBase* PhysicsNodeManager::queryInterface(uint32_t iid) const {
    return answer<PhysicsNodeManager, IPhysicsNodeManager>(this, iid, IID_IPhysicsNodeManager);
}

void PhysicsNodeManager::addPhysicsNode(IPhysicsNode* node) {
    if (node == nullptr || !node->getIsMobile()) return;
    mNodes.push_front(node);
    if (auto* basic = dynamic_cast<PhysicsNode*>(node)) basic->mManagerPosition = mNodes.begin();
}

void PhysicsNodeManager::removePhysicsNode(IPhysicsNode* node) {
    if (node == nullptr || !node->getIsMobile()) return;
    if (auto* basic = dynamic_cast<PhysicsNode*>(node)) {
        for (auto it = mNodes.begin(); it != mNodes.end(); ++it) {
            if (it == basic->mManagerPosition) {
                mNodes.erase(it);
                basic->mManagerPosition = mNodes.end();
                return;
            }
        }
        return;
    }
    mNodes.remove(node);
}

namespace {
bool objectDestroyed(const IPhysicsNode* node) {
    const ICompositeObject* object = node->getCompositeObject();
    return object != nullptr && (object->mFlags & OFIsDisabled) != 0;
}
}  // namespace

void PhysicsNodeManager::update(float dt, int, IPhysicsNode* only) {
    if (basicPhysicsSystem != nullptr) basicPhysicsSystem->update(dt);
    if (only != nullptr) {
        if (!objectDestroyed(only)) only->updatePhysics(dt);
        return;
    }
    // The walk moves on before stepping a node, so a node that leaves the list in its own step
    // (its object destroyed) leaves the walk valid.
    for (auto it = mNodes.begin(); it != mNodes.end();) {
        IPhysicsNode* node = *it++;
        if (!objectDestroyed(node) && !node->getHasSeparatePhysicsUpdate()) node->updatePhysics(dt);
    }
}

std::string PhysicsNodeManager::listProperties() {
    std::string text;
    for (IPhysicsNode* node : mNodes) {
        if (node->getParent() != nullptr) continue;
        IObject* object = node->getCompositeObject();
        geom::IGeometry* geometry = object != nullptr ? getGeometry(object, nullptr) : nullptr;
        if (geometry == nullptr) continue;
        const LocalBoundingBox& box = geometry->getBoundingBox();
        const float w = box.max.x - box.min.x, h = box.max.y - box.min.y, d = box.max.z - box.min.z;
        const float drag = node->getDrag();
        const Vec3& modifier = node->getInertiaModifier();
        const float ixx = (h * h + d * d) * 0.33333334f, iyy = (d * d + w * w) * 0.33333334f,
                    izz = (w * w + h * h) * 0.33333334f;
        if (const IObjectTemplate* t = object->mTemplate) text += t->getName();
        text += "\n";
        text += formatString(
            "size:    X:%-5f Y:%-5f Z:%-5f\ndrag:    X:%-5f Y:%-5f Z:%-5f (modifier but not mass included)\n"
            "inertia: X:%-5f Y:%-5f Z:%-5f (modifier included)\nmass:  %-7f\n",
            double(w), double(h), double(d), double(drag * h * d * 3.14f * 0.25f), double(drag * w * d * 3.14f * 0.25f),
            double(drag * w * h * 3.14f * 0.25f), double(ixx * modifier.x), double(iyy * modifier.y),
            double(izz * modifier.z), double(node->getMass()));
    }
    streamDebug() << "\nPhysics properties list:";
    streamDebug() << "\n------------------------";
    streamDebug() << "\n" << text;  // the listing alone is the answer
    return text;
}

IBase* ResponsePhysicsManager::queryInterface(uint32_t iid) const {
    return answer<ResponsePhysicsManager, IResponsePhysicsManager>(this, iid, IID_IResponsePhysicsManager);
}

void ResponsePhysicsManager::addObject(IObject* object) {
    if (object != nullptr && std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end())
        mObjects.push_back(object);
}

void ResponsePhysicsManager::removeObject(IObject* object) {
    mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
}

geom::IVectorCollider* ResponsePhysicsManager::getTerrainVectorCollider() {
    // A new level installs another terrain: the collider of the old one is not answered again.
    if (mTerrainVectorCollider == nullptr || mTerrainOfCollider != geom::terrainBase) {
        mTerrainOfCollider = geom::terrainBase;
        mTerrainVectorCollider =
            geom::terrainBase != nullptr
                ? static_cast<geom::IVectorCollider*>(geom::terrainBase->queryInterface(geom::IID_IVectorCollider))
                : nullptr;
    }
    return mTerrainVectorCollider;
}

bool PhysicsModule::init() {
    PointPhysicsNode::initMemory();
    PointResponsePhysics::initMemory();
    PhysicsNode::initMemory();
    ResponsePhysics::initMemory();
    StaticPhysicsNode::initMemory();
    StaticResponsePhysics::initMemory();
    return true;
}

void PhysicsModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_BasicPhysicsSystem, "vosk.zarn.world.PhysicsSystem.Basic", &createInstanceOf<BasicPhysicsSystem>});
    classes.push_back({CID_PhysicsNode, "vosk.zarn.world.PhysicsNode.Basic", &PhysicsNode::create});
    classes.push_back(
        {CID_PhysicsNodeManager, "vosk.zarn.world.PhysicsNodeManager.Basic", &createInstanceOf<PhysicsNodeManager>});
    classes.push_back({CID_ResponsePhysics, "vosk.zarn.world.ResponsePhysics.Basic", &ResponsePhysics::create});
    classes.push_back({CID_ResponsePhysicsManager, "vosk.zarn.world.ResponsePhysicsManager.Basic",
                       &createInstanceOf<ResponsePhysicsManager>});
}

}  // namespace vosk::zarn::world
