// The armament capability: the eight weapon slots of an object, filled from the weapons its
// player-control object carries, each weapon in the slot its template's activation and fire
// inputs give.
#include <algorithm>
#include <string>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIUtils/AIAssert.h"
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

AIObjectArmament* armamentOf(const Information* information) {
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<AIObjectArmament*>(object->getPlugIn(AOKArmament)) : nullptr;
}

}  // namespace

AIObjectArmament::~AIObjectArmament() {
    for (Weapon*& weapon : mWeapons)
        if (weapon != nullptr) weapon->release();
}

void AIObjectArmament::setWeapon(int id, Weapon* weapon) {
    if (id < 0 || id >= kWeaponSlots) return;
    if (weapon != nullptr) weapon->addRef();
    if (mWeapons[size_t(id)] != nullptr) mWeapons[size_t(id)]->release();
    mWeapons[size_t(id)] = weapon;
}

Weapon* AIObjectArmament::getWeapon(int id) const {
    return id >= 0 && id < kWeaponSlots ? mWeapons[size_t(id)] : nullptr;
}

void AIObjectArmament::setActiveWeapon(int index, int side) {
    if (mOwner == nullptr || side != mOwner->getSide()) return;
    mActive = index >= 0 && index < kWeaponSlots ? index : 0;
}

int AIObjectArmament::getActiveWeapon() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    zarn::world::IObjectTemplate* objectTemplate = world != nullptr ? world->getTemplate() : nullptr;
    if (objectTemplate != nullptr && objectTemplate->queryImplementation(zarn::world::CID_PlayerControlObjectTemplate) != nullptr) {
        if (getWeapon(mActive) != nullptr) return mActive;
        for (int id = 0; id < kWeaponSlots; ++id)
            if (mWeapons[size_t(id)] != nullptr) return id;
        return -1;
    }
    if (objectTemplate != nullptr && objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) != nullptr) {
        const auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(world);
        if (soldier == nullptr) {
            reportAIAssertion(kArmamentPath, __LINE__, "soldier", "");
            return -1;
        }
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

int AIObjectArmament::getWeaponIdFromActivationId(int activation, int fire) {
    if (activation >= zarn::io::PIMenuSelect1 && activation <= zarn::io::PIMenuSelect1 + 7)
        return activation - zarn::io::PIMenuSelect1;
    if (activation == zarn::io::PINone) return fire == zarn::io::PIFire ? 0 : 1;
    reportAIAssertion(kArmamentPath, __LINE__, "false", (std::to_string(activation) + " is an unknown activation Id.").c_str());
    return -1;
}

void AIObjectArmament::traverseObject(zarn::world::IObject* object) {
    if (object == nullptr || object->queryInterface(zarn::world::IID_IObject) == nullptr) return;
    for (Weapon*& weapon : mWeapons) {
        if (weapon != nullptr) weapon->release();
        weapon = nullptr;
    }
    auto* pco = static_cast<zarn::world::IPlayerControlObject*>(object->queryInterface(zarn::world::IID_IPlayerControlObject));
    if (pco == nullptr) {
        reportAIAssertion(kArmamentPath, __LINE__, "pPCObject", "");
        return;
    }
    for (zarn::world::IObject* carried : pco->getWeapons()) {
        if (carried == nullptr) continue;
        auto* weapon = dynamic_cast<Weapon*>(
            static_cast<IWeapon*>(carried->queryComponent(IID_IWeapon, IID_IWeapon)));
        const WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
        if (weaponTemplate == nullptr) continue;
        weapon->update();
        const int slot = getWeaponIdFromActivationId(weaponTemplate->weaponActivate, weaponTemplate->weaponFire);
        if (slot < 0 || slot >= kWeaponSlots) {
            reportAIAssertion(kArmamentPath, __LINE__, "tempIndex >= 0 && tempIndex < mWeapons.size()", "");
            continue;
        }
        setWeapon(slot, weapon);
    }
}

void AIObjectArmament::init() {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    traverseObject(world);
    auto* armamentTemplate = static_cast<AITemplateArmament*>(mTemplate.get());
    if (!armamentTemplate->isInitiatedFromObject()) armamentTemplate->initFromObject(world);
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
    if (kind == zarn::world::CID_FireArmsBundleTemplate)
        if (auto* bundle = dynamic_cast<zarn::world::FireArmsBundle*>(weaponObject)) return bundle->getProjectileTemplate();
    return nullptr;
}

// The weapon template learns the projectile's radius and its drag from its shape.
void learnProjectileShape(WeaponTemplate& weaponTemplate, zarn::world::IObject* weaponObject) {
    const zarn::world::IObjectTemplate* named = projectileTemplateOf(weaponObject);
    // A weapon that fires nothing (a medic's pack) has no projectile to learn from.
    if (named == nullptr) return;
    auto* projectile = static_cast<zarn::world::ProjectileTemplate*>(
        const_cast<zarn::world::IObjectTemplate*>(named)->queryImplementation(zarn::world::CID_ProjectileTemplate));
    if (projectile == nullptr) {
        reportAIAssertion(kArmamentTemplatePath, __LINE__, "projectileTemplate",
                          ("Projectile template not of expected type '" + named->getName() + "'").c_str());
        return;
    }
    weaponTemplate.projectileRadius = static_cast<float>(projectile->getRadius());
    zarn::world::IObject* made = projectile->createObject();
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    made->setAbsolutePosition(zarn::Pos3(0.0f, 20000000.0f, 0.0f));
    zarn::geom::IGeometry* geometry = IAIEnvironment::getFirstGeometry(made);
    if (geometry == nullptr) {
        const zarn::world::IObjectTemplate* weaponKind = weaponObject->getTemplate();
        reportAIAssertion(kArmamentTemplatePath, __LINE__, "pGeometry != __null",
                          ("No valid geometry found for projectile: " + projectile->getName() + " defined in FireArms " +
                           (weaponKind != nullptr ? weaponKind->getName() : std::string()) +
                           ".\nThis is NOT, I repeat NOT,\n an AI problem. It is you who has buggered up the freaking "
                           "collision mesh,\nand/or made headless changes in .con-files without respecting the AI,\n"
                           "Don't come buggering me about it.")
                              .c_str());
        made->immediateDestroy();
        return;
    }
    const zarn::LocalBoundingBox& box = geometry->getBoundingBox();
    const float dx = box.max.x - box.min.x;
    const float dy = box.max.y - box.min.y;
    if (const zarn::world::IPhysicsNode* node = made->getPhysicsNode()) {
        weaponTemplate.drag = node->getDrag() * dx * dy;
    } else {
        zarn::streamDebug() << "No mobile physics!";
        weaponTemplate.drag = 0.0f;
    }
    made->immediateDestroy();
}

}  // namespace

void AITemplateArmament::traverseObjects(zarn::world::IObject* object) {
    if (object == nullptr || object->queryInterface(zarn::world::IID_IObject) == nullptr) return;
    if (auto* pco = static_cast<zarn::world::IPlayerControlObject*>(object->queryInterface(zarn::world::IID_IPlayerControlObject)))
        for (zarn::world::IObject* carried : pco->getWeapons()) {
            auto* weapon = carried != nullptr ? static_cast<IWeapon*>(carried->queryComponent(IID_IWeapon, IID_IWeapon)) : nullptr;
            WeaponTemplate* weaponTemplate = weapon != nullptr ? weapon->getTemplate() : nullptr;
            if (weaponTemplate != nullptr && !weaponTemplate->initialised) learnProjectileShape(*weaponTemplate, carried);
        }
    for (zarn::world::ICompositeObject* child = object->getChild(); child != nullptr; child = child->getNextSibling())
        traverseObjects(child);
}

void AIObjectArmament::update() { init(); }

void AIObjectArmament::rearm(float fraction, int side) {
    if (mOwner == nullptr || side != mOwner->getSide()) return;
    for (Weapon* weapon : mWeapons)
        if (weapon != nullptr) weapon->refillAmmo(fraction);
}

// ---- What a side knows of an armament --------------------------------------------------------------

void IPIArmament::rearm(float fraction, int side) {
    if (AIObjectArmament* armament = armamentOf(mInformation)) armament->rearm(fraction, side);
}

IPIArmament::IPIArmament(Information* information, bool known) : InformationPlugIn(information), mKnown(known) {
    if (mKnown) followSlots();
}

IPIArmament::~IPIArmament() {
    for (Weapon* copy : mCopies)
        if (copy != nullptr) copy->release();
    for (const Weapon* source : mCopied)
        if (source != nullptr) const_cast<Weapon*>(source)->release();
}

void IPIArmament::followSlots() const {
    const AIObjectArmament* armament = armamentOf(mInformation);
    static const std::vector<Weapon*> none;
    const std::vector<Weapon*>& live = armament != nullptr ? armament->getWeapons() : none;
    if (!mCopies.empty() && std::equal(live.begin(), live.end(), mCopied.begin(), mCopied.end())) return;
    for (Weapon* copy : mCopies)
        if (copy != nullptr) copy->release();
    // The weapons copied are held, so that no other can come to stand in their place unseen.
    for (const Weapon* source : mCopied)
        if (source != nullptr) const_cast<Weapon*>(source)->release();
    mCopies.assign(live.size(), nullptr);
    mCopied.assign(live.begin(), live.end());
    for (size_t slot = 0; slot < live.size(); ++slot) {
        if (live[slot] == nullptr) continue;
        live[slot]->addRef();
        mCopies[slot] = Weapon::makeKnown(*live[slot]);
        if (mCopies[slot] == nullptr)
            reportAIAssertion("AIKnowledge/IPIArmamentKnown", __LINE__, "false", "Invalid weaponIdentifier");
    }
    mCopiedActive = armament != nullptr ? armament->getActiveWeapon() : -1;
}

void IPIArmament::setTime(float time) {
    InformationPlugIn::setTime(time);
    if (!mKnown) return;
    followSlots();
    for (Weapon* copy : mCopies)
        if (copy != nullptr) copy->update();
}

int IPIArmament::getActiveWeapon() const {
    if (mKnown) {
        followSlots();
        return mCopiedActive;
    }
    const AIObjectArmament* armament = armamentOf(mInformation);
    return armament != nullptr ? armament->getActiveWeapon() : -1;
}

void IPIArmament::setActiveWeapon(int index, int side) {
    if (AIObjectArmament* armament = armamentOf(mInformation)) armament->setActiveWeapon(index, side);
}

Weapon* IPIArmament::getWeapon(int id) const {
    if (mKnown) {
        followSlots();
        return id >= 0 && size_t(id) < mCopies.size() ? mCopies[size_t(id)] : nullptr;
    }
    const AIObjectArmament* armament = armamentOf(mInformation);
    return armament != nullptr ? armament->getWeapon(id) : nullptr;
}

const std::vector<Weapon*>& IPIArmament::getWeapons() const {
    static const std::vector<Weapon*> none;
    if (mKnown) {
        followSlots();
        return mCopies;
    }
    const AIObjectArmament* armament = armamentOf(mInformation);
    return armament != nullptr ? armament->getWeapons() : none;
}

int IPIArmament::getWeaponIdFromActivationId(int activation, int fire) const {
    if (armamentOf(mInformation) == nullptr)
        reportAIAssertion("Fendral/AIKnowledge/IPIArmament", __LINE__, "objArm", "IPIArmament, AIObjectArmament parent missing.");
    return AIObjectArmament::getWeaponIdFromActivationId(activation, fire);
}

}  // namespace vosk::qv::ai
