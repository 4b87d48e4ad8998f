/*
 * Runs an object made of child objects: the constructor has the template build and attach the
 * children, and input ids and messages then travel down the sibling chain. A child's id is the
 * index of its record in the template, which is how setInputId and getBundleTransformation find
 * that child's settings again. On the destroyed message the bundle may also detach itself from its
 * parent, after its children have heard the message.
 */
#include "Engine/WorldObjTemplBase/Bundle.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/TemplateMessages.h"
#include "QVMaterialSystem/IArmor.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sBundleBlock(sizeof(Bundle));

namespace {

IPlayerObject* asPlayerObject(IObject* object) {
    return object != nullptr ? static_cast<IPlayerObject*>(object->queryInterface(IID_IPlayerObject)) : nullptr;
}

}  // namespace

// A class derived from Bundle has not run its own constructor body yet when the children are
// attached and initialised here. A null template gives a bundle without children.
Bundle::Bundle(const BundleTemplate* t) : SimpleObject(t) {
    if (t != nullptr) t->addBundleChilds(this);
}

const BundleTemplate* Bundle::getBundleTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const BundleTemplate*>(t->queryImplementation(CID_BundleTemplate)) : nullptr;
}

void Bundle::setInputId(int8_t id) {
    SimpleObject::setInputId(id);
    const BundleTemplate* t = getBundleTemplate();
    if (t == nullptr) return;
    const int records = t->getNoTemplates();
    for (IPlayerObject* child = asPlayerObject(getChild()); child != nullptr;
         child = asPlayerObject(child->getNextSibling())) {
        const int childId = child->getChildId();
        if (childId < 0 || childId >= records) continue;
        // With id 2 and records holding -1 and 5, the first child gets 2 and the second gets 5. A
        // child that is itself a bundle repeats this for its own children.
        const int own = t->getInputId(childId);
        child->setInputId(own >= 0 ? static_cast<int8_t>(own) : id);
    }
}

const Mat4& Bundle::getBundleTransformation() const {
    const ICompositeObject* parent = getParent();
    IObjectTemplate* parentTemplate = parent != nullptr ? parent->getTemplate() : nullptr;
    auto* bundle = parentTemplate != nullptr
                       ? static_cast<IBundleTemplate*>(parentTemplate->queryInterface(IID_IBundleTemplate))
                       : nullptr;
    if (bundle == nullptr) return Mat4::getIdentity();
    return bundle->getTransformation(getChildId());
}

void Bundle::handleMessage(TemplateMessage message, IPlayer* player) {
    // The next child is taken first: a child that throws itself off loses its sibling link.
    IPlayerObject* child = asPlayerObject(getChild());
    while (child != nullptr) {
        IPlayerObject* next = asPlayerObject(child->getNextSibling());
        child->handleMessage(message, player);
        child = next;
    }
    const BundleTemplate* t = getBundleTemplate();
    if (t != nullptr && t->getExplodePartAtDestroy() && message == MessageDestroyed) explodeOffParent();
    SimpleObject::handleMessage(message, player);
}

void Bundle::explodeOffParent() {
    IArmor* armor = findArmor();
    if (armor == nullptr || !armor->isSendingMessage()) return;
    updateFlags(OFHasUpdate, 0);
    ICompositeObject* parent = getParent();
    if (parent == nullptr) return;
    parent->removeChild(this);
    // The search starts at the parent because the bundle itself no longer hangs below it.
    IObject* root = getRootParent(parent);
    const float radius = root->getBoundingRadius();
    const Pos3& own = getAbsolutePosition();
    const Pos3& centre = root->getAbsolutePosition();
    // Twice the radius is added to the height difference, which tilts the throw upwards. With
    // radius 5 and the bundle 3 units beside the centre, (3, 10, 0) becomes a speed of about (2.9,
    // 9.6, 0).
    Vec3 direction = normalisedByEngineRule(Vec3(own.x - centre.x, own.y + 2.0f * radius - centre.y, own.z - centre.z));
    direction *= 10.0f;
    IPhysicsNode* node = getPhysicsNode();
    if (node == nullptr) {
        streamError() << "No physicsNodeComp!";
        return;
    }
    node->setPositionalSpeed(direction);
    node->setRotationalSpeed(Vec3(0.0f, 0.0f, 0.0f));
}

}  // namespace vosk::zarn::world
