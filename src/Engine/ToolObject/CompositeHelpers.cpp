// Tree helpers for composite objects and the rounding of vectors.
#include "Engine/ToolObject/CompositeHelpers.h"

#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::tool {

namespace {
// Null goes in and comes out unchanged, so the walks below can treat a missing node and one
// without the composite interface alike.
ICompositeObject* asComposite(ICompositeObject* object) {
    return object != nullptr ? static_cast<ICompositeObject*>(object->queryInterface(world::IID_ICompositeObject))
                             : nullptr;
}
}  // namespace

ICompositeObject* getRoot(ICompositeObject* object) {
    if (object == nullptr) return nullptr;
    ICompositeObject* highest = nullptr;
    for (ICompositeObject* parent = object->getParent(); parent != nullptr;) {
        ICompositeObject* composite = asComposite(parent);
        // A parent without the composite interface ends the climb, and the last composite ancestor
        // reached is the answer.
        if (composite == nullptr) break;
        highest = composite;
        parent = composite->getParent();
    }
    return highest != nullptr ? highest : object;
}

bool getChildPos(ICompositeObject* object, unsigned id, unsigned& position) {
    for (ICompositeObject* child = object != nullptr ? object->getChild() : nullptr; child != nullptr;
         child = child->getNextSibling()) {
        // With children 7, 9 and 4 in this order, looking for 4 adds 2, and looking for an absent
        // id adds 3.
        if (child->getId() == id) break;
        ++position;
    }
    return true;
}

bool getHierarchalPosition(ICompositeObject* object, std::stack<unsigned>& positions, unsigned id) {
    ICompositeObject* child = object != nullptr ? asComposite(object->getChild()) : nullptr;
    for (unsigned place = 1; child != nullptr; ++place) {
        // Searches depth first, testing a child's own id before its subtree. Places are pushed
        // while the recursion unwinds: for the second child of the object's third child, 2 is
        // pushed and then 3. A failed search pushes nothing.
        if (child->getId() == id || getHierarchalPosition(child, positions, id)) {
            positions.push(place);
            return true;
        }
        child = asComposite(child->getNextSibling());
    }
    return false;
}

bool validateNode(ICompositeObject* object, const std::string& templateName) {
    // The walk begins at the object itself, so its own template counts. Nodes without a template
    // are passed over, and a null object gives true.
    for (ICompositeObject* node = object; node != nullptr; node = node->getParent()) {
        const world::IObjectTemplate* t = node->getTemplate();
        if (t != nullptr && t->getName() == templateName) return false;
    }
    return true;
}

}  // namespace vosk::zarn::tool
