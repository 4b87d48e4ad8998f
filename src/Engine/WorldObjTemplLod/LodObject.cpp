/*
 * Builds and runs objects whose children are alternative levels of detail, one of which is handed
 * out at a time. The template constructs the object, attaches the bundle's children through the
 * object's own addChild and then sets the selector it names. Attaching and detaching keep the
 * child list, the parent link, the physics node, the grid and the response manager in step, so
 * removeChild mirrors addChild. getChild asks the selector afresh on each call, while flag, input
 * id and destruction work goes through the whole list.
 */
#include "Engine/WorldObjTemplLod/LodObject.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Io/Stream.h"
#include "Engine/WorldObjTemplLod/ILodSelectorTemplate.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const zarn::world::WorldObjectBlockReservation sLodObjectBlock(sizeof(LodObject));

namespace {

// What attaching or detaching a level marks on the object itself: changed, radius dirty and
// radius changed.
constexpr uint32_t kLevelsChanged = 0x280020;

// Only reports: addChild and removeChild carry on after it, so a missing node does not stop the
// attachment or the detachment.
void noPhysicsNode() { streamError() << "No physicsNodeComp!"; }

// The object manager's side that keeps the grid.
IObjectManagerForImpl* managerImpl() {
    // Null without an object manager, so callers test the result before they touch the grid.
    return objectManager != nullptr
               ? static_cast<IObjectManagerForImpl*>(objectManager->queryInterface(IID_IObjectManagerForImpl))
               : nullptr;
}

}  // namespace

LodObject::LodObject(const LodObjectTemplate* t) : Bundle(t) {
    // Room for two levels without a reallocation; more can still be added.
    m_lodChilds.reserve(2);
    mMarksFirstChildren = false;  // every level's children are marked
}

LodObject::~LodObject() {
    // Only the selector's reference is let go here; the children are dealt with earlier, in
    // immediateDestroy.
    if (m_lodSelector != nullptr) m_lodSelector->release();
}

IBase* LodObject::queryInterface(uint32_t iid) const {
    auto* self = const_cast<LodObject*>(this);
    // IBase is reachable through more than one base, so it is answered through ILodObject to give
    // one fixed pointer for it. No reference is added in this method.
    if (iid == IID_IBase || iid == IID_ILodObject) return static_cast<ILodObject*>(self);
    if (iid == IID_IObject) return static_cast<IObject*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

const LodObjectTemplate* LodObject::getLodTemplate() const {
    IObjectTemplate* t = getTemplate();
    // Asks by class id before casting, so a template that does not answer to that id gives null
    // instead of a wrongly typed pointer.
    return t != nullptr ? static_cast<const LodObjectTemplate*>(t->queryImplementation(CID_LodObjectTemplate))
                        : nullptr;
}

ICompositeObject* LodObject::getChild() const {
    if (m_lodChilds.empty()) return nullptr;
    if (m_forceHighestLod || m_lodSelector == nullptr) return m_lodChilds.front();
    const int level = m_lodSelector->getLodLevel(this);
    // Tested before the cast to size_t, where -1 would turn into a huge number and pick the last
    // child. With three children, levels -1 and 0 give the first, 1 the second, 2 the third and 7
    // the third again.
    if (level <= 0) return m_lodChilds.front();
    if (static_cast<size_t>(level) >= m_lodChilds.size()) return m_lodChilds.back();
    return m_lodChilds[static_cast<size_t>(level)];
}

void LodObject::markResponses(ICompositeObject* child) {
    // A missing component on this object is reported and the child is still marked; a child
    // without one is passed over silently.
    if (mResponsePhysicsComp != nullptr) {
        mResponsePhysicsComp->setDirtyCollisionLodCache();
        mResponsePhysicsComp->setDirtyNextToCheck();
    } else {
        const IObjectTemplate* t = getTemplate();
        streamError() << "No parent responseComp for:" << (t != nullptr ? t->getName() : std::string());
    }
    if (child->mResponsePhysicsComp != nullptr) {
        child->mResponsePhysicsComp->setDirtyCollisionLodCache();
        child->mResponsePhysicsComp->setDirtyNextToCheck();
    }
}

void LodObject::addChild(ICompositeObject* child) {
    if (child == nullptr) return;
    if (mPhysicsNodeComp == nullptr) noPhysicsNode();
    if (child->mPhysicsNodeComp != nullptr)
        child->mPhysicsNodeComp->setParent(mPhysicsNodeComp);
    else
        noPhysicsNode();
    markResponses(child);
    // While attached, the child is not listed with the response manager on its own; removeChild
    // adds it back.
    if (responsePhysicsManager != nullptr) responsePhysicsManager->removeObject(child);
    child->setParent(this);
    mFlags |= OFHasChildren;
    m_lodChilds.push_back(child);
    if (mFlags & OFIsDynamic) child->updateFlags(OFHasDynamicParent, 0);
    IObjectManagerForImpl* grid = nullptr;
    // The manager is looked up only for a child flagged as in the grid. removeChild tests the same
    // flag to put the child back.
    if ((child->mFlags & OFIsInGrid) != 0 && (grid = managerImpl()) != nullptr) grid->removeObjectFromGrid(child);
    child->updateFlags(0, OFIsAbsolute);
    // With the absolute flag cleared, the identity leaves the child no offset from this object,
    // whatever transformation it had before.
    child->setRelativeTransformation(Mat4::getIdentity());
    updateFlags(kLevelsChanged, 0);
}

void LodObject::removeChild(ICompositeObject* child) {
    // A child of another parent is reported and left exactly as it was, since the steps below
    // would cut its link to that parent.
    if (child == nullptr || child->mParent != static_cast<ICompositeObject*>(this)) {
        streamError() << "tried to break a non child->parent relation";
        return;
    }
    child->updateFlags(OFIsAbsolute, OFHasDynamicParent);
    child->setParent(nullptr);
    IObjectManagerForImpl* grid = nullptr;
    if ((child->mFlags & OFIsInGrid) != 0 && (grid = managerImpl()) != nullptr) grid->addObjectToGrid(child);
    updateFlags(kLevelsChanged, 0);
    auto found = std::find(m_lodChilds.begin(), m_lodChilds.end(), child);
    if (found != m_lodChilds.end()) m_lodChilds.erase(found);
    // The flag goes only with the last level, so it agrees with whether the list is empty.
    if (m_lodChilds.empty()) mFlags &= ~uint32_t(OFHasChildren);
    auto* node = static_cast<IPhysicsNode*>(child->queryComponent(IID_IPhysicsNode, IID_IPhysicsNode));
    if (node != nullptr)
        node->setParent(nullptr);
    else
        noPhysicsNode();
    markResponses(child);
    if (responsePhysicsManager != nullptr) responsePhysicsManager->addObject(child);
}

void LodObject::immediateDestroy() {
    if ((mFlags & OFIsActive) == 0) {
        Bundle::immediateDestroy();  // reports, changes nothing
        return;
    }
    // Leaves its own parent first, while this object is still active and its list is intact.
    if (mParent != nullptr) mParent->removeChild(this);
    // Takes the front child until none is left. Each branch must shorten the list, or the loop
    // would not end.
    while (!m_lodChilds.empty()) {
        ICompositeObject* child = m_lodChilds.front();
        if (child->mParent != static_cast<ICompositeObject*>(this)) {
            // Let go by setParent alone: no longer this object's to destroy.
            m_lodChilds.erase(m_lodChilds.begin());
        } else if ((child->mFlags & OFIsActive) == 0) {
            removeChild(child);  // ended already; it only leaves the list
        } else {
            child->immediateDestroy();  // detaches itself
            // Covers a child whose destruction did not take it off the list. Only the pointer is
            // compared, because the child itself may be gone by now.
            if (!m_lodChilds.empty() && m_lodChilds.front() == child) m_lodChilds.erase(m_lodChilds.begin());
        }
    }
    mFlags &= ~uint32_t(OFHasChildren);
    Bundle::immediateDestroy();
}

void LodObject::resetCachedRootParents() {
    // Comes before the early return, so the siblings are reached even when this object has no
    // cached root. The return then skips the levels below, and clearing the cache before
    // descending keeps a second visit from repeating the work.
    if (mNextSibling != nullptr) mNextSibling->resetCachedRootParents();
    if (mCachedRootParent == nullptr) return;
    mCachedRootParent = nullptr;
    for (ICompositeObject* child : m_lodChilds) child->resetCachedRootParents();
}

void LodObject::setInputId(int8_t id) {
    SimpleObject::setInputId(id);
    const LodObjectTemplate* t = getLodTemplate();
    if (t == nullptr) return;
    const int records = t->getChildTemplateCount();
    for (ICompositeObject* level : m_lodChilds) {
        for (ICompositeObject* o = level; o != nullptr; o = o->getNextSibling()) {
            auto* child = static_cast<IPlayerObject*>(o->queryInterface(IID_IPlayerObject));
            if (child == nullptr) continue;
            const int childId = child->getChildId();
            // The child id serves as an index into the template's child records, so ids outside
            // them are skipped.
            if (childId < 0 || childId >= records) continue;
            const int own = t->getChildTemplateInputId(static_cast<unsigned>(childId));
            // A record's own input id wins, and a negative one means the id passed in. With
            // records holding 2 and -1, setInputId(5) gives the first child 2 and the second 5.
            child->setInputId(own >= 0 ? static_cast<int8_t>(own) : id);
        }
    }
}

void LodObject::updateFlagsRecursive(uint32_t set, uint32_t clear) {
    for (ICompositeObject* level : m_lodChilds)
        for (ICompositeObject* o = level; o != nullptr; o = o->getNextSibling()) o->updateFlags(set, clear);
}

bool LodObject::setLodSelector(const std::string& templateName) {
    if (lodSelectorTemplateManager == nullptr) return false;
    ILodSelectorTemplate* t = lodSelectorTemplateManager->getTemplate(templateName);
    if (t == nullptr) return false;
    // The selector arrives with one reference, which this object keeps. An unknown template name
    // has already returned with the old selector in place, but when the template makes nothing the
    // old one is still released, and getChild then falls back to the first child.
    ILodSelector* made = t->createLodSelector();
    if (m_lodSelector != nullptr) m_lodSelector->release();
    m_lodSelector = made;
    return made != nullptr;
}

void LodObject::initLodObject(const LodObjectTemplate* t) {
    if (t == nullptr) return;
    const std::string name = t->getLodSelector();
    // An empty name is a valid setting: no selector, no warning, and getChild hands out the first
    // child.
    if (name.empty()) return;
    if (!setLodSelector(name))
        streamWarning() << "Couldn't create lod selector \"" << name << "\" when creating object of template \""
                        << t->getName() << "\"";
}

// ---- Template --------------------------------------------------------------------------------

IBase* LodObjectTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<LodObjectTemplate>(iid, outer); }

IBase* LodObjectTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_ILodObjectTemplate) return static_cast<ILodObjectTemplate*>(const_cast<LodObjectTemplate*>(this));
    return queryTemplateInterface(iid);
}

void* LodObjectTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_LodObjectTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* LodObjectTemplate::createObject() const {
    auto* object = new LodObject(this);
    if (object == nullptr) return nullptr;
    // The qualified call is needed because this class overrides addBundleChilds to do nothing; an
    // unqualified one would leave the object without levels.
    BundleTemplate::addBundleChilds(object);
    object->initLodObject(this);
    return object;
}

bool LodObjectTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    const std::string line = "ObjectTemplate.lodSelector " + m_lodSelectorName + "\n";
    // Succeeds only if the whole line was written; the selector line is not tried when the
    // bundle's part has failed.
    return stream->write(line.data(), static_cast<uint32_t>(line.size())) == line.size();
}

}  // namespace vosk::zarn::world
