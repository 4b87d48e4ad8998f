#include "WorldObjTemplQV/HandFireArms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine/Io/PlayerInput.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "RERiruVodOrez/GameGlobals.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "WorldObjTemplQV/QVSoldier.h"

namespace vosk::zarn::world {

// The world object pool's blocks are made large enough for a hand firearm.
static const WorldObjectBlockReservation sHandFireArmsBlock(sizeof(HandFireArms));

namespace {

// An input counts only above this magnitude.
constexpr float kInputThreshold = 0.01f;
// The server's special game event of the refill notice.
constexpr int kHandRefillNotice = 0;
// Object flag 0x1: the object takes no part in the world (put away, or a hidden child).
constexpr uint32_t kPutAwayFlag = OFIsDisabled;

// The soldier at the root of the object's tree, or null when the root is none (a weapon lying on
// the ground, or one whose soldier sits in a vehicle: the vehicle is the root then).
QVSoldier* soldierAtRootOf(const IObject* object) {
    IObject* root = getRootParent(object);
    if (root == nullptr || root->mTemplate == nullptr || root->mTemplate->getClassID() != CID_QVSoldierTemplate)
        return nullptr;
    return dynamic_cast<QVSoldier*>(root);
}

IItemContainerObject* itemContainerOf(IPlayerObject* object) {
    return object != nullptr ? static_cast<IItemContainerObject*>(object->queryInterface(IID_IItemContainerObject))
                             : nullptr;
}

// One deviation's step: `addition` (already scaled once by the modifier m) while it is below its
// maximum; the recovery otherwise, down to 0 without an addition and down to the maximum with one.
// A value that would leave the numbers (a modifier of 0 or of no number) becomes 0.
float stepDeviation(float value, float addition, float maximum, float recovery, float m) {
    if (addition == 0.0f) {
        value -= recovery;
        if (value < 0.0f) value = 0.0f;
    } else if (value < maximum) {
        value = value + addition * m - recovery;
        if (value > maximum)
            value = maximum;
        else if (value < 0.0f)
            value = 0.0f;
    } else {
        value -= recovery;
        if (value < maximum) value = maximum;
    }
    return std::isfinite(value) ? value : 0.0f;
}

// The recovery scaled by 1 / m; a recovery of 0 stays 0 whatever the modifier (0 times an infinite
// 1 / m would be no number).
float scaledRecovery(float recovery, float inverse) { return recovery == 0.0f ? 0.0f : recovery * inverse; }

}  // namespace

IObject* HandFireArmsTemplate::createObject() const { return new HandFireArms(this); }

HandFireArms::HandFireArms(const HandFireArmsTemplate* objectTemplate)
    : FireArms(objectTemplate), mDisableTime(io::System::getExactTime()) {
    if (objectTemplate != nullptr) mItemType = objectTemplate->getItemType();
    mWaitForReady = true;
}

IBase* HandFireArms::queryInterface(uint32_t iid) const {
    if (iid == IID_IItemObject) return static_cast<IItemObject*>(const_cast<HandFireArms*>(this));
    return FireArms::queryInterface(iid);
}

const HandFireArmsTemplate* HandFireArms::getHandFireArmsTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const HandFireArmsTemplate*>(t->queryImplementation(CID_HandFireArmsTemplate))
                        : nullptr;
}

int HandFireArms::getItemIndex() {
    const HandFireArmsTemplate* t = getHandFireArmsTemplate();
    return t != nullptr ? t->getItemIndex() : -1;
}

// ---- Carried, taken in hand and put away ------------------------------------------------------

void HandFireArms::handlePickup(IPlayer* player, IPlayerObject* container) {
    setOwnerId(player != nullptr ? player->getId() : -1);
    if (IItemContainerObject* carrier = itemContainerOf(container)) carrier->addItem(this, -1);
}

void HandFireArms::handleDrop(IPlayer*, IPlayerObject* container) {
    timeToReloadFinished() = 0.0f;
    if (getTimeToFireFinished() > 0.0f) fireFinished();
    setOwnerId(-1);
    if (IItemContainerObject* carrier = itemContainerOf(container)) carrier->removeItem(this);
}

bool HandFireArms::enable() {
    const HandFireArmsTemplate* t = getHandFireArmsTemplate();
    if (mEnabled || t == nullptr) return false;
    if (t->getCantSelectWhenNoAmmo() && getTotalAmmo() == 0) return false;
    // A held fire input does not fire the weapon just taken in hand.
    if (t->getAltFireOnce()) {
        mAltFireInputTime = mTime;
        mInhibitAltFire = true;
    }
    if (t->getFireOnce()) {
        mFireInputTime = mTime;
        mFireHeld = true;
    }
    if (t->getVelocityDependentOnHeat()) mHeat = 0.0f;
    mEnabled = true;
    mCharging = false;
    mFirePending = false;
    if (mHideTimer > 0.0f) {
        mHideTimer = 0.0f;
        if (ICompositeObject* child = getChild()) child->updateFlags(0, kPutAwayFlag);
    }
    mFireDelayTimer = t->getFireDelay();
    updateFlags(0, kPutAwayFlag | OFHasUpdate);
    mKeepAliveTimer = 0.0f;
    // A refilling weapon regains what its updates would have given it while it was put away (its
    // reload time is the rounds of one update). Time never runs backwards here: a time base started
    // again meanwhile gives nothing rather than taking rounds.
    if (t->getType() == kFireArmsRefills && !mags().empty()) {
        const double away = std::max(0.0, io::System::getExactTime() - mDisableTime);
        const double gained = std::trunc(away * double(t->getReloadTime()) * double(qv::g_simulationFps));
        int& active = mags().front();
        double rounds = double(active) + (std::isfinite(gained) ? gained : 0.0);
        if (rounds > double(t->getMagSize())) rounds = double(t->getMagSize());
        active = int(std::clamp(rounds, double(INT32_MIN), double(INT32_MAX)));
    }
    mWaitForReady = true;
    if (objectManager != nullptr) objectManager->postMessage(this, kReadyMessage, kReadyDelay);
    return true;
}

void HandFireArms::disable() {
    if (!mEnabled) return;
    const HandFireArmsTemplate* t = getHandFireArmsTemplate();
    if (t != nullptr && t->getVelocityDependentOnHeat()) mHeat = 0.0f;
    mEnabled = false;
    updateFlags(kPutAwayFlag, OFHasUpdate);
    mKeepAliveTimer = 0.0f;
    mWaitForReady = true;
    timeToReloadFinished() = 0.0f;
    timeToFireFinished() = 0.0f;
    setZoom(false);
    mDisableTime = io::System::getExactTime();
}

// ---- Deviation --------------------------------------------------------------------------------

float HandFireArms::getDevMod() const {
    const HandFireArmsTemplate* t = getHandFireArmsTemplate();
    const QVSoldier* soldier = soldierAtRootOf(this);
    return t != nullptr && soldier != nullptr ? t->getDevMod(soldier->getPose()) : 1.0f;
}

void HandFireArms::updateDeviation(bool misc) {
    const HandFireArmsTemplate* t = getHandFireArmsTemplate();
    const QVSoldier* soldier = soldierAtRootOf(this);
    if (t == nullptr || soldier == nullptr) {
        FireArms::updateDeviation(false);
        return;
    }
    const io::PlayerInput& input = soldier->getPlayerInput();
    const float strafe = input.value(io::PIYaw);
    const float throttle = input.value(io::PIThrottle);
    const float turn = input.value(io::PIMouseLookX);
    const float look = input.value(io::PIMouseLookY);
    const float m = t->getDevMod(soldier->getPose());
    const float r = 1.0f / m;
    float speed = 0.0f;
    if (std::fabs(throttle) > kInputThreshold) speed += t->getSpeedDevForward() * m;
    if (std::fabs(strafe) > kInputThreshold) speed += t->getSpeedDevSideways() * m;
    float turning = 0.0f;
    if (std::fabs(look) > kInputThreshold) turning += std::fabs(look) * t->getTurnDevVertical() * m;
    if (std::fabs(turn) > kInputThreshold) turning += std::fabs(turn) * t->getTurnDevHorizontal() * m;
    const float jumping = misc ? t->getMiscDevAmount() * m : 0.0f;
    mSpeedDeviation =
        stepDeviation(mSpeedDeviation, speed, t->getSpeedDevMax() * m, scaledRecovery(t->getSpeedDevRecovery(), r), m);
    mTurnDeviation =
        stepDeviation(mTurnDeviation, turning, t->getTurnDevMax() * m, scaledRecovery(t->getTurnDevRecovery(), r), m);
    mMiscDeviation =
        stepDeviation(mMiscDeviation, jumping, t->getMiscDevMax() * m, scaledRecovery(t->getMiscDevRecovery(), r), m);
    mFireDeviation -= scaledRecovery(t->getFireDeviationRecovery(), r);
    if (mFireDeviation < 0.0f || !std::isfinite(mFireDeviation)) mFireDeviation = 0.0f;
    mDeviation = t->getMinDev() + mFireDeviation + mSpeedDeviation + mTurnDeviation + mMiscDeviation + mAIDeviation;
    mAIDeviation = 0.0f;
}

// ---- The refill notice ------------------------------------------------------------------------

void HandFireArms::checkIfToTriggerRefillSound() {
    const int total = getTotalAmmo();
    if (total <= mLastTotalAmmo) return;
    // The server's host passes the notice on for owners that are game players.
    IPlayer* owner = mOwnerId != -1 && playerManager != nullptr ? playerManager->getPlayerFromId(mOwnerId) : nullptr;
    if (owner != nullptr)
        if (GameObjectHost* host = serverHost()) host->triggerSpecialGameEvent(kHandRefillNotice, owner);
    mLastTotalAmmo = total;
}

}  // namespace vosk::zarn::world
