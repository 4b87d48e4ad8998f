/*
 * Runs the second object editor: it owns the modes, holds the selection they work on, and applies
 * whole-selection operations such as destroying, cloning and undoing a change. create() must come
 * before a mode can be current, and destroy() drops them all. saveState() and restoreState() form
 * a pair around an edit, with one saved level that the restore uses up.
 */
#include "Engine/ToolObjectAssembler/Assembler/ObjectEditor2.h"

#include <algorithm>

#include "Engine/Geom/IGeometry.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObjectAssembler/Assembler/ClickModifiers.h"
#include "Engine/ToolObjectAssembler/Assembler/EditorModifiers.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::tool {

ObjectEditor2* objectEditor = nullptr;

ObjectEditor2::ObjectEditor2() = default;

ObjectEditor2::~ObjectEditor2() { destroy(); }

IBase* ObjectEditor2::create(uint32_t iid, IBase* outer) { return createInstanceOf<ObjectEditor2>(iid, outer); }

IBase* ObjectEditor2::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ITool) return const_cast<ITool*>(static_cast<const ITool*>(this));
    return nullptr;
}

void ObjectEditor2::setActive(bool active) {
    mActive = active;
    // The global follows the latest call, so code that reads it must expect null while no editor
    // is active.
    objectEditor = active ? this : nullptr;
}

void ObjectEditor2::create() {
    mMouseSensitivity = 25.0f;
    mMouseSensitivityFast = 10.0f;
    mMouseSensitivitySlow = 100.0f;
    mInvertMouse = false;
    mModifiers.push_back(makeModifier<SelectionModifier>());
    mModifiers.push_back(makeModifier<PositionModifier>());
    mModifiers.push_back(makeModifier<OrientationModifier>());
    mModifiers.push_back(makeModifier<ScaleModifier>());
    mModifiers.push_back(makeModifier<LinkModifier>());
    mModifiers.push_back(makeModifier<ExistenceModifier>());
    mModifiers.push_back(makeModifier<CreationModifier>());
    mModifiers.push_back(makeModifier<TemplateModifier>());
    for (const OwnedModifier& m : mModifiers) m.modifier->create();
    // The list was filled just above, so front() is valid; selecting is the starting mode.
    mCurrent = mModifiers.front().modifier;
}

void ObjectEditor2::destroy() {
    for (const OwnedModifier& m : mModifiers) {
        m.modifier->destroy();
        m.free(m.modifier);
    }
    mModifiers.clear();
    mCurrent = nullptr;
}

void ObjectEditor2::setToolSensitivity(float v) {
    // Only the current mode takes the value; the others keep theirs. Before create() and after
    // destroy() there is none, and the call does nothing.
    if (mCurrent != nullptr) mCurrent->setSensitivity(v);
}

namespace {

// Walks up from the parent, so an object does not count as its own ancestor.
bool isAncestorOf(const world::IObject* ancestor, world::IObject* object) {
    for (world::IObject* up = object->getParent(); up != nullptr; up = up->getParent())
        if (up == ancestor) return true;
    return false;
}

}  // namespace

// Only the topmost selected objects are destroyed. If A holds B, B holds C, and A and C are
// selected, C's parent chain reaches A, so just A is destroyed. The list is complete before the
// first destroy because the test follows parent pointers, which need living objects.
void ObjectEditor2::destroySelection() {
    std::vector<world::IObject*> doomed;
    for (world::IObject* object : mSelection) {
        const bool underAnother = std::any_of(mSelection.begin(), mSelection.end(), [&](world::IObject* other) {
            return other != object && isAncestorOf(other, object);
        });
        if (!underAnother) doomed.push_back(object);
    }
    // Emptied first, so the selection holds no pointer to an object that is being destroyed.
    mSelection.clear();
    for (world::IObject* object : doomed) object->destroy();
}

void ObjectEditor2::cloneSelection() {
    // The copies are not selected; the originals stay in the selection, and each copy lies exactly
    // on its source.
    for (world::IObject* object : mSelection) placeCopy(object->getTemplate(), object);
}

void ObjectEditor2::randomizeSelection() {
    for (world::IObject* object : mSelection) randObject(object, mRand);
}

// Replaces any earlier save. Objects without scaleable geometry get no entry, so restoreState()
// leaves their transformation alone as well.
void ObjectEditor2::saveState() {
    mSavedStates.clear();
    for (world::IObject* object : mSelection)
        if (geom::IScaleable* scaleable = scaleableOf(object))
            mSavedStates.push_back(
                {object, object->getId(), object->getAbsoluteTransformation(), scaleable->getScale()});
}

void ObjectEditor2::restoreState() {
    // Only objects the manager still holds under the same id are touched: a saved object may have
    // been destroyed (and its memory reused) since.
    const auto& registered = world::objectManager->getAllRegisteredObjects();
    for (const ObjectState& state : mSavedStates) {
        const auto found = registered.find(state.id);
        // The order matters: the saved pointer is only compared until the manager confirms it, and
        // isObjectDestroyed() is called on it last.
        if (found == registered.end() || found->second != state.object || state.object->isObjectDestroyed()) continue;
        state.object->setAbsoluteTransformation(state.transformation);
        if (geom::IScaleable* scaleable = scaleableOf(state.object)) scaleable->setScale(state.scale);
    }
    // A second restore without a new save changes nothing.
    mSavedStates.clear();
}

}  // namespace vosk::zarn::tool
