#pragma once
// What content scripts tell the AI about kinds of world objects: AI templates with their six
// plug-in slots, the template plug-ins of each capability, weapon templates and kit templates.
// An AI template makes the AI component of a world object; a weapon template its AI weapon.
// Template plug-ins are shared-owned: the plug-in registry and every template holding one keep it
// alive, so a plug-in added to two templates, or replaced in one, is destroyed once, when the last
// holder lets it go.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "AIKnowledge/AIObjectMaker.h"
#include "AIKnowledge/IAIObject.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}
namespace vosk::zarn::geom {
class IGeometry;
}
namespace vosk::zarn {
class BoundingBox;
class PlanePolygon;
}  // namespace vosk::zarn

namespace vosk::qv {
enum KitType : int;
}

namespace vosk::qv::ai {

// The kinds of information an AI template or object carries, as bits of its type word.
enum InformationType : int {
    ITProduction = 0,
    ITAmmunition,
    ITRepair,
    ITUnit,
    ITAir,
    ITGround,
    ITNaval,
    ITControlpoint,
    ITRadar,
    ITAirfield,
    ITTransportation,
    ITArtillery,
    ITFixed,
    ITCover,
    ITMobile,
    ITEditors,
    ITTopography,
    ITUnmanned,
    ITLowPriority,
    ITStructure,
    ITBiological,
    ITVegetation,
    ITSoldier,
    ITObstructedView,
    ITNoTemperature,
    ITNoRender,
    ITNoChildRender,
    ITScaleRender,
    ITSampling,
    ITNumberOfTypes
};

// The text form: full names only, compared exactly; an unknown word is -1 with a warning, and a
// value outside the kinds writes nothing and warns without naming the value.
std::istream& operator>>(std::istream& in, InformationType& type);
std::ostream& operator<<(std::ostream& out, InformationType type);

// The combat strength classes; CSTNumberOfTypes also stands for "all" and for an unknown class.
enum CombatStrengthType : int {
    CSTInfantry = 0,
    CSTLightArmour,
    CSTHeavyArmour,
    CSTNavalArmour,
    CSTSubmarine,
    CSTAir,
    CSTNumberOfTypes
};

// The object plug-in kinds: the slots of templates and AI objects, and the bits of their flags.
enum AIObjectKind : int {
    AOKCover = 0,
    AOKPhysical,
    AOKMobile,
    AOKUnit,
    AOKArmament,
    AOKControlInfo,
    AOKNumberOfKinds
};
using AIObjectFlags = AIObjectKind;

class AIObject;
class AIObjectPlugIn;
class AITemplate;

class AITemplatePlugIn {
public:
    virtual ~AITemplatePlugIn() = default;
    // The object plug-in of this capability for one AI object; null when it cannot be made.
    virtual AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) = 0;
    // The slot the plug-in takes in a template.
    virtual int getId() const = 0;
    // The variant within the slot: 1 only for the three-dimensional control information.
    virtual int getTemplateKind() const { return 0; }
};

// What every object of an AI template is as cover. The cover value and transparency come from the
// script; the height, the portals (centre, normal, right and left extents along (n.z, 0, -n.x))
// and the walkable planes of the AI mesh file are learnt once, from the first object whose cover
// plug-in is initialised, and every later object shares them. A cover value of exactly -1 is
// then made from the object: its box volume over its hit points, or times 100000 without armour.
class AITemplateCover final : public AITemplatePlugIn {
public:
    AITemplateCover();
    explicit AITemplateCover(float value);
    // Takes the outline.
    AITemplateCover(float value, zarn::PlanePolygon* outline);
    // The outline of the box seen through the transformation.
    AITemplateCover(float value, zarn::BoundingBox* box, const zarn::Mat4& transform);
    ~AITemplateCover() override;
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getId() const override { return AOKCover; }
    // Once; an object without geometry is reported and leaves the template to the next object.
    void initFromObject(AIObject* object);
    bool isInitiatedFromObject() const { return mInitiatedFromObject; }
    // The footprint in the object's own frame: the lowest face of its geometry's box through the
    // first object's absolute transformation. Null until an object with geometry was seen.
    const zarn::PlanePolygon* getObjectOutline() const { return mOutline.get(); }
    // Takes the outline; null leaves none.
    void setObjectOutline(zarn::PlanePolygon* outline);
    bool hasPortals() const { return !mPortals.empty(); }
    unsigned getPortalInfoCount() const { return unsigned(mPortals.size()); }
    float getCoverValue() const { return coverValue; }
    void setCoverValue(float value) { coverValue = value; }
    float getTransparency() const { return transparency; }
    void setTransparency(float value) { transparency = value; }
    float getHeight() const { return mHeight; }
    // Entry i of the portal info; without it, or past its end, reported and zero.
    zarn::Vec3 getPortalCenter(unsigned i) const;
    zarn::Vec3 getPortalNormal(unsigned i) const;
    float getPortalXZExtentR(unsigned i) const;
    float getPortalXZExtentL(unsigned i) const;
    int getPathfindingPlaneCount() const { return int(mPlanes.size()); }
    // Corner 0 to 2 of a walkable plane; the origin outside them.
    zarn::Vec3 getPathfindingPlaneCorner(int plane, int corner) const;
    // The walkable planes' file of a mesh file name: cut before its last '_', then "_a1.aim".
    static std::string planesFileOf(const std::string& meshFile);
    // Replaces the walkable planes by the triangles of that file for the geometry's standard mesh
    // file (through the AI mesh loader); none, and no report, when there is no such file.
    void readPathfindingPlanes(zarn::geom::IGeometry* geometry);

    float coverValue = 1.0f;
    float transparency = 0.0f;

private:
    struct PortalInfo {
        float right = 0.0f;
        float left = 0.0f;
        zarn::Vec3 centre{0.0f, 0.0f, 0.0f};
        zarn::Vec3 normal{0.0f, 0.0f, 0.0f};
    };
    const PortalInfo* portalInfo(unsigned i) const;

    std::unique_ptr<zarn::PlanePolygon> mOutline;
    float mHeight = 0.0f;
    bool mInitiatedFromObject = false;
    std::vector<PortalInfo> mPortals;
    std::vector<std::array<zarn::Vec3, 3>> mPlanes;
};

// What every object of an AI template is as a body. The strength type comes from the script; the
// maximum health, mass, volume and radius are learnt once, from the first object of the template
// that is initialised, and every later object shares them.
class AITemplatePhysical final : public AITemplatePlugIn {
public:
    AITemplatePhysical() = default;
    // Radius 0, not initiated.
    AITemplatePhysical(float maxHealth, float mass, float volume, float bestArmour, int strengthType);
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getId() const override { return AOKPhysical; }
    // Once: the armour's hit points (1000000 without armour), the physics node's mass, the first
    // geometry's box volume and bounding radius. A missing node or geometry is reported.
    void initFromObject(AIObject* object);
    bool isInitiatedFromObject() const { return mInitiatedFromObject; }
    float getMaxHealth() const { return mMaxHealth; }
    float getMass() const { return mMass; }
    float getVolume() const { return mVolume; }
    float getRadius() const { return mRadius; }
    float getBestArmour() const { return mBestArmour; }
    int getStrType() const { return strengthType; }
    void setStrType(int type) { strengthType = type; }
    float getArmour(const zarn::Pos3& /*where*/) const { return 1.0f; }
    int strengthType = CSTInfantry;

private:
    float mMaxHealth = 0.0f;
    float mMass = 0.0f;
    float mVolume = 0.0f;
    float mBestArmour = 0.0f;
    float mRadius = 0.0f;
    bool mInitiatedFromObject = false;
};

// How the objects of an AI template move and sound: their path-finding vehicle, speeds, turn and
// cover-search radii, the sphere within which they are heard and how well they hear.
class AITemplateMobile final : public AITemplatePlugIn {
public:
    AITemplateMobile() = default;
    // The other values as by default, but a sound sphere that shrinks to nothing at standstill.
    AITemplateMobile(int vehicleNumber, float maxSpeed, float turnRadius, float coverSearchRadius);
    // A vehicle number outside the path-finding service's vehicles is reported; the plug-in is
    // made all the same.
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getId() const override { return AOKMobile; }

    void setVehicleNumber(int number) { vehicleNumber = number; }
    void setMaxSpeed(float speed) { maxSpeed = speed; }
    void setTurnRadius(float radius) { turnRadius = radius; }
    void setDrag(float value) { drag = value; }
    void setCoverSearchRadius(float radius) { coverSearchRadius = radius; }
    void setLodHeight(float height) { lodHeight = height; }
    void setSoundSphereRadius(float min, float max) { soundSphereRadiusMin = min, soundSphereRadiusMax = max; }
    void setHearingProbability(float min, float max) { hearingProbabilityMin = min, hearingProbabilityMax = max; }
    void setAvoidCollisionLookAhead(float seconds) { avoidCollisionLookAhead = seconds; }
    void setIsTurnable(bool value) { turnable = value; }
    int getVehicleNumber() const { return vehicleNumber; }
    float getMaxSpeed() const { return maxSpeed; }
    float getTurnRadius() const { return turnRadius; }
    float getDrag() const { return drag; }
    float getCoverSearchRadius() const { return coverSearchRadius; }
    float getLodHeight() const { return lodHeight; }
    float getSoundSphereRadiusMax() const { return soundSphereRadiusMax; }
    float getSoundSphereRadiusMin() const { return soundSphereRadiusMin; }
    float getHearingProbabilityMax() const { return hearingProbabilityMax; }
    float getHearingProbabilityMin() const { return hearingProbabilityMin; }
    float getAvoidCollisionLookAhead() const { return avoidCollisionLookAhead; }
    bool isTurnable() const { return turnable; }
    bool getIsTurnable() const { return turnable; }

    int vehicleNumber = -1;
    float maxSpeed = 0.0f;
    float turnRadius = 0.0f;
    float drag = 0.0f;  // kept for the scripts; nothing reads it further
    float coverSearchRadius = 0.0f;
    float lodHeight = 0.75f;
    float soundSphereRadiusMax = 100.0f;
    float soundSphereRadiusMin = 10.0f;
    float hearingProbabilityMax = 0.1f;
    float hearingProbabilityMin = 0.01f;
    float avoidCollisionLookAhead = 5.0f;
    bool turnable = false;
};

class AITemplateUnit final : public AITemplatePlugIn {
public:
    static constexpr uint32_t kUnknownMaxAmmo = 0xFFFFFFFFu;
    // The strength tables take the AI settings' counts of this moment (none without settings).
    AITemplateUnit();
    // A unit template with its full load and strengths given; the flags off, select key 14.
    AITemplateUnit(uint32_t maxAmmo, std::vector<int> battleStrengths, std::vector<int> strategicStrengths,
                   int equipmentType);
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getId() const override { return AOKUnit; }
    // Reported, and nothing stored, without a table; an index outside the table is refused with a
    // warning and stores nothing.
    void setBattleStrength(int index, int value);
    void setStrategicStrength(int index, int value);
    const std::vector<int>& getBattleStrengths() const { return mBattleStrengths; }
    const std::vector<int>& getStrategicStrengths() const { return mStrategicStrengths; }
    // 0 outside the table.
    int getBattleStrength(int index) const;
    int getStrategicStrength(int index) const;
    // The rounds the first player-control object of the template carried in all (all bits set
    // until one has been read).
    uint32_t getMaxAmmo() const { return mMaxAmmo; }
    bool isInitiatedFromObject() const { return mInitiatedFromObject; }
    // Clears the full load and the battle strengths and reads them from the object.
    void initFromObject(zarn::world::IObject* object);
    // Once, from the first player-control object: its AI weapons' rounds summed (an empty weapon
    // skipped, an unlimited one adding no rounds) and, per strength type, the largest strength of
    // their templates. The object's children are not looked at.
    void traverseObjects(zarn::world::IObject* object);
    int equipmentType = 777;
    bool hasExposedSoldier = false;
    bool useNoPathfindingToGetToObject = false;
    bool alwaysTargetSoldier = false;
    int selectKey = 14;

private:
    uint32_t mMaxAmmo = kUnknownMaxAmmo;
    bool mInitiatedFromObject = false;
    std::vector<int> mBattleStrengths;
    std::vector<int> mStrategicStrengths;
};

class AITemplateArmament final : public AITemplatePlugIn {
public:
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getId() const override { return AOKArmament; }
    // Set once the first object of the template has been looked at.
    bool isInitiatedFromObject() const { return mInitiatedFromObject; }
    // The first object: its weapons' templates learn their projectiles' radius and drag from
    // the projectiles' shape (traverseObjects); the template is initiated whatever the walk found.
    void initFromObject(zarn::world::IObject* object);
    // Depth first over the object and its children: for each weapon a player-control object carries
    // whose weapon template is not initialised, the projectile's radius as a whole number, and a
    // drag of the projectile's physics node times the width and height of its geometry's box.
    void traverseObjects(zarn::world::IObject* object);
    bool isAntiAircraft = false;

private:
    bool mInitiatedFromObject = false;
};

// How bots work the controls of a vehicle or gun position made from an AI template: which player
// inputs drive, aim and look, the tuning of the bots' regulators on each axis, and how far the
// camera may turn from its rest pose on the vehicle, which the first object learns.
class AITemplateControlInfo : public AITemplatePlugIn {
public:
    static constexpr int kNoInput = 52;  // no player input ("PINone")
    static constexpr float kPi = 3.1415927f;

    AITemplateControlInfo() = default;
    // The nineteen tuning values in the order of the fields below; the inputs and limits as by
    // default.
    AITemplateControlInfo(float throttleSensitivity, float pitchSensitivity, float rollSensitivity,
                          float yawSensitivity, float throttleLookAhead, float pitchLookAhead, float rollLookAhead,
                          float yawLookAhead, float throttleScale, float pitchScale, float rollScale, float yawScale,
                          float lookVerticalSensitivity, float lookHorizontalSensitivity, float lookVerticalLookAhead,
                          float lookHorizontalLookAhead, float lookVerticalScale, float lookHorizontalScale,
                          float maxSpeedBumpinessFallOff);
    ~AITemplateControlInfo() override = default;
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getId() const override { return AOKControlInfo; }
    int getTemplateKind() const override { return 0; }
    // The camera's rest pose relative to the vehicle, taken once from the first player-control
    // object with a camera; an object without either is reported and leaves it to the next one.
    virtual void initFromObject(AIObject* object);
    // Bit sets with the bit of each input of a group (its number modulo 32: none, 52, is bit 20,
    // an unknown input, -1, bit 31): throttle and turn, and for aircraft roll and pitch as well.
    virtual int getDriveControls() const { return controlBit(driveThrottleControl) | controlBit(driveTurnControl); }
    // Aim up and down and sideways (for aircraft also the throttle and roll used while aiming).
    virtual int getAimControls() const { return controlBit(aimVerticalControl) | controlBit(aimHorizontalControl); }
    // Look up and down and sideways.
    virtual int getLookControls() const { return controlBit(lookVerticalControl) | controlBit(lookHorizontalControl); }

    // The tuning of the bots' regulators (their meaning lies with the vehicle controls).
    float throttleSensitivity = 0.0f;
    float pitchSensitivity = 0.0f;
    float rollSensitivity = 0.0f;
    float yawSensitivity = 0.0f;
    float throttleLookAhead = 0.0f;
    float pitchLookAhead = 0.0f;
    float rollLookAhead = 0.0f;
    float yawLookAhead = 0.0f;
    float throttleScale = 0.0f;
    float pitchScale = 0.0f;
    float rollScale = 0.0f;
    float yawScale = 0.0f;
    float lookVerticalSensitivity = 0.0f;
    float lookHorizontalSensitivity = 0.0f;
    float lookVerticalLookAhead = 0.0f;
    float lookHorizontalLookAhead = 0.0f;
    float lookVerticalScale = 0.0f;
    float lookHorizontalScale = 0.0f;
    // How fast the wheeled or tracked vehicle's top speed falls with the bumpiness of the ground
    // ahead (the largest angles, in degrees, between the ground's normals along each track).
    float maxSpeedBumpinessFallOff = 0.002f;
    // The player inputs (`PlayerInputMap` numbers) of each axis; none until they are given.
    int driveThrottleControl = kNoInput;
    int driveTurnControl = kNoInput;
    int aimVerticalControl = kNoInput;
    int aimHorizontalControl = kNoInput;
    int lookVerticalControl = kNoInput;
    int lookHorizontalControl = kNoInput;
    // How far the camera may turn from its rest pose on the vehicle (yaw, pitch, roll; radians).
    // An axis from exactly -pi to pi is not limited.
    zarn::Vec3 cameraRelativeMinRotation{-kPi, -kPi, -kPi};
    zarn::Vec3 cameraRelativeMaxRotation{kPi, kPi, kPi};

#define KORRIN_CONTROL_ACCESSORS(Type, Name, field) \
    Type get##Name() const { return field; }        \
    void set##Name(Type value) { field = value; }
    KORRIN_CONTROL_ACCESSORS(float, ThrottleSensitivity, throttleSensitivity)
    KORRIN_CONTROL_ACCESSORS(float, PitchSensitivity, pitchSensitivity)
    KORRIN_CONTROL_ACCESSORS(float, RollSensitivity, rollSensitivity)
    KORRIN_CONTROL_ACCESSORS(float, YawSensitivity, yawSensitivity)
    KORRIN_CONTROL_ACCESSORS(float, ThrottleLookAhead, throttleLookAhead)
    KORRIN_CONTROL_ACCESSORS(float, PitchLookAhead, pitchLookAhead)
    KORRIN_CONTROL_ACCESSORS(float, RollLookAhead, rollLookAhead)
    KORRIN_CONTROL_ACCESSORS(float, YawLookAhead, yawLookAhead)
    KORRIN_CONTROL_ACCESSORS(float, ThrottleScale, throttleScale)
    KORRIN_CONTROL_ACCESSORS(float, PitchScale, pitchScale)
    KORRIN_CONTROL_ACCESSORS(float, RollScale, rollScale)
    KORRIN_CONTROL_ACCESSORS(float, YawScale, yawScale)
    KORRIN_CONTROL_ACCESSORS(float, LookVerticalSensitivity, lookVerticalSensitivity)
    KORRIN_CONTROL_ACCESSORS(float, LookHorizontalSensitivity, lookHorizontalSensitivity)
    KORRIN_CONTROL_ACCESSORS(float, LookVerticalLookAhead, lookVerticalLookAhead)
    KORRIN_CONTROL_ACCESSORS(float, LookHorizontalLookAhead, lookHorizontalLookAhead)
    KORRIN_CONTROL_ACCESSORS(float, LookVerticalScale, lookVerticalScale)
    KORRIN_CONTROL_ACCESSORS(float, LookHorizontalScale, lookHorizontalScale)
    KORRIN_CONTROL_ACCESSORS(float, MaxSpeedBumpinessFallOff, maxSpeedBumpinessFallOff)
    KORRIN_CONTROL_ACCESSORS(int, DriveThrottleControl, driveThrottleControl)
    KORRIN_CONTROL_ACCESSORS(int, DriveTurnControl, driveTurnControl)
    KORRIN_CONTROL_ACCESSORS(int, AimVerticalControl, aimVerticalControl)
    KORRIN_CONTROL_ACCESSORS(int, AimHorizontalControl, aimHorizontalControl)
    KORRIN_CONTROL_ACCESSORS(int, LookVerticalControl, lookVerticalControl)
    KORRIN_CONTROL_ACCESSORS(int, LookHorizontalControl, lookHorizontalControl)
    const zarn::Vec3& getCameraRelativeMinRotation() const { return cameraRelativeMinRotation; }
    const zarn::Vec3& getCameraRelativeMaxRotation() const { return cameraRelativeMaxRotation; }
    // Radians, stored as they are.
    void setCameraRelativeMinRotation(const zarn::Vec3& radians) { cameraRelativeMinRotation = radians; }
    void setCameraRelativeMaxRotation(const zarn::Vec3& radians) { cameraRelativeMaxRotation = radians; }
    // Each component in degrees, turned into radians (x 0.017453292) and held to -pi .. pi.
    void setCameraRelativeMinRotationDeg(const zarn::Vec3& degrees);
    void setCameraRelativeMaxRotationDeg(const zarn::Vec3& degrees);

    // The camera's rest pose relative to the vehicle: K x inv(M) with M the first object's and K
    // its first camera's absolute transformation (the old form inv(M) x K); the identity until
    // then.
    const zarn::Mat4& getRelativeBaseTransform() const { return mRelativeBaseTransform; }
    const zarn::Mat4& getRelativeBaseTransformOld() const { return mRelativeBaseTransformOld; }
    bool isInitialisedFromObject() const { return mInitialisedFromObject; }

protected:
    static int controlBit(int input) { return int(1u << (unsigned(input) % 32u)); }

private:
    zarn::Mat4 mRelativeBaseTransform = zarn::Mat4::getIdentity();
    zarn::Mat4 mRelativeBaseTransformOld = zarn::Mat4::getIdentity();
    bool mInitialisedFromObject = false;
};

// The controls of an aircraft: in addition its climb and roll limits and the inputs of its roll
// and pitch, and of the throttle and roll used while aiming.
class AITemplateControlInfo3d final : public AITemplateControlInfo {
public:
    AITemplateControlInfo3d() = default;
    // The first twelve tuning values of the ground controls (sensitivities, look-aheads and
    // scales of throttle, pitch, roll and yaw) and the two angles.
    AITemplateControlInfo3d(float throttleSensitivity, float pitchSensitivity, float rollSensitivity,
                            float yawSensitivity, float throttleLookAhead, float pitchLookAhead, float rollLookAhead,
                            float yawLookAhead, float throttleScale, float pitchScale, float rollScale, float yawScale,
                            float maxClimbAngle, float maxRollAngle);
    ~AITemplateControlInfo3d() override = default;
    AIObjectPlugIn* createPlugIn(AIObject* object, AITemplate* aiTemplate) override;
    int getTemplateKind() const override { return 1; }
    int getDriveControls() const override {
        return AITemplateControlInfo::getDriveControls() | controlBit(driveRollControl) | controlBit(drivePitchControl);
    }
    int getAimControls() const override {
        return AITemplateControlInfo::getAimControls() | controlBit(aimThrottleControl) | controlBit(aimRollControl);
    }
    float maxClimbAngle = 0.0f;
    float maxRollAngle = 0.0f;
    int driveRollControl = kNoInput;
    int drivePitchControl = kNoInput;
    int aimThrottleControl = kNoInput;
    int aimRollControl = kNoInput;
    KORRIN_CONTROL_ACCESSORS(float, MaxClimbAngle, maxClimbAngle)
    KORRIN_CONTROL_ACCESSORS(float, MaxRollAngle, maxRollAngle)
    KORRIN_CONTROL_ACCESSORS(int, DriveRollControl, driveRollControl)
    KORRIN_CONTROL_ACCESSORS(int, DrivePitchControl, drivePitchControl)
    KORRIN_CONTROL_ACCESSORS(int, AimThrottleControl, aimThrottleControl)
    KORRIN_CONTROL_ACCESSORS(int, AimRollControl, aimRollControl)
#undef KORRIN_CONTROL_ACCESSORS
};

// An AI template has no virtual operation: the world objects, which need no symbol of the AI, ask it
// for their AI objects through its maker, a face it carries.
class AITemplate final : public std::enable_shared_from_this<AITemplate> {
public:
    explicit AITemplate(const std::string& name);
    AITemplate(int types, float degeneration, float allowedTimeDiff, float basicTemp, bool commonKnowledge,
               const std::string& name);
    AITemplate(const AITemplate&) = delete;
    AITemplate& operator=(const AITemplate&) = delete;

    // Keeps the plug-in in the slot of its id, letting go of the one held there before (adding
    // the one already there changes nothing).
    void addPlugIn(std::shared_ptr<AITemplatePlugIn> plugIn);
    AITemplatePlugIn* getPlugIn(int kind) const;
    std::shared_ptr<AITemplatePlugIn> sharedPlugIn(int kind) const;
    // Bit k set for every slot k that holds a plug-in.
    uint32_t getFlags() const { return mFlags; }
    const std::string& getName() const { return mName; }

    // The AI component of the object, with one reference for the caller, or null: of the kind the
    // template's `secondary` and `commonKnowledge` choose, on the side, with one object plug-in for
    // every template plug-in in kind order. It has no record yet.
    IAIObject* createObject(int side, zarn::world::IObject* object);
    // The face through which the world objects make their AI objects of this template.
    AIObjectMaker* getMaker() { return &mMaker; }

    int types = 0;
    float degeneration = 0.0f;
    float allowedTimeDiff = 0.0f;
    float basicTemp = 0.0f;
    bool commonKnowledge = false;
    bool secondary = false;

private:
    struct Maker final : AIObjectMaker {
        explicit Maker(AITemplate* owner) : owner(owner) {}
        IAIObject* createObject(int side, zarn::world::IObject* object) override {
            return owner->createObject(side, object);
        }
        AITemplate* owner;
    };
    std::array<std::shared_ptr<AITemplatePlugIn>, AOKNumberOfKinds> mPlugIns;
    uint32_t mFlags = 0;
    std::string mName;
    Maker mMaker{this};
};

// How bots choose, aim and fire a kind of weapon; the first AI weapon made from it completes it
// from its fire-arm and projectile.
class WeaponTemplate : public std::enable_shared_from_this<WeaponTemplate>, public AIWeaponMaker {
public:
    // A strength table of `strengths` entries (none for a negative count), all 0.
    explicit WeaponTemplate(int strengths);
    virtual ~WeaponTemplate() = default;
    // A new AI weapon for the object (one reference for the caller) by its template's class: a
    // fire-arm's or hand fire-arm's, a bundle's, real or known; null for any other object.
    IWeapon* createWeapon(bool real, zarn::world::IObject* object) override;
    // Once: the drag, gravity modifier, material and rounds of the first weapon, the exit velocity
    // only while the template has none. False, and nothing changed, when already initialised.
    bool init(float drag, float gravityModifier, float exitVelocity, int projectileMaterial, int ammunition,
              int fullAmmunition);

    // An index outside the table reads 0 and stores nothing.
    int getStrength(int type) const;
    void setStrength(int type, int value);
    int getNStrengths() const { return static_cast<int>(mStrengths.size()); }
    // The strength against a target's strength type, which comes from content: a type outside the
    // table reads 0 and is reported the first time for the template.
    int getStrengthAgainst(int type) const {
        return type >= 0 && static_cast<size_t>(type) < mStrengths.size() ? mStrengths[static_cast<size_t>(type)]
                                                                          : strengthOutsideTable(type);
    }
    bool getIsThrown() const { return isThrown; }
    void setIsThrown(bool thrown) { isThrown = thrown; }
    bool getHealing() const { return healing; }
    void setHealing(bool heals) { healing = heals; }
    // The seconds over which a bot's extra deviation fades, with its rate (1 / time, 0 for 0).
    float getDeviationCorrectionTime() const { return mDeviationCorrectionTime; }
    float getDeviationCorrectionRate() const { return mDeviationCorrectionRate; }
    void setDeviationCorrectionTime(float seconds) {
        mDeviationCorrectionTime = seconds;
        mDeviationCorrectionRate = seconds != 0.0f ? 1.0f / seconds : 0.0f;
    }

    bool burst = false;
    bool indirect = false;
    // Set by init; later weapons no longer change the template.
    bool initialised = false;
    bool isThrown = false;  // a thrown weapon never has heat
    bool healing = false;
    bool useAimerOnly = false;
    // Of the first weapon's projectile (-1 without one).
    int projectileMaterial = -1;
    // The first weapon's rounds in all, and that times its magazines: the base of a refill.
    int ammunition = 0;
    int fullAmmunition = 0;
    float drag = 0.0f;
    float minRange = 0.0f;
    float maxRange = 0.0f;
    // The radius of the weapon's projectile as a whole number, from the first armed object.
    float projectileRadius = 0.0f;
    float soundSphereRadius = 0.0f;
    float exitVelocity = 0.0f;
    float gravityModifier = 0.0f;
    float deviation = 5.0f;
    // The player inputs that select and fire the weapon; none (PINone, 52) until a script gives them.
    static constexpr int kNoInput = 52;
    int weaponActivate = kNoInput;
    int weaponFire = kNoInput;

private:
    int strengthOutsideTable(int type) const;
    float mDeviationCorrectionTime = 10.0f;
    float mDeviationCorrectionRate = 0.1f;
    std::vector<int> mStrengths;
    mutable bool mReportedStrengthType = false;
};

// Whether the index lies in a table of `size` entries; otherwise "Error: <command>: index <n> is out
// of range" on the warning channel, and false.
bool isTableIndex(const char* command, int index, size_t size);

// The AI's description of a kit kind: its strategic and battle strengths, the battle ones taken
// once from the first soldier who picks up a kit of its kind.
class KitTemplate : public AIKitFiller {
public:
    static constexpr int kStrategicStrengths = 2;
    explicit KitTemplate(KitType type);
    virtual ~KitTemplate() = default;
    KitType getType() const { return mType; }
    // An index outside the tables reads 0 and stores nothing.
    int getBattleStrength(int type) const;
    void setBattleStrength(int type, int value);
    int getStrategicStrength(int index) const;
    void setStrategicStrength(int index, int value);

    // Copies the battle strengths of the soldier's unit plug-in and marks the template initialised;
    // an object that is no unit is reported and leaves the template as it was.
    void initFromObject(IAIObject* aiObject) override;
    bool isFilled() const override { return mFilled; }

private:
    std::array<int, kStrategicStrengths> mStrategicStrengths{};
    std::array<int, CSTNumberOfTypes> mBattleStrengths{};
    KitType mType;
    bool mFilled = false;
};

}  // namespace vosk::qv::ai
