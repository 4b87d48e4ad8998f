/*
 * Runs the life of things a soldier can carry: single items that may spin on the ground, kits that
 * bundle several weapons, and the visible parts of a kit. Objects read their settings through
 * their template, reached by queryImplementation with a class id, so a kit's template must answer
 * for both the kit and the item class. A kit's parts hang below it as children and start disabled.
 * On the server, enabling a kit starts its expiry message, pickup by a soldier cancels it, and its
 * arrival destroys the kit. Before a kit is destroyed its weapons leave the network manager.
 */
#include "WorldObjTemplQV/Item.h"

#include <algorithm>
#include <cmath>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "WorldObjTemplQV/BoneNames.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

namespace {

// The message a dropped kit posts to itself: its time to live is over.
constexpr TemplateMessage kKitExpiredMessage = 21;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// In radians. It bounds the turn of one update so that an infinite yaw speed still gives a finite
// angle; the cosine of infinity would be no number.
constexpr float kMaxTurn = 1000.0f;

IItemObject* itemOf(const IObject* object) {
    return object != nullptr ? static_cast<IItemObject*>(object->queryInterface(IID_IItemObject)) : nullptr;
}

IItemContainerObject* containerOf(IPlayerObject* object) {
    return object != nullptr ? static_cast<IItemContainerObject*>(object->queryInterface(IID_IItemContainerObject))
                             : nullptr;
}

// Answers a reference, so the empty name is a static that outlives the call.
const std::string& templateNameOf(const IObject* object) {
    static const std::string none;
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getName() : none;
}

// v turned by `cosA`, `sinA` about U in the frame R, F, U.
Vec3 turned(const Vec3& v, const Vec3& r, const Vec3& f, const Vec3& u, float cosA, float sinA) {
    // p, q and w are the parts of v along R, F and U; only p and q change. With cosA = 0 and sinA
    // = 1, v = F gives a = 1, b = 0, which is R, and v = R gives a = 0, b = -1, which is -F.
    // Lengths hold only while the frame is orthonormal.
    const float p = v.dot(r), q = v.dot(f), w = v.dot(u);
    const float a = p * cosA + q * sinA, b = q * cosA - p * sinA;
    return Vec3(a * r.x + b * f.x + w * u.x, a * r.y + b * f.y + w * u.y, a * r.z + b * f.z + w * u.z);
}

}  // namespace

// ---- Item -------------------------------------------------------------------------------------

Item::Item(const ItemTemplate* objectTemplate) : Bundle(objectTemplate) {
    if (objectTemplate == nullptr) return;
    mItemType = objectTemplate->getItemType();
    mTeam = objectTemplate->getTeam();
    // The first argument of updateFlags sets flags, the second clears them. Here only an item that
    // turns asks for updates.
    if (objectTemplate->getYawSpeed() != 0.0f) updateFlags(OFHasUpdate, 0);
}

IBase* Item::queryInterface(uint32_t iid) const {
    if (iid == IID_IItemObject) return static_cast<IItemObject*>(const_cast<Item*>(this));
    return Bundle::queryInterface(iid);
}

// Works for kits too, since KitTemplate answers CID_ItemTemplate with its item part.
const ItemTemplate* Item::getItemTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const ItemTemplate*>(t->queryImplementation(CID_ItemTemplate)) : nullptr;
}

// A template without networkable info makes a purely local item. A failed creation is only logged,
// and the item lives on without the component.
void Item::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_ItemNetworkable)) formatDebug("%s", "Failed to create ItemNetworkable");
}

// The elapsed time is ignored, so the yaw speed is in degrees per update, not per second: a speed
// of 2 needs 180 updates for a full turn. Repeated updates are skipped, and an item with a parent
// keeps the place its parent gives it.
void Item::handleUpdate(float, unsigned int flags) {
    const ItemTemplate* t = getItemTemplate();
    if (t == nullptr || t->getYawSpeed() == 0.0f || (flags & zarn::world::kRepeatedUpdate) != 0 ||
        getParent() != nullptr)
        return;
    Mat4 m = getAbsoluteTransformation();
    const Vec3 up(m(1, 0), m(1, 1), m(1, 2));
    const Vec3 u = normalisedByEngineRule(up);
    // The helper axis must not be parallel to up, or the cross product vanishes and no frame
    // results. Up (0, 1, 0) takes Z, giving r = (1, 0, 0), f = (0, 0, 1) and w = (0, 1, 0); an up
    // close to Z takes Y instead.
    const Vec3 h = std::fabs(up.x) < 0.1f && std::fabs(up.y) < 0.1f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 r = normalisedByEngineRule(crossProduct(u, h));
    const Vec3 f = normalisedByEngineRule(crossProduct(r, u));
    const Vec3 w = normalisedByEngineRule(crossProduct(f, r));
    // A yaw speed that is no number would spoil the transformation: it turns nothing.
    if (std::isnan(t->getYawSpeed())) return;
    const float angle = std::clamp(t->getYawSpeed() * kDegreesToRadians, -kMaxTurn, kMaxTurn);
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    // All three axes turn about the item's own up, so a tilted item spins about its tilted axis.
    // The fourth row is left alone, which keeps the item in its position.
    for (int row = 0; row < 3; ++row) {
        const Vec3 v = turned(Vec3(m(row, 0), m(row, 1), m(row, 2)), r, f, w, cosA, sinA);
        m(row, 0) = v.x;
        m(row, 1) = v.y;
        m(row, 2) = v.z;
    }
    setAbsoluteTransformation(m);
}

// The owner is set before the carrier is asked, so addItem already sees it. Without a template the
// slot is -1, which leaves the choice to the item's own index.
void Item::handlePickup(IPlayer* player, IPlayerObject* container) {
    setOwnerId(player != nullptr ? player->getId() : -1);
    const ItemTemplate* t = getItemTemplate();
    if (IItemContainerObject* carrier = containerOf(container))
        carrier->addItem(this, t != nullptr ? t->getItemIndex() : -1);
}

// Removes by item rather than by slot, so it does not matter which slot the carrier had used.
void Item::handleDrop(IPlayer*, IPlayerObject* container) {
    setOwnerId(-1);
    if (IItemContainerObject* carrier = containerOf(container)) carrier->removeItem(this);
}

bool Item::enable() {
    if (mEnabled) return false;
    mEnabled = true;
    updateFlags(0, OFIsDisabled);
    setUpdateFrequencyType(0);
    return true;
}

void Item::disable() {
    if (!mEnabled) return;
    mEnabled = false;
    updateFlags(OFIsDisabled, 0);
}

int Item::getItemIndex() {
    const ItemTemplate* t = getItemTemplate();
    return t != nullptr ? t->getItemIndex() : -1;
}

// Without the template's leave to change team, the item keeps the team its constructor read.
void Item::setTeam(int team) {
    const ItemTemplate* t = getItemTemplate();
    if (t != nullptr && t->getTeamChange()) mTeam = team;
}

// ---- Kit --------------------------------------------------------------------------------------

Kit::Kit(const KitTemplate* t) : Item(t) {
    if (getChild() == nullptr) streamError() << "No objects in Kit!";
    // Read once before the loop, because the first index added would make the list non-empty and
    // stop the rest from being recorded. Later kits of the same template find the list filled and
    // leave it.
    const bool fillsList = t != nullptr && t->getItemIndexList().empty();
    for (ICompositeObject* child = getChild(); child != nullptr; child = child->getNextSibling()) {
        child->updateFlags(OFIsDisabled, 0);
        IItemObject* item = itemOf(child);
        if (item == nullptr) continue;
        const int index = item->getItemIndex();
        // A conflict is reported but not resolved. If two parts both have index 3, each finds the
        // other, so two messages appear.
        if (checkIfPartExists(child, index))
            streamError() << (t != nullptr ? t->getName() : std::string())
                          << " Kit error, index conflic. Two or more weapons use the same item index:" << index
                          << " checked KitPart:" << templateNameOf(child);
        if (fillsList) t->addItemIndex(index);
    }
}

// Not a pure query: it sets the disabled flag on the other parts it passes until it finds a match,
// so calling it on a kit in use would hide them.
bool Kit::checkIfPartExists(const ICompositeObject* part, int index) const {
    for (ICompositeObject* child = getChild(); child != nullptr; child = child->getNextSibling()) {
        if (child == part) continue;
        child->updateFlags(OFIsDisabled, 0);
        IItemObject* item = itemOf(child);
        if (item != nullptr && item->getItemIndex() == index) {
            streamDebug() << "checkIfPartExists found:" << templateNameOf(child);
            return true;
        }
    }
    return false;
}

void Kit::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_KitNetworkable)) formatError("%s", "Failed to create KitNetworkable");
}

// Replaces the item's pickup entirely: no owner id is set and no slot is filled here, as the
// soldier takes the kit over. Containers of another template class are ignored.
void Kit::handlePickup(IPlayer*, IPlayerObject* container) {
    if (templateClassOf(container) != CID_QVSoldierTemplate) return;
    auto* soldier = dynamic_cast<SoldierFace*>(container);
    if (soldier == nullptr) return;
    // Drops the pending expiry message first; otherwise it would arrive later and destroy the kit
    // while the soldier has it.
    if (serverHost() != nullptr && objectManager != nullptr) objectManager->removeAllMessagesTo(this);
    soldier->pickupKit(this);
}

// The early return keeps a second call from posting a second expiry message.
bool Kit::enable() {
    if (isEnabled()) return false;
    Item::enable();
    const KitTemplate* t = getKitTemplate();
    if (t != nullptr && serverHost() != nullptr && objectManager != nullptr)
        objectManager->postMessage(this, kKitExpiredMessage, t->getTimeToLiveAftherDeath());
    return true;
}

// The message number is not looked at: whichever message arrives destroys a kit that has parts, so
// a new kind of message to kits needs a check here. Without a server host nothing happens.
void Kit::handleMessage(TemplateMessage, IPlayer*) {
    if (getChild() == nullptr) return;
    if (GameObjectHost* server = serverHost()) server->destroyObject(this);
}

// Visits direct children only, and only those of the two firearm classes that have a networkable,
// so the visitor may use its reference unchecked.
template <class Visit>
void Kit::forEachNetworkedWeapon(Visit visit) const {
    for (ICompositeObject* child = getChild(); child != nullptr; child = child->getNextSibling()) {
        const uint32_t kind = templateClassOf(child);
        if ((kind == CID_FireArmsTemplate || kind == CID_HandFireArmsTemplate) && child->getNetworkable() != nullptr)
            visit(*child->getNetworkable());
    }
}

void Kit::addWeaponsToNetworkManager() {
    if (io::networkManager == nullptr) return;
    forEachNetworkedWeapon([](io::INetworkable& weapon) { io::networkManager->addNetworkable(&weapon); });
}

void Kit::removeWeaponsFromNetworkManager() {
    if (io::networkManager == nullptr) return;
    forEachNetworkedWeapon([](io::INetworkable& weapon) { io::networkManager->removeObject(weapon.getNetworkId()); });
}

// The weapons are found through the kit's children, so they must be unregistered before the base
// class destroys the kit.
void Kit::destroy() {
    removeWeaponsFromNetworkManager();
    Item::destroy();
}

const KitTemplate* Kit::getKitTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const KitTemplate*>(t->queryImplementation(CID_KitTemplate)) : nullptr;
}

qv::KitType Kit::getType() const {
    const KitTemplate* t = getKitTemplate();
    return t != nullptr ? t->getKitType() : qv::KTUnknown;
}

// ---- Templates --------------------------------------------------------------------------------

IBase* ItemTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<ItemTemplate>(iid, outer); }

IBase* ItemTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IItemTemplate) return static_cast<IItemTemplate*>(const_cast<ItemTemplate*>(this));
    return BundleTemplate::queryInterface(iid);
}

void* ItemTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_ItemTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* ItemTemplate::createObject() const { return new Item(this); }

IBase* KitTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<KitTemplate>(iid, outer); }

void* KitTemplate::queryImplementation(uint32_t classId) {
    if (classId == CID_KitTemplate) return this;
    // The caller casts the void pointer back to ItemTemplate, so it must hold the address of
    // exactly that base; the cast keeps this right whatever the class layout. ItemTemplate's own
    // answer is thereby covered, and the search goes on at BundleTemplate.
    if (classId == CID_ItemTemplate) return static_cast<ItemTemplate*>(this);
    return BundleTemplate::queryImplementation(classId);
}

IObject* KitTemplate::createObject() const { return new Kit(this); }

std::string KitTemplate::nameAt(const std::map<int, std::string>& names, int index) {
    const auto found = names.find(index);
    return found != names.end() ? found->second : std::string();
}

// ---- Kit parts --------------------------------------------------------------------------------

KitPart::KitPart(const KitPartTemplate* t) : Bundle(t) {}

// The team is stored even when no geometry follows. With geometries for teams 0 and 2, team 1
// falls back to that of 0; without an entry for 0 the part keeps the geometry it has. A geometry
// that cannot be made only gives a warning.
void KitPart::setTeam(int team) {
    mTeam = team;
    IObjectTemplate* own = getTemplate();
    const auto* t =
        own != nullptr ? static_cast<const KitPartTemplate*>(own->queryImplementation(CID_KitPartTemplate)) : nullptr;
    if (t == nullptr) return;
    const std::string* name = t->getTeamGeometry(team);
    if (name == nullptr) name = t->getTeamGeometry(0);
    if (name == nullptr) return;
    if (!setGeometry(this, *name))
        streamWarning() << "Couldn't create geometry \"" << *name << "\" when creating object of template \""
                        << t->getName() << "\"";
}

IBase* KitPartTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<KitPartTemplate>(iid, outer); }

void* KitPartTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_KitPartTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* KitPartTemplate::createObject() const { return new KitPart(this); }

void KitPartTemplate::setBoneName(const std::string& name) {
    // As in the soldier's and the animated bundle's bone commands, a '_' of the script stands for
    // a blank of the skeleton's bone name.
    mBoneNameIndex = anim::BoneManager::getInstance().addBoneName(boneNameFromScript(name));
}

std::string KitPartTemplate::getBoneName() const {
    // In the script's form, so that the name reads back as one word.
    std::string name = anim::BoneManager::getInstance().getBoneName(mBoneNameIndex);
    // Changes the local copy only; the bone manager's name keeps its blanks.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Null means no entry for the team, which is distinct from an entry with an empty name. The
// pointer leads into the template's map and holds only while that entry exists.
const std::string* KitPartTemplate::getTeamGeometry(int team) const {
    const auto found = mTeamGeometries.find(team);
    return found != mTeamGeometries.end() ? &found->second : nullptr;
}

}  // namespace vosk::zarn::world
