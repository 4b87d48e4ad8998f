// The armament capability: the eight weapon slots of an object, filled from the weapons its
// player-control object carries, each weapon in the slot its template's activation and fire
// inputs give.
#include <algorithm>
#include <string>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AI/IAITimer.h"
#include "AIUtils/AIAssert.h"
#include <new>
#include "Engine/Core/IBase.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "Engine/Core/Debug.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kArmamentPath = "AIKnowledge/AIObjectArmament";

// Null at any link (no record, no object behind it, no such plug-in) ends in null. The checked
// cast also turns a plug-in of another class under AOKArmament into null instead of a wrong
// pointer.
AIObjectArmament* armamentOf(const Information* information) {
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<AIObjectArmament*>(object->getPlugIn(AOKArmament)) : nullptr;
}

// The weapon list getters return a reference, so they need a list that outlives the call when
// there is no armament. Its size is 0, not kWeaponSlots, so callers must go by size() before
// indexing.
const std::vector<Weapon*>& noWeapons() {
    static const std::vector<Weapon*> none;
    return none;
}

}  // namespace

// Each filled slot owns one reference, taken in setWeapon, and gives it back here.
AIObjectArmament::~AIObjectArmament() {
    for (Weapon*& weapon : mWeapons)
        if (weapon != nullptr) weapon->release();
}

// An id out of range is ignored without a report, and null empties the slot.
void AIObjectArmament::setWeapon(int id, Weapon* weapon) {
    if (id < 0 || id >= kWeaponSlots) return;
    // The new reference is taken before the old one is dropped. If the slot already holds this
    // same weapon, the other order could release its last reference and then store a dead pointer.
    if (weapon != nullptr) weapon->addRef();
    if (mWeapons[size_t(id)] != nullptr) mWeapons[size_t(id)]->release();
    mWeapons[size_t(id)] = weapon;
}

// An id out of range and an empty slot both give null. The pointer is borrowed: no reference is
// added, and the next traverseObject releases the one the slot holds.
Weapon* AIObjectArmament::getWeapon(int id) const {
    return id >= 0 && id < kWeaponSlots ? mWeapons[size_t(id)] : nullptr;
}

// Only a request from the owner's own side counts; others are dropped silently. An index outside
// the slots falls back to slot 0. The slot may be empty, which getActiveWeapon sorts out when it
// is read.
void AIObjectArmament::setActiveWeapon(int index, int side) {
    if (mOwner == nullptr || side != mOwner->getSide()) return;
    mActive = index >= 0 && index < kWeaponSlots ? index : 0;
}

// The answer depends on the kind of template behind the world object: vehicles and the like use
// the chosen slot, soldiers use the item in hand. It is worked out anew at each call, so it
// follows changes in the slots.
int AIObjectArmament::getActiveWeapon() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    zarn::world::IObjectTemplate* objectTemplate = world != nullptr ? world->getTemplate() : nullptr;
    if (objectTemplate != nullptr &&
        objectTemplate->queryImplementation(zarn::world::CID_PlayerControlObjectTemplate) != nullptr) {
        // The chosen slot wins while it holds a weapon; otherwise the lowest filled slot answers.
        // With mActive 3 empty and slots 1 and 5 filled, the result is 1. -1 means no slot is
        // filled.
        if (getWeapon(mActive) != nullptr) return mActive;
        for (int id = 0; id < kWeaponSlots; ++id)
            if (mWeapons[size_t(id)] != nullptr) return id;
        return -1;
    }
    if (objectTemplate != nullptr &&
        objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) != nullptr) {
        const auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(world);
        if (soldier == nullptr) {
            reportAIAssertion(kArmamentPath, __LINE__, "soldier", "");
            return -1;
        }
        // The soldier's item index is one higher than the slot, so item 3 gives slot 2 and item 0
        // gives -1. The max keeps lower indexes at -1 too. Nothing here checks that the slot is
        // filled, so getWeapon may still return null for it.
        return std::max(soldier->getActiveItemIndex() - 1, -1);
    }
    if (objectTemplate != nullptr) {
        reportAIAssertion(kArmamentPath, __LINE__, "false", "Unknown implementation of playercontrolobject");
        return 0;
    }
    // An object without a template (gone, or a stand-in) keeps the slot it was given while that
    // holds a weapon.
    return getWeapon(mActive) != nullptr ? mActive : -1;
}

// The slot comes from the template's inputs alone, without any object state, which is why it can
// be static. An activation of PIMenuSelect1 + 2 gives slot 2, whatever the fire input is.
int AIObjectArmament::getWeaponIdFromActivationId(int activation, int fire) {
    if (activation >= zarn::io::PIMenuSelect1 && activation <= zarn::io::PIMenuSelect1 + 7)
        return activation - zarn::io::PIMenuSelect1;
    // A weapon with no activation input is told apart by its fire input: PIFire takes slot 0, any
    // other input slot 1. These are the same slots that the first two menu selections give.
    if (activation == zarn::io::PINone) return fire == zarn::io::PIFire ? 0 : 1;
    reportAIAssertion(kArmamentPath, __LINE__, "false",
                      (std::to_string(activation) + " is an unknown activation Id.").c_str());
    // -1 is no slot; traverseObject checks for it before it stores the weapon.
    return -1;
}

// Rebuilds the slots from what the object carries now. A null object returns before the clearing
// loop, so the old weapons stay; an object that is no player-control object loses them, because
// the slots are emptied before that check.
void AIObjectArmament::traverseObject(zarn::world::IObject* object) {
    if (object == nullptr || object->queryInterface(zarn::world::IID_IObject) == nullptr) return;
    // Emptying first means a weapon that is no longer carried does not linger in its slot. Each
    // pointer is nulled after its release so that setWeapon does not release it a second time.
    for (Weapon*& weapon : mWeapons) {
        if (weapon != nullptr) weapon->release();
        weapon = nullptr;
    }
    auto* pco =
        static_cast<zarn::world::IPlayerControlObject*>(object->queryInterface(zarn::world::IID_IPlayerControlObject));
    if (pco == nullptr) {
        reportAIAssertion(kArmamentPath, __LINE__, "pPCObject", "");
        return;
    }
    for (zarn::world::IObject* carried : pco->getWeapons()) {
        if (carried == nullptr) continue;
        // The component is asked for as an IWeapon and then narrowed to Weapon with a checked
        // cast. A carried object without the component, or with another weapon class, gives null
        // and is skipped by the template test below.
        auto* weapon = dynamic_cast<Weapon*>(static_cast<IWeapon*>(carried->queryComponent(IID_IWeapon, IID_IWeapon)));
        const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
        if (weaponTemplate == nullptr) continue;
        // The weapon is brought up to date before its slot is known, so this also happens for a
        // weapon that then finds no slot.
        weapon->update();
        const int slot = getWeaponIdFromActivationId(weaponTemplate->weaponActivate, weaponTemplate->weaponFire);
        if (slot < 0 || slot >= kWeaponSlots) {
            reportAIAssertion(kArmamentPath, __LINE__, "tempIndex >= 0 && tempIndex < mWeapons.size()", "");
            continue;
        }
        // When two carried weapons give the same slot, the later one in the list replaces the
        // earlier, whose reference setWeapon drops.
        setWeapon(slot, weapon);
    }
}

// Runs at the start and again from each update, so everything it sets has to bear repeating: the
// slots are refilled, the strengths start from zero again, and the template part is guarded by its
// own flag.
void AIObjectArmament::init() {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    traverseObject(world);
    auto* armamentTemplate = static_cast<AITemplateArmament*>(mTemplate.get());
    // Learning projectile shapes creates objects in the world, so the flag keeps that to the first
    // init that gets here; later objects with this template use what was learned then.
    if (!armamentTemplate->isInitiatedFromObject()) armamentTemplate->initFromObject(world);
    if (mOwner == nullptr || !mOwner->isUnit()) return;
    auto* unit = dynamic_cast<AIObjectUnit*>(mOwner->getPlugIn(AOKUnit));
    if (unit == nullptr) return;
    const int strengths = static_cast<int>(unit->getBattleStrengths().size());
    // The maximum taken below can only raise a value. Without this reset, a unit would keep the
    // strength of a weapon that has since run dry or gone.
    for (int i = 0; i < strengths; ++i) unit->setBattleStrength(i, 0);
    for (const Weapon* weapon : mWeapons) {
        const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
        // A weapon with exactly 0 rounds adds nothing, and neither does a healing one. Since
        // update calls init, a refilled weapon counts again at the next update.
        if (weaponTemplate == nullptr || weapon->getAmmo() == 0 || weaponTemplate->getHealing()) continue;
        // For each strength index the best single weapon counts, not the sum: weapons with 3 and 5
        // on one index give 5. As the start is 0, a negative strength would not show.
        for (int i = 0; i < strengths; ++i)
            unit->setBattleStrength(i, std::max(unit->getBattleStrength(i), weaponTemplate->getStrength(i)));
    }
}

// The order matters: init refills the slots first, and the records are told to update their
// weapons afterwards, so that they meet the new slots and not the old ones.
void AIObjectArmament::update() {
    init();
    // Handles whose record is gone are weeded out on the way. erase already returns the next
    // element, so the step forward is made only for handles that are kept. Removing elements
    // leaves the list sorted.
    for (auto handle = mHandles.begin(); handle != mHandles.end();) {
        Information* record = informationOf(*handle);
        if (record == nullptr) {
            handle = mHandles.erase(handle);
            continue;
        }
        if (auto* armament = static_cast<IPIArmament*>(record->getPlugIn(IPTArmament)))
            armament->updateWeapons();
        else
            reportAIAssertion(kArmamentPath, __LINE__, "arm", "Armament plugin is lost");
        ++handle;
    }
}

// Keeps the handles sorted and free of duplicates, so that the binary search works and update
// serves each record once. With 4 and 9 held, asking for 7 inserts it between them, and asking for
// 9 changes nothing.
void AIObjectArmament::informationAsked(uint32_t handle) {
    const auto at = std::lower_bound(mHandles.begin(), mHandles.end(), handle);
    if (at == mHandles.end() || *at != handle) mHandles.insert(at, handle);
}

// A real record gets a plug-in that reads the live armament at each call; a known one gets a
// plug-in that holds its own copies of the weapons. The result is null when memory runs out.
InformationPlugIn* AIObjectArmament::createInformationPlugIn(Information* information, bool real) {
    InformationPlugIn* made = nullptr;
    if (real)
        made = new (std::nothrow) IPIArmamentReal(information);
    else
        made = new (std::nothrow) IPIArmamentKnown(information);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

Weapon* AIObjectArmament::getLastFiredWeapon() const {
    Weapon* last = nullptr;
    // Starting below zero lets a weapon fired at time 0 count. The comparison is strict, so on a
    // tie the lower slot stays: times 4, 9, 9 in slots 0 to 2 give slot 1. With no firing time
    // above -1 the result is null.
    float time = -1.0f;
    for (Weapon* weapon : mWeapons)
        if (weapon != nullptr && weapon->getTimeOfFiring() > time) {
            last = weapon;
            time = weapon->getTimeOfFiring();
        }
    return last;
}

bool AIObjectArmament::isAntiAircraft() const {
    return static_cast<const AITemplateArmament*>(mTemplate.get())->isAntiAircraft;
}

// ---- The template from the first object ------------------------------------------------------------

void AITemplateArmament::initFromObject(zarn::world::IObject* object) {
    traverseObjects(object);
    mInitiatedFromObject = true;
}

namespace {

constexpr const char* kArmamentTemplatePath = "AIKnowledge/AITemplateArmament";

// The projectile template of a weapon object by its template's class: a fire-arm's or a bundle's.
const zarn::world::IObjectTemplate* projectileTemplateOf(zarn::world::IObject* weaponObject) {
    const uint32_t kind = zarn::world::templateClassOf(weaponObject);
    if (kind == zarn::world::CID_FireArmsTemplate || kind == zarn::world::CID_HandFireArmsTemplate) {
        const auto* firearm = dynamic_cast<const zarn::world::FireArms*>(weaponObject);
        return firearm != nullptr ? firearm->getProjectileTemplate() : nullptr;
    }
    // A bundle is asked for its projectile template directly. Weapon classes other than these
    // three end in null, which the caller takes as having no projectile.
    if (kind == zarn::world::CID_FireArmsBundleTemplate)
        if (auto* bundle = dynamic_cast<zarn::world::FireArmsBundle*>(weaponObject))
            return bundle->getProjectileTemplate();
    return nullptr;
}

// The weapon template learns the projectile's radius and its drag from its shape.
void learnProjectileShape(WeaponTemplate& weaponTemplate, zarn::world::IObject* weaponObject) {
    const zarn::world::IObjectTemplate* named = projectileTemplateOf(weaponObject);
    // A weapon that fires nothing (a medic's pack) has no projectile to learn from.
    if (named == nullptr) return;
    // The const is cast away only to make the query. A template of another kind comes back as null
    // and is reported by name.
    auto* projectile = static_cast<zarn::world::ProjectileTemplate*>(
        const_cast<zarn::world::IObjectTemplate*>(named)->queryImplementation(zarn::world::CID_ProjectileTemplate));
    if (projectile == nullptr) {
        reportAIAssertion(kArmamentTemplatePath, __LINE__, "projectileTemplate",
                          ("Projectile template not of expected type '" + named->getName() + "'").c_str());
        return;
    }
    // The radius comes from the template alone and is stored first, so it stays set even if the
    // steps below fail and leave the drag as it was.
    weaponTemplate.projectileRadius = static_cast<float>(projectile->getRadius());
    // The drag needs a real shape and physics node, so a projectile is created just to be
    // measured. From here on, each way out with an object in hand must call immediateDestroy, or
    // the projectile would stay in the world.
    zarn::world::IObject* made = projectile->createObject();
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    made->setAbsolutePosition(zarn::Pos3(0.0f, 20000000.0f, 0.0f));
    zarn::geom::IGeometry* geometry = IAIEnvironment::firstGeometry(made);
    if (geometry == nullptr) {
        const zarn::world::IObjectTemplate* weaponKind = weaponObject->getTemplate();
        reportAIAssertion(kArmamentTemplatePath, __LINE__, "pGeometry != __null",
                          ("No valid geometry found for projectile: " + projectile->getName() +
                           " defined in FireArms " + (weaponKind != nullptr ? weaponKind->getName() : std::string()) +
                           ".\nThis is NOT, I repeat NOT,\n an AI problem. It is you who has buggered up the freaking "
                           "collision mesh,\nand/or made headless changes in .con-files without respecting the AI,\n"
                           "Don't come buggering me about it.")
                              .c_str());
        made->immediateDestroy();
        return;
    }
    // Only differences between the box corners are used, so the far-off position set above does
    // not enter the result.
    const zarn::LocalBoundingBox& box = geometry->getBoundingBox();
    const float dx = box.max.x - box.min.x;
    const float dy = box.max.y - box.min.y;
    if (const zarn::world::IPhysicsNode* node = made->getPhysicsNode()) {
        // The node's drag is scaled by the box's x and y extents, its face across z. A box 0.2
        // wide and 0.1 high with a node drag of 0.5 gives 0.01.
        weaponTemplate.drag = node->getDrag() * dx * dy;
    } else {
        zarn::streamDebug() << "No mobile physics!";
        weaponTemplate.drag = 0.0f;
    }
    made->immediateDestroy();
}

}  // namespace

// Walks the object and its children depth first, so weapons carried by player-control objects
// nested in it are found as well.
void AITemplateArmament::traverseObjects(zarn::world::IObject* object) {
    if (object == nullptr || object->queryInterface(zarn::world::IID_IObject) == nullptr) return;
    if (auto* pco = static_cast<zarn::world::IPlayerControlObject*>(
            object->queryInterface(zarn::world::IID_IPlayerControlObject)))
        for (zarn::world::IObject* carried : pco->getWeapons()) {
            auto* weapon =
                carried != nullptr ? static_cast<IWeapon*>(carried->queryComponent(IID_IWeapon, IID_IWeapon)) : nullptr;
            WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
            // A template already marked initialised keeps its values, and no projectile is made
            // for it.
            if (weaponTemplate != nullptr && !weaponTemplate->initialised)
                learnProjectileShape(*weaponTemplate, carried);
        }
    for (zarn::world::ICompositeObject* child = object->getChild(); child != nullptr; child = child->getNextSibling())
        traverseObjects(child);
}

// The same side check as in setActiveWeapon: a request from another side changes nothing. The same
// fraction goes to each filled slot.
void AIObjectArmament::rearm(float fraction, int side) {
    if (mOwner == nullptr || side != mOwner->getSide()) return;
    for (Weapon* weapon : mWeapons)
        if (weapon != nullptr) weapon->refillAmmo(fraction);
}

// ---- What a side knows of an armament --------------------------------------------------------------

AIObjectArmament* IPIArmament::objectArmament() const { return armamentOf(mInformation); }

void IPIArmament::rearm(float fraction, int side) {
    if (AIObjectArmament* armament = objectArmament()) armament->rearm(fraction, side);
}

// A missing armament is reported but does not stop the answer, because the mapping is static and
// needs no object.
int IPIArmament::getWeaponIdFromActivationId(int activation, int fire) const {
    if (objectArmament() == nullptr)
        reportAIAssertion("Fendral/AIKnowledge/IPIArmament", __LINE__, "objArm",
                          "IPIArmament, AIObjectArmament parent missing.");
    return AIObjectArmament::getWeaponIdFromActivationId(activation, fire);
}

Weapon* IPIArmament::getLastFiredWeapon() const {
    const AIObjectArmament* armament = objectArmament();
    if (armament == nullptr) {
        reportAIAssertion("Fendral/AIKnowledge/IPIArmament", __LINE__, "objArm",
                          "IPIArmament, AIObjectArmament parent missing.");
        return nullptr;
    }
    return armament->getLastFiredWeapon();
}

// Unlike getLastFiredWeapon, this stays quiet when the armament is gone and answers false.
bool IPIArmament::isAntiAircraft() const {
    const AIObjectArmament* armament = objectArmament();
    return armament != nullptr && armament->isAntiAircraft();
}

// The real plug-in stores no weapon state of its own here; each call goes to the live armament,
// and a missing one reads as no weapon.
int IPIArmamentReal::getActiveWeapon() const {
    const AIObjectArmament* armament = objectArmament();
    return armament != nullptr ? armament->getActiveWeapon() : -1;
}

void IPIArmamentReal::setActiveWeapon(int index, int side) {
    if (AIObjectArmament* armament = objectArmament()) armament->setActiveWeapon(index, side);
}

Weapon* IPIArmamentReal::getWeapon(int index) const {
    const AIObjectArmament* armament = objectArmament();
    return armament != nullptr ? armament->getWeapon(index) : nullptr;
}

const std::vector<Weapon*>& IPIArmamentReal::getWeapons() const {
    const AIObjectArmament* armament = objectArmament();
    return armament != nullptr ? armament->getWeapons() : noWeapons();
}

IPIArmamentKnown::IPIArmamentKnown(Information* information) : IPIArmament(information) { rebuildWhenNeeded(); }

// The copies belong to this plug-in, one reference each, apart from the references the object's
// slots hold.
IPIArmamentKnown::~IPIArmamentKnown() {
    for (Weapon* copy : mWeapons)
        if (copy != nullptr) copy->release();
}

// Const getters call this first, so the copies are made on demand and rebuilt only while the flag
// is set.
void IPIArmamentKnown::rebuildWhenNeeded() const {
    if (mNeedsRebuild) updateWeaponsInternal();
}

// Replaces the whole set of copies with a fresh picture of the live slots. It is const because the
// getters reach it, so the members it writes have to be mutable.
void IPIArmamentKnown::updateWeaponsInternal() const {
    for (Weapon*& copy : mWeapons) {
        if (copy != nullptr) copy->release();
        copy = nullptr;
    }
    const AIObjectArmament* armament = objectArmament();
    const std::vector<Weapon*>& live = armament != nullptr ? armament->getWeapons() : noWeapons();
    // The list takes the live size and starts out as nulls, so a copy keeps the slot number of its
    // weapon and a skipped slot reads as empty. Without an armament the list is empty and the
    // active weapon is -1.
    mWeapons.assign(live.size(), nullptr);
    for (size_t slot = 0; slot < live.size(); ++slot) {
        if (live[slot] == nullptr) continue;
        const int kind = live[slot]->getId();
        // Weapons with another id are reported and left out; the remaining slots are still copied.
        if (kind != 0 && kind != 1) {
            reportAIAssertion("AIKnowledge/IPIArmamentKnown", __LINE__, "false", "Invalid weaponIdentifier");
            continue;
        }
        mWeapons[slot] = Weapon::makeKnown(*live[slot]);
        if (mWeapons[slot] == nullptr) zarn::streamError() << "AI::Allocation failed";
    }
    mActiveWeapon = armament != nullptr ? armament->getActiveWeapon() : -1;
    // Cleared even when a copy could not be made, so such a slot stays empty until the flag is set
    // again.
    mNeedsRebuild = false;
}

void IPIArmamentKnown::setTime() { setTime(IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f); }

void IPIArmamentKnown::setTime(float time) {
    InformationPlugIn::setTime(time);
    // The rebuild comes before the loop, so fresh copies are updated along with the rest.
    rebuildWhenNeeded();
    for (Weapon* copy : mWeapons)
        if (copy != nullptr) copy->update();
}

int IPIArmamentKnown::getActiveWeapon() const {
    rebuildWhenNeeded();
    return mActiveWeapon;
}

// The choice goes to the live object, which checks the side. The remembered mActiveWeapon does not
// change here; it follows at the next rebuild.
void IPIArmamentKnown::setActiveWeapon(int index, int side) {
    if (AIObjectArmament* armament = objectArmament()) armament->setActiveWeapon(index, side);
}

Weapon* IPIArmamentKnown::getWeapon(int index) const {
    rebuildWhenNeeded();
    // The bound is the size of the copied list, which is 0 when there was no armament to copy.
    return index >= 0 && static_cast<size_t>(index) < mWeapons.size() ? mWeapons[static_cast<size_t>(index)] : nullptr;
}

const std::vector<Weapon*>& IPIArmamentKnown::getWeapons() const {
    rebuildWhenNeeded();
    return mWeapons;
}

}  // namespace vosk::qv::ai
