#pragma once
// The AI component of a world object made from an AI template: a primary object that stands for
// the whole world object, with one object plug-in per template plug-in, and one information
// record for each side that asks about it. It keeps its template alive, so that an AI reset,
// which empties the template registry, leaves existing objects with their description.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/InstanceObserverManager.h"
#include "AIKnowledge/Knowledge/Weapon.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"

namespace vosk::zarn::world {
class FireArms;
class FireArmsBundle;
class ObjectSpawner;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class IAIInformationGrid;

class AIObjectPlugIn {
public:
    AIObjectPlugIn(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn)
        : mOwner(owner), mTemplate(std::move(templatePlugIn)) {}
    virtual ~AIObjectPlugIn() = default;
    int getId() const { return mTemplate->getId(); }
    AITemplatePlugIn* getTemplate() const { return mTemplate.get(); }
    // The information plug-in of this capability for a side's record; null for none.
    virtual InformationPlugIn* createInformationPlugIn(Information* information, bool real);
    // The same for the record under a handle: null after a report when nothing is registered
    // under it. The plug-in hears of the handle in every case (informationAsked).
    InformationPlugIn* createInformationPlugIn(uint32_t handle, bool real);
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
    virtual void informationAsked(uint32_t /*handle*/) {}
    AIObject* mOwner;
    std::shared_ptr<AITemplatePlugIn> mTemplate;
};

// The cover capability of an AI object: the portals of its world object's own portal mesh.
class AIObjectCover final : public AIObjectPlugIn, public IAICoverPortals, public AIPooled<AIObjectCover, 30> {
public:
    using AIPooled<AIObjectCover, 30>::operator new;
    using AIPooled<AIObjectCover, 30>::operator delete;
    using AIObjectPlugIn::AIObjectPlugIn;
    // Initialises the template from this object when it is not yet, then reports an object whose
    // portal mesh has portals when the template has none, or the other way round.
    void init() override;
    // The portal count of the object's own portal mesh (0 without one), after the same report.
    unsigned getPortalCount() const override;
    unsigned getPortalVertexCount(unsigned portal) const override;
    zarn::Vec3 getPortalVertex(unsigned portal, unsigned vertex) const override;
    // A new outline, the caller's: the template's seen through the AI object's transformation.
    // Null, reported with the object template's name, while the template has none.
    zarn::PlanePolygon* getObjectOutline() const;
    // The same through the given transformation; null, without a report, while there is none.
    zarn::PlanePolygon* getObjectOutline(const zarn::Mat4& transform) const;
    // The template's.
    zarn::Vec3 getPortalNormal(unsigned portal) const override { return source().getPortalNormal(portal); }
    zarn::Vec3 getPortalCenter(unsigned portal) const override { return source().getPortalCenter(portal); }
    float getPortalXZExtentR(unsigned portal) const { return source().getPortalXZExtentR(portal); }
    float getPortalXZExtentL(unsigned portal) const { return source().getPortalXZExtentL(portal); }
    float getCoverValue() const { return source().getCoverValue(); }
    float getHeight() const { return source().getHeight(); }
    float getTransparency() const { return source().getTransparency(); }
    int getPathfindingPlaneCount() const { return source().getPathfindingPlaneCount(); }
    zarn::Vec3 getPathfindingPlaneCorner(int plane, int corner) const {
        return source().getPathfindingPlaneCorner(plane, corner);
    }
    const zarn::PlanePolygon* getLocalObjectOutline() const { return source().getObjectOutline(); }
    // The portal's vertices from the object's portal mesh; reported, and left empty, without one.
    void getPortal(unsigned portal, std::vector<zarn::Vec3>& out) const;

private:
    const zarn::geom::IPortalMesh* mesh() const;
    AITemplateCover& source() const { return *static_cast<AITemplateCover*>(mTemplate.get()); }
};

// The unit capability of an AI object: whether a player occupies the unit (a vehicle, a seat, a
// soldier), who, and which vehicle a soldier sits in; its battle strengths (the armament fills
// them from the weapons with rounds) and strategic strengths (a soldier's from his kit).
class AIObjectUnit final : public AIObjectPlugIn, public AIPooled<AIObjectUnit, 20> {
public:
    using AIPooled<AIObjectUnit, 20>::operator new;
    using AIPooled<AIObjectUnit, 20>::operator delete;
    AIObjectUnit(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn);
    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    // Until the template has read its first player-control object, the world object's
    // player-control object (reported when there is none) fills it; then the strategic
    // strengths: a soldier's from the AI kit template his kit names, else the template's.
    void init() override;
    // As init, so that a soldier's strategic strengths follow his kit.
    void update() override { init(); }
    // The player-control object of the unit's world object, or of the nearest ancestor that is
    // one, decides; a unit without one is not occupied.
    bool isOccupied() const;
    // The AI object of the occupant's own object (his soldier) while occupied; else null.
    AIObject* getOccupier() const;
    // For a soldier, the AI object of the first player-control object above it; else null.
    AIObject* getOccupiedObject() const;
    // The entry radius of the unit's entry point; 0 without a player-control object or an entry
    // point.
    float getEntryRadius() const;
    bool hasExposedSoldier() const;
    // The template's select key (the input that takes this seat) and whether bots reach the unit
    // without a path search (14 and false without a unit template).
    int getSelectKey() const;
    bool useNoPathfindingToGetToObject() const;
    bool getAlwaysTargetSoldier() const;
    int getEquipmentType() const;
    uint32_t getMaxAmmo() const;
    int getAmmo() const { return 0; }
    // The unit's own strengths, one per battle strength type and per strategic strength; an
    // index outside the table reads 0, and is refused with a warning when set.
    const std::vector<int>& getBattleStrengths() const { return mBattleStrengths; }
    const std::vector<int>& getStrategicStrengths() const { return mStrategicStrengths; }
    int getBattleStrength(int index) const;
    int getStrategicStrength(int index) const;
    void setBattleStrength(int index, int value);
    void setStrategicStrength(int index, int value);
    // The game time a human player last left the unit (-1000 until one has).
    float getLastPlayerPossesionTime() const { return mLastPlayerPossesionTime; }
    void setLastPlayerPossesionTime(float time) { mLastPlayerPossesionTime = time; }

private:
    const AITemplateUnit* unitTemplate() const;
    std::vector<int> mBattleStrengths;
    std::vector<int> mStrategicStrengths;
    float mLastPlayerPossesionTime = -1000.0f;
};

// The mobile capability of an AI object: its template's path-finding vehicle and driving values,
// the live speeds of its physics node, the last position path finding accepted for its vehicle
// and the portal through which it last entered a sector.
class AIObjectMobile final : public AIObjectPlugIn, public AIPooled<AIObjectMobile, 20> {
public:
    using AIPooled<AIObjectMobile, 20>::operator new;
    using AIPooled<AIObjectMobile, 20>::operator delete;
    AIObjectMobile(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn);
    // Lets go of the portal events first, so that none reaches a plug-in that is gone.
    ~AIObjectMobile() override;
    AIObjectMobile(const AIObjectMobile&) = delete;
    AIObjectMobile& operator=(const AIObjectMobile&) = delete;

    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    // Subscribes to the object's portal passings, checks that it has physics and takes its
    // position as valid when path finding accepts it (a debug line when not).
    void init() override;
    // Remembers the new position when path finding accepts it.
    void positionChanged() override;
    bool getValidPosition(zarn::Pos3& out) const;
    // Whether path finding accepts a position for the object's vehicle (every position for a
    // vehicle without maps, and without the service).
    bool acceptsPosition(const zarn::Pos3& position) const;
    bool hasValidPosition() const { return mHasValidPosition; }
    // The physics node's speeds; zero without a node.
    zarn::Vec3 getSpeed() const;
    zarn::Vec3 getRotationalSpeed() const;
    float getSpeedMagnitude() const;
    // From the minimum at standstill to the maximum at the template's maximum speed; the minimum
    // without a physics node.
    float getSoundSphereRadius() const;
    // The AI object of the sector the object is in; null outside every sector or without AI.
    AIObject* getSector() const;
    int getLastPassedPortal() const { return mLastPassedPortal; }

    int getVehicleNumber() const { return source().vehicleNumber; }
    float getMaxSpeed() const { return source().maxSpeed; }
    float getTurnRadius() const { return source().turnRadius; }
    float getDrag() const { return source().drag; }
    float getCoverSearchRadius() const { return source().coverSearchRadius; }
    // Whether the object turns on the spot (its template's "isTurnable").
    bool isTurnable() const { return source().isTurnable(); }
    float getLodHeight() const { return source().lodHeight; }
    float getSoundSphereRadiusMax() const { return source().soundSphereRadiusMax; }
    float getSoundSphereRadiusMin() const { return source().soundSphereRadiusMin; }
    float getHearingProbabilityMax() const { return source().hearingProbabilityMax; }
    float getHearingProbabilityMin() const { return source().hearingProbabilityMin; }
    // Seconds ahead that collision avoidance predicts at the object's speed.
    float getAvoidCollisionLookAhead() const { return source().avoidCollisionLookAhead; }

    // Told of the object's portal passings: entering a sector keeps the portal, leaving one
    // forgets it.
    class PortalEventCallback final : public zarn::world::IPortalEventCallback {
    public:
        explicit PortalEventCallback(AIObjectMobile* owner) : mOwner(owner) {}
        void handleEvent(zarn::world::PortalEvent* event) override;

    private:
        AIObjectMobile* mOwner;
    };

private:
    // The plug-in is made only from a mobile template.
    const AITemplateMobile& source() const { return *static_cast<const AITemplateMobile*>(mTemplate.get()); }
    // The portal component of the object, when it has one.
    zarn::world::IPortalPassing* portalPassing() const;
    void subscribe(bool on);

    int mLastPassedPortal = -1;
    std::unique_ptr<PortalEventCallback> mPortalCallback;
    zarn::Pos3 mLastValidPosition{0.0f, 0.0f, 0.0f};
    bool mHasValidPosition = false;
    bool mSubscribed = false;
};

// The control information of a vehicle bots drive or a gun position they man: its template's
// inputs and tuning, and how far its camera (its gun) turns from its rest pose on the vehicle.
// It holds no state of its own: every answer comes from the live objects and the template.
class AIObjectControlInfo : public AIObjectPlugIn, public AIPooled<AIObjectControlInfo, 20> {
public:
    using AIPooled<AIObjectControlInfo, 20>::operator new;
    using AIPooled<AIObjectControlInfo, 20>::operator delete;
    using AIObjectPlugIn::AIObjectPlugIn;
    ~AIObjectControlInfo() override = default;
    // The own side's record gets an IPIControlInfo; the other sides' none.
    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    using AIObjectPlugIn::createInformationPlugIn;
    // Reports an object that is no player-control object, then lets the template learn the
    // camera's rest pose from the object (once per template).
    void init() override;

    // The template's masks.
    int getDriveControls() const { return source().getDriveControls(); }
    int getAimControls() const { return source().getAimControls(); }
    int getLookControls() const { return source().getLookControls(); }
    float getThrottleSensitivity() const { return source().throttleSensitivity; }
    float getPitchSensitivity() const { return source().pitchSensitivity; }
    float getRollSensitivity() const { return source().rollSensitivity; }
    float getYawSensitivity() const { return source().yawSensitivity; }
    float getThrottleLookAhead() const { return source().throttleLookAhead; }
    float getPitchLookAhead() const { return source().pitchLookAhead; }
    float getRollLookAhead() const { return source().rollLookAhead; }
    float getYawLookAhead() const { return source().yawLookAhead; }
    float getThrottleScale() const { return source().throttleScale; }
    float getPitchScale() const { return source().pitchScale; }
    float getRollScale() const { return source().rollScale; }
    float getYawScale() const { return source().yawScale; }
    float getLookVerticalSensitivity() const { return source().lookVerticalSensitivity; }
    float getLookHorizontalSensitivity() const { return source().lookHorizontalSensitivity; }
    float getLookVerticalLookAhead() const { return source().lookVerticalLookAhead; }
    float getLookHorizontalLookAhead() const { return source().lookHorizontalLookAhead; }
    float getLookVerticalScale() const { return source().lookVerticalScale; }
    float getLookHorizontalScale() const { return source().lookHorizontalScale; }
    float getMaxSpeedBumpinessFallOff() const { return source().maxSpeedBumpinessFallOff; }
    int getDriveThrottleControl() const { return source().driveThrottleControl; }
    int getDriveTurnControl() const { return source().driveTurnControl; }
    int getLookVerticalControl() const { return source().lookVerticalControl; }
    int getLookHorizontalControl() const { return source().lookHorizontalControl; }
    int getAimVerticalControl() const { return source().aimVerticalControl; }
    int getAimHorizontalControl() const { return source().aimHorizontalControl; }
    const zarn::Vec3& getCameraRelativeMinRotation() const { return source().cameraRelativeMinRotation; }
    const zarn::Vec3& getCameraRelativeMaxRotation() const { return source().cameraRelativeMaxRotation; }

    // The absolute transformation of the active camera of the player-control object; the AI
    // object's own without one (and, after a report, when the object is no player-control object
    // or its camera no world object).
    zarn::Mat4 getCameraTransformation() const;
    // The camera's rest pose carried along with the object: the relative base transform times the
    // object's transformation (row vectors).
    void getCameraBaseTransformation(zarn::Mat4& out) const;
    // The rows of S x R (S the object's transformation, R the relative base transform): right, up,
    // direction of fire, and the position (S's translation carried through R with its own).
    void getCameraBaseRight(zarn::Vec3& out) const;
    void getCameraBaseUp(zarn::Vec3& out) const;
    void getCameraBaseDof(zarn::Vec3& out) const;
    void getCameraBasePos(zarn::Vec3& out) const;
    // The yaw and pitch of the camera's direction of fire against its rest pose, as (yaw, pitch, 0).
    void getCameraRelativeRotation(zarn::Vec3& out) const;
    // Whether a world direction (taken as it is, not normalised) lies within the camera's limits;
    // an axis from exactly -pi to pi passes without an angle. The full test checks pitch, then yaw.
    bool validateCameraDirectionYaw(const zarn::Vec3& direction) const;
    bool validateCameraDirectionPitch(const zarn::Vec3& direction) const;
    bool validateCameraDirection(const zarn::Vec3& direction) const;
    // The same for the direction from the rest pose's position to a point (normalised unless its
    // squared length is within 1.1920929e-7 of 1); false for the position itself.
    bool validateCameraDirectionByPos(const zarn::Pos3& position) const;
    // The yaw and pitch of a direction against a camera base (rows right, up, forward): yaw the
    // arc sine of right . dir, carried to the far side (sign(yaw) x pi - yaw, sign 0 for 0) when
    // forward . dir is 0 or below; pitch minus the arc sine of up . dir.
    static float yawAgainst(const zarn::Mat4& base, const zarn::Vec3& direction);
    static float pitchAgainst(const zarn::Mat4& base, const zarn::Vec3& direction);

private:
    // The plug-in is made only from a control-information template.
    const AITemplateControlInfo& source() const { return *static_cast<const AITemplateControlInfo*>(mTemplate.get()); }
    zarn::Mat4 objectTransformation() const;
    // The rows of S x R.
    zarn::Mat4 baseRows() const;
};

// The control information of an aircraft: in addition its climb and roll limits and the inputs
// of its roll and pitch, and of the throttle and roll used while aiming.
class AIObjectControlInfo3d final : public AIObjectControlInfo, public AIPooled<AIObjectControlInfo3d, 20> {
public:
    using AIPooled<AIObjectControlInfo3d, 20>::operator new;
    using AIPooled<AIObjectControlInfo3d, 20>::operator delete;
    using AIObjectControlInfo::AIObjectControlInfo;
    ~AIObjectControlInfo3d() override = default;
    // The own side's record gets an IPIControlInfo3d; the other sides' none.
    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    using AIObjectControlInfo::createInformationPlugIn;
    void init() override { AIObjectControlInfo::init(); }
    int getTemplateKind() const { return 1; }
    float getMaxClimbAngle() const { return source3d().maxClimbAngle; }
    float getMaxRollAngle() const { return source3d().maxRollAngle; }
    int getDriveRollControl() const { return source3d().driveRollControl; }
    int getDrivePitchControl() const { return source3d().drivePitchControl; }
    int getAimThrottleControl() const { return source3d().aimThrottleControl; }
    int getAimRollControl() const { return source3d().aimRollControl; }

private:
    // The plug-in is made only from a three-dimensional control-information template.
    const AITemplateControlInfo3d& source3d() const {
        return *static_cast<const AITemplateControlInfo3d*>(getTemplate());
    }
};

// The armament of an object: its weapons in eight slots (0 to 7) and the active one. `init` and
// `update` fill the slots from the weapons of the object's player-control object, each in the
// slot its template's activation and fire inputs give, and the unit's battle strengths from the
// weapons with rounds; a weapon holds a reference while in a slot.
class AIObjectArmament final : public AIObjectPlugIn, public AIPooled<AIObjectArmament, 20> {
public:
    static constexpr int kWeaponSlots = 8;
    using AIPooled<AIObjectArmament, 20>::operator new;
    using AIPooled<AIObjectArmament, 20>::operator delete;
    using AIObjectPlugIn::AIObjectPlugIn;
    ~AIObjectArmament() override;
    AIObjectArmament(const AIObjectArmament&) = delete;
    AIObjectArmament& operator=(const AIObjectArmament&) = delete;

    // The own side's record gets the live answers, another side's known copies.
    InformationPlugIn* createInformationPlugIn(Information* information, bool real) override;
    // Fills the slots (traverseObject), lets the template read its first object, and sets the
    // unit's battle strengths to the largest of the weapons that have rounds and do not heal.
    void init() override;
    // As init; then tells each record asked for that the weapons were updated, forgetting those
    // that are gone.
    void update() override;
    // Empties the slots and fills them from the player-control object's weapons in list order (a
    // later weapon of the same slot replaces an earlier one); an object that is no player-control
    // object is reported and keeps no weapon.
    void traverseObject(zarn::world::IObject* object);

    // Holds a reference to the weapon (null empties the slot); an id outside 0 to 7 is ignored.
    void setWeapon(int id, Weapon* weapon);
    Weapon* getWeapon(int id) const;
    // The eight slots in order, empty ones null.
    const std::vector<Weapon*>& getWeapons() const { return mWeapons; }
    // For the object's own side only: the slot (0 for one outside 0 to 7).
    void setActiveWeapon(int index, int side);
    // A vehicle's: the set slot when it holds a weapon, else the lowest filled one (-1 for none). A
    // soldier's: the item in his hand less 1 (-1 for none). An object without a template (a
    // stand-in) answers its set slot while that holds a weapon, else -1.
    int getActiveWeapon() const;
    // The weapon of the slots that fired last (the lower slot of two at the same time); null when
    // none has fired.
    Weapon* getLastFiredWeapon() const;
    // The slot of a weapon by its template's inputs: PIMenuSelect1 to 8 give 0 to 7, PINone gives 0
    // with PIFire and 1 with any other fire input; any other activation is reported and gives -1.
    static int getWeaponIdFromActivationId(int activation, int fire);
    // For the object's own side only: refills every weapon by the fraction of its full ammunition.
    void rearm(float fraction, int side);
    bool isAntiAircraft() const;
    // The handles of the records asked for, in ascending order.
    const std::vector<uint32_t>& getInformationHandles() const { return mHandles; }

protected:
    // Remembers the handle whatever was made, so that each update tells the record.
    void informationAsked(uint32_t handle) override;

private:
    std::vector<Weapon*> mWeapons = std::vector<Weapon*>(kWeaponSlots, nullptr);
    int mActive = 0;
    std::vector<uint32_t> mHandles;
};

// The AI component of a world object. Four kinds, chosen by the AI template: primary objects stand
// for a whole world object and file their records in their side's grids; secondary ones stand
// for a part (a seat, a turret, a carried item) and take their cover and physical knowledge from
// their primary. Real objects keep a record per side (the live one for their own side, a known one
// for each other side that asks); shared objects keep one live record that every side reads.
// The base holds what all kinds share: the reference count, the side, the grid flag, the
// template (kept alive, so that an AI reset leaves existing objects their description), the world
// object and the plug-ins. Sides beyond 2 have no room in the knowledge base and are refused.
class AIObject : public IAIObject {
public:
    static constexpr int kMaxSide = 2;

    AIObject(const AIObject&) = delete;
    AIObject& operator=(const AIObject&) = delete;

    int32_t addRef() override;
    int32_t release() override;
    // Real kinds answer IID_IBase, IID_IObjectComponent and IID_IAIObject; shared kinds the first
    // and the last only.
    zarn::IBase* queryInterface(uint32_t iid) const override;
    void setObject(zarn::world::IObject* object) override { mObject = object; }
    zarn::world::IObject* getObject() const override { return mObject; }
    // The world object's absolute position and transformation (the origin and the identity without one).
    zarn::Pos3 getPosition() const override;
    zarn::Mat4 getTransformation() const override;
    int getSide() const override { return mSide; }
    // Every plug-in's init, kind 0 to 5; a real object with a side then makes its live record, a
    // shared one its one record; a primary first links the secondary parts of its world object.
    void init() override;
    void update() override;

    // The world object's own name and its object template's name ("" without them).
    virtual std::string getName() const;
    virtual const std::string& getAIName() const { return mTemplate->getName(); }
    virtual float getAltitude() const { return 0.0f; }
    virtual float getBoundingRadius() const;
    bool isOfType(int type) const override {
        return type >= 0 && type < 32 && (static_cast<uint32_t>(mTemplate->types) & (1u << type)) != 0;
    }
    // The handle of the side's record, made and registered when the current one does not resolve;
    // no handle for a side outside 0 to 2.
    virtual uint32_t createInformation(int side);
    virtual uint32_t createInformation(double time, int side) = 0;
    // The handle of the side's record, made first when it does not resolve.
    uint32_t getInformation(int side) override = 0;
    // Destroys the side's record (all of them) and forgets its handle.
    virtual void deleteInformation(int side) = 0;
    virtual void deleteAllInformation() = 0;
    // The handle under which a side holds the record; no handle when none does (side 0 never).
    virtual uint32_t getHandle(const Information* record) const = 0;
    // The world object's player-control id when it is a player-control object; else 0.
    virtual int getPlayerControlObjectId() const;
    virtual bool isPrimary() const = 0;
    // A primary's secondaries, in the order they were linked.
    virtual bool hasSecondaryPosition() const { return false; }
    virtual void registrateSecondaryPosition(AIObject* /*secondary*/) {}
    // The walk over a primary's secondaries: the first sets `iterator` to 1, each next one moves it
    // on; at the end (and for a secondary) null with the iterator -1.
    virtual AIObject* getSecondaryObject(int& iterator);
    virtual AIObject* getSecondaryObject(int& iterator) const;
    virtual AIObject* getFirstSecondaryObject(int& iterator);
    virtual AIObject* getFirstSecondaryObject(int& iterator) const;
    virtual int getFirstSecondaryObjectIterator() const { return -1; }
    // A secondary's primary (null before it is linked); a primary is its own.
    virtual AIObject* getPrimaryObject() { return this; }
    // A primary ignores it.
    virtual void setPrimaryObject(AIObject* /*primary*/) {}
    virtual std::string getObjectTypeName() const;
    // The object plug-in of the kind, or null; a new plug-in takes its kind's slot, destroying the
    // one there (adding the one already there changes nothing).
    virtual AIObjectPlugIn* getPlugIn(int kind) const;
    bool hasPlugIn(int kind) const override { return getPlugIn(kind) != nullptr; }
    const IAICoverPortals* getCoverPortals() const override;
    virtual void addPlugIn(AIObjectPlugIn* plugIn);
    int getSoldierPose() const override;
    // Where a soldier's eye is in the pose (1 standing, 2 crouching, 3 lying), in his own frame;
    // after the report for an object that is no soldier or another pose, (0, 0, 0).
    virtual zarn::Vec3 getSoldierPoseCameraPosition(int pose) const;
    // Moves the world object, for a caller of the object's own side only: false, nothing moved,
    // for another side or without a world object.
    virtual bool setPosition(const zarn::Pos3& position, int side);
    virtual bool setTransformation(const zarn::Mat4& transformation, int side);
    void positionChanged() override;
    // Lets the spawner that made the object's player-control object (the object or its nearest
    // ancestor that is one) stop holding it, when it still counts that object as its last one.
    virtual void releaseObjectFromSpawner();
    // That spawner (an object of an object spawner template), or null.
    zarn::world::ObjectSpawner* getWorldObjectSpawner() const;
    // Whether that spawner still holds the object, and the AI object of the player-control object
    // above the spawner.
    virtual bool getObjectSpawnerHolding() const;
    virtual AIObject* getObjectSpawner() const;
    uint32_t getFlags() const override { return mTemplate->getFlags(); }

    bool isCover() const { return (getFlags() & (1u << AOKCover)) != 0; }
    bool isPhysical() const { return (getFlags() & (1u << AOKPhysical)) != 0; }
    bool isMobile() const { return (getFlags() & (1u << AOKMobile)) != 0; }
    bool isUnit() const { return (getFlags() & (1u << AOKUnit)) != 0; }
    bool isArmament() const { return (getFlags() & (1u << AOKArmament)) != 0; }
    bool isSame(int flags) const { return (getFlags() & static_cast<uint32_t>(flags)) == static_cast<uint32_t>(flags); }
    // The kinds a secondary takes from its primary: cover and physical.
    static bool isLinked(AIObjectFlags kind) {
        return kind >= 0 && kind < AOKNumberOfKinds && m_plugInLinkVec[kind] != 0;
    }
    static constexpr unsigned char m_plugInLinkVec[AOKNumberOfKinds] = {1, 1, 0, 0, 0, 0};

    // The weapon the object fired last (null for none), held with a reference; the weapon keeps
    // the time of that shot.
    Weapon* getLastFiredWeapon() const { return mLastFiredWeapon; }
    void weaponFired(Weapon* weapon, float time);
    AITemplate* getTemplate() const { return mTemplate.get(); }
    bool isInGrid() const { return mInGrid; }

protected:
    AIObject(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object);
    ~AIObject() override;
    // The grid of a side's units (for a unit) or other objects; null without an environment.
    IAIInformationGrid* grid(int side) const;
    // The side is one the knowledge base has room for; otherwise reported (after `expression`'s
    // report when one is given) and refused.
    static bool sideInRange(int side, const char* path, int line);
    // The live record of the side's handle in the current table, or null.
    static Information* resolve(uint32_t handle);
    // Puts a record under a handle, which owns it from then on in `slot`: a registered handle is
    // re-pointed, no handle gets a new one. A record the full table cannot take is destroyed at
    // once and the side keeps no handle; the first time in the process with a warning.
    static bool store(uint32_t& handle, Information*& slot, Information* record);
    // Releases the handle while it is still this table's and destroys the record in `slot`.
    static void destroy(uint32_t handle, Information*& slot);
    // The real record of the own side, or a known one of another side, with the template's values.
    Information* makeRecord(double time, int side, bool real);
    // Common to the kinds' side changes: the unit plug-in forgets when a player last held it.
    void resetPossessionTime();
    // Hands the change on through the vehicle: a primary to its secondaries, a secondary to its primary.
    void propagateSide(int side);
    // After the AI's table was made anew (or went), the handles held are another table's: the
    // records go, without a word to the table of now, and true is answered.
    bool tableChanged();
    void forgetTable() { mTable = informationManager != nullptr ? informationManager->getSerial() : 0; }
    virtual void forgetAllInformation() = 0;

    int32_t mRefs = 1;
    int mSide;
    bool mInGrid = false;
    std::array<std::unique_ptr<AIObjectPlugIn>, AOKNumberOfKinds> mPlugIns;
    std::shared_ptr<AITemplate> mTemplate;
    zarn::world::IObject* mObject;  // the world object owns this component
    Weapon* mLastFiredWeapon = nullptr;
    uint32_t mTable = 0;  // the serial of the table that issued the handles
};

// The unit part of an object (its unit plug-in), or null: what `dynamic_cast` answers, without
// walking the class graph on every record of a pass.
inline const AIObjectUnit* unitPartOf(const AIObject* object) {
    return object != nullptr ? cachedCast<const AIObjectUnit>(object->getPlugIn(AOKUnit)) : nullptr;
}

// The kinds with a record per side.
class AIObjectReal : public AIObject {
public:
    zarn::IBase* queryInterface(uint32_t iid) const override;
    // In five steps: the live record moves to the new side (under the new side's handle, or a
    // new one), the old side's handle stays and gets a known record; without a live record the
    // new side's is made. The unit plug-in's possession time goes back to -1000.
    void setSide(int side) override;
    uint32_t createInformation(double time, int side) override;
    using AIObject::createInformation;
    // Side 0 is reported ("iSide != 0") and goes on.
    uint32_t getInformation(int side) override;
    void deleteInformation(int side) override;
    void deleteAllInformation() override;
    uint32_t getHandle(const Information* record) const override;
    // The handle held for the side (no handle for a side outside 0 to 2).
    uint32_t heldHandle(int side) const { return side >= 0 && side <= kMaxSide ? maiThisInfo[side] : kNoInformation; }

    void init() override;

protected:
    AIObjectReal(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object);
    ~AIObjectReal() override;
    // The part of a side change that is the object's own; false when nothing changed.
    bool changeOwnSide(int side);
    // The number of sides the loops over sides cover: 0 to getNSides(), at most 2.
    static int lastSide();
    void forgetAllInformation() override;
    // The secondary's destruction: releases and destroys every record that resolves.
    void releaseAllRecords();
    // The first steps of making the side's record: true with the new record (the own side's live
    // one, another side's known one) while the side's handle does not resolve; false, and no
    // record, when it does, without a table, or when none could be made.
    bool startRecord(double time, int side, Information*& record);

    uint32_t maiThisInfo[kMaxSide + 1];
    Information* mRecords[kMaxSide + 1];  // owned: the record under each side's handle
};

// The kinds with one record that every side shares.
class AIObjectShared : public AIObject {
public:
    // The side changes; the record stays as it is.
    void setSide(int side) override;
    uint32_t createInformation(double time, int side) override;
    using AIObject::createInformation;
    uint32_t getInformation(int side) override;
    void deleteInformation(int side) override;
    void deleteAllInformation() override;
    uint32_t getHandle(const Information* record) const override;
    uint32_t heldHandle() const { return mThisInfo; }
    void init() override;

protected:
    AIObjectShared(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object);
    ~AIObjectShared() override;
    bool changeOwnSide(int side);
    void forgetAllInformation() override;

    uint32_t mThisInfo = kNoInformation;
    Information* mRecord = nullptr;  // owned
};

// A primary's list of its secondaries, and the walk over them. Each end of the link lets the
// other go when it is destroyed, so neither keeps a pointer to an object that is gone.
class SecondaryList {
public:
    // A part linked again (its primary initialised once more) keeps its place.
    void add(AIObject* secondary) {
        if (std::find(mSecondaries.begin(), mSecondaries.end(), secondary) == mSecondaries.end())
            mSecondaries.push_back(secondary);
    }
    void remove(AIObject* secondary);
    bool empty() const { return mSecondaries.empty(); }
    size_t size() const { return mSecondaries.size(); }
    // The part at the iterator, which moves on; past the end (or before the start) null, and the
    // iterator becomes -1.
    AIObject* next(int& iterator) const {
        if (iterator < 0 || static_cast<size_t>(iterator) >= mSecondaries.size()) {
            iterator = -1;
            return nullptr;
        }
        return mSecondaries[static_cast<size_t>(iterator++)];
    }
    const std::vector<AIObject*>& all() const { return mSecondaries; }
    // Empties the list, answering what it held.
    std::vector<AIObject*> take() { return std::exchange(mSecondaries, {}); }

private:
    std::vector<AIObject*> mSecondaries;
};

// What the two primary kinds share: the list of their parts, the walk that links them, and side
// changes handed on to every part.
template <class Base>
class AIObjectPrimary : public Base {
public:
    // Links the parts after the kind's own init.
    void init() override;
    void setSide(int side) override;
    bool isPrimary() const override { return true; }
    bool hasSecondaryPosition() const override { return !mSecondaries.empty(); }
    void registrateSecondaryPosition(AIObject* secondary) override {
        if (secondary != nullptr && secondary != this) mSecondaries.add(secondary);
    }
    AIObject* getSecondaryObject(int& iterator) override { return mSecondaries.next(iterator); }
    AIObject* getSecondaryObject(int& iterator) const override { return mSecondaries.next(iterator); }
    AIObject* getFirstSecondaryObject(int& iterator) override { return first(iterator); }
    AIObject* getFirstSecondaryObject(int& iterator) const override { return first(iterator); }
    int getFirstSecondaryObjectIterator() const override { return 0; }
    // A secondary that goes leaves the list.
    void forgetSecondary(AIObject* secondary) { mSecondaries.remove(secondary); }

protected:
    using Base::Base;
    // The parts let go of the primary that goes.
    ~AIObjectPrimary() override;

private:
    AIObject* first(int& iterator) const {
        iterator = 0;
        return mSecondaries.next(iterator);
    }
    SecondaryList mSecondaries;
};

// What the two secondary kinds share: their primary, to which they hand side changes on; they are
// never in a grid.
template <class Base>
class AIObjectSecondary : public Base {
public:
    void setSide(int side) override;
    void removeFromGrid() override {}
    void reInsertInGrid() override {}
    bool isPrimary() const override { return false; }
    AIObject* getPrimaryObject() override { return mPrimary; }
    void setPrimaryObject(AIObject* primary) override;

protected:
    AIObjectSecondary(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object, AIObject* primary)
        : Base(std::move(aiTemplate), side, object), mPrimary(primary) {}
    // Leaves its primary's list.
    ~AIObjectSecondary() override;

    AIObject* mPrimary;
};

class AIObjectPrimaryReal final : public AIObjectPrimary<AIObjectReal>, public AIPooled<AIObjectPrimaryReal, 20> {
public:
    using AIPooled<AIObjectPrimaryReal, 20>::operator new;
    using AIPooled<AIObjectPrimaryReal, 20>::operator delete;
    AIObjectPrimaryReal(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
        : AIObjectPrimary<AIObjectReal>(std::move(aiTemplate), side, object) {}
    void removeFromGrid() override;
    void reInsertInGrid() override;
    // The own side's grid entry follows the object; other sides keep their records' positions.
    void positionChanged() override;

private:
    ~AIObjectPrimaryReal() override;
};

class AIObjectPrimaryShared final : public AIObjectPrimary<AIObjectShared>, public AIPooled<AIObjectPrimaryShared, 20> {
public:
    using AIPooled<AIObjectPrimaryShared, 20>::operator new;
    using AIPooled<AIObjectPrimaryShared, 20>::operator delete;
    AIObjectPrimaryShared(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
        : AIObjectPrimary<AIObjectShared>(std::move(aiTemplate), side, object) {}
    void removeFromGrid() override;
    void reInsertInGrid() override;
    void positionChanged() override;

private:
    ~AIObjectPrimaryShared() override;
};

class AIObjectSecondaryReal final : public AIObjectSecondary<AIObjectReal>, public AIPooled<AIObjectSecondaryReal, 20> {
public:
    using AIPooled<AIObjectSecondaryReal, 20>::operator new;
    using AIPooled<AIObjectSecondaryReal, 20>::operator delete;
    AIObjectSecondaryReal(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object,
                          AIObject* primary = nullptr)
        : AIObjectSecondary<AIObjectReal>(std::move(aiTemplate), side, object, primary) {}
    // The record carries the primary's cover and physical knowledge.
    uint32_t createInformation(double time, int side) override;
    using AIObject::createInformation;

private:
    ~AIObjectSecondaryReal() override;
};

class AIObjectSecondaryShared final : public AIObjectSecondary<AIObjectShared>,
                                      public AIPooled<AIObjectSecondaryShared, 20> {
public:
    using AIPooled<AIObjectSecondaryShared, 20>::operator new;
    using AIPooled<AIObjectSecondaryShared, 20>::operator delete;
    AIObjectSecondaryShared(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object,
                            AIObject* primary = nullptr)
        : AIObjectSecondary<AIObjectShared>(std::move(aiTemplate), side, object, primary) {}
    uint32_t createInformation(double time, int side) override;
    using AIObject::createInformation;

private:
    ~AIObjectSecondaryShared() override;
};

}  // namespace vosk::qv::ai
