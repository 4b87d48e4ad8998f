/*
 * Helpers that walk object trees, find the geometry behind levels of detail, turn references into
 * text and back, and move players between entry points. Tree walks start at getChild and follow
 * getNextSibling, and getHighestLodChild is the way into a level-of-detail object at full detail.
 * Geometry searches try the object itself, then its first child, then a distance-selected level
 * further down. The managers are globals that may be null, in which case lookups give null or
 * false.
 */
#include "Engine/WorldObject/ObjectUtils.h"

#include <cctype>
#include <cstdlib>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/IEntryPointObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/LodSearch.h"

namespace vosk::zarn::world {

namespace {
constexpr uint32_t kPlayerControlObjectTemplate = 50370;

bool isLodObject(IObject* object) { return object->queryInterface(IID_ILodObject) != nullptr; }

// The level-of-detail object with a distance selector at or below the first child, unless the
// child is a player-control object.
IObject* findDistanceLod(IObject* child) {
    if (templateClassOf(child) == kPlayerControlObjectTemplate) return nullptr;
    return internalFindChildOfLodSelectorCID(child, CID_LodObjectTemplate, CID_DistCompareLodSelector,
                                             kPlayerControlObjectTemplate);
}

// The mesh interface of the geometry an object or its level-of-detail children carry.
IBase* findMeshInterface(IObject* object, IObject** owner, uint32_t iid) {
    // The owner is written here and nowhere else in the search. A mesh found through a child
    // leaves it as the caller set it, so a caller that wants to tell the cases apart must clear it
    // first.
    if (IBase* found = object->queryComponent(geom::IID_IGeometry, iid)) {
        if (owner) *owner = object;
        return found;
    }
    IObject* child = object->getChild();
    if (child == nullptr) return nullptr;
    if (isLodObject(child)) {
        IObject* highest = getHighestLodChild(child);
        geom::IGeometry* g = highest ? highest->getGeometry() : nullptr;
        // A highest level without this interface does not end the search; the distance selector
        // lookup below still gets its turn.
        if (IBase* found = g ? g->queryInterface(iid) : nullptr) return found;
    }
    IObject* lod = findDistanceLod(child);
    IObject* highest = lod ? getHighestLodChild(lod) : nullptr;
    geom::IGeometry* g = highest ? highest->getGeometry() : nullptr;
    return g ? g->queryInterface(iid) : nullptr;
}

// The player's seat is not stored as an entry point: it is looked up in the vehicle by the
// player's input id.
IEntryPointObject* currentEntryPoint(IPlayer* player) {
    if (player == nullptr || objectTemplateManager == nullptr) return nullptr;
    IObject* o = objectTemplateManager->getObjectOfIIDAndInputId(player->getVehicle(), IID_IEntryPointObject,
                                                                 player->getInputId());
    return o ? static_cast<IEntryPointObject*>(o->queryInterface(IID_IEntryPointObject)) : nullptr;
}

IObject* objectOfEntryPoint(IEntryPointObject* entryPoint) {
    return entryPoint ? static_cast<IObject*>(entryPoint->queryInterface(IID_IObject)) : nullptr;
}

// Reads up to the next white space, so a name containing a space does not come back whole. At the
// end of the input the word is empty, and the callers go on with that.
std::string readWord(std::istream& in) {
    std::string word;
    in >> word;
    return word;
}
}  // namespace

uint32_t templateClassOf(const IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getClassID() : 0;
}

// All the bits of mFlags must be set: with mFlags 6, flags of 14 pass and flags of 2 do not. An
// mFlags of 0 accepts every object.
bool ObjectFlagPredicator::predicate(IObject* object) { return (object->getFlags() & mFlags) == mFlags; }

bool setGeometry(IObject* object, const std::string& templateName) {
    if (object == nullptr || geom::geometryTemplateManager == nullptr) return false;
    geom::IGeometryTemplate* t = geom::geometryTemplateManager->getTemplate(templateName);
    if (t == nullptr) return false;
    geom::IGeometry* g = t->createGeometry();
    if (g == nullptr) return false;
    bool result = object->setComponent(geom::IID_IGeometry, g);
    // Gives up the reference held since createGeometry whether or not setComponent succeeded, so a
    // refused geometry does not leak and an accepted one lives on through the object's own
    // reference.
    g->release();
    return result;
}

void updateFlagsRecursive(IObject* object, unsigned int set, unsigned int clear) {
    object->updateFlags(set, clear);
    for (IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling())
        updateFlagsRecursive(child, set, clear);
}

IObject* getHighestLodChild(IObject* lodObject) {
    // The switch is shared by all level-of-detail objects, so it is on just for the one getChild
    // call. Putting back the old value instead of false keeps it on for a caller that had already
    // forced it.
    const bool before = LodObjectSwitches::m_forceHighestLod;
    LodObjectSwitches::m_forceHighestLod = true;
    IObject* child = lodObject->getChild();
    LodObjectSwitches::m_forceHighestLod = before;
    return child;
}

geom::IGeometry* getGeometry(IObject* object, IObject** owner) {
    if (object == nullptr) return nullptr;
    if (geom::IGeometry* g = object->getGeometry()) {
        if (owner) *owner = object;
        return g;
    }
    // Spares objects without children the search below; findMeshInterface has no such test and
    // goes by getChild alone.
    if ((object->getFlags() & OFHasChildren) == 0) return nullptr;
    IObject* child = object->getChild();
    if (child == nullptr) return nullptr;
    if (isLodObject(child)) {
        IObject* highest = getHighestLodChild(child);
        if (geom::IGeometry* g = highest ? highest->getGeometry() : nullptr) return g;
    }
    IObject* lod = findDistanceLod(child);
    IObject* highest = lod ? getHighestLodChild(lod) : nullptr;
    return highest ? highest->getGeometry() : nullptr;
}

geom::IPortalMesh* getPortalMesh(IObject* object, IObject** owner) {
    if (object == nullptr) return nullptr;
    return static_cast<geom::IPortalMesh*>(findMeshInterface(object, owner, geom::IID_IPortalMesh));
}

geom::ICollisionMesh* getCollisionMesh(IObject* object, IObject** owner) {
    if (object == nullptr) return nullptr;
    return static_cast<geom::ICollisionMesh*>(findMeshInterface(object, owner, geom::IID_ICollisionMesh));
}

void getChilds(IObject* object, std::vector<IObject*>& out, ObjectPredicator* include, ObjectPredicator* stop) {
    // Tested before include, so an object that stop catches is left out itself, along with
    // everything below it, even if include would have kept it.
    if (stop != nullptr && stop->predicate(object)) return;
    if (include == nullptr || include->predicate(object)) out.push_back(object);
    IObject* child = object->getChild();
    // The level-of-detail object is replaced by its highest child before the loop, so it is
    // neither offered to the predicates nor added to the list.
    if (child != nullptr && isLodObject(child)) child = getHighestLodChild(child);
    for (; child != nullptr; child = child->getNextSibling()) getChilds(child, out, include, stop);
}

void* getActiveTemplate(unsigned int classId) {
    if (objectTemplateManager == nullptr) return nullptr;
    auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getActiveObjectTemplate());
    // The result is untyped: the caller must cast it to the class that classId stands for.
    return t ? t->queryImplementation(classId) : nullptr;
}

void addChildObjects(IObject* child, std::vector<IObject*>& out, ObjectPredicator* predicate) {
    for (IObject* o = child; o != nullptr; o = o->getNextSibling()) {
        if (o->getFlags() & OFIsDisabled) continue;
        // A refusal by the predicate keeps just this object out of the list; its children are
        // still visited, unlike those of a disabled object.
        if (predicate == nullptr || predicate->predicate(o)) out.push_back(o);
        if (IObject* below = o->getChild()) addChildObjects(below, out, predicate);
    }
}

// ---- Text form of references ----------------------------------------------------------------

std::string referenceText(const IObjectTemplate* objectTemplate) {
    return objectTemplate ? objectTemplate->getName() : std::string("NoObjectTemplate");
}

std::ostream& operator<<(std::ostream& out, const IObjectTemplate* objectTemplate) {
    return out << referenceText(objectTemplate);
}

std::istream& operator>>(std::istream& in, const IObjectTemplate*& objectTemplate) {
    std::string name = readWord(in);
    objectTemplate = objectTemplateManager ? objectTemplateManager->getTemplate(name) : nullptr;
    return in;
}

std::ostream& operator<<(std::ostream& out, IObject* object) {
    if (object == nullptr) return out << "NoObject";
    // An unnamed object is written by number, such as id42, which the input operator below turns
    // back into a lookup by id.
    if (object->getName().empty()) return out << "id" << object->getId();
    return out << object->getName();
}

std::istream& operator>>(std::istream& in, IObject*& object) {
    std::string word = readWord(in);
    // Cleared first, so the caller gets null and not an old pointer when there is no object
    // manager.
    object = nullptr;
    if (objectManager == nullptr) return in;
    // A word starting with id, in either letter case, is taken as a number and not looked up as a
    // name: ID42 asks for object 42. The casts are needed because tolower is undefined for
    // negative char values.
    if (word.size() >= 2 && std::tolower(static_cast<unsigned char>(word[0])) == 'i' &&
        std::tolower(static_cast<unsigned char>(word[1])) == 'd') {
        auto id = static_cast<unsigned>(std::strtoul(word.c_str() + 2, nullptr, 10));
        object = objectManager->getObjectFromGrid(id);
    } else {
        object = objectManager->getObjectFromNameHash(word);
    }
    return in;
}

std::ostream& operator<<(std::ostream& out, IPlayer* player) {
    return out << (player ? player->getName() : std::string("NoPlayer"));
}

std::istream& operator>>(std::istream& in, IPlayer*& player) {
    std::string name = readWord(in);
    player = playerManager ? playerManager->getPlayerFromName(name) : nullptr;
    return in;
}

// ---- Entry points ---------------------------------------------------------------------------

IEntryPointObject* findEntryPoint(IPlayer* player, const Pos3& position, float radius) {
    IEntryPointObject* current = currentEntryPoint(player);
    if (objectManager == nullptr) return nullptr;
    std::vector<IObject*> objects;
    objectManager->getObjectsFromGrid(position, radius, objects, nullptr);
    IEntryPointObject* best = nullptr;
    // Compared with squared distances, which spares the square root: an entry point 316 units away
    // gives 99856 and can be chosen, one at 317 gives 100489 and cannot, however large the radius.
    float bestDistance = 100000.0f;
    for (IObject* o : objects) {
        auto* entryPoint = static_cast<IEntryPointObject*>(o->queryInterface(IID_IEntryPointObject));
        // Both pointers come from queryInterface with the same interface id, so comparing them is
        // enough to leave out the player's own seat.
        if (entryPoint == nullptr || entryPoint == current) continue;
        const Pos3 p = o->getAbsolutePosition();
        const float dx = p.x - position.x, dy = p.y - position.y, dz = p.z - position.z;
        const float distance = dx * dx + dy * dy + dz * dz;
        // The strict comparison keeps the first of two equally near entry points, in the order the
        // grid returned them.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entryPoint;
        }
    }
    return best;
}

void togglePlayerEntryPoint(IPlayer* player, IEntryPointObject* entryPoint, float radius) {
    if (player == nullptr) return;
    IEntryPointObject* current = currentEntryPoint(player);
    IObject* object = objectOfEntryPoint(entryPoint);
    // A different entry point is a direct move: the vehicle becomes the root of its object tree
    // and the input id picks the seat. A null entry point while the player has one takes the
    // player out, with no vehicle and input id -1.
    if (entryPoint != current) {
        player->setVehicle(object ? getRootParent(object) : nullptr, object ? object->getInputId() : -1);
        IObject* vehicle = player->getVehicle();
        if (vehicle != nullptr && object != nullptr)
            vehicle->setAbsoluteTransformation(object->getAbsoluteTransformation());
        return;
    }
    // From here on the entry point is the player's current one. Null means that there was neither
    // a target nor a seat, so nothing changes.
    if (object == nullptr) return;
    // The search is centred on the root of the current vehicle, not on the seat. If it finds no
    // other entry point, the player stays put.
    IEntryPointObject* other = findEntryPoint(player, getRootParent(object)->getAbsolutePosition(), radius);
    IObject* otherObject = objectOfEntryPoint(other);
    if (other != nullptr && other != entryPoint && otherObject != nullptr)
        player->setVehicle(getRootParent(otherObject), otherObject->getInputId());
}

}  // namespace vosk::zarn::world
