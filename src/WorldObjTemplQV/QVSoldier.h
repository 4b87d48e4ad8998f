#pragma once
// The soldier on foot: the body a player, human or bot, controls between spawning and death. It is
// a bundle made by its template (QVSoldierTemplate) with two copies of the template's skeleton (the
// one the animation poses, the one hits are tested against), and it is at the same time the
// player-control object the player enters when it is spawned for him and the item container that
// carries his kit and weapons. Its replicated state is its face's (SoldierFace.h).
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::anim {
class Skeleton;
}

namespace vosk::zarn::geom {
class ISkeletonCollisionMesh;
}

namespace vosk::zarn::world {

class FireArms;
class IAnimatedBundle;
class IItemObject;
class QVSoldierTemplate;

// A radio voice line of the soldier's sound script, by number.
using RadioVoice = int;

// A child part that follows a skeleton bone (see SkeletonPartBinding).
struct SoldierBoundPart {
    IPlayerObject* part = nullptr;
    int boneIndex = -1;
    int boneCount = 0;
};

class QVSoldier final : public IItemContainerObject, public IPlayerControlObject, public Bundle, public SoldierFace {
public:
    SoldierFace* getSoldierFace() override { return this; }
    // The speed factor of a bot: 0.7 and 1/31 of 0.3 for each step of the low five bits of a random
    // number, at most 1.0.
    static float botSpeedFactor(int randomNumber);

    // Built by the template's createObject: the bundle with its children, the skeletons, the walk
    // over the parts, the cameras and the player-control map.
    explicit QVSoldier(const QVSoldierTemplate* objectTemplate);

    // The class manager's factory: soldiers need their template, so it makes none.
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    IBase* queryInterface(uint32_t iid) const override;

    // ---- World object ----
    // The simple object's init, the cameras of the parent, the root's AI object, the object
    // manager's player-control objects.
    void init() override;
    void destroy() override;
    // The vehicle the soldier sits in lets it out first.
    void immediateDestroy() override;
    // Makes the soldier's networkable component when the template names a networkable info.
    void initNetworkableComp() override;
    // Fire, alternate fire and reload reach the item in hand; the item keys switch items; the
    // parachute opens; the mark of the vehicle just left expires (QVSoldierMessages.cpp).
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    // ---- Player control ----
    IPlayer* getOccupingPlayer() const override { return mOccupingPlayer; }
    bool isOccupied() const override { return mOccupied; }
    void enter(IPlayer* player) override;
    void exit() override;
    // As exit, but the soldier stays occupied; answers the soldier.
    IObject* exitPlayer() override;
    int getPcoId() const override { return 0; }
    void setPcoId(int) override {}
    std::list<ICameraObject*>& getCameras() override { return mCameras; }
    void nextCamera() override {}
    ICameraObject* getActiveCamera() override { return mCameras.empty() ? nullptr : mCameras.front(); }
    std::map<int, IPlayerControlObject*>& getPcos() override { return mPcos; }
    std::vector<int>& getPcoPosId() override { return mPcoPosIds; }
    void clearWeapons() override { mWeapons.clear(); }
    // Appended without a check for doubles.
    void addWeapon(IObject* weapon) override { mWeapons.push_back(weapon); }
    int getNWeapons() override { return static_cast<int>(mWeapons.size()); }
    std::vector<IObject*>& getWeapons() override { return mWeapons; }
    IObject* getWeapon(int index) override;
    bool getSubPos() override { return false; }
    bool getSonarPos() override { return false; }
    bool getArtPos() override { return false; }
    void setTeam(int team) override { mTeam = team; }
    void clearTeam() override {}
    int getTeam() override { return mTeam; }
    void addPlayerInputObject(IPlayerObject* object) override;
    void removePlayerInputObject(IPlayerObject* object) override;
    void setTimeToLiveUnused(float) override {}
    void setObjectSpawnerId(int) override {}
    int getObjectSpawnerId() const override { return -1; }
    void setObjectSpawnerHolding(bool) override {}
    bool getObjectSpawnerHolding() const override { return false; }
    Vec3& getNameTagOffset() override;
    Vec3& getRidingWithOffset() override;
    float getRidingWithDistMod() override;

    // ---- Input (QVSoldierInput.cpp) ----
    // One step of input: the soldier turns, aims, changes pose, jumps and gets its ground speed,
    // and the bodies' state machines see the filtered input. Ignored without a physics node or
    // dead; a value that is no finite number counts as 0.
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    // The last input of the living soldier, as it came.
    const io::PlayerInput& getPlayerInput() const { return mPlayerInput; }
    // State bit 6: the soldier touched the ground since the last input step, which clears it.
    static constexpr uint16_t kOnGroundBit = 1u << 6;
    // The normal of the ground last touched; a jump pushes along its y.
    void setContactNormal(const Vec3& normal) { mContactNormal = normal; }
    const Vec3& getContactNormal() const { return mContactNormal; }
    // Slows the next input step's movement by the template's slow-down modifier (an obstacle
    // contact sets it; the input step clears it).
    void setSlowed(bool on) { mSlowed = on; }
    bool getSlowed() const { return mSlowed; }
    // Turns the body about its own up axis (the relative transformation when seated).
    void turnBody(float degrees);

    // ---- Item container ----
    bool isAddItemOk(IPlayerObject* item, int slot) override;
    bool addItem(IPlayerObject* item, int slot) override;
    IPlayerObject* getItem(int slot) override;
    using SoldierFace::getItem;
    IPlayerObject* removeItem(int slot) override;
    IPlayerObject* removeItem(IPlayerObject* item) override;
    void setItemContainerType(int type) override { mItemContainerType = type; }
    int getItemContainerType() const override { return mItemContainerType; }

    // ---- Soldier ----
    int getKitId() const override { return mKitId; }

    // ---- Items in hand, kits and kit parts (QVSoldierItems.cpp) ----
    // Takes the kit up as a whole (the one carried is dropped first): its items go to their own
    // slots, its kit parts onto their bones, the rifle of slot 3 in hand; the kit object waits at
    // the origin, put away.
    bool pickupKit(IPlayerObject* kit) override;
    // Lays the kit at the soldier's feet along the ground with every item but a carried flag
    // (slot 7) and every kit part back in it; false when it carries none.
    bool dropKit() override;
    // The item of the slot goes in hand: the old one is put away, the new one shown on the soldier
    // with its raise state. Nothing for the active slot, while the item is put away (lower-body
    // flag 0x2), for an empty slot or when the item refuses.
    void enableItem(signed char slot);
    // As enableItem, for the active item that arrived over the network: a slot outside the
    // inventory still becomes the active index, and an empty slot raises the active item again.
    void enableItemForceNetwork(signed char slot) override;
    void disableItem(signed char slot) override;
    // The first item of the kit's item order that has ammunition goes in hand.
    void selectBestLoadedWeapon() override;
    // A kit part hangs on its template's bone with its team's look; addPart binds any part to the
    // bone of the name index, removePart lets it go.
    bool addKitPart(IPlayerObject* part);
    bool addPart(IPlayerObject* part, short boneNameIndex, int partKind);
    bool removePart(IPlayerObject* part);
    // The weapon with that object id, reported when there is none.
    IObject* getWeaponFromId(int id);

    // ---- Packs, parachute (QVSoldierMessages.cpp) ----
    // Heals the first wounded soldier of the same template within the heal distance, else the
    // user himself; false when nobody was healed.
    bool useMedPack();
    // Crouching: disarms a charge or mine in reach and gives its round back. Standing: repairs the
    // nearest damaged vehicle of team 0 or the own team. False when nothing was done.
    bool useRepairPack();
    // Opens (true) or closes the parachute: drag, the parachute part and the body states.
    void setIsParachuting(bool on) override;
    // Remembers the vehicle just left for 2 seconds (message 21 forgets it).
    void setExitedFromVehicle(IObject* vehicle);
    // The sound trigger of the upper body's state, else (on foot) the lower body's.
    int getSoundTrigger();
    // First person only for the local human player; on the server every soldier stays in third
    // person. Switching resets the skeleton and the bodies and shows the parts of the view.
    void setFirstPerson(bool wanted) override;
    bool isFirstPerson() const { return mFirstPerson; }
    // What a zooming weapon does to the soldier's eye: the field-of-view modifier and the eye's
    // place; kept for the soldier's camera.
    void setFovModifier(float modifier) { mFovModifier = modifier; }
    float getFovModifier() const { return mFovModifier; }
    void setFovPositionModifier(const Vec3& position) { mFovPositionModifier = position; }
    const Vec3& getFovPositionModifier() const { return mFovPositionModifier; }
    bool isThirdPerson() const { return mThirdPerson; }
    // Which child parts are shown, by the view and the level of detail.
    void updateVisibleSets();
    // The distance to the object manager's camera (times the render view's field of view) over the
    // template's LOD distance, within 0 .. 1.
    float getLevelOfDetail();
    float getLodValue() const { return mLodValue; }
    float getCameraDistance() const { return mCameraDistance; }

    // ---- Animation (QVSoldierAnimation.cpp) ----
    // The lip sync and the bodies' states (first person with a hidden body: the visual update's).
    void handleFrameUpdate(float dt) override;
    // The first-person eye and field of view follow their targets; then updateAnimations.
    void handleVisualUpdate(float dt, float distance) override;
    // Poses the skeleton: the bodies' animations, the spine by aim and sway, the hips by strafing,
    // the weapon in the right hand and the bound parts on their bones.
    void updateAnimations(float dt);
    // The template's default states for the lower and the upper body; the face looks ahead while
    // nothing is spoken.
    void setDefaultAnimationStates();
    // Puts body part 0 (lower) or 1 (upper) into the named state of the active machine; with
    // `force` also when it is in it already.
    void setAnimationState(int part, const std::string& stateName, bool force);
    // The upper body's new state stops an animated item's own animation unless the state gives the
    // weapon one.
    void setAnimationState(int part, int state) override;
    // The current states of the two bodies on the information channel.
    void showAnimationStateInfo();
    // The first bound part that is an animated bundle (the head) takes the state.
    void playFaceAnimation(int state);
    void playFaceAnimation(const std::string& stateName);
    // A hand sign of 0 to 6 ("HandSign_Freeze" and the six after it; others leave the hand as it
    // is) and the symbols queued for the lip sync behind those still to show.
    void speakLine(int handSign, const std::string& symbols);
    // With a sound (never on the dedicated server) the voice is kept and the sound's radio-voice
    // channel plays it.
    void playVoice(RadioVoice voice);
    RadioVoice getRadioVoice() const { return mRadioVoice; }
    // The hand sign limited to 0 .. 6 and the lip sync of the symbols alone.
    void speak(int handSign, const std::string& symbols, const std::string& ignored) override;
    anim::AnimationStateMachineInstance& getHandSign() { return mHandSignBody; }
    anim::AnimationStateMachineInstance& getCameraShakeBody() { return mCameraShakeBody; }
    float getSpeakTimer() const { return mSpeakTimer; }
    float getStrafeTwist() const { return mStrafeTwist; }
    float getStrafeTwistTarget() const { return mStrafeTwistTarget; }
    void setPitchSway(float sway) { mPitchSway = sway; }
    float getPitchSway() const { return mPitchSway; }
    void setTurnSway(float sway) { mTurnSway = sway; }
    float getTurnSway() const { return mTurnSway; }
    void setStateBit(uint16_t bit, bool on) {
        mStateBits = on ? uint16_t(mStateBits | bit) : uint16_t(mStateBits & ~bit);
    }
    // What a zooming weapon does to the first-person view: the factor on the template's field of
    // view and the eye's offset, which the visual update reaches step by step.
    void setFovPositionModifier(float modifier, const Vec3& position) {
        mFovModifier = modifier;
        mFovPositionModifier = position;
    }
    // The first-person field of view of the soldier's parts: the template's times the factor.
    void applyFovModifier(float factor);
    float getCurrentFovModifier() const { return mCurrentFovModifier; }
    const Vec3& getCurrentFovPosition() const { return mCurrentFovPosition; }

    // ---- Recoil, camera shake and the item in hand's state bits (QVSoldierRecoil.cpp) ----
    enum CameraShakeTriggers : int { CSTStop = -1, CSTBigExplosion, CSTFireMachineGun, CSTHit, CSTDie };
    // The recoil curves by remaining steps: with go-back-on-recoil, and without.
    static const float recoilTabel[21];
    static const float recoilTabel2[9];
    // A shot's recoil, drawn from the input step's seed: the same on every machine.
    void calcRecoil();
    // The aim offsets of the current recoil step.
    float pitchRecoil();
    float yawRecoil();
    float getUpRecoil() const { return mUpRecoil; }
    float getLeftRightRecoil() const { return mLeftRightRecoil; }
    void setRecoilCount(int count) { mRecoilCount = count; }
    void getRecoilState() override;
    // The recoil bits from the item in hand and its fire arms; nothing without an item in hand.
    void takeRecoilBits(const IObject* item, const FireArms* fireArms);
    bool isNotFireingOrHaveRecoil() const override;
    // The upper body's fire animation of a charged shot.
    void triggerFireAnimation();
    void triggerCameraShake(CameraShakeTriggers trigger, float, float);
    void readAccelerationShake(float) {}
    void updateCameraShake(float dt);
    void setIsZoomed(bool on) override;
    bool getIsZoomed() override;
    void setInhibtAltFire(bool on) override;
    bool getInhibtAltFire() override;
    void refreshStateBits() override;
    // Makes an object of the named template and gives it to the soldier in the slot, taking it in
    // hand; an unknown name does nothing.
    void addItem(const std::string& templateName, int slot);
    // Makes a kit of the named template and gives it to the soldier in place of its kit.
    void addKitByName(const std::string& templateName);
    // Replaces the soldier's items by a weapon of the named template (a developers' aid).
    void debugAddWeapon(const std::string& templateName) override;

    // ---- Simulation step, hit positions, seats and damage (QVSoldierSimulation.cpp) ----
    // The step: the ring of past positions, the body kept upright (or following the ground when
    // lying or dead), the eye, the hit skeleton, the repair display, the parachute, swimming and
    // the dead body's fall.
    void handleUpdate(float dt, unsigned int flags) override;
    // Where a remote shooter saw the soldier on the server: the position his ping and the latency
    // setting lie back, between two steps of the ring; else where it stands now.
    Pos3 getLatencyPosition(IPlayer* shooter) override;
    // The soldier sits down in a seat (seat flags of ISeatObjectTemplate) with the two named body
    // states; a vehicle position without a seat gives no flags and two empty names.
    void setUseSeat(int seatFlags, const std::string& lower, const std::string& upper);
    // The hit reactions and the death; a dead soldier ignores it, healing only sounds.
    void handleDamage(float amount) override;
    void setRepairStatus(float status) { mRepairStatus = status; }
    float getLastRepairStatus() const { return mLastRepairStatus; }
    float getRepairStatusTimer() const { return mRepairStatusTimer; }
    int getLatencyIndex() const { return mLatencyIndex; }
    const Pos3& getLatencyPositionSlot(int slot) const { return mLatencyPositions[slot & 15]; }
    float getCollisionSkeletonTimer() const { return mCollisionSkeletonTimer; }

    // ---- Contacts (QVSoldierCollision.cpp) ----
    // Killing surfaces, obstacles, the vehicle just left, ladders, the generic response, the
    // ground contact and the landing of an explosion fall.
    bool handleCollision(IObject* other, const Vec3& speed, const Vec3& normal, const Vec3& position, int ownMaterial,
                         int otherMaterial) override;
    // A projectile of the team hit the soldier: its sound at most once every 3 s of world time.
    void projectileHit(int team);
    bool getOnTerrain() const { return mOnTerrain; }
    double getLastProjectileHitTime() const { return mLastProjectileHitTime; }

    // ---- Ladders and swimming (QVSoldierLadder.cpp) ----
    // The input step's ladder work on its copy of the input and the movement direction: take the
    // ladder touched (server), hold the soldier on the climbing line, climb by throttle and aim,
    // let go at the ends, in deep water or on jump.
    void handleClimbAction(io::PlayerInput& input, Vec3& direction);
    // No jumping while swimming.
    void handleSwimAction(io::PlayerInput& input, Vec3& direction);
    void startClimbing() override;
    void stopClimbing() override;
    void updateClimbing(float) {}
    // Starts and ends swimming by the water depth; holds a swimmer and a dead body 0.4 under the
    // surface.
    void updateSwimming(float dt);
    bool isSwimming() const override { return (mLowerBody.getCurrentStateFlags() & LBSwimming) != 0; }
    IObject* getLadder() const { return mLadder; }
    int getLadderMaterial() const { return mLadderMaterial; }
    float getClimbingPosition() const { return mClimbingPosition; }
    float getLadderRegrabTimer() const { return mLadderRegrabTimer; }
    // The climbing position that is not chosen yet.
    static constexpr float kNoClimbingPosition = -4711.0f;

    float getSpeedFactor() const { return mSpeedFactor; }
    anim::Skeleton* getSkeleton() const { return mSkeleton; }
    anim::Skeleton* getCollisionSkeleton() const { return mCollisionSkeleton; }
    geom::ISkeletonCollisionMesh* getSkeletonCollisionMesh() const { return mSkeletonCollisionMesh; }
    IPlayerObject* getParachutePart() const { return mParachutePart; }
    const std::vector<SoldierBoundPart>& getBoundParts() const { return mBoundParts; }
    const QVSoldierTemplate* getSoldierTemplate() const { return mSoldierTemplate; }
    float getHealStatus() const { return mHealStatus; }
    float getRepairStatus() const { return mRepairStatus; }
    int getkitMenuId() const { return mKitMenuId; }
    IObject* getContactObject() const { return mContactObject; }
    IObject* getExitedFromVehicle() const { return mExitedFromVehicle; }
    void setPhysicsBackStep(bool on) { mPhysicsBackStep = on; }
    bool getPhysicsBackStep() const { return mPhysicsBackStep; }
    int getNumStateBits() const { return kNumStateBits; }
    const Vec3& getPoseCameraPosition(int pose) const;

    // The skeleton's root transform: a turn by -pi/2 about the x axis.
    static const Mat4& rootRotation();

protected:
    ~QVSoldier() override;

private:
    // The input step's parts, in their order (QVSoldierInput.cpp): the parachute fall once the
    // soldier drops fast and high; the item's masking of fire, its zoom and recoil on the look
    // (returns the item, null without one); the crouch and lie transitions; the turn and its sway
    // within the turn limits (returns the body's turn); the aim's pitch within its limits; the
    // movement on the ground plane; and the physics' accelerations and gravity from it (returns the
    // movement left for the ground speed: none after a jump).
    void startFreeFall(IPhysicsNode* node, int parachuteFall);
    IItemObject* handleItemInput(io::PlayerInput& in, float& lookX, float& lookY);
    void handlePoseInput(const io::PlayerInput& in, int lowerFlags, float throttle, bool upperToo);
    float handleTurnInput(io::PlayerInput& in, float turn, bool firing, bool moving, bool seated, float swayLimit,
                          float dt);
    void pointUpDown(float look, bool seated);
    Vec3 groundMovement(const Vec3& direction, float throttle, float yaw) const;
    Vec3 pushBody(IPhysicsNode* node, Vec3 movement, bool climbing, float action, int lowerFlags);
    // The simulation step's parts (QVSoldierSimulation.cpp): off a ladder whose vehicle is wrecked,
    // and the body's up axis toward the world's up (alive and standing) or its ground (dead or
    // lying); the first camera turned by the aim and moved toward the pose's eye; the collision
    // skeleton brought to the drawn one now and then; and the dead body held on its ground, thrown
    // forward or backward when something pushes it fast. A dead body's upright turn may be handed
    // straight to its turn along the ground (`handOver`, kept when keepUpright answers true) instead
    // of being set on the body in between, where nothing in between reads the body's place
    // (handsUprightOver).
    bool keepUpright(IPhysicsNode* node, Mat4* handOver = nullptr);
    bool handsUprightOver(bool oncePerStep, float dt) const;
    void aimCamera();
    void followCollisionSkeleton(float dt);
    void updateDeadBody(IPhysicsNode* node, float dt, const Mat4* upright = nullptr);
    // The active item, when an item is active and its slot holds one, as an item.
    IItemObject* activeItemObject() const;
    // The field of view of first-person meshes: the object and each sibling after it, kit parts
    // skipped, and down each one's first child.
    static void setFirstPersonFov(IObject* first, float fov);
    // enableItem and enableItemForceNetwork: `network` for the latter.
    void switchItem(signed char slot, bool network);
    // The root parent's AI object learns that the soldier's equipment changed.
    void updateAIObject();
    // Message handling after the dead, parachute and put-away tests (QVSoldierMessages.cpp).
    void handleItemMessage(TemplateMessage message, IPlayer* player);
    // Calls `visit` with every object of the soldier's walk: the soldier and its siblings, then the
    // line of first children with their siblings, level by level.
    template <class Visit>
    void walkLevels(Visit visit);

    const QVSoldierTemplate* mSoldierTemplate;
    float mSpeedFactor = 1.0f;
    geom::ISkeletonCollisionMesh* mSkeletonCollisionMesh = nullptr;
    std::vector<int> mPcoPosIds;
    float mHealStatus = -1.0f;
    float mRepairStatus = -1.0f;
    float mLodValue = 0.0f;
    float mCameraDistance = 0.0f;
    int mKitMenuId = -1;
    bool mOccupied = false;
    bool mFirstPerson = false;
    float mFovModifier = 1.0f;
    Vec3 mFovPositionModifier{0.0f, 0.0f, 0.0f};
    bool mThirdPerson = true;
    IPlayerObject* mParachutePart = nullptr;
    anim::Skeleton* mSkeleton = nullptr;
    anim::Skeleton* mCollisionSkeleton = nullptr;
    std::vector<SoldierBoundPart> mBoundParts;
    anim::AnimationStateMachineInstance mCameraShakeBody;
    anim::AnimationStateMachineInstance mHandSignBody;
    // Animation, recoil and view.
    // The item in hand as an object, as a firearm (null for other items) and as an animated bundle.
    IObject* itemInHand() const;
    FireArms* fireArmsInHand() const;
    IAnimatedBundle* animatedItemInHand() const;
    // The first bound part that is an animated bundle: the head, which shows the face.
    IAnimatedBundle* headPart() const;
    // The two bodies' states of a frame (the visual update's in first person); answers the face
    // state a body asked for (-1: none) and, in `weaponState`, the weapon state the upper body's
    // new state gives the item in hand (-1: none).
    int updateBodyStates(float dt, bool frameUpdate, int& weaponState);
    // The skeleton's root: R3 with the character height as y translation.
    Mat4 heightRoot() const;
    void poseBoundParts(float dt);
    // The recoil curve at the count, times the item's deviation modifier and the drawn value.
    float recoilOffset(float value);
    float mPitchSway = 0.0f;
    float mTurnSway = 0.0f;
    float mStrafeTwist = 0.0f;
    float mStrafeTwistTarget = 0.0f;
    int mLastUpperOtherState = -1;
    float mSpeakTimer = 0.0f;
    RadioVoice mRadioVoice = -1;
    float mCurrentFovModifier = 1.0f;
    Vec3 mCurrentFovPosition{0.0f, 0.0f, 0.0f};
    float mUpRecoil = 0.0f;
    float mLeftRightRecoil = 0.0f;
    int mItemContainerType = -1;
    IPlayer* mOccupingPlayer = nullptr;
    std::list<ICameraObject*> mCameras;
    std::map<int, IPlayerControlObject*> mPcos;
    std::list<IPlayerObject*> mPlayerInputObjects;
    std::vector<int> mKitPartIds;
    int mKitId = -1;
    int mTeam = 0;
    IObject* mContactObject = nullptr;
    IObject* mExitedFromVehicle = nullptr;
    bool mPhysicsBackStep = false;
    io::PlayerInput mPlayerInput;
    // Simulation, contacts and ladders.
    // Places the soldier on the ladder at the climbing line's point nearest to `at`.
    void placeOnLadder(const Vec3& at);
    void holdUnderSurface(const Pos3& at, float water);
    // The body's reaction to a killing hit and to one it survives (handleDamage's steps).
    void playDeath(bool backHit, int hitBone);
    void playHit(bool backHit);
    int mLatencyIndex = 0;
    Pos3 mLatencyPositions[16]{};
    float mLastRepairStatus = -1.0f;
    float mRepairStatusTimer = 0.0f;
    float mCollisionSkeletonTimer = 0.0f;
    Vec3 mContactNormal{0.0f, 1.0f, 0.0f};
    bool mOnTerrain = false;
    bool mSlowed = false;
    double mLastProjectileHitTime = -1.0e9;
    int mLadderMaterial = 0;
    IObject* mLadder = nullptr;
    float mClimbingPosition = kNoClimbingPosition;
    float mLadderRegrabTimer = 0.0f;
    // The camera's turn of the last aim and the two angles' bits it was made from: an aim that did
    // not change reuses the turn.
    Mat4 mAimTurn = Mat4::getIdentity();
    uint32_t mAimPitchBits = 0;
    uint32_t mAimYawBits = 0;
    bool mHasAimTurn = false;
};

// The point of the ladder's climbing line (0.48 in front of its plane) nearest to p; the first
// call of a climb (c at the marker) chooses the sideways position c, 0.4 inside the ladder's edges.
Vec3 getLadderClosestPosition(const Vec3& p, float& c, IObject* ladder);
// The object's position in the ladder's coordinates; (0, 0, 0) for a ladder without geometry.
Vec3 getRelativeLadderPosition(IObject* object, IObject* ladder);

}  // namespace vosk::zarn::world
