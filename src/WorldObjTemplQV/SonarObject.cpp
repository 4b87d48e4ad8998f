/*
 * Looks for armoured objects around a sonar and turns them into a ping rhythm or a list of
 * strengths. handleUpdate runs two countdowns: the end of mPingTimer plays the sound, the end of
 * mScanTimer starts a scan that may shorten mPingTimer. Scanning and sensing share one grid query,
 * whose result lies in the object manager's shared list and must be used up before another query
 * refills it.
 */
#include "WorldObjTemplQV/SonarObject.h"

#include <algorithm>
#include <cmath>

#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVMaterialSystem/IArmor.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"

namespace vosk::zarn::world {

namespace {

// The timer is set to this value, so overshoot is not carried over: with steps of 0.03 s a scan
// comes every fourth step, 0.12 s apart.
constexpr float kScanInterval = 0.1f;

// The team of the nearest player-control object from the object upwards; -1 without one.
int sonarTeamAbove(IObject* object) {
    // Two objects without a control object both give -1 and so count as the same team in
    // scanObjects.
    IPlayerControlObject* control = object != nullptr ? findPlayerControlObject(object) : nullptr;
    return control != nullptr ? control->getTeam() : -1;
}

bool sonarHasArmor(const IObject* object) { return object->queryComponent(IID_IArmor, IID_IArmor) != nullptr; }

Pos3 sonarPositionOf(const IObject* object) {
    const Mat4& m = object->getAbsoluteTransformation();
    return Pos3(m.m[12], m.m[13], m.m[14]);
}

// Whether the local human player's current object is a submarine or sonar position.
bool sonarLocalPlayerAtPosition() {
    IPlayer* local = playerManager != nullptr ? playerManager->getLocalHumanPlayer() : nullptr;
    IObject* vehicle = local != nullptr ? local->getVehicle() : nullptr;
    if (templateClassOf(vehicle) != CID_PlayerControlObjectTemplate) return false;
    PlayerControlObjectTemplate* t = PlayerControlObjectTemplate::of(vehicle);
    return t != nullptr && (t->getSubPos() || t->getSonarPos());
}

}  // namespace

IObject* SonarObjectTemplate::createObject() const { return new SonarObject(this); }

SonarObject::SonarObject(const SonarObjectTemplate* objectTemplate) : Bundle(objectTemplate), mTempl(objectTemplate) {
    // Sets nothing and clears both flags. OFHasUpdate also serves as the mark of a manned sonar,
    // which scanObjects tests on the sonars it finds.
    updateFlags(0, OFHasUpdate | OFIsVisible);
    if (mSound) mSound->stop();
}

void SonarObject::ping(float parameter, bool setParameter) {
    if (!mSound) return;
    if (setParameter) mSound->setParameter(0, parameter);
    mSound->start();
}

void SonarObject::handleUpdate(float deltaTime, unsigned int updateMask) {
    if ((updateMask & kRepeatedUpdate) != 0 || !sonarLocalPlayerAtPosition()) return;
    if (mPingTimer > 0.0f) {
        mPingTimer -= deltaTime;
        if (mPingTimer <= 0.0f) {
            // Exactly 0 means that no ping is pending; scanObjects compares with ==, so a negative
            // rest must not stay. As this runs before the scan, a timer that ends now can be set
            // again in the same update.
            mPingTimer = 0.0f;
            ping(0.0f, false);
        }
    }
    if (mTempl == nullptr || !mTempl->getScanForEnemySonars()) return;
    mScanTimer -= deltaTime;
    if (mScanTimer <= 0.0f) {
        scanForEnemySonars();
        mScanTimer = kScanInterval;
    }
}

const std::vector<IObject*>* SonarObject::topLevelObjectsInRadius() const {
    if (objectManager == nullptr || mTempl == nullptr) return nullptr;
    std::vector<IObject*>& found = objectManager->getObjectTempVector();
    // Keeps the parts of a vehicle out of the result, so that each vehicle is judged once, through
    // its root.
    ObjectFlagPredicator topLevel(OFIsRootParent);
    objectManager->getObjectsFromGrid(sonarPositionOf(this), mTempl->getDetectionRadius(), found, &topLevel);
    return &found;
}

void SonarObject::scanForEnemySonars() {
    if (const std::vector<IObject*>* found = topLevelObjectsInRadius()) scanObjects(*found);
}

void SonarObject::scanObjects(const std::vector<IObject*>& found) {
    if (mTempl == nullptr) return;
    const Pos3 at = sonarPositionOf(this);
    const float r = mTempl->getDetectionRadius();
    IObject* ownRoot = getRootParent(this);
    const int ownTeam = sonarTeamAbove(ownRoot);
    for (IObject* object : found) {
        if (object == nullptr || object == ownRoot || !sonarHasArmor(object)) continue;
        SonarObject* other = findSonarObject(object);
        if (other == nullptr || (other->getFlags() & OFIsDisabled) != 0 || (other->getFlags() & OFHasUpdate) == 0)
            continue;
        if (other->mTempl != nullptr && other->mTempl->getScanForEnemySonars()) continue;
        if (sonarTeamAbove(object) == ownTeam) continue;
        const Pos3 there = sonarPositionOf(other);
        const float dx = there.x - at.x, dz = there.z - at.z;
        const float h = std::sqrt(dx * dx + dz * dz);
        // Checked again because the distance is now that of the other sonar and leaves height out,
        // not that of the root object the grid query found.
        if (h * h > r * r) continue;
        const float t = h / r;
        // With r = 50, a sonar at 40 gives t = 0.8 and a ping every 1.6 s; from 10 inwards the
        // floor of 0.4 s holds.
        const float interval = std::max(2.0f * t, 0.4f);
        // Only a shorter interval replaces the running one. A target that stays at 1.6 s finds
        // about 1.5 s left at the next scan and does not restart the ping, while a nearer one
        // sounds at once.
        if (mPingTimer == 0.0f || interval < mPingTimer) {
            mPingTimer = interval;
            ping(std::max(t, 0.1f), true);
        }
    }
}

void SonarObject::getSensedObjects(std::vector<std::pair<IObject*, float>>& out) const {
    out.clear();
    if (const std::vector<IObject*>* found = topLevelObjectsInRadius()) senseObjects(*found, out);
}

void SonarObject::senseObjects(const std::vector<IObject*>& found, std::vector<std::pair<IObject*, float>>& out) const {
    if (mTempl == nullptr) return;
    const Pos3 at = sonarPositionOf(this);
    const float r = mTempl->getDetectionRadius();
    for (IObject* object : found) {
        // Unlike the scan, this neither compares teams nor skips the sonar's own root.
        if (object == nullptr || !sonarHasArmor(object)) continue;
        const Pos3 there = sonarPositionOf(object);
        const float dy = at.y - there.y;
        const float dx = at.x - there.x, dz = at.z - there.z;
        if (dy < 0.0f || dx * dx + dz * dz > r * r || dy > r) continue;
        // With r = 50, an object 10 below gives 0.8, one at the same height 1 and one 50 below 0.
        out.emplace_back(object, 1.0f - dy / r);
    }
}

SonarObject* findSonarObject(IObject* object) {
    auto* composite = dynamic_cast<ICompositeObject*>(object);
    if (composite == nullptr) return nullptr;
    for (IObject* child = composite->getChild(); child != nullptr; child = child->getNextSibling()) {
        if (templateClassOf(child) == CID_SonarObjectTemplate)
            if (auto* sonar = dynamic_cast<SonarObject*>(child)) return sonar;
        if (SonarObject* below = findSonarObject(child)) return below;
    }
    return nullptr;
}

}  // namespace vosk::zarn::world
