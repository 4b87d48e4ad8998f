// What the firing plans read of a weapon beyond its rounds: its reload and heat, and where it is.
#include "AIKnowledge/Knowledge/AIObject.h"

#include <algorithm>
#include <new>

#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::qv::ai {

// Answers a weapon's reload, heat, readiness and position questions, and makes and refreshes the
// known copies that remember what was last seen. Questions about a fire-arm or bundle first call
// `findKind`, whose result they read from `mFireArms` and `mBundle`. A weapon with `mKnown` set
// answers heat and position from that snapshot, while its auto-reload and heat flags still come
// from the template, the fire-arm or the bundle flags. `makeKnown` attaches the snapshot and
// `update` fills it; a weapon without one is always read live.
bool AIWeapon::hasAutoReload() const {
    findKind();
    if (mBundle != nullptr) return mBundleAutoReload;
    const zarn::world::FireArmsTemplate* t = mFireArms != nullptr ? mFireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr && t->getAutoReload();
}

bool AIWeapon::hasHeat() const {
    if (mTemplate != nullptr && mTemplate->isThrown) return false;
    findKind();
    if (mBundle != nullptr) return mBundleHeat;
    return mFireArms != nullptr && mFireArms->getHasHeat();
}

float AIWeapon::getHeat() const {
    if (mKnown != nullptr) return mKnown->heat;
    findKind();
    if (mFireArms != nullptr) return mFireArms->getHeat();
    // An object that is neither fire-arm nor bundle also ends here and gets 0, through the null
    // check on `mBundle`.
    return getHeatOfBundle();
}

float AIWeapon::getHeatOfBundle() const {
    if (mBundle == nullptr || !mBundleHeat) return 0.0f;
    const zarn::world::FireArms* first = firstFireArms();
    if (first == nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundleReal", __LINE__, "pTemplate != __null", "FireArmBundle lacks firearms.");
        return 0.0f;
    }
    return first->getHeat();
}

bool AIWeapon::isReadyToFire() const {
    findKind();
    // Tested before the snapshot, so a known bundle is ready too, in line with the `ready` that
    // `update` stores for it.
    if (mBundle != nullptr) return true;
    if (mKnown != nullptr) return mKnown->ready;
    return mFireArms != nullptr && mFireArms->isReadyToUseFire();
}

zarn::Pos3 AIWeapon::getPosition() const {
    if (mKnown != nullptr) return mKnown->position;
    return firingPosition();
}

// Reads the live object even for a known weapon: `update` needs this to refresh the snapshot,
// where `getPosition` would only hand back the old one.
zarn::Pos3 AIWeapon::firingPosition() const {
    findKind();
    if (mFireArms != nullptr) return mFireArms->getFireArmsPosition();
    if (mBundle != nullptr) return mBundle->getFireArmsPosition();
    return mObject != nullptr ? mObject->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

const zarn::Vec3& AIWeapon::getProjectileOrigin() const {
    // Static because the method returns a reference, which must outlive the call.
    static const zarn::Vec3 none(0.0f, 0.0f, 0.0f);
    findKind();
    if (mBundle != nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundle", __LINE__, "false", "We don't use bundles any more.");
        return none;
    }
    const zarn::world::FireArmsTemplate* t = mFireArms != nullptr ? mFireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr ? t->getProjectilePosition() : none;
}

zarn::world::FireArms* AIWeapon::firstFireArms() const {
    findKind();
    // One return for two cases: the fire-arm itself, or null when there is no bundle to search.
    if (mFireArms != nullptr || mBundle == nullptr) return mFireArms;
    for (zarn::world::ICompositeObject* child = mBundle->getChild(); child != nullptr; child = child->getNextSibling()) {
        auto* object = static_cast<zarn::world::IObject*>(child->queryInterface(zarn::world::IID_IObject));
        const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
        if (t == nullptr) continue;
        const uint32_t kind = t->getClassID();
        // Only direct children are tried, in sibling order; one whose class ID matches but whose
        // cast fails is passed over and the search goes on.
        if (kind == zarn::world::CID_FireArmsTemplate || kind == zarn::world::CID_HandFireArmsTemplate)
            if (auto* firearm = dynamic_cast<zarn::world::FireArms*>(object)) return firearm;
    }
    return nullptr;
}

AIWeapon* AIWeapon::makeKnown(const AIWeapon& live) {
    live.findKind();
    // `update` relies on this refusal: without a fire-arm it uses `mBundle` unchecked.
    if (live.mFireArms == nullptr && live.mBundle == nullptr) return nullptr;
    auto* known = new (std::nothrow) AIWeapon(live.mTemplate, live.mObject);
    if (known == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    // Must come before `update`, which returns at once while there is no snapshot.
    known->mKnown = std::make_unique<Snapshot>();
    if (live.mBundle != nullptr) {
        const zarn::world::FireArms* first = known->firstFireArms();
        const zarn::world::FireArmsTemplate* t = first != nullptr ? first->getFireArmsTemplate() : nullptr;
        known->mBundleAutoReload = t != nullptr && t->getAutoReload();
    }
    known->update();
    return known;
}

bool AIWeapon::update() {
    if (mKnown == nullptr) return true;
    findKind();
    Snapshot& seen = *mKnown;
    seen.transformation = firingFrame();
    seen.position = firingPosition();
    int total = 0;
    const std::vector<int>* mags = nullptr;
    int count = 0;
    if (mFireArms != nullptr) {
        total = mFireArms->getTotalAmmo();
        mags = &mFireArms->getMags();
        const zarn::world::FireArmsTemplate* t = mFireArms->getFireArmsTemplate();
        count = t != nullptr ? t->getNumOfMag() : 0;
        seen.ready = mFireArms->isReadyToUseFire();
        seen.heat = mFireArms->getHeat();
    } else {
        total = mBundle->getTotalAmmo();
        mags = &mBundle->getAmmo();
        const zarn::world::FireArmsBundleTemplate* t = mBundle->getFireArmsBundleTemplate();
        // Capped by the live list, unlike a fire-arm's count: with 4 in the template and 2 live
        // magazines, the count is 2.
        count = std::min(t != nullptr ? t->getNumOfMag() : 0, static_cast<int>(mags->size()));
        seen.ready = true;
        seen.heat = getHeatOfBundle();
    }
    seen.ammunition = static_cast<float>(total);
    // Out of rounds (or unlimited) the magazines keep what was seen last; they never shrink.
    if (total > 0 && count > 0) {
        // With a fire-arm count of 5 and 3 live magazines, a first look gives five entries: three
        // copied, two at 0. The `count > 0` test above also keeps a negative count from turning
        // into a huge `size_t`.
        if (seen.mags.size() < size_t(count)) seen.mags.resize(size_t(count), 0);
        const size_t copied = std::min(size_t(count), mags->size());
        std::copy(mags->begin(), mags->begin() + std::ptrdiff_t(copied), seen.mags.begin());
    }
    return true;
}

}  // namespace vosk::qv::ai
