#pragma once
// Free functions on objects and players used by the object classes, the command bindings, the
// game layer and the AI.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/Object.h"

namespace vosk::zarn::geom {
class IGeometry;
class IPortalMesh;
class ICollisionMesh;
}  // namespace vosk::zarn::geom

namespace vosk::zarn::world {

class IObjectTemplate;
class IPlayer;
class IEntryPointObject;

// The object that `base` stands for (its object interface), or null.
inline IObject* asObject(IBase* base) {
    return base != nullptr ? static_cast<IObject*>(base->queryInterface(IID_IObject)) : nullptr;
}
// The class id of the object's template; 0 for no object or an object without a template.
uint32_t templateClassOf(const IObject* object);

// Gives the object a new geometry of the named geometry template; false when anything is missing.
bool setGeometry(IObject* object, const std::string& templateName);
// updateFlags on the object and, depth first, on every object below it.
void updateFlagsRecursive(IObject* object, unsigned int set, unsigned int clear);

// The geometry, portal mesh or collision mesh the object or its level-of-detail children carry.
// `owner` (may be null) receives the object when the object itself carries it.
geom::IGeometry* getGeometry(IObject* object, IObject** owner);
geom::IPortalMesh* getPortalMesh(IObject* object, IObject** owner);
geom::ICollisionMesh* getCollisionMesh(IObject* object, IObject** owner);

// The object and its descendants that `include` keeps (all without it), without the subtrees
// that `stop` catches, reaching into the highest level of detail; depth-first pre-order.
void getChilds(IObject* object, std::vector<IObject*>& out, ObjectPredicator* include, ObjectPredicator* stop);

// The active object template's implementation of the class, or null.
void* getActiveTemplate(unsigned int classId);

// The child of a level-of-detail object with its highest level forced.
IObject* getHighestLodChild(IObject* lodObject);

// The child and its following siblings with their descendants, depth first, an object before
// its children; objects with OFIsDisabled are skipped with everything below them.
void addChildObjects(IObject* child, std::vector<IObject*>& out, ObjectPredicator* predicate);

// The console's text form of references.
// A template's is its name, or "NoObjectTemplate" for none.
std::string referenceText(const IObjectTemplate* objectTemplate);
std::ostream& operator<<(std::ostream& out, const IObjectTemplate* objectTemplate);
std::istream& operator>>(std::istream& in, const IObjectTemplate*& objectTemplate);
std::ostream& operator<<(std::ostream& out, IObject* object);
std::istream& operator>>(std::istream& in, IObject*& object);
std::ostream& operator<<(std::ostream& out, IPlayer* player);
std::istream& operator>>(std::istream& in, IPlayer*& player);

// The nearest entry point within the radius other than the player's current one; entry points
// at a squared distance of 100000 or more are never chosen.
IEntryPointObject* findEntryPoint(IPlayer* player, const Pos3& position, float radius);
// Moves the player to the entry point, or from its current one to the nearest other.
void togglePlayerEntryPoint(IPlayer* player, IEntryPointObject* entryPoint, float radius);

}  // namespace vosk::zarn::world
