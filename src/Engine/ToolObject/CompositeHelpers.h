#pragma once
// Helpers of the object tools. Vector helpers: the component-by-component division and
// multiplication (Engine/Math/ComponentWise.h); the rounding of script values is
// Engine/Tool/ToolMath.h's. Tree helpers
// for composite objects: the root above an object, a child's place among its siblings, the path of
// places down to a descendant, and whether a template occurs on the way up. The tree walks follow
// parent and sibling links without limit: a tree with a cycle is outside their use.
#include <stack>
#include <string>

#include "Engine/Math/ComponentWise.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class ICompositeObject;
}

namespace vosk::zarn::tool {

using world::ICompositeObject;

// The top of the object's tree (the object itself when it has no parent); null for null.
ICompositeObject* getRoot(ICompositeObject* object);
// Adds to position the number of children of object before the child with the id (all of them when
// none has it). Always true; the caller sets position to 0 first.
bool getChildPos(ICompositeObject* object, unsigned id, unsigned& position);
// True when an object with the id lies below object; then one 1-based place per level has been
// pushed, the found object's place first and its top-level ancestor's place on top.
bool getHierarchalPosition(ICompositeObject* object, std::stack<unsigned>& positions, unsigned id);
// False when the template of object or of any object above it has the name (case counts).
bool validateNode(ICompositeObject* object, const std::string& templateName);

}  // namespace vosk::zarn::tool
