/*
 * Runs the capture of a point as a small state machine driven by the server's frame update. Each
 * step counts who stands near the point, picks one branch from the owner, the attackers and the
 * template's switches, and calls a state-change step that moves a timer, the status or the team.
 * The enabled flag guards the calls to the host, so that steps repeated every frame reach the
 * spawn group and spawners just when the flag flips. A step that changes the team does so before
 * it flips the flag, because the switch passes the current team on.
 */
#include "WorldObjTemplQV/ControlPoint.h"

#include <cmath>
#include <list>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IAnimatedBundle.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

namespace {

constexpr int kPlayingStatus = 1;
constexpr int kScoreAttack = 1;

// The pair the last debug line named, shared by every point.
struct PrintedState {
    // These start values equal those of a neutral point at rest, so such a point prints nothing
    // until some other pair has been printed.
    int team = 0;
    int status = ControlPoint::NoControl;
};
PrintedState sLastPrinted;

// The player's vehicle (on foot, his soldier) within the radius of the centre; a distance equal
// to the radius counts. A squared distance clearly beyond the squared radius answers without the
// square root (for such a distance the root is beyond the radius too).
bool isWithin(IPlayer* player, const Pos3& centre, float radius) {
    IObject* vehicle = player->getVehicle();
    if (vehicle == nullptr) return false;
    const Pos3& at = vehicle->getAbsolutePosition();
    const float dx = at.x - centre.x, dy = at.y - centre.y, dz = at.z - centre.z;
    const float squared = dx * dx + dy * dy + dz * dz;
    // The slack keeps rounding from deciding near the edge: with radius 10 a squared distance of
    // 100.05 passes this line and is refused by the root, 10.0025.
    if (squared > radius * radius * 1.001f + 1.0e-6f) return false;
    return std::sqrt(squared) <= radius;
}

}  // namespace

ControlPoint::ControlPoint(const ControlPointTemplate* objectTemplate)
    : AnimatedBundle(objectTemplate), mControlPointTemplate(objectTemplate) {
    if (objectTemplate != nullptr) mTeam = objectTemplate->getTeam();
    // Without a template the timers keep their initial values from the class.
    resetTimers();
    // Without a server host the point joins neither update list, so the capture step is not
    // scheduled from here.
    if (serverHost() != nullptr) updateFlags(OFHasUpdate | OFHasFrameUpdate, 0);
    updateFlags(0, OFIsVisible);
}

ControlPoint::~ControlPoint() {
    if (objectManager == nullptr) return;
    // The entry is taken by reference, since the slot in the manager's own list has to be cleared
    // and not a copy of it.
    for (IObject*& entry : objectManager->getControlPointVector())
        if (entry == static_cast<IObject*>(this)) entry = nullptr;
}

ControlPoint* ControlPoint::of(IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    if (t == nullptr || t->getClassID() != CID_ControlPointTemplate) return nullptr;
    return dynamic_cast<ControlPoint*>(object);
}

const ControlPointTemplate* ControlPoint::getControlPointTemplate() const { return mControlPointTemplate; }

void ControlPoint::init() {
    SimpleObject::init();
    if (objectManager != nullptr) mCPId = objectManager->addControlPoint(this);
    setTeamGeometry();
    // An owned point starts with the flag off, so control(0) really enables it and hands the spawn
    // group and spawners to the owner. A neutral point stays disabled and makes no call to the
    // host.
    if (mTeam != 0) control(0);
}

void ControlPoint::initNetworkableComp() {
    // A template without a networkable info is a normal case and reports nothing; the error below
    // is for a component that could not be made.
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_ControlPointNetworkable))
        formatError("%s", "Failed to create ControlPointNetworkable");
}

float ControlPoint::getRadius() const {
    return mControlPointTemplate != nullptr ? mControlPointTemplate->getRadius() : 0.0f;
}

// Refills both timers at once, so progress made in getting or losing control is dropped together.
void ControlPoint::resetTimers() {
    if (const ControlPointTemplate* t = mControlPointTemplate) {
        mTimeToGetControl = t->getTimeToGetControl();
        mTimeToLoseControl = t->getTimeToLoseControl();
    }
}

uint32_t ControlPoint::getAreaValueTeam1() const {
    // The value follows the flag and not the team alone: a point disabled while it is being lost
    // already counts 0, although it still has its owner.
    return mEnabled && mControlPointTemplate != nullptr ? mControlPointTemplate->getAreaValueTeam1() : 0;
}

uint32_t ControlPoint::getAreaValueTeam2() const {
    return mEnabled && mControlPointTemplate != nullptr ? mControlPointTemplate->getAreaValueTeam2() : 0;
}

void ControlPoint::setTeam(unsigned team) {
    if (mControlPointTemplate != nullptr && mControlPointTemplate->getUnableToChangeTeam()) return;
    mTeam = static_cast<int>(team);
    setTeamGeometry();
}

void ControlPoint::setTeamGeometry() {
    ICompositeObject* child = getChild();
    if (child == nullptr || mControlPointTemplate == nullptr) return;
    // The first child may be of any kind; one that does not offer the interface is left as it is.
    auto* animated = static_cast<IAnimatedBundle*>(child->queryInterface(IID_IAnimatedBundle));
    if (animated != nullptr) animated->setGeometry(mControlPointTemplate->getTeamGeometry(mTeam));
}

void ControlPoint::reset() {
    resetTimers();
    // Written directly and not through setTeam, which would refuse the change on a template that
    // forbids it.
    mTeam = mControlPointTemplate != nullptr ? mControlPointTemplate->getTeam() : 0;
    mGettingControlTeam = 0;
    setTeamGeometry();
    if (mTeam != 0) {
        mStatus = InControl;
        // Setting the flag to the opposite first forces the switch: with the flag already on,
        // CPEnable would run its hook and leave the host with the team from before the reset. The
        // neutral branch does the same the other way round.
        mEnabled = false;
        CPEnable();
    } else {
        mStatus = NoControl;
        mEnabled = true;
        CPDisable();
    }
}

void ControlPoint::debug() const {
    if (sLastPrinted.team == mTeam && sLastPrinted.status == mStatus) return;
    sLastPrinted = {mTeam, mStatus};
    streamWarning() << "ControlPoint team " << mTeam << " status " << mStatus;
}

// ---- Serving the owner ----------------------------------------------------------------------------

void ControlPoint::switchServed(bool enabled) {
    const ControlPointTemplate* t = mControlPointTemplate;
    GameObjectHost* host = GameObjectHost::get();
    if (t == nullptr || host == nullptr) return;
    // An id of -1 means that no group is bound. Disabling gives the group team 0, whatever team
    // the point has.
    if (t->getSpawnGroupId() != -1) host->setSpawnGroupTeam(t->getSpawnGroupId(), enabled ? mTeam : 0);
    if (t->getObjectSpawnerId() == -1) return;
    if (std::list<IObjectSpawner*>* spawners = host->getObjectSpawners(t->getObjectSpawnerId()))
        for (IObjectSpawner* spawner : *spawners) {
            // Spawners get the point's current team even when they are switched off; after a loss
            // that is 0, because lostControl sets the team first.
            spawner->setTeam(mTeam);
            spawner->setActive(enabled);
        }
}

void ControlPoint::CPEnable() {
    // The capture step comes here every frame while a point is held; with the flag already on, the
    // host is left alone.
    if (mEnabled) {
        CPEnabled();
        return;
    }
    mEnabled = true;
    switchServed(true);
}

void ControlPoint::CPDisable() {
    if (!mEnabled) {
        CPDisabled();
        return;
    }
    mEnabled = false;
    switchServed(false);
}

// ---- The state-change steps ---------------------------------------------------------------------

void ControlPoint::faildGettingControl() {
    // Progress is not saved up: a team that is interrupted starts again from the template's full
    // time.
    mGettingControlTeam = 0;
    resetTimers();
}

bool ControlPoint::gettingControl(int team, float frameTime) {
    if (!mControlPointTemplate->isTakeableBy(team)) return false;
    mStatus = GettingControl;
    mGettingControlTeam = team;
    // The time runs at the same rate however many attackers there are. With 5 seconds and frames
    // of 0.5, ten steps bring it to 0 and the eleventh frame calls gotControl.
    mTimeToGetControl -= frameTime;
    return true;
}

bool ControlPoint::gotControl(int team) {
    if (!mControlPointTemplate->isTakeableBy(team)) return false;
    mStatus = InControl;
    resetTimers();
    // The team has to change before CPEnable, which passes it on to the spawn group and the
    // spawners.
    setTeam(static_cast<unsigned>(team));
    CPEnable();
    return true;
}

// The argument is not the new owner but the team that disturbs the point: 0 enables it, any other
// value disables it. Either way the owner stays and the timers are refilled.
void ControlPoint::control(int team) {
    mStatus = InControl;
    resetTimers();
    if (team != 0)
        CPDisable();
    else
        CPEnable();
}

bool ControlPoint::losingControl(int team, float frameTime) {
    if (!mControlPointTemplate->isTakeableBy(team)) return false;
    mStatus = LosingControl;
    mTimeToLoseControl -= frameTime;
    // The template chooses whether the point still serves its owner during the countdown; the call
    // repeats each step, but just the first one that flips the flag reaches the host.
    if (mControlPointTemplate->getDisableWhenLosingControl())
        CPDisable();
    else
        CPEnable();
    return true;
}

bool ControlPoint::lostControl(int team) {
    if (!mControlPointTemplate->isTakeableBy(team)) return false;
    mStatus = NoControl;
    setTeam(0);
    CPDisable();
    return true;
}

// ---- The capture step ---------------------------------------------------------------------------

bool ControlPoint::countPresence(const ControlPointTemplate& t, bool& ownPresent, int& attackers,
                                 int& attackerCount) const {
    // The host and the player manager are used unchecked here; handleFrameUpdate tests both before
    // it calls.
    GameObjectHost* host = GameObjectHost::get();
    const Pos3& centre = getAbsolutePosition();
    // The place is tested first: it is the cheaper test, and it leaves most players out.
    for (IPlayer* player : playerManager->getPlayers()) {
        if (!isWithin(player, centre, t.getRadius()) || !host->getIsAlive(player)) continue;
        const int team = host->getTeam(player);
        if (team == mTeam) {
            ownPresent = true;
            continue;
        }
        // The count is tested first because attackers holds no real team until one attacker was
        // seen. An attacker of team 2 followed by one of team 1 ends the search, and the results
        // are then incomplete.
        if (attackerCount > 0 && team != attackers) return false;
        ++attackerCount;
        attackers = team;
    }
    return true;
}

// Goes through the players a second time, since countPresence keeps the number of attackers and
// not who they were. Each living member of the team within the radius scores, not just the one who
// came first.
void ControlPoint::creditCapturers(const ControlPointTemplate& t, int team) const {
    GameObjectHost* host = GameObjectHost::get();
    const Pos3& centre = getAbsolutePosition();
    for (IPlayer* player : playerManager->getPlayers())
        if (isWithin(player, centre, t.getRadius()) && host->getIsAlive(player) && host->getTeam(player) == team)
            host->handleScore(player, kScoreAttack);
}

void ControlPoint::handleFrameUpdate(float frameTime) {
    GameObjectHost* host = serverHost();
    const ControlPointTemplate* t = mControlPointTemplate;
    if (host == nullptr || t == nullptr || playerManager == nullptr || host->getGameStatus() != kPlayingStatus) return;
    bool own = false;
    int attackers = 0, count = 0;
    if (!countPresence(*t, own, attackers, count)) return;  // two attacking teams: frozen

    // Nobody is near: a neutral point forgets a started capture, and an owned one recovers or, if
    // the template says so, runs down by itself.
    if (!own && count == 0) {
        if (mTeam == 0) {
            faildGettingControl();
        } else if (!t->getLoseControlWhenNotClose()) {
            control(0);
        } else if (mTimeToLoseControl > 0.0f) {
            // With no attacker present, -1 takes the place of the team in the takeable test.
            losingControl(-1, frameTime);
        } else if (mStatus == LosingControl) {
            // The status shows that a losing step has run before. With a template time of 0 none
            // ever does, so the point is not lost in this branch.
            lostControl(-1);
        }
    } else if (!own) {
        // Attackers alone: an owned point must first be lost and become neutral, and a later frame
        // then begins the capture.
        if (mTeam != 0) {
            if (mTimeToLoseControl > 0.0f)
                losingControl(attackers, frameTime);
            else
                lostControl(attackers);
        } else if ((mGettingControlTeam != 0 && mGettingControlTeam != attackers) ||
                   uint32_t(count) < t->getMinNrToTakeControl()) {
            // Another team or too few attackers clears the progress. With a minimum of 2, one of
            // two attackers leaving refills the timers, and a new team starts counting on the next
            // frame.
            faildGettingControl();
        } else if (mTimeToGetControl > 0.0f) {
            gettingControl(attackers, frameTime);
        } else if (gotControl(attackers)) {
            // Reached just when the takeable test let the team in, so a refused team scores
            // nothing.
            creditCapturers(*t, attackers);
        }
    } else if (count == 0) {
        // The owner alone at the point refills the losing timer, so a loss that was under way
        // starts over next time.
        control(0);
    } else if (t->getLoseControlWhenEnemyClose()) {
        // From here on both sides are present, and the template's switches decide: losing the
        // point comes before merely disabling it.
        if (mTimeToLoseControl > 0.0f)
            losingControl(attackers, frameTime);
        else if (mStatus == LosingControl)
            lostControl(attackers);
    } else if (t->getDisableIfEnemyInsideRadius()) {
        // A non-zero attacking team disables the point, while its owner and the status InControl
        // remain.
        control(attackers);
    } else {
        control(0);
    }
}

// ---- The template -------------------------------------------------------------------------------

IObject* ControlPointTemplate::createObject() const { return new ControlPoint(this); }

std::string ControlPointTemplate::getTeamGeometry(int team) const {
    const auto it = mTeamGeometries.find(team);
    // A team without an entry gets the empty name, so callers need no test of their own.
    return it != mTeamGeometries.end() ? it->second : std::string();
}

bool ControlPointTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    out << "ObjectTemplate.radius " << mRadius << "\n";
    out << "ObjectTemplate.team " << mTeam << "\n";
    out << "ObjectTemplate.spawnGroupId " << mSpawnGroupId << "\n";
    out << "ObjectTemplate.objectSpawnerId " << mObjectSpawnerId << "\n";
    out << "ObjectTemplate.areaValueTeam1 " << mAreaValueTeam1 << "\n";
    out << "ObjectTemplate.areaValueTeam2 " << mAreaValueTeam2 << "\n";
    out << "ObjectTemplate.timeToGetControl " << mTimeToGetControl << "\n";
    out << "ObjectTemplate.timeToLoseControl " << mTimeToLoseControl << "\n";
    // Switches are written as 0 or 1.
    out << "ObjectTemplate.disableIfEnemyInsideRadius " << int(mDisableIfEnemyInsideRadius) << "\n";
    out << "ObjectTemplate.disableWhenLosingControl " << int(mDisableWhenLosingControl) << "\n";
    out << "ObjectTemplate.loseControlWhenEnemyClose " << int(mLoseControlWhenEnemyClose) << "\n";
    out << "ObjectTemplate.loseControlWhenNotClose " << int(mLoseControlWhenNotClose) << "\n";
    out << "ObjectTemplate.minNrToTakeControl " << mMinNrToTakeControl << "\n";
    // An empty name reads back as no entry, which gives the team the same empty name.
    for (const auto& [team, geometry] : mTeamGeometries)
        if (!geometry.empty()) out << "ObjectTemplate.setTeamGeometry " << team << " " << geometry << "\n";
    // The lines are gathered first and written in one call, whose result becomes the method's own.
    return writeScriptText(stream, out.str());
}

}  // namespace vosk::zarn::world
