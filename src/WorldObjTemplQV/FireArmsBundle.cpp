/*
 * Makes a group of firearm children behave as one weapon that shares two timers and a turn
 * counter. A fire message passes only while both timers have run out; it then reaches the child
 * whose turn it is, or the whole group, and starts the fire wait. A reload resets the turn, starts
 * its own timer and travels on through the base bundle. Ammunition queries and the bots' calls use
 * the same filtered walk over the children, so they see the same firearms in the same order as
 * firing does. The timers come down only in handleUpdate, which therefore has to keep being
 * called.
 */
#include "WorldObjTemplQV/FireArmsBundle.h"

#include <algorithm>
#include <cstdint>

#include "AIKnowledge/AIObjectMaker.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "WorldObjTemplQV/FireArms.h"

namespace vosk::zarn::world {

// The world object pool's blocks are made large enough for a firearm bundle.
static const WorldObjectBlockReservation sFireArmsBundleBlock(sizeof(FireArmsBundle));

namespace {

// The child as a firearm when its template is exactly a firearm template, else null.
FireArms* exactFireArmsOf(IObject* child) {
    // The cast alone would also let hand firearms through, since they are FireArms objects too;
    // the class id keeps them out.
    if (child->mTemplate == nullptr || child->mTemplate->getClassID() != CID_FireArmsTemplate) return nullptr;
    return dynamic_cast<FireArms*>(child);
}

}  // namespace

IObject* FireArmsBundleTemplate::createObject() const { return new FireArmsBundle(this); }

FireArmsBundle::FireArmsBundle(const FireArmsBundleTemplate* objectTemplate) : Bundle(objectTemplate) {
    updateFlags(OFHasUpdate, 0);
}

const FireArmsBundleTemplate* FireArmsBundle::getFireArmsBundleTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const FireArmsBundleTemplate*>(t->queryImplementation(CID_FireArmsBundleTemplate))
                        : nullptr;
}

template <class Visit>
void FireArmsBundle::forEachFireArms(Visit visit) {
    for (ICompositeObject* child = getChild(); child != nullptr; child = child->getNextSibling()) {
        auto* object = static_cast<IObject*>(child->queryInterface(IID_IObject));
        // A visitor has no way to end the walk itself; one that has seen enough must ignore the
        // calls that follow.
        if (object == nullptr) return;
        if (FireArms* gun = exactFireArmsOf(object)) visit(*gun);
    }
}

void FireArmsBundle::init() {
    Bundle::init();
    if (auto* weapon = static_cast<qv::ai::IWeapon*>(queryComponent(qv::ai::IID_IWeapon, qv::ai::IID_IWeapon)))
        weapon->init();
}

void FireArmsBundle::handleUpdate(float timeStep, unsigned int flags) {
    // Counting a repeated step would take the same time off the timers twice.
    if ((flags & kRepeatedUpdate) != 0) return;
    if (mReloadTimer > 0.0f) mReloadTimer -= timeStep;
    if (mFireTimer > 0.0f) mFireTimer -= timeStep;
}

void FireArmsBundle::handleMessage(TemplateMessage message, IPlayer* player) {
    if (message == kFireMessage || message == kAltFireMessage) {
        if (isIdle()) Fire(message, player);
        return;
    }
    if (message == kReloadMessage) {
        if (!isIdle()) return;
        const FireArmsBundleTemplate* t = getFireArmsBundleTemplate();
        mReloadTimer = t != nullptr ? t->getReloadTime() : 0.0f;
        mNextFireArms = 0;
    }
    Bundle::handleMessage(message, player);
}

void FireArmsBundle::Fire(TemplateMessage message, IPlayer* player) {
    const FireArmsBundleTemplate* t = getFireArmsBundleTemplate();
    const int turn = mNextFireArms;
    int count = 0;
    forEachFireArms([&count](FireArms&) { ++count; });
    // The turn moves on before any firearm is called, and also when all fire at once. With three
    // firearms the turns run 0, 1, 2, 0; a turn beyond a shrunken group also returns to 0.
    mNextFireArms = turn + 1 >= count ? 0 : turn + 1;
    const bool all = t != nullptr && t->getFireAllAtOnce();
    int number = 0;
    forEachFireArms([&](FireArms& gun) {
        // The firearm applies its own checks to the message, and its refusal changes neither the
        // turn nor the fire wait.
        if (number == turn || all) gun.handleMessage(message, player);
        ++number;
    });
    // A rate of fire that is not above 0 gives no wait rather than an endless or a negative one.
    const float rate = t != nullptr ? t->getRoundOfFire() : 0.0f;
    // A rate of 10 gives a wait of 0.1.
    mFireTimer = rate > 0.0f ? 1.0f / rate : 0.0f;
}

int FireArmsBundle::getTotalAmmo() {
    int64_t total = 0;
    bool unlimited = false;
    forEachFireArms([&](FireArms& gun) {
        if (unlimited) return;
        const int rounds = gun.getTotalAmmo();
        if (rounds == -1)
            unlimited = true;
        else
            total += rounds;
    });
    if (unlimited) return -1;
    // The 64-bit sum is brought into int range only here, so many large counts cannot wrap to a
    // false -1.
    return int(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

std::vector<int>& FireArmsBundle::getAmmo() {
    // The list is a copy, rebuilt on each call: {5, 30} and {12} give {5, 30, 12}. Changes to it
    // do not reach the firearms, and the next call overwrites it through the same reference.
    mAmmo.clear();
    forEachFireArms([this](FireArms& gun) {
        const std::vector<int>& magazines = gun.getAmmo();
        mAmmo.insert(mAmmo.end(), magazines.begin(), magazines.end());
    });
    return mAmmo;
}

const IObjectTemplate* FireArmsBundle::getProjectileTemplate() {
    const IObjectTemplate* found = nullptr;
    bool first = true;
    forEachFireArms([&](FireArms& gun) {
        // The flag, not a null test, marks the first firearm, so one without a projectile template
        // gives null and the second is not asked instead.
        if (first) found = gun.getProjectileTemplate();
        first = false;
    });
    return found;
}

Mat4 FireArmsBundle::getFireArmsTransformation() { return getAbsoluteTransformation(); }

Pos3 FireArmsBundle::getFireArmsPosition() { return getAbsolutePosition(); }

void FireArmsBundle::addFireCallback(FireArmsCallback* callback) {
    // Only the firearms that are children at this moment get the callback.
    forEachFireArms([callback](FireArms& gun) { gun.addFireCallback(callback); });
}

void FireArmsBundle::removeFireCallback(FireArmsCallback* callback) {
    forEachFireArms([callback](FireArms& gun) { gun.removeFireCallback(callback); });
}

FireArmsBundle::~FireArmsBundle() { qv::ai::letGoOfWeapon(*this); }

void FireArmsBundle::setFakeFire(bool on) {
    forEachFireArms([on](FireArms& gun) { gun.setFakeFire(on); });
}

void FireArmsBundle::setAIDeviation(float deviation) {
    forEachFireArms([deviation](FireArms& gun) { gun.setAIDeviation(deviation); });
}

}  // namespace vosk::zarn::world
