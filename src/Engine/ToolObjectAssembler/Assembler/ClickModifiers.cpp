/*
 * Carries out edits that a single click or call completes: deleting, creating, linking and
 * reloading objects. The delete modes turn the kept pointer position into a ray and pass it to
 * their own destroyObject. Creating and reloading both start from the object template manager's
 * active template, and reloading expects the script it runs to leave one active again. Pointers in
 * the selection are dropped before the delete modes destroy an object, and placed objects are
 * destroyed before their template is deleted.
 */
#include "Engine/ToolObjectAssembler/Assembler/ClickModifiers.h"
#include "Engine/ToolObjectAssembler/Assembler/ModifierGeometry.h"

#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/ToolObject/CompositeHelpers.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObject/ObjectRandomisation.h"
#include "Engine/ToolObject/QuickReload.h"
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace vosk::zarn::tool {

namespace {

// The translation lies in the fourth row, and the rest stays identity, so the object is placed
// without rotation.
Mat4 placedAt(const Vec3& position) {
    Mat4 m = Mat4::getIdentity();
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    return m;
}

}  // namespace

void PointerDeleteModifier::onMouseLeft(ObjectEditor2::MouseButtonArgument button, RandParameters&,
                                        Selection& selection, rend::IRenderView* view) {
    // Acts on the press only; the release of the button would otherwise delete a second object.
    if (button.pressed == 0) return;
    Vec3 start, end;
    pickRay(mPosition.x, mPosition.y, view, start, end);
    destroyObject(start, end, selection, view);
}

void ExistenceModifier::destroyObject(const Vec3& start, const Vec3& end, Selection& selection,
                                      rend::IRenderView* view) {
    world::IObject* hit = rayObjectIntersection(start, end, view);
    if (hit == nullptr) return;
    // Must come before destroy, so that the selection does not keep a pointer to an object that is
    // gone.
    removeFromSelection(selection, hit);
    hit->destroy();
}

void DeleteChildModifier::destroyObject(const Vec3& start, const Vec3& end, Selection& selection,
                                        rend::IRenderView* view) {
    world::IObject* hit = rayObjectIntersection(start, end, view);
    world::ICompositeObject* child = compositeOf(hit);
    if (child == nullptr || child->getParent() == nullptr) return;
    world::ICompositeObject* parent = child->getParent();
    unsigned index = 0;
    // The index is looked up while the child still hangs under its parent. A failed lookup leaves
    // world, template and selection untouched.
    if (!getChildPos(parent, child->getId(), index)) return;
    deleteChildTemplate(parent->getTemplate(), index);
    removeFromSelection(selection, hit);
    hit->destroy();
}

void CreationModifier::createObject(const Vec3& position, Selection& selection, RandParameters& rand,
                                    bool dropToGround) {
    const world::IObjectTemplate* t = world::objectTemplateManager->getActiveObjectTemplate();
    if (t == nullptr) return;
    world::IObject* object = t->createObject();
    if (object == nullptr) return;
    // Removing before adding keeps each template once: with A, B, C in the list, using C gives C,
    // A, B.
    mRecent.remove(t);
    mRecent.push_front(t);
    Vec3 at = position;
    if (dropToGround) {
        // The reach is measured along the downward axis before the object is placed. A mesh
        // reaching 0.8 below its origin, dropped at y = 10, gets y = 10.8.
        const float offset = maxAlongAxis(object, Vec3(0, -1, 0));
        streamDebug() << "Offset: " << offset;
        at.y += offset;
    }
    object->setAbsoluteTransformation(placedAt(at));
    object->updateFlags(kPlacedByEditor, 0);
    object->init();
    if (rand.randomizeOnCreate) randObject(object, rand);
    selection.clear();
    selection.push_back(object);
}

void LinkModifier::createParentChildLink() {
    if (mChild == nullptr || mParent == nullptr) return;
    if (mChild == mParent) {
        // Picking one object for both roles drops only the parent, so the child pick stands and
        // another parent can be chosen.
        mParent = nullptr;
        return;
    }
    world::ICompositeObject* child = compositeOf(mChild);
    world::ICompositeObject* parent = compositeOf(mParent);
    if (child == nullptr || parent == nullptr) return;
    // Taken before addChild, because the child's transformation is relative to the new parent
    // afterwards; setting it again keeps the child where it was in the world.
    const Mat4 placement = child->getAbsoluteTransformation();
    parent->addChild(child);
    child->setAbsoluteTransformation(placement);
    reset();
}

void ReloadModifier::reloadTemplateFile2() {
    const world::IObjectTemplate* t = world::objectTemplateManager->getActiveObjectTemplate();
    if (t == nullptr || (t->getFlags() & world::OTFSaveInSeparateFile) == 0) return;
    const std::string script = "Object/" + t->getName() + ".con";
    // The line is read back as words: a name that would not stay one word is not run.
    if (!isScriptSafeValue(script, false)) {
        streamWarning() << "Reload: the template name \"" << escapeForLog(t->getName())
                        << "\" cannot be run as a script name; nothing reloaded";
        return;
    }
    std::vector<world::IObject*> placed;
    // Collected first, so that the grid is not being walked while objects are destroyed.
    for (const auto& [id, object] : world::objectManager->getAllObjectsFromGrid())
        if (object->getTemplate() == t) placed.push_back(object);
    std::vector<Pos3> positions;
    for (world::IObject* object : placed) {
        // Only the position is kept; rotation and scale are not carried over to the new objects.
        positions.push_back(object->getAbsolutePosition());
        object->destroy();
    }
    world::objectManager->destroyObjects();
    world::objectTemplateManager->deleteTemplate(t);
    // Compares the address only, as the template has been deleted by now. Clearing it keeps the
    // manager from holding a stale pointer while the script runs.
    if (world::objectTemplateManager->getActiveObjectTemplate() == t)
        world::objectTemplateManager->setActiveObjectTemplate(nullptr);
    runEditorLine("run " + script + "\n");
    for (const Pos3& position : positions) {
        // Asked for anew rather than using t, which is gone. If the script left no active
        // template, no objects are made.
        const world::IObjectTemplate* active = world::objectTemplateManager->getActiveObjectTemplate();
        if (active == nullptr) return;
        world::IObject* object = active->createObject();
        if (object == nullptr) continue;
        object->setAbsolutePosition(position);
        object->init();
    }
}

}  // namespace vosk::zarn::tool
