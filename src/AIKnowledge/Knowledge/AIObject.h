#pragma once
// The AI component of a world object made from an AI template: a primary object that stands for
// the whole world object, with one object plug-in per template plug-in, and one information
// record for each side that asks about it. It keeps its template alive, so that an AI reset,
// which empties the template registry, leaves existing objects with their description.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::zarn::world {
class FireArms;
class FireArmsBundle;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class AIObjectPlugIn {
public:
    AIObjectPlugIn(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn)
        : mOwner(owner), mTemplate(std::move(templatePlugIn)) {}
    virtual ~AIObjectPlugIn() = default;
    int getId() const { return mTemplate->getId(); }
    AITemplatePlugIn* getTemplate() const { return mTemplate.get(); }
    // The information plug-in of this capability for a side's record; null for none.
    virtual InformationPlugIn* createInformationPlugIn(Information* information, bool real);
    virtual void init() {}
    virtual void update() {}
    virtual void positionChanged() {}
    // The physics of the object a physical plug-in stands for, switched on and off for a side;
    // only the physical kind has any.
    virtual bool hasPhysicsEnabled() const { return false; }
    virtual void enablePhysics(int /*side*/) {}
    // True when the physics was switched off.
    virtual bool disablePhysics(int /*side*/) { return false; }

protected:
    AIObject* mOwner;
    std::shared_ptr<AITemplatePlugIn> mTemplate;
};

// The unit capability of an AI object: whether a player occupies the unit (a vehicle, a seat, a
// soldier), who, and which vehicle a soldier sits in.
class AIObjectUnit final : public AIObjectPlugIn {
public:
    using AIObjectPlugIn::AIObjectPlugIn;
    // The player-control object of the unit's world object, or of the nearest ancestor that is
    // one, decides; a unit without one is not occupied.
    bool isOccupied() const;
    // The AI object of the occupant's own object (his soldier) while occupied; else null.
    AIObject* getOccupier() const;
    // For a soldier, the AI object of the first player-control object above it; else null.
    AIObject* getOccupiedObject() const;
    bool hasExposedSoldier() const;
    // The template's select key (the input that takes this seat) and whether bots reach the unit
    // without a path search (14 and false without a unit template).
    int getSelectKey() const;
    bool useNoPathfindingToGetToObject() const;
    // The game time a human player last left the unit (-1000 until one has).
    float getLastPlayerPossesionTime() const { return mLastPlayerPossesionTime; }
    void setLastPlayerPossesionTime(float time) { mLastPlayerPossesionTime = time; }

private:
    float mLastPlayerPossesionTime = -1000.0f;
};

// The mobile capability of an AI object: its template's path-finding vehicle type and driving
// values.
class AIObjectMobile final : public AIObjectPlugIn {
public:
    using AIObjectPlugIn::AIObjectPlugIn;
    int getVehicleNumber() const { return source().vehicleNumber; }
    float getMaxSpeed() const { return source().maxSpeed; }
    float getTurnRadius() const { return source().turnRadius; }
    // Whether the object turns on the spot (its template's "isTurnable").
    bool isTurnable() const { return source().isTurnable; }
    float getLodHeight() const { return source().lodHeight; }
    // Seconds ahead that collision avoidance predicts at the object's speed.
    float getAvoidCollisionLookAhead() const { return source().avoidCollisionLookAhead; }

private:
    // The plug-in is made only from a mobile template.
    const AITemplateMobile& source() const { return *static_cast<const AITemplateMobile*>(mTemplate.get()); }
};

// The control information of a vehicle bots drive or a gun position they man: its template's
// inputs and tuning, and how far its camera (its gun) turns. The camera's rest pose is the
// object's own frame.
class AIObjectControlInfo : public AIObjectPlugIn {
public:
    using AIObjectPlugIn::AIObjectPlugIn;
    // The bit set of the inputs that drive the vehicle (0 without a control template).
    int getDriveControls() const;
    float getThrottleSensitivity() const { return source().throttleSensitivity; }
    float getPitchSensitivity() const { return source().pitchSensitivity; }
    float getRollSensitivity() const { return source().rollSensitivity; }
    float getYawSensitivity() const { return source().yawSensitivity; }
    float getPitchLookAhead() const { return source().pitchLookAhead; }
    float getRollLookAhead() const { return source().rollLookAhead; }
    float getYawLookAhead() const { return source().yawLookAhead; }
    float getPitchScale() const { return source().pitchScale; }
    float getRollScale() const { return source().rollScale; }
    float getYawScale() const { return source().yawScale; }
    float getMaxSpeedBumpinessFallOff() const { return source().maxSpeedBumpinessFallOff; }
    int getDriveThrottleControl() const { return source().driveThrottleControl; }
    int getDriveTurnControl() const { return source().driveTurnControl; }
    int getLookVerticalControl() const { return source().lookVerticalControl; }
    int getLookHorizontalControl() const { return source().lookHorizontalControl; }
    int getAimVerticalControl() const { return source().aimVerticalControl; }
    int getAimHorizontalControl() const { return source().aimHorizontalControl; }
    const zarn::Vec3& getCameraRelativeMinRotation() const { return source().cameraRelativeMinRotation; }
    const zarn::Vec3& getCameraRelativeMaxRotation() const { return source().cameraRelativeMaxRotation; }

    // Takes the camera's rest pose from the object into the template, once per template.
    void init() override;
    // The absolute transformation of the active camera of the player-control object; the AI
    // object's own without one.
    zarn::Mat4 getCameraTransformation() const;
    // The camera's rest pose carried along with the object: the relative base transform times the
    // object's transformation.
    void getCameraBaseTransformation(zarn::Mat4& out) const;
    // Where that rest pose stands: its translation.
    void getCameraBasePos(zarn::Vec3& out) const;
    // The yaw and pitch of the camera's direction of fire against its rest pose, as (yaw, pitch, 0).
    void getCameraRelativeRotation(zarn::Vec3& out) const;
    // Whether a world direction lies within the camera's limits (an axis from -pi to pi always
    // passes); the full test checks pitch, then yaw.
    bool validateCameraDirectionYaw(const zarn::Vec3& direction) const;
    bool validateCameraDirectionPitch(const zarn::Vec3& direction) const;
    bool validateCameraDirection(const zarn::Vec3& direction) const;
    // The yaw and pitch of a direction against a camera base (rows right, up, forward).
    static float yawAgainst(const zarn::Mat4& base, const zarn::Vec3& direction);
    static float pitchAgainst(const zarn::Mat4& base, const zarn::Vec3& direction);

private:
    // The plug-in is made only from a control-information template.
    const AITemplateControlInfo& source() const { return *static_cast<const AITemplateControlInfo*>(mTemplate.get()); }
    zarn::Mat4 objectTransformation() const;
};

// The control information of an aircraft: in addition its climb and roll limits (radians) and
// the inputs of its roll and pitch.
class AIObjectControlInfo3d final : public AIObjectControlInfo {
public:
    using AIObjectControlInfo::AIObjectControlInfo;
    float getMaxClimbAngle() const { return source3d().maxClimbAngle; }
    float getMaxRollAngle() const { return source3d().maxRollAngle; }
    int getDriveRollControl() const { return source3d().driveRollControl; }
    int getDrivePitchControl() const { return source3d().drivePitchControl; }

private:
    // The plug-in is made only from a three-dimensional control-information template.
    const AITemplateControlInfo3d& source3d() const { return *static_cast<const AITemplateControlInfo3d*>(getTemplate()); }
};

class AIWeapon;

// The armament of an object: its weapons in eight slots (0 to 7) and the active one. `init` and
// `update` fill the slots from the weapons of the object's player-control object, each in the
// slot its template's activation and fire inputs give; a weapon holds a reference while in a slot.
class AIObjectArmament final : public AIObjectPlugIn {
public:
    static constexpr int kWeaponSlots = 8;
    using AIObjectPlugIn::AIObjectPlugIn;
    ~AIObjectArmament() override;
    AIObjectArmament(const AIObjectArmament&) = delete;
    AIObjectArmament& operator=(const AIObjectArmament&) = delete;

    // Empties the slots and fills them from the player-control object's weapons in list order (a
    // later weapon of the same slot replaces an earlier one); an object that is no player-control
    // object is reported and keeps no weapon.
    void init() override;
    // The slots follow the weapons the object carries now.
    void update() override;
    void traverseObject(zarn::world::IObject* object);

    // Holds a reference to the weapon (null empties the slot); an id outside 0 to 7 is ignored.
    void setWeapon(int id, AIWeapon* weapon);
    AIWeapon* getWeapon(int id) const;
    // The eight slots in order, empty ones null.
    const std::vector<AIWeapon*>& getWeapons() const { return mWeapons; }
    // For the object's own side only: the slot (0 for one outside 0 to 7).
    void setActiveWeapon(int index, int side);
    // A vehicle's: the set slot when it holds a weapon, else the lowest filled one (-1 for none). A
    // soldier's: the item in his hand less 1 (-1 for none). An object without a template (a
    // stand-in) answers its set slot while that holds a weapon, else -1.
    int getActiveWeapon() const;
    // The slot of a weapon by its template's inputs: PIMenuSelect1 to 8 give 0 to 7, PINone gives 0
    // with PIFire and 1 with any other fire input; any other activation is reported and gives -1.
    static int getWeaponIdFromActivationId(int activation, int fire);
    // For the object's own side only: refills every weapon by the fraction of its full ammunition.
    void rearm(float fraction, int side);

private:
    std::vector<AIWeapon*> mWeapons = std::vector<AIWeapon*>(kWeaponSlots, nullptr);
    int mActive = 0;
};


class AIObject final : public IAIObject {
public:
    AIObject(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object);
    AIObject(const AIObject&) = delete;
    AIObject& operator=(const AIObject&) = delete;

    int32_t addRef() override;
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;

    // A primary links the secondary parts of its world object's tree: its next siblings and its
    // children, depth first, stopping at any other primary.
    void init() override;
    void setSide(int side) override { mSide = side; }
    int getSide() const override { return mSide; }
    void update() override;
    void positionChanged() override;
    zarn::world::IObject* getObject() const override { return mObject; }

    // Side 0 is reported ("iSide != 0") and answers no handle, as does a negative side.
    uint32_t getInformation(int side) override;
    uint32_t getFlags() const override { return mTemplate->getFlags(); }
    int getSoldierPose() const override;
    // Where a soldier's eye is in the pose (1 standing, 2 crouching, 3 lying), in his own frame;
    // (0, 0, 0) for an object that is no soldier or another pose.
    zarn::Vec3 getSoldierPoseCameraPosition(int pose) const;

    // A primary object stands for a whole world object; a secondary one (its template says so)
    // for a part of one: a seat, a turret, a carried item.
    bool isPrimary() const { return !mTemplate->secondary; }
    // A secondary's primary (null before it is linked); a primary is its own.
    AIObject* getPrimaryObject() { return isPrimary() ? this : mPrimary; }
    // A primary ignores it.
    void setPrimaryObject(AIObject* primary);
    // A primary keeps its secondaries in the order they were linked; a secondary ignores it.
    void registrateSecondaryPosition(AIObject* secondary);
    bool hasSecondaryPosition() const { return !mSecondaries.empty(); }
    // The walk over a primary's secondaries: the first sets `iterator` to 1, each next one moves it
    // on; at the end (and for a secondary) null with the iterator -1.
    AIObject* getFirstSecondaryObject(int& iterator) const;
    AIObject* getSecondaryObject(int& iterator) const;
    // The object plug-in of the kind, or null.
    AIObjectPlugIn* getPlugIn(int kind) const;
    void addPlugIn(AIObjectPlugIn* plugIn);
    // The weapon the object fired last (null for none), held with a reference; the weapon keeps
    // the time of that shot.
    AIWeapon* getLastFiredWeapon() const { return mLastFiredWeapon; }
    void weaponFired(AIWeapon* weapon, float time);
    AITemplate* getTemplate() const { return mTemplate.get(); }
    const std::string& getAIName() const { return mTemplate->getName(); }
    // The name of the world object's object template ("" without one).
    std::string getObjectTypeName() const;
    // The world object's own name ("" without one).
    std::string getName() const;
    // Whether an object spawner still holds the object, and that spawner's AI object. The
    // spawner sets itself while it holds the object and null when it lets go of it (or goes).
    bool getObjectSpawnerHolding() const { return mHoldingSpawner != nullptr; }
    AIObject* getObjectSpawner() const { return mHoldingSpawner; }
    void setObjectSpawnerHolding(AIObject* spawner) { mHoldingSpawner = spawner; }
    // Lets the spawner that made the object's player-control object (the object or its nearest
    // ancestor that is one) stop holding it, when it still counts that object as its last one.
    void releaseObjectFromSpawner();
    // Moves the world object, for a caller of the object's own side only: false, nothing moved,
    // for another side or without a world object.
    bool setTransformation(const zarn::Mat4& transformation, int side);
    bool isOfType(int type) const {
        return type >= 0 && type < 32 && (static_cast<uint32_t>(mTemplate->types) & (1u << type)) != 0;
    }

private:
    ~AIObject();

    std::shared_ptr<AITemplate> mTemplate;
    zarn::world::IObject* mObject;  // the world object owns this component
    int mSide;
    int32_t mRefs = 1;
    AIWeapon* mLastFiredWeapon = nullptr;
    AIObject* mHoldingSpawner = nullptr;
    std::array<std::unique_ptr<AIObjectPlugIn>, AOKNumberOfKinds> mPlugIns;
    // This object's record for a side, which it owns, and the handle the table gave it.
    struct SideInformation {
        uint32_t handle = kNoInformation;
        std::unique_ptr<Information> record;
        uint32_t table = 0;  // the serial of the table that issued the handle
    };
    std::vector<SideInformation> mInformation;  // by side
    // The object tree: a secondary's primary, a primary's secondaries. Each end lets the other go
    // when it is destroyed, so neither keeps a pointer to an object that is gone.
    AIObject* mPrimary = nullptr;
    std::vector<AIObject*> mSecondaries;
    void linkSecondaries(zarn::world::IObject* object);
};

}  // namespace vosk::qv::ai

namespace vosk::qv::ai {

// The AI weapon of a world object made from a weapon template.
class AIWeapon final : public IWeapon {
public:
    AIWeapon(std::shared_ptr<WeaponTemplate> weaponTemplate, zarn::world::IObject* object)
        : mTemplate(std::move(weaponTemplate)), mObject(object) {}
    AIWeapon(const AIWeapon&) = delete;
    AIWeapon& operator=(const AIWeapon&) = delete;

    int32_t addRef() override { return ++mRefs; }
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;
    // Once its object is initialised: a firearm (each firearm of a bundle) tells the weapon of each
    // shot (its time of firing follows the AI's game time), and the first weapon of a template
    // completes the template from its firearm (a bundle's first one): the drag and gravity of its
    // projectile, exit velocity while the script gave none, rounds per magazine and in all. A
    // bundle takes its heat and auto-reload flags from its first firearm every time.
    void init() override;
    // Called by the firearm at each shot.
    void fire();
    // The kind of weapon: 0 over a firearm, 1 over a bundle of firearms, 2 over anything else.
    int getId() const;
    // A known copy of the live weapon: what another side saw of it at its last update (rounds and
    // magazines, where it was, whether it was ready, its heat). Everything else reads through to
    // the live weapon's object and template; it never registers for shots (its time of firing
    // stays -1) and takes no fake fire. Null for a weapon over neither a firearm nor a bundle.
    static AIWeapon* makeKnown(const AIWeapon& live);
    bool isKnown() const { return mKnown != nullptr; }
    // A known copy takes the live weapon's values again; a live weapon has nothing to refresh.
    bool update();
    // Over the same firearm or bundle.
    bool sameAs(const AIWeapon& other) const { return getId() == other.getId() && mObject == other.mObject; }
    WeaponTemplate* getTemplate() const { return mTemplate.get(); }
    zarn::world::IObject* getObject() const { return mObject; }
    // The AI game time of the weapon's last shot (-1 before the first).
    float getTimeOfFiring() const { return mTimeOfFiring; }
    void setTimeOfFiring(float time) { mTimeOfFiring = time; }
    // Gives the firearm the fraction of its full ammunition (rounds per magazine times magazines):
    // whole rounds now, the part of a round kept for the next refill. A negative or NaN goal is
    // reported and gives nothing; a weapon with unlimited ammunition needs none.
    void refillAmmo(float fraction);
    float getReloadRemainder() const { return mReloadRemainder; }
    // The rounds in each magazine, the one in use first (none for a weapon that is no firearm),
    // and their count: -1 when the firearm's ammunition is unlimited.
    const std::vector<int>& getMags() const;
    int getNMags() const;
    // The rounds left in all magazines of the firearm or bundle (-1: unlimited; 0: it cannot fire
    // now, and so for a weapon that is neither).
    int getAmmo() const;
    // Whether the firearm reloads by itself, whether it heats up when fired steadily (a thrown
    // weapon never does) and its heat now; a bundle answers what its first firearm gave it at init
    // and that firearm's heat. False and 0 for a weapon over neither.
    bool hasAutoReload() const;
    bool hasHeat() const;
    float getHeat() const;
    // Whether the firearm can fire now (a bundle always can, a weapon over neither never).
    bool isReadyToFire() const;
    // Where projectiles leave the weapon, in its own frame: the firearm template's projectile
    // position; (0, 0, 0) for a bundle (reported: bundles are no longer built) or anything else.
    const zarn::Vec3& getProjectileOrigin() const;
    // Where the weapon fires from in the world: its firearm's (or bundle's) firing position, the
    // camera's of its soldier for a firearm that fires along the camera; the object's own position
    // for anything else ((0, 0, 0) without an object).
    zarn::Pos3 getPosition() const;

    // What the aim and the plans read of the weapon's object besides: the frame its shots leave
    // along (the firearm's firing frame by the same rule; the identity without an object) and how
    // long a reload takes (no time for a weapon over no firearm).
    zarn::Mat4 getAbsoluteTransformation() const;
    float getReloadTime() const;
    float getExitVelocity() const { return mTemplate->exitVelocity; }
    float getGravityModifier() const { return mTemplate->gravityModifier; }
    // Fake fire: the firearm fires without real projectiles.
    bool setFakeFire(bool on);
    bool getFakeFire() const;
    // The firearm's aiming deviation for a bot of the skill (0 to 1) that has aimed at its target
    // since `since` (AI game time), plus the share of `extra` the skill leaves.
    void setBotSkill(float skill, float since, float extra);

private:
    ~AIWeapon();
    class FireCallback;
    FireCallback* mCallback = nullptr;  // owned; made by init

    std::shared_ptr<WeaponTemplate> mTemplate;
    zarn::world::IObject* mObject;
    int32_t mRefs = 1;
    float mTimeOfFiring = -1.0f;
    float mReloadRemainder = 0.0f;
    // What the object is, found at the first question: the weapon is made while its object is
    // still being built.
    mutable zarn::world::FireArms* mFireArms = nullptr;
    mutable zarn::world::FireArmsBundle* mBundle = nullptr;
    mutable bool mKindKnown = false;
    void findKind() const;
    // The firearm itself, or a bundle's first firearm child; null without one.
    zarn::world::FireArms* firstFireArms() const;
    float getHeatOfBundle() const;
    // The live weapon's firing frame and position, as getAbsoluteTransformation and getPosition
    // describe them.
    zarn::Mat4 firingFrame() const;
    zarn::Pos3 firingPosition() const;
    // Completes the template from the firearm's projectile: its drag over its mass, its gravity
    // modifier and material.
    void readProjectile(const zarn::world::FireArms& firearm);
    bool mBundleHeat = false;        // a bundle's, from its first firearm at init
    bool mBundleAutoReload = false;
    struct Snapshot {
        zarn::Pos3 position{0.0f, 0.0f, 0.0f};
        zarn::Mat4 transformation = zarn::Mat4::getIdentity();
        float ammunition = 0.0f;
        std::vector<int> mags;
        bool ready = false;
        float heat = 0.0f;
    };
    std::unique_ptr<Snapshot> mKnown;  // a known copy's
};

}  // namespace vosk::qv::ai
