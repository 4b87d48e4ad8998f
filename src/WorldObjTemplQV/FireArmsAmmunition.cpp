// A firearm's ammunition: the linked weapon whose magazines it shares, reloading and its end, the
// rounds a resupply adds and the refill notice.
#include "WorldObjTemplQV/FireArms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "RERiruVodOrez/GameGlobals.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/FireArmsUtils.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

namespace {

// The server's special game event of the refill notice.
constexpr int kRefillNotice = 0;

}  // namespace

// ---- Ammunition -----------------------------------------------------------------------------------

FireArms* FireArms::findWeaponLink() {
    // The link is an item number in the holder's container, so the result depends on what the
    // holder carries at the moment of the call.
    const FireArmsTemplate* t = getFireArmsTemplate();
    IObject* holder = holderObject();
    if (t == nullptr || holder == nullptr) return nullptr;
    auto* items = static_cast<IItemContainerObject*>(holder->queryInterface(IID_IItemContainerObject));
    IObject* item = items != nullptr ? items->getItem(t->getWeaponLink()) : nullptr;
    const uint32_t kind = templateClassOf(item);
    if (kind != CID_HandFireArmsTemplate && kind != CID_FireArmsTemplate) return nullptr;
    auto* found = dynamic_cast<FireArms*>(item);
    // A link that leads back to this same firearm counts as none, so a caller never gets the
    // weapon as its own partner.
    return found != this ? found : nullptr;
}

void FireArms::Reload() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getMagSize() == 0 || t->getType() == kFireArmsRefills) return;
    // Only the timer starts here; the magazines are left alone until ReloadFinished changes them.
    timeToReloadFinished() = t->getReloadTime();
    if (t->getHideDuringFireTime() > 0.0f)
        if (IObject* child = asObject(getChild())) child->updateFlags(0, OFIsDisabled);
    if (mSavedFov > 0.0f) setZoom(false);
}

void FireArms::ReloadFinished() {
    // With no round in the chamber the work is left to fireFinished, and neither the dummies nor
    // the magazines are touched in this method.
    if (!bulletInChamber()) {
        fireFinished();
        return;
    }
    for (IObject* dummy : mDummyProjectiles) dummy->updateFlags(OFIsVisible, 0);
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getType() == kFireArmsRefills) return;
    std::vector<int>& m = mags();
    if (t->getNumOfMag() == -1) {
        // With -1 magazines the front one is filled in place and none is used up.
        if (!m.empty()) m.front() = t->getMagSize();
    } else if (m.size() > 1) {
        // The front magazine is the active one. With a size of 30, {12, 30, 30} becomes {30, 30,
        // 12}, or {30, 30} when used magazines are dropped. A lone magazine stays, as there is
        // none to take its place.
        const int used = m.front();
        m.erase(m.begin());
        // A magazine partly used goes to the back unless used magazines are thrown away.
        if (!t->getDropClipOnReload() && used != 0) m.push_back(used);
    }
}

unsigned FireArms::reloadAmmo(unsigned rounds) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return rounds;
    const int size = t->getMagSize();
    const int wanted = std::min(t->getNumOfMag(), kMaxMagazines);
    // A size of 0 or -1, or unlimited magazines, takes nothing: the caller gets every round back,
    // and the reload and notice steps below are skipped.
    if (size == 0 || size == -1 || t->getNumOfMag() == -1) return rounds;
    std::vector<int>& m = mags();
    int64_t left = 0;
    if (rounds != 0) {
        if (wanted == 1) {
            if (m.empty()) m.push_back(0);
            // The sum is 64 bits wide because the rounds may use the full unsigned range. With a
            // size of 30, 20 loaded and 25 offered, the magazine ends at 30 and 15 are left.
            const int64_t filled = int64_t(m.front()) + rounds;
            left = filled > size ? filled - size : 0;
            m.front() = int(std::min<int64_t>(filled, size));
        } else if (wanted > 1 && !t->getDropClipOnReload()) {
            int64_t toPlace = rounds;
            for (int i = 0; i < wanted && toPlace > 0; ++i) {
                if (size_t(i) == m.size()) m.push_back(0);
                // The active magazine is passed over; the spares behind it are topped up, missing
                // ones being added empty first. With a size of 30 and four wanted, 50 rounds turn
                // {12, 20} into {12, 30, 30, 10}.
                if (i == 0 || m[size_t(i)] >= size) continue;
                const int64_t filled = int64_t(m[size_t(i)]) + toPlace;
                if (filled <= size) {
                    m[size_t(i)] = int(filled);
                    toPlace = 0;
                } else {
                    toPlace = filled - size;
                    m[size_t(i)] = size;
                }
            }
            left = toPlace;
        } else if (wanted > 0 && int(m.size()) < wanted) {
            // Where used magazines are dropped, only full ones are added and the remainder waits
            // in mPartialAmmo for the next resupply. With a size of 30 and room for two, 10
            // waiting and 35 new rounds add one magazine and leave 15 waiting.
            int64_t partial = int64_t(mPartialAmmo) + rounds;
            while (int(m.size()) < wanted && partial >= size) {
                m.push_back(size);
                partial -= size;
            }
            if (int(m.size()) < wanted) {
                left = 0;
                mPartialAmmo = int(std::min<int64_t>(partial, INT32_MAX));
            } else {
                left = partial;
                mPartialAmmo = 0;
            }
        } else {
            left = rounds;
        }
    }
    // An empty active magazine with others behind it is changed at once.
    if (t->getAutoReload() && getTimeToReloadFinished() <= 0.0f && getTimeToFireFinished() <= 0.0f && !mMags.empty() &&
        m.front() == 0 && mMags.size() > 1) {
        // The request travels as a message, to the parent when there is one, so the receiver's own
        // checks still decide whether a reload starts.
        IObject* target = getParent() != nullptr ? static_cast<IObject*>(getParent()) : this;
        target->handleMessage(kReloadMessage, nullptr);
    }
    checkIfToTriggerRefillSound();
    return unsigned(std::clamp<int64_t>(left, 0, UINT32_MAX));
}

void FireArms::checkIfToTriggerRefillSound() {
    const int total = getTotalAmmo();
    // A total at or below the mark returns before the mark is written, so this method can only
    // raise it.
    if (total <= mLastTotalAmmo) return;
    if (IObject* holder = holderObject()) {
        auto* control = static_cast<IPlayerControlObject*>(holder->queryInterface(IID_IPlayerControlObject));
        // The server's host passes the notice on for players that are game players.
        if (IPlayer* player = control->getOccupingPlayer())
            if (GameObjectHost* host = serverHost()) host->triggerSpecialGameEvent(kRefillNotice, player);
    }
    // The mark moves even when there was no holder or player to tell, so that gain is not
    // announced later.
    mLastTotalAmmo = total;
}

}  // namespace vosk::zarn::world
