/*
 * Flies a camera by a player's input and, once that player has died, shows the place of death from
 * above and then follows living team-mates. setDeathCamera starts the sequence by storing the
 * place and resetting the timer, handleUpdate advances the timer on a game server, and
 * updateDeathCamera picks the view from the timer and the followed player's id. handlePlayerInput
 * flies the camera when free flight is enabled and otherwise uses the toggle button to change the
 * followed player. handleUpdate also keeps the ground height it looked up, which
 * liftAboveGroundAndWater can use in the same tick.
 */
#include "Engine/WorldObjTemplBase/FreeCamera.h"

#include <bit>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/VectorComponents.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/GameStatus.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sFreeCameraBlock(sizeof(FreeCamera));

namespace {

// Units per second at full input, and the input scales of the walk and run buttons.
constexpr float kFlightSpeed = 20.0f;
constexpr float kDegreesToRadians = 0.017453292f;

bool onGameServer() { return currentGame != nullptr && currentGame->queryInterface(qv::IID_IGameServer) != nullptr; }

float axisValue(const io::PlayerInput& input, int axis) { return input.value(axis); }

// The row vector turned about the unit axis by the angle (radians, right-handed).
Vec3 turned(const Vec3& v, const Vec3& axis, float angle) {
    // The bound keeps an infinite angle from reaching the cosine and sine, which would return NaN.
    const float a = clampComponent(angle, -1000.0f, 1000.0f);
    const float c = std::cos(a), s = std::sin(a);
    // Rodrigues' rotation formula; it holds only for an axis of length 1. Turning (1,0,0) about
    // (0,1,0) by 90 degrees gives (0,0,-1).
    return scaled(v, c) + scaled(crossProduct(axis, v), s) + scaled(axis, axis.dot(v) * (1.0f - c));
}

// The three rotation rows of the transformation turned about the axis.
void turnRows(Mat4& m, const Vec3& axis, float angle) {
    // The translation row is left out, so the object turns in place.
    for (int row = 0; row < 3; ++row) setRow(m, row, turned(rowOf(m, row), axis, angle));
}

// The filter of the follow view's line test: objects with collision, except soldiers and the
// followed vehicle itself.
class FreeCameraPredicator : public ObjectPredicator {
public:
    FreeCameraPredicator(IObject* ignoredRoot, uint32_t requiredFlags)
        : mIgnoredRoot(ignoredRoot), mRequiredFlags(requiredFlags) {}
    bool predicate(IObject* object) override {
        if (object == nullptr) return false;
        auto* asObject = static_cast<IObject*>(object->queryInterface(IID_IObject));
        // Comparing roots excludes every part attached to the followed vehicle, not just the
        // vehicle object itself.
        IObject* root = asObject != nullptr ? getRootParent(asObject) : object;
        if (root == mIgnoredRoot) return false;
        if (object->mTemplate != nullptr && object->mTemplate->getClassID() == CID_QVSoldierTemplate) return false;
        // All the required flags must be set, not just one of them.
        return (object->getFlags() & mRequiredFlags) == mRequiredFlags;
    }
    uint32_t getFlags() override { return mRequiredFlags; }
    bool performCulling(IObject*) override { return true; }

private:
    IObject* mIgnoredRoot;
    uint32_t mRequiredFlags;
};

// The default camera of a player's record as a camera.
ICameraObject* defaultCameraOf(IPlayer* player) {
    IGamePlayer* record = gamePlayerOf(player);
    IObject* camera = record != nullptr ? record->getDefaultCamera() : nullptr;
    return camera != nullptr ? static_cast<ICameraObject*>(camera->queryInterface(IID_ICameraObject)) : nullptr;
}

}  // namespace

// ---- Template ---------------------------------------------------------------------------------

IBase* FreeCameraTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<FreeCameraTemplate>(iid, outer);
}

void* FreeCameraTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_FreeCameraTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* FreeCameraTemplate::createObject() const { return new FreeCamera(this); }

// ---- Object faces -----------------------------------------------------------------------------

FreeCamera::FreeCamera(const FreeCameraTemplate* objectTemplate) : Bundle(objectTemplate) {
    updateFlags(OFIsInGrid | OFIsDynamic, 0);
    updateFlags(OFHasUpdate, 0);
}

IBase* FreeCamera::queryInterface(uint32_t iid) const {
    auto* self = const_cast<FreeCamera*>(this);
    if (iid == IID_ICameraObject) return static_cast<ICameraObject*>(self);
    if (iid == IID_IEntryPointObject) return static_cast<IEntryPointObject*>(self);
    if (iid == IID_IPlayerControlObject) return static_cast<IPlayerControlObject*>(self);
    return Bundle::queryInterface(iid);
}

void FreeCamera::init() {
    SimpleObject::init();
    // The camera registers itself as its own camera and as its own first player-control object, so
    // it can be entered like a vehicle.
    mCameras.push_back(this);
    mPcos[0] = this;
}

void FreeCamera::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_FreeCameraNetworkable))
        formatDebug("%s", "Failed to create FreeCamera networkable");
}

bool FreeCamera::getTransformation(float, Mat4& out) {
    out = getAbsoluteTransformation();
    return true;
}

bool FreeCamera::setViewMode(CameraViewMode mode, IObject*, bool) {
    // Mode 0 is the only one: a request for another still resets the mode to 0 but reports false.
    mViewMode = 0;
    return mode == 0;
}

bool FreeCamera::enter(IPlayer* player, int& inputId) {
    // A second player is refused, even if it is the current occupant entering again.
    if (mOccupant != nullptr) return false;
    mOccupant = player;
    inputId = getInputId();
    return true;
}

bool FreeCamera::exit(IPlayer*) {
    if (mOccupant == nullptr) return false;
    mOccupant = nullptr;
    return true;
}

void FreeCamera::enter(IPlayer* player) {
    if (player == nullptr) return;
    // The player's entry goes through the camera's entry point, which takes the occupant; the
    // occupant is the player whether or not the entry succeeded.
    player->setVehicle(this, getPcoId());
    mOccupant = player;
}

void FreeCamera::exit() {
    if (mOccupant == nullptr) return;
    // The occupant is told to leave before the field is cleared, since the pointer is needed for
    // the call.
    mOccupant->setVehicle(nullptr, -1);
    mOccupant = nullptr;
    mViewMode = 0;
}

// Unlike exit, this leaves the view mode alone; the result is null whether or not somebody was
// inside.
IObject* FreeCamera::exitPlayer() {
    if (mOccupant == nullptr) return nullptr;
    mOccupant->setVehicle(nullptr, -1);
    mOccupant = nullptr;
    return nullptr;
}

void FreeCamera::handleUpdate(float dt, unsigned int) {
    if (!onGameServer()) return;
    // A timer of -1 means stopped and must not advance. The exact comparison works because -1 is
    // only ever assigned, while a running timer counts up from 0 or 10.
    if (mDeathCamera && mDeathTimer != -1.0f) mDeathTimer += dt;
    if (geom::terrainBase == nullptr) return;
    Pos3 p = getAbsolutePosition();
    const float h = geom::terrainBase->getHeight(p.x, p.z);
    // The height is stored with everything it depends on: tick, terrain and the bit patterns of x
    // and z. The lift below changes only y, so the entry still fits the camera's position
    // afterwards.
    mGroundHeight = GroundHeight{
        true, WorldPref::mTickCount, geom::terrainBase, std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.z), h};
    if (h + 1.0f > p.y) {
        p.y = h + 1.0f;
        setAbsolutePosition(p);
    }
}

void FreeCamera::handlePlayerInput(IPlayer*, const io::PlayerInput& input, float dt) {
    if (getParent() != nullptr) return;
    if (!m_enableFreeCamera) {
        // A paused game takes no camera toggle.
        if (mDeathCamera && currentGame != nullptr && currentGame->getGameStatus() != qv::GSPaused && onGameServer()) {
            if (input.isPressed(io::PIToggleCameraMode)) {
                // Only the change from released to pressed counts, so holding the button over many
                // calls moves on by one player.
                if (mToggleReleased) {
                    followNextPlayer(false);
                    // Setting 10 restarts a stopped timer, without which updateDeathCamera would
                    // return early, and also skips the overhead stages.
                    if (mFollowPlayerId != -1) mDeathTimer = 10.0f;
                }
                mToggleReleased = false;
            } else {
                mToggleReleased = true;
            }
        }
        return;
    }

    const float strafe = axisValue(input, io::PIYaw), move = axisValue(input, io::PIThrottle);
    const float lookX = axisValue(input, io::PIMouseLookX), lookY = axisValue(input, io::PIMouseLookY);
    // Input below 0.01 on all four axes counts as none, and the levelling at the end is skipped as
    // well.
    if (std::fabs(strafe) < 0.01f && std::fabs(move) < 0.01f && std::fabs(lookX) < 0.01f && std::fabs(lookY) < 0.01f)
        return;
    IObject* moved = getRootParent(this);
    float speed = 1.0f;
    if (input.isPressed(io::PIWalk)) speed = 0.1f;
    // Walk and run together cancel out to 1. Running at full throttle with dt 0.05 moves 20 * 10 *
    // 0.05 = 10 units.
    if (input.isPressed(io::PIRun)) speed *= 10.0f;

    Vec3 p(moved->getAbsolutePosition());
    p += scaled(rowOf(moved->getAbsoluteTransformation(), 0), strafe * speed * kFlightSpeed * dt);
    moved->setAbsolutePosition(Pos3(p));
    p += scaled(rowOf(moved->getAbsoluteTransformation(), 2), move * speed * kFlightSpeed * dt);
    moved->setAbsolutePosition(Pos3(p));

    // The result is in degrees: a full deflection for 0.05 seconds turns the view by 5.
    const float yaw = lookX * dt * 100.0f;
    if (yaw != 0.0f) {
        Mat4 m = moved->getAbsoluteTransformation();
        turnRows(m, rowOf(m, 1), yaw * kDegreesToRadians);
        moved->setAbsoluteTransformation(m);
    }
    const float pitch = lookY * dt * 100.0f;
    if (pitch != 0.0f) {
        Mat4 m = moved->getAbsoluteTransformation();
        // The right row is read again after the yaw, so the pitch turns about the new sideways
        // axis.
        turnRows(m, rowOf(m, 0), pitch * kDegreesToRadians);
        moved->setAbsoluteTransformation(m);
    }

    // Level the view: the right row stays horizontal and the camera never rolls.
    Mat4 m = moved->getAbsoluteTransformation();
    const Vec3 right = rowOf(m, 0);
    // Dropping y leaves right no longer square to forward. Up is therefore rebuilt from forward
    // and right, and then forward from right and up; each step needs the row made before it.
    setRow(m, 0, normalisedByEngineRule(Vec3(right.x, 0.0f, right.z)));
    moved->setAbsoluteTransformation(m);
    m = moved->getAbsoluteTransformation();
    setRow(m, 1, normalisedByEngineRule(crossProduct(rowOf(m, 2), rowOf(m, 0))));
    moved->setAbsoluteTransformation(m);
    m = moved->getAbsoluteTransformation();
    setRow(m, 2, normalisedByEngineRule(crossProduct(rowOf(m, 0), rowOf(m, 1))));
    moved->setAbsoluteTransformation(m);
}

// ---- Death camera -----------------------------------------------------------------------------

void FreeCamera::placeBeforeSpawn() {
    // Without an occupant there is no team to look from: the camera stays where it is.
    IGamePlayer* own = gamePlayerOf(mOccupant);
    if (own == nullptr || sBeforeSpawnPosition == nullptr) return;
    // The identity also resets the translation, so the position has to be set after it.
    setAbsoluteTransformation(Mat4::getIdentity());
    setAbsolutePosition(Pos3(sBeforeSpawnPosition(own->getTeam())));
}

void FreeCamera::setDeathCamera(bool on, IObject* object) {
    // Switching off clears just the flag; the followed player, timer and stored place stay until
    // the next start.
    if (!on) {
        mDeathCamera = false;
        return;
    }
    mDeathCamera = true;
    // Both ids go back to -1 on each start, so a caller that wants a traced object must set it
    // after this call.
    mFollowPlayerId = -1;
    mTraceObjectId = -1;
    if (object == nullptr) {
        // Without an object there is no place to show, so the timer is stopped and
        // updateDeathCamera leaves the camera where it is.
        mDeathTimer = -1.0f;
        return;
    }
    mDeathTransformation = object->getAbsoluteTransformation();
    mDeathTimer = 0.0f;
    const Vec3 p = rowOf(mDeathTransformation, 3);
    // A position that is NaN or exactly the origin counts as no place of death. The camera then
    // follows a team-mate at once or, if there is none, goes to the position used before spawning
    // and stops the timer.
    const bool notANumber = std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
    const bool origin = p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
    if (!notANumber && !origin) return;
    streamWarning() << (notANumber ? "setDeathCamera pos = nan" : "setDeathCamera pos = 0,0,0");
    followNextPlayer(false);
    if (mFollowPlayerId == -1) {
        placeBeforeSpawn();
        mDeathTimer = -1.0f;
    }
}

// Picks the next candidate in list order and wraps around: with candidates 4, 7 and 9, following 7
// leads to 9, and 9 leads to 4. If the followed id is -1 or no longer a candidate, the first one
// is taken.
void FreeCamera::followNextPlayer(bool backwards) {
    IGamePlayer* own = gamePlayerOf(mOccupant);
    if (own == nullptr || playerManager == nullptr) return;
    const int ownId = mOccupant->getId();
    bool haveFirst = false, passed = false;
    int first = -1;
    auto visit = [&](IPlayer* player) {
        IGamePlayer* record = gamePlayerOf(player);
        // Candidates are living human players of the occupant's team, other than the occupant.
        if (record == nullptr || record->getTeam() != own->getTeam() || !record->getIsAlive() ||
            player->getIsAIPlayer() || player->getId() == ownId)
            return false;
        const int id = player->getId();
        if (!haveFirst) {
            haveFirst = true;
            first = id;
        }
        if (passed) {
            mFollowPlayerId = id;
            return true;
        }
        // The match is tested after the check of passed, so the followed player is not chosen as
        // its own successor.
        if (id == mFollowPlayerId) passed = true;
        return false;
    };
    std::list<IPlayer*>& players = playerManager->getPlayers();
    if (backwards) {
        for (auto it = players.rbegin(); it != players.rend(); ++it)
            if (visit(*it)) return;
    } else {
        for (IPlayer* player : players)
            if (visit(player)) return;
    }
    // With no candidate the followed id stays as it was; with a single one, that player is chosen
    // again.
    if (haveFirst) mFollowPlayerId = first;
}

void FreeCamera::followView(IPlayer* followed) {
    IObject* vehicle = followed->getVehicle();
    if (vehicle == nullptr) return;
    const Mat4& m = vehicle->getAbsoluteTransformation();
    IObject* root = getRootParent(vehicle);
    float reach = root->getBoundingRadius();
    Vec3 a = rowOf(m, 3);
    if (IPlayerControlObject* pco = findPlayerControlObject(vehicle)) {
        const Vec3 o = pco->getRidingWithOffset();
        reach *= pco->getRidingWithDistMod();
        // The riding offset runs along the vehicle's own axes, with x and z subtracted and y
        // added. It moves the point looked at, and the eye with it.
        if (!(o.x == 0.0f && o.y == 0.0f && o.z == 0.0f))
            a = a - scaled(rowOf(m, 0), o.x) + scaled(rowOf(m, 1), o.y) - scaled(rowOf(m, 2), o.z);
    }
    const Vec3 goal = scaled(rowOf(m, 2), -reach) + scaled(rowOf(m, 1), reach * 0.3f);
    Vec3 change = goal - mFollowOffset;
    // Subtracting the speed moves the goal further back as the vehicle gets faster: 6 units at 10
    // units per second.
    if (IPhysicsNode* node = root->getPhysicsNode()) change -= scaled(node->getPositionalSpeed(), 0.6f);
    // The share is meant for one call per simulation step, as no elapsed time is passed in. At 30
    // steps per second it is about 6.5 percent of the remaining way.
    const Vec3 offset = mFollowOffset + scaled(change, 1.0f - std::exp(-2.0f / g_simulationFps));
    Vec3 eye = a + offset;
    if (geom::terrainBase != nullptr) {
        const float ground = geom::terrainBase->getHeight(eye.x, eye.z) + 1.0f;
        if (eye.y < ground) eye.y = ground;
    }
    if (objectManager != nullptr) {
        // The line starts at the vehicle, so without leaving out its root the test could hit the
        // vehicle itself and pull the eye into it.
        FreeCameraPredicator filter(root, OFHasCollision);
        IObject* hit = nullptr;
        Vec3 hitPosition, hitNormal;
        int hitInfo = 0;
        objectManager->intersectLine(hit, hitPosition, hitNormal, hitInfo, Pos3(a), eye - a, &filter);
        // The eye stops 0.1 short of the obstacle, on the vehicle's side.
        if (hit != nullptr) eye = hitPosition - scaled(normalisedByEngineRule(eye - a), 0.1f);
    }
    setAbsoluteTransformation(lookAt(eye, a - eye, kWorldUp));
    // The offset is taken after the ground and obstacle corrections, so the next step eases on
    // from the eye actually shown.
    mFollowOffset = eye - a;
}

void FreeCamera::liftAboveGroundAndWater() {
    if (geom::terrainBase == nullptr) return;
    Pos3 q = getAbsolutePosition();
    const GroundHeight& kept = mGroundHeight;
    // The kept height is used only if tick, terrain and the exact bits of x and z all match;
    // otherwise the terrain is asked again.
    const bool same = kept.kept && kept.tick == WorldPref::mTickCount && kept.terrain == geom::terrainBase &&
                      kept.x == std::bit_cast<uint32_t>(q.x) && kept.z == std::bit_cast<uint32_t>(q.z);
    // This allows each kept height to be used once. The match was worked out beforehand, and the
    // height itself is not cleared.
    mGroundHeight.kept = false;
    const float ground = same ? kept.height : geom::terrainBase->getHeight(q.x, q.z);
    // The higher surface decides: ground at 12 and water at 15 put the lowest allowed camera
    // height at 16.
    const float h = std::max(ground + 1.0f, geom::terrainBase->getWaterLevel(q.x, q.z) + 1.0f);
    if (q.y < h) {
        q.y = h;
        setAbsolutePosition(q);
    }
}

// Runs the stages by timer: up to 3 the camera rises over the place of death, from 3 to 5 it turns
// toward the traced object, then it holds still, and after 10 it looks for a team-mate to follow.
// A followed player takes precedence over all of these.
void FreeCamera::updateDeathCamera() {
    if (m_enableFreeCamera) return;
    if (!mDeathCamera) {
        liftAboveGroundAndWater();
        return;
    }
    const float t = mDeathTimer;
    if (t == -1.0f) return;

    if (t > 10.0f && mFollowPlayerId == -1) followNextPlayer(false);
    if (mFollowPlayerId != -1 && playerManager != nullptr) {
        IPlayer* followed = playerManager->getPlayerFromId(mFollowPlayerId);
        IGamePlayer* record = gamePlayerOf(followed);
        // An id that no longer belongs to a player moves the view on to the next candidate.
        if (followed == nullptr) {
            followNextPlayer(false);
        } else if (record != nullptr && !record->getIsAlive()) {
            // When the followed player dies the sequence starts again at that player's vehicle.
            // The trace id is filled in afterwards because setDeathCamera clears it.
            setDeathCamera(true, followed->getVehicle());
            if (ICameraObject* theirs = defaultCameraOf(followed))
                mTraceObjectId = static_cast<int>(theirs->getTraceObjectId());
        }
    }

    const Vec3 p = rowOf(mDeathTransformation, 3);
    // The members are read afresh here, since the restart above may have changed the followed id,
    // the timer and the place.
    if (mFollowPlayerId != -1) {
        IPlayer* followed = playerManager != nullptr ? playerManager->getPlayerFromId(mFollowPlayerId) : nullptr;
        if (followed != nullptr) followView(followed);
    } else if (mDeathTimer < 3.0f) {
        const float now = mDeathTimer;
        // A quarter sine wave over 3 seconds, fast at first and slowing at the top: the eye is 1
        // unit above the place at 0, about 21.5 at 1.5 and 30 at 3.
        const float a1 = clampComponent(3.14f * (now / 3.0f) * 0.5f, -1000.0f, 1000.0f);
        const float a2 = clampComponent(now * 0.5f, -1000.0f, 1000.0f);
        const Vec3 eye = p + Vec3(0.0f, 1.0f + 29.0f * std::sin(a1), 0.0f);
        // The view points straight down, where the world's up direction would be parallel to it,
        // so a horizontal hint is used. Turning that hint by half a radian per second spins the
        // picture.
        setAbsoluteTransformation(lookAt(eye, p - eye, Vec3(std::cos(a2), 0.0f, std::sin(a2))));
    } else {
        IObject* traced = objectManager != nullptr && mTraceObjectId != -1
                              ? objectManager->getObjectFromGrid(static_cast<unsigned>(mTraceObjectId))
                              : nullptr;
        // With no traced object, or from 5 seconds on, no new view is set and the camera keeps its
        // last one.
        if (traced != nullptr && mDeathTimer < 5.0f) {
            // The fraction runs from 0 at 3 seconds to 1 at 5; at 4 the camera looks at the
            // midpoint between the place and the traced object.
            const float f = (mDeathTimer - 3.0f) * 0.5f;
            const Vec3 eye = p + Vec3(0.0f, 30.0f, 0.0f);
            const Vec3 look = p + scaled(Vec3(traced->getAbsolutePosition()) - p, f);
            // At fraction 0 the hint has the angle 1.5, exactly where the rising stage ends at 3
            // seconds, so the picture does not jump between the stages. It then tilts upward as
            // the view leaves the vertical.
            const Vec3 up = normalisedByEngineRule(Vec3(std::cos(1.5f * (1.0f - f)), f, std::sin(1.5f * (1.0f - f))));
            setAbsoluteTransformation(lookAt(eye, look - eye, up));
        }
    }
    liftAboveGroundAndWater();
}

}  // namespace vosk::zarn::world
