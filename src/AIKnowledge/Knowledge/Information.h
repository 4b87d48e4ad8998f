#pragma once
// What one side knows of one AI object, and the table that hands out handles to such records.
// A handle holds the slot plus one in its low 16 bits and the slot's generation in its high 16
// bits; freeing a slot moves its generation on, so old handles resolve to nothing. 0xFFFFFFFF is
// no handle.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIUtils/MemoryPool.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObject;
class AIObjectCover;
class Weapon;
class Information;

inline constexpr uint32_t kNoInformation = 0xFFFFFFFFu;

// The information plug-in types (the bits of a record's plug-in flags).
enum InformationPlugInType : int {
    IPTPhysical = 0,
    IPTCover,
    IPTMobile,
    IPTUnit,
    IPTArmament,
    IPTControlInfo,
    IPTNumberOfTypes
};

class InformationPlugIn {
public:
    explicit InformationPlugIn(Information* information) : mInformation(information) {}
    virtual ~InformationPlugIn() = default;
    virtual int getType() const = 0;
    // Marks the plug-in current at `time`.
    virtual void setTime(float time) { mTime = time; }
    float getTime() const { return mTime; }
    // The record that holds the plug-in.
    Information* getInformation() const { return mInformation; }
    // The record whose object the plug-in describes: its own record's, or, on a part's record that
    // carries its vehicle's cover and physical knowledge, the vehicle's record under the handle
    // given (the own record while that handle does not resolve).
    Information* described() const;
    void describe(uint32_t handle) { mDescribed = handle; }
    uint32_t getDescribedHandle() const { return mDescribed; }

protected:
    Information* mInformation;
    float mTime = 0.0f;
    uint32_t mDescribed = 0xFFFFFFFFu;
};

class InformationDummy;

// What one side knows of one object. Three kinds share it: the own side's record of the live
// object (`InformationReal`), another side's knowledge of it (`InformationKnown`, a snapshot that
// ages) and a record of no object (`InformationDummy`). A record owns its plug-ins.
class Information {
public:
    enum Sort : int { Real = 0, Known, Dummy, Base };

    Information(AIObject* object, int side, uint32_t types, float basicTemp, float time, float allowedTimeDiff);
    virtual ~Information();
    Information(const Information&) = delete;
    Information& operator=(const Information&) = delete;

    virtual Sort getInformationSort() const { return Base; }
    // Refreshes the record at `t`; the second form is a sighting of the given quality (0 to 1).
    virtual void setTime(float t) = 0;
    virtual void setTime(float t, float security) = 0;
    // How certain the side is of what the record says, 0 to 1: at the time given, and at the AI's
    // game time.
    virtual float getSecurity(float t) const = 0;
    virtual float getSecurity() const = 0;
    virtual const zarn::Pos3& getPosition() = 0;
    // How far the position lies above the ground or the water beneath it, whichever is nearer;
    // and the least such clearance sampled along `v` from the position.
    virtual float getAltitude() = 0;
    virtual float getAltitude(const zarn::Vec3& v) = 0;
    virtual const zarn::Mat4& getTransformation() = 0;
    // The forward axis: the transformation's third row.
    virtual zarn::Vec3 getFaceing() = 0;
    // The side the object is on as the record knows it.
    virtual int getSide() const = 0;

    // The object described (null for a dummy, and once it is gone).
    AIObject* getObject() const { return mObject; }
    AIObject* getAIObject() const { return mObject; }
    bool isSameObject(const Information* other) const { return other != nullptr && other->mObject == mObject; }
    // The side whose knowledge the record is; the live record follows its object from side to side.
    int getKnowingSide() const { return mSide; }
    void setKnowingSide(int side) { mSide = side; }

    uint32_t getTypes() const { return mTypes; }
    uint32_t getTypeFlags() const { return mTypes; }
    bool isOfType(int type) const { return type >= 0 && type < 32 && (mTypes & (1u << type)) != 0; }
    bool isOfTypes(int mask) const { return (mTypes & static_cast<uint32_t>(mask)) == static_cast<uint32_t>(mask); }

    float getTemperature() const { return mTemperature; }
    float getBasicTemperature() const { return mBasicTemperature; }
    void setTemperature(float temperature) { mTemperature = temperature; }
    void increaseTemperature(float amount) { mTemperature += amount; }
    void addTemperature(float amount) { increaseTemperature(amount); }
    void multiplyTemperature(float factor) { mTemperature *= factor; }
    void clearTemperature() { mTemperature = 0.0f; }
    void resetTemperature() { mTemperature = mBasicTemperature; }

    // The planner's value; sorting with `<` puts the highest value first.
    void setValue(int value) { mValue = value; }
    int getValue() const { return mValue; }
    bool operator<(const Information& other) const { return mValue > other.mValue; }

    float getTime() const { return mTime; }
    float getAllowedTimeDiff() const { return mAllowedTimeDiff; }

    // Bit t set while a plug-in of type t is held (bit 6 always, which no type uses).
    uint32_t getPlugInFlags() const { return mPlugInFlags; }
    bool hasPlugIn(int type) const { return type >= 0 && type < 32 && (mPlugInFlags & (1u << type)) != 0; }
    bool isPhysical() const { return hasPlugIn(IPTPhysical); }
    bool isCover() const { return hasPlugIn(IPTCover); }
    bool isMobile() const { return hasPlugIn(IPTMobile); }
    bool isUnit() const { return hasPlugIn(IPTUnit); }
    bool isArmament() const { return hasPlugIn(IPTArmament); }
    InformationPlugIn* getPlugIn(int type) const {
        return type >= 0 && type < IPTNumberOfTypes ? mPlugIns[static_cast<size_t>(type)] : nullptr;
    }
    // Takes the plug-in (true) unless its type is outside 0 to 5 or its slot is taken: then it
    // stays the caller's. A dummy takes none.
    bool addPlugIn(InformationPlugIn* plugIn);
    // Destroys the plug-in of the type and clears its bit; false when there is none.
    bool removePlugIn(int type);
    // The object goes: the record keeps its last place and no longer reads it.
    void detach() { mObject = nullptr; }

    // Answered by the object; a dummy answers them itself (its name, no handle, primary).
    std::string getName() const;
    std::string getAIName() const;
    std::string getObjectTypeName() const;
    bool isPrimary() const;
    // The object's handle of this record (none for a dummy).
    uint32_t getHandle() const;
    bool getObjectSpawnerHolding() const;
    // The handles, as the side knows them, of the object's primary and of its spawner object; none
    // when there is none.
    uint32_t getPrimaryObject(int side) const;
    uint32_t getObjectSpawner(int side) const;
    // The walk over the secondary objects (seats, gun parts) of the record's object: start with the
    // first iterator, then each call answers the next one's handle as the side knows it, and -1
    // (the iterator -1 too) once there is none.
    int getFirstSecondaryObjectIterator() const { return mObject != nullptr ? 0 : -1; }
    uint32_t getSecondaryObject(int& iterator, int side) const;
    uint32_t getFirstSecondaryObject(int& iterator, int side) const;

protected:
    // The refresh both object kinds share: the unit's strength modifier from the physical health
    // (with both plug-ins), then every plug-in at `t`.
    void refreshPlugIns(float t);
    // The least clearance at `steps` points along `v` from `from` (the first at 2 / steps of it).
    static float clearanceAlong(const zarn::Pos3& from, const zarn::Vec3& v, int steps);
    static float clearanceAt(const zarn::Pos3& p);
    const InformationDummy* asDummy() const;

    uint32_t mTypes;
    float mAllowedTimeDiff;
    int mValue = 0;
    uint32_t mPlugInFlags = 64;
    float mTemperature;
    float mBasicTemperature;
    float mTime;
    AIObject* mObject;
    std::array<InformationPlugIn*, IPTNumberOfTypes> mPlugIns{};
    int mSide;
};

class AIObjectPhysical;
class AIObjectMobile;
}  // namespace vosk::qv::ai

namespace vosk::zarn::geom {
class IPortalMesh;
}

namespace vosk::zarn::world {
class IObject;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

// The physical knowledge of an object: health, size, weight, footprint and ground contact. The
// own side's plug-in (`IPIPhysicalReal`) reads the live object, another side's (`IPIPhysicalKnown`)
// keeps what was seen at the last refresh, a dummy answers the values it was made with. The
// template values come from the template plug-in the plug-in was made from, which it keeps alive.
class IPIPhysical : public InformationPlugIn {
public:
    IPIPhysical(Information* information, std::shared_ptr<AITemplatePlugIn> source)
        : InformationPlugIn(information), mSource(std::move(source)) {}
    int getType() const override { return IPTPhysical; }
    // Refreshes at the AI's game time.
    void setTime();
    void setTime(float time) override = 0;
    // Health as a fraction of the template's maximum.
    virtual float getHealth() const = 0;
    virtual float getMaxHealth() const;
    // The health, as the same fraction, at or below which the object burns (its armour's critical
    // level); 0 for an object without one, or once it is gone.
    float getCriticalHealth() const;
    // 0.5 for a destroyed object up to 1 for an intact one.
    virtual float getMod() = 0;
    // The box in the world (a copy each caller owns) and in the object's own frame.
    virtual zarn::BoundingBox getBoundingBox() const;
    virtual zarn::LocalBoundingBox getLocalBoundingBox() const;
    virtual float getRadius() const;
    virtual zarn::Vec3 getSphereLocalOffset() const;
    virtual float getSmallestRadius() const;
    // Appends the centres (x and z in the object's own frame) of the circles that cover the
    // object's footprint and returns their radius.
    virtual float getSubSpheres2d(std::vector<zarn::Pos2>& centres) const;
    virtual float getArmour(const zarn::Pos3& /*where*/) const { return 1.0f; }
    virtual float getBestArmour() const;
    virtual int getStrengthType() const;
    virtual float getVolume() const;
    virtual float getMass() const;
    virtual bool isTouchingLand(zarn::Vec3& normal) const = 0;
    virtual int getMaterial() const;
    // The object's velocity as its mobile capability knows it on the same record; (0, 0, 0)
    // without one.
    zarn::Vec3 getVelocity() const;
    // The corners of the local box; false (corners untouched) once the object is gone.
    bool getLocalBoundingBox(zarn::Vec3& minimum, zarn::Vec3& maximum) const;
    // The object plug-in of the described object (null once it is gone or without one).
    AIObjectPhysical* objectPlugIn() const;

protected:
    const AITemplatePhysical* physicalTemplate() const;
    // Whether the template has learnt from its first object; until then maximum health, radius and
    // mass are the described object's own (its armour's maximum, its bounding radius, its node's
    // mass).
    bool learnt() const;
    zarn::world::IObject* describedWorld() const;
    // 0.5 + 0.5 S(health fraction).
    static float modifierOf(float health);
    // The live health fraction of the object (0 without object or with a maximum of 0).
    float liveHealth() const;
    std::shared_ptr<AITemplatePlugIn> mSource;
    float mMod = 0.0f;
};

class IPIPhysicalReal final : public IPIPhysical, public AIPooled<IPIPhysicalReal, 20> {
public:
    using AIPooled<IPIPhysicalReal, 20>::operator new;
    using AIPooled<IPIPhysicalReal, 20>::operator delete;
    using IPIPhysical::IPIPhysical;
    using IPIPhysical::setTime;
    void setTime(float time) override;
    float getHealth() const override { return liveHealth(); }
    float getMod() override;
    bool isTouchingLand(zarn::Vec3& normal) const override;
};

class IPIPhysicalKnown final : public IPIPhysical, public AIPooled<IPIPhysicalKnown, 20> {
public:
    using AIPooled<IPIPhysicalKnown, 20>::operator new;
    using AIPooled<IPIPhysicalKnown, 20>::operator delete;
    using IPIPhysical::IPIPhysical;
    using IPIPhysical::setTime;
    void setTime(float time) override;
    float getHealth() const override { return mHealth; }
    float getMod() override { return mMod; }
    bool isTouchingLand(zarn::Vec3& normal) const override;

private:
    float mHealth = 0.0f;
    bool mTouchingLand = false;
    zarn::Vec3 mLandNormal{0.0f, 0.0f, 0.0f};
};

// Fixed values; it never reaches for an object.
class IPIPhysicalDummy final : public IPIPhysical {
public:
    IPIPhysicalDummy(Information* information, float health, const zarn::BoundingBox& box,
                     const zarn::LocalBoundingBox& localBox, float radius, float armour, float bestArmour,
                     int strengthType, float volume, float mass, bool touchingLand, int material);
    using IPIPhysical::setTime;
    // The modifier follows the health it was made with.
    void setTime(float time) override;
    float getHealth() const override { return mHealth; }
    float getMaxHealth() const override { return 1.0f; }
    float getMod() override { return mMod; }
    zarn::BoundingBox getBoundingBox() const override { return mBox; }
    zarn::LocalBoundingBox getLocalBoundingBox() const override { return mLocalBox; }
    float getRadius() const override { return mRadius; }
    zarn::Vec3 getSphereLocalOffset() const override;
    float getSmallestRadius() const override;
    float getSubSpheres2d(std::vector<zarn::Pos2>& /*centres*/) const override { return 0.0f; }
    float getArmour(const zarn::Pos3& /*where*/) const override { return mArmour; }
    float getBestArmour() const override { return mBestArmour; }
    int getStrengthType() const override { return mStrengthType; }
    float getVolume() const override { return mVolume; }
    float getMass() const override { return mMass; }
    bool isTouchingLand(zarn::Vec3& /*normal*/) const override { return mTouchingLand; }
    int getMaterial() const override { return mMaterial; }

private:
    float mHealth;
    zarn::BoundingBox mBox;
    zarn::LocalBoundingBox mLocalBox;
    float mRadius, mArmour, mBestArmour;
    int mStrengthType;
    float mVolume, mMass;
    bool mTouchingLand;
    int mMaterial;
};

// The mobile knowledge of an object: its speeds, where path finding last accepted it, how loud it
// is, the sector it is in and where it is expected. The own side's plug-in (`IPIMobileReal`) reads
// the live object; another side's (`IPIMobileKnown`) keeps what was seen at the last refresh and
// extrapolates from it.
class IPIMobile : public InformationPlugIn {
public:
    IPIMobile(Information* information, std::shared_ptr<AITemplatePlugIn> source)
        : InformationPlugIn(information), mSource(std::move(source)) {}
    int getType() const override { return IPTMobile; }
    void setTime();
    void setTime(float time) override { InformationPlugIn::setTime(time); }
    virtual zarn::Vec3 getSpeed() const;
    virtual zarn::Vec3 getRotationalSpeed() const;
    virtual float getSpeedMagnitude() const;
    // Writes the last position path finding accepted for the object; false, leaving the argument,
    // while there is none.
    virtual bool getValidPosition(zarn::Pos3& position) const;
    virtual float getSoundSphereRadius() const;
    // Where the object is expected: now, and at the game time `time`.
    virtual void getPositionEstimate(zarn::Pos3& out) const;
    virtual void getPositionEstimate(float time, zarn::Pos3& out) const;
    // The handle, for the record's side, of the sector object (a building with portals) the
    // object is inside; none while it is outside every sector or the sector has no AI.
    virtual uint32_t getSector() const;
    virtual int getLastPassedPortal() const;

    // The template's values (-1, 0, 100, 10, 0.01, 0.1, 0, false without a mobile template).
    int getVehicleNumber() const;
    float getMaxSpeed() const;
    float getSoundSphereRadiusMax() const;
    float getSoundSphereRadiusMin() const;
    float getHearingProbabilityMin() const;
    float getHearingProbabilityMax() const;
    float getCoverSearchRadius() const;
    bool isTurnable() const;
    // The object plug-in of the record's object (null once it is gone or without one).
    AIObjectMobile* objectPlugIn() const;

protected:
    const AITemplateMobile* mobileTemplate() const;
    // The handle of the sector the live object is in, for the record's side.
    uint32_t liveSector() const;
    std::shared_ptr<AITemplatePlugIn> mSource;
};

class IPIMobileReal final : public IPIMobile, public AIPooled<IPIMobileReal, 10> {
public:
    using AIPooled<IPIMobileReal, 10>::operator new;
    using AIPooled<IPIMobileReal, 10>::operator delete;
    using IPIMobile::IPIMobile;
};

class IPIMobileKnown final : public IPIMobile, public AIPooled<IPIMobileKnown, 10> {
public:
    using AIPooled<IPIMobileKnown, 10>::operator new;
    using AIPooled<IPIMobileKnown, 10>::operator delete;
    using IPIMobile::IPIMobile;
    using IPIMobile::setTime;
    void setTime(float time) override;
    zarn::Vec3 getSpeed() const override { return mSpeed; }
    zarn::Vec3 getRotationalSpeed() const override { return mRotationalSpeed; }
    float getSpeedMagnitude() const override;
    bool getValidPosition(zarn::Pos3& position) const override;
    void getPositionEstimate(zarn::Pos3& out) const override;
    // The record's position moved on at the stored speed from the refresh, faded by the record's
    // security at `time`.
    void getPositionEstimate(float time, zarn::Pos3& out) const override;
    uint32_t getSector() const override { return mSector; }
    int getLastPassedPortal() const override { return mLastPassedPortal; }

private:
    zarn::Vec3 mSpeed{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mRotationalSpeed{0.0f, 0.0f, 0.0f};
    zarn::Pos3 mValidPosition{-1.0f, -1.0f, -1.0f};
    bool mHasValidPosition = false;
    float mRefreshTime = 0.0f;
    uint32_t mSector = kNoInformation;
    int mLastPassedPortal = -1;
};

// A fixed speed for a record of no object; it never reaches for an object. It answers as mobile
// information and turns nowhere.
class IPIMobileDummy final : public InformationPlugIn {
public:
    IPIMobileDummy(Information* information, const zarn::Vec3& speed) : InformationPlugIn(information), mSpeed(speed) {}
    int getType() const override { return IPTMobile; }
    void setTime() {}
    void setTime(float /*time*/) override {}
    bool getValidPosition(zarn::Pos3& /*position*/) const { return false; }
    const zarn::Vec3& getSpeed() const { return mSpeed; }
    zarn::Vec3 getRotationalSpeed() const { return zarn::Vec3(0.0f, 0.0f, 0.0f); }
    float getSpeedMagnitude() const;
    void getPositionEstimate(zarn::Pos3& out) const;
    // The record's position plus the speed times (time - the game time).
    void getPositionEstimate(float time, zarn::Pos3& out) const;

private:
    zarn::Vec3 mSpeed;
};

// What a side knows of a unit: its strengths scaled by how much of them it has left (a modifier
// that falls with damage and spent rounds), its rounds as a share of its full load, and, live
// from the object's unit capability, who occupies it and what a soldier occupies.
class IPIUnit final : public InformationPlugIn, public AIPooled<IPIUnit, 20> {
public:
    using AIPooled<IPIUnit, 20>::operator new;
    using AIPooled<IPIUnit, 20>::operator delete;
    IPIUnit(Information* information, std::shared_ptr<AITemplatePlugIn> source);
    int getType() const override { return IPTUnit; }
    // The refresh at the AI timer's game time.
    void setTime();
    // The refresh: the rounds' share at `time`, the health of the record's physical knowledge, the
    // modifier and the scaled strengths.
    void setTime(float time) override;
    // The unit's battle and strategic strengths times the modifier, as of the last refresh.
    const std::vector<float>& getBattleStrengths() const { return mBattleStrengths; }
    const std::vector<float>& getStrategicStrengths() const { return mStrategicStrengths; }
    int getNBattleStrengths() const { return static_cast<int>(mBattleStrengths.size()); }
    int getNStrategicStrengths() const { return static_cast<int>(mStrategicStrengths.size()); }
    // The unit's battle strength against one strength type. A type outside the AI settings'
    // strength types (it comes from content) reads 0, reported the first time for the record.
    float getBattleStrength(int type) const;
    float getStrategicStrength(int index) const {
        return index >= 0 && static_cast<size_t>(index) < mStrategicStrengths.size()
                   ? mStrategicStrengths[size_t(index)]
                   : 0.0f;
    }
    float getAverageStrategicStrength() const;
    int getEquipmentType() const;
    // Whether those who attack the unit aim at its occupier (false without a unit template).
    bool getAlwaysTargetSoldier() const;
    bool useNoPathfindingToGetToObject() const;
    int getSelectKey() const;
    float getLastPlayerPossesionTime() const;
    // The unit's rounds as a share of its template's full load, worked out again only when asked
    // at a later time than before: 1 without armament knowledge or with a weapon of unlimited
    // rounds (neither kept), and 1 when the full load is 0.
    float getAmmo(float time) const;
    float getAmmo() const;
    // The modifier 0.25 S(health) + 0.5 S(rounds' share) + 0.25 (S the AI's S-curve) from the
    // share last worked out; stores it and answers whether it changed.
    bool calculateStrMod(float health);
    // The modifier held within 0 to 1, and the unit's strengths times it.
    void calculateStrengths();
    float getStrMod() const { return mStrMod; }
    // Live from the object's unit capability: whether it is occupied, its entry radius, whether
    // its occupier sits exposed, and the handles, for the side, of the occupier and of what a
    // soldier occupies (none for either when there is nothing).
    bool isOccupied() const;
    float getEntryRadius() const;
    bool hasExposedSoldier() const;
    uint32_t getOccupier(int side) const;
    uint32_t getOccupiedObject(int side) const;

private:
    std::shared_ptr<AITemplatePlugIn> mSource;
    mutable bool mReportedStrengthType = false;
    std::vector<float> mBattleStrengths;
    std::vector<float> mStrategicStrengths;
    float mStrMod = 0.0f;
    mutable float mAmmo = 0.0f;
    mutable float mAmmoTime = 0.0f;
};

class Weapon;
class AIObjectArmament;
class Bot;
// What a side knows of an object's weapons. The own side's record (IPIArmamentReal) answers with
// the live weapons; another side's (IPIArmamentKnown) holds known copies of them, made again when
// next used after the object's armament was updated, and refreshed whenever the record is.
class IPIArmament : public InformationPlugIn {
public:
    explicit IPIArmament(Information* information) : InformationPlugIn(information) {}
    int getType() const override { return IPTArmament; }
    // The refresh at the AI timer's game time.
    virtual void setTime() = 0;
    void setTime(float time) override = 0;
    // The active weapon's slot (-1 for none).
    virtual int getActiveWeapon() const = 0;
    // The object's own side sets its active slot (see AIObjectArmament::setActiveWeapon).
    virtual void setActiveWeapon(int index, int side) = 0;
    // The weapon of a slot (null for none and for a slot outside the list).
    virtual Weapon* getWeapon(int index) const = 0;
    // The weapon slots in order, empty ones null.
    virtual const std::vector<Weapon*>& getWeapons() const = 0;
    // The slot of a weapon by its template's inputs; the record of an object without armament is
    // reported first.
    virtual int getWeaponIdFromActivationId(int activation, int fire) const;
    // The live weapon the object fired last, or null.
    virtual Weapon* getLastFiredWeapon() const;
    // Whether the armament's template says it fights aircraft.
    virtual bool isAntiAircraft() const;
    // Told when the object's armament was updated.
    virtual void updateWeapons() {}
    // The live armament refilled by the fraction, for the object's own side only.
    virtual void rearm(float fraction, int side);

protected:
    // The armament of the record's object; null once the object is gone or without one.
    AIObjectArmament* objectArmament() const;
};

class IPIArmamentReal final : public IPIArmament, public AIPooled<IPIArmamentReal, 10> {
public:
    using AIPooled<IPIArmamentReal, 10>::operator new;
    using AIPooled<IPIArmamentReal, 10>::operator delete;
    using IPIArmament::IPIArmament;
    void setTime() override {}
    void setTime(float /*time*/) override { setTime(); }
    int getActiveWeapon() const override;
    void setActiveWeapon(int index, int side) override;
    Weapon* getWeapon(int index) const override;
    const std::vector<Weapon*>& getWeapons() const override;
};

class IPIArmamentKnown final : public IPIArmament, public AIPooled<IPIArmamentKnown, 10> {
public:
    using AIPooled<IPIArmamentKnown, 10>::operator new;
    using AIPooled<IPIArmamentKnown, 10>::operator delete;
    // Takes its copies at once.
    explicit IPIArmamentKnown(Information* information);
    ~IPIArmamentKnown() override;
    IPIArmamentKnown(const IPIArmamentKnown&) = delete;
    IPIArmamentKnown& operator=(const IPIArmamentKnown&) = delete;
    void setTime() override;
    // Makes the copies again when needed, then refreshes each from its live weapon.
    void setTime(float time) override;
    // The active slot as of the last time the copies were made.
    int getActiveWeapon() const override;
    void setActiveWeapon(int index, int side) override;
    Weapon* getWeapon(int index) const override;
    const std::vector<Weapon*>& getWeapons() const override;
    void updateWeapons() override { mNeedsRebuild = true; }

private:
    void rebuildWhenNeeded() const;
    void updateWeaponsInternal() const;
    mutable std::vector<Weapon*> mWeapons;  // owned known copies, by slot
    mutable bool mNeedsRebuild = true;
    mutable int mActiveWeapon = -1;
};

// The armament of no object, over a fixed transformation; it leaves the weapons to a derived
// kind and answers its direction and frame from the transformation.
class IPIArmamentDummy : public IPIArmament {
public:
    explicit IPIArmamentDummy(const zarn::Mat4& transformation)
        : IPIArmament(nullptr), mTransformation(transformation) {}
    void setTime() override {}
    void setTime(float /*time*/) override {}
    void setActiveWeapon(int /*index*/, int /*side*/) override {}
    void rearm(float /*fraction*/, int /*side*/) override {}
    bool isAntiAircraft() const override { return false; }
    // The transformation's third row.
    bool getDirection(const Bot* /*bot*/, zarn::Vec3& out) const {
        out = zarn::Vec3(mTransformation.m[8], mTransformation.m[9], mTransformation.m[10]);
        return true;
    }
    bool getTransformation(const Bot* /*bot*/, zarn::Mat4& out) const {
        out = mTransformation;
        return true;
    }

private:
    zarn::Mat4 mTransformation;
};

// The control information of a vehicle bots drive: which inputs drive, look and aim it and how
// its controls are tuned. The values are its AI object's (`AIObjectControlInfo`); the own side's
// record carries it so that the controls see the vehicle has one. It holds nothing else, and
// marking it current changes nothing.
class IPIControlInfo : public InformationPlugIn, public AIPooled<IPIControlInfo, 10> {
public:
    using AIPooled<IPIControlInfo, 10>::operator new;
    using AIPooled<IPIControlInfo, 10>::operator delete;
    explicit IPIControlInfo(Information* information) : InformationPlugIn(information) {}
    int getType() const override { return IPTControlInfo; }
    void setTime() {}
    void setTime(float) override {}
};

// The same of an aircraft.
class IPIControlInfo3d final : public IPIControlInfo, public AIPooled<IPIControlInfo3d, 5> {
public:
    using AIPooled<IPIControlInfo3d, 5>::operator new;
    using AIPooled<IPIControlInfo3d, 5>::operator delete;
    using IPIControlInfo::IPIControlInfo;
};

// A portal of a portal mesh as cover: the average of its vertices, the normal (R - P) x (Q - P) of
// its first three (normalised by the engine's rule; zero for fewer or collinear ones), and its
// largest distances right (0 or more) and left (0 or less) of the centre along (n.z, 0, -n.x).
struct CoverPortal {
    zarn::Vec3 centre{0.0f, 0.0f, 0.0f};
    zarn::Vec3 normal{0.0f, 0.0f, 0.0f};
    float right = 0.0f;
    float left = 0.0f;
};
// Zero for a portal the mesh does not have.
CoverPortal coverPortalOf(const zarn::geom::IPortalMesh* mesh, unsigned index);

// A side's knowledge of an object as cover: its outline in world coordinates, remade on every
// refresh from the template's outline and the object's transformation, and the rest of the cover
// answered by the object's cover plug-in (the template's values, the object's own portal mesh).
// Without a cover plug-in every answer is zero.
class IPICover final : public InformationPlugIn, public AIPooled<IPICover, 20> {
public:
    using AIPooled<IPICover, 20>::operator new;
    using AIPooled<IPICover, 20>::operator delete;
    // A cover object's outline is its cover plug-in's (reported as "pCover" when it has none); any
    // other object's is the floor of the box its physical plug-in gives now, through the record's
    // transformation.
    explicit IPICover(Information* information);
    ~IPICover() override;
    IPICover(const IPICover&) = delete;
    IPICover& operator=(const IPICover&) = delete;
    int getType() const override { return IPTCover; }
    // The outline again from the template's and the object's current transformation; the time
    // is not used.
    void setTime(float time) override;
    // The same at the AI's game time.
    void setTime();
    // The world outline (null while the template has none); the template's own.
    const zarn::PlanePolygon* getOutline() const { return mOutline.get(); }
    const zarn::PlanePolygon* getLocalOutline() const;
    // The physical template's volume; 0 without a physical plug-in.
    float getVolume() const;

    float getCoverValue() const;
    float getHeight() const;
    float getTransparency() const;
    int getPathfindingPlaneCount() const;
    zarn::Vec3 getPathfindingPlaneCorner(int plane, int corner) const;
    unsigned getPortalCount() const;
    unsigned getPortalVertexCount(unsigned portal) const;
    zarn::Vec3 getPortalVertex(unsigned portal, unsigned vertex) const;
    void getPortal(unsigned portal, std::vector<zarn::Vec3>& out) const;
    zarn::Vec3 getPortalCenter(unsigned portal) const;
    zarn::Vec3 getPortalNormal(unsigned portal) const;
    float getPortalXZExtentR(unsigned portal) const;
    float getPortalXZExtentL(unsigned portal) const;
    // The horizontal direction along which the portal's extents are measured.
    zarn::Vec3 getPortalExtentDirection(unsigned portal) const;

private:
    const AIObjectCover* cover() const;
    std::unique_ptr<zarn::PlanePolygon> mOutline;
};

// The own side's record of an object: it reads the live object (its last place once the object is
// gone). Its time stays where it was made, twice the refresh interval back, so every refresh once
// due refreshes.
class InformationReal final : public Information, public AIPooled<InformationReal, 30> {
public:
    InformationReal(AIObject* object, uint32_t types, float basicTemp, double time, float allowedTimeDiff);
    Sort getInformationSort() const override { return Real; }
    void setTime(float t) override;
    void setTime(float t, float /*security*/) override { setTime(t); }
    float getSecurity(float /*t*/) const override { return 1.0f; }
    float getSecurity() const override { return 1.0f; }
    const zarn::Pos3& getPosition() override;
    float getAltitude() override { return clearanceAt(getPosition()); }
    float getAltitude(const zarn::Vec3& v) override { return clearanceAlong(getPosition(), v, 10); }
    const zarn::Mat4& getTransformation() override;
    zarn::Vec3 getFaceing() override;
    int getSide() const override;

private:
    zarn::Pos3 mPosition{0.0f, 0.0f, 0.0f};
    zarn::Mat4 mTransformation = zarn::Mat4::getIdentity();
    mutable int mObjectSide;
};

// What another side knows of an object: position, transformation and side as they were at the
// last refresh, which comes at most once per refresh interval, and a sighting time from which its
// security decays over the degeneration's time scale. A record made of no object is of its owner's
// side.
class InformationKnown final : public Information, public AIPooled<InformationKnown, 30> {
public:
    InformationKnown(AIObject* object, uint32_t types, double time, float degeneration, float basicTemp,
                     float allowedTimeDiff, int ownerSide);
    Sort getInformationSort() const override { return Known; }
    // A refresh, when due, reads the object and moves the record in its side's grid; the sighting
    // time is `t` in any case.
    void setTime(float t) override;
    // A sighting better than what the side holds now refreshes the record, its sighting time put
    // back the less the better the sighting.
    void setTime(float t, float security) override;
    void setTime();
    float getSecurity(float t) const override;
    float getSecurity() const override;
    const zarn::Pos3& getPosition() override { return mPosition; }
    float getAltitude() override { return clearanceAt(mPosition); }
    float getAltitude(const zarn::Vec3& v) override { return clearanceAlong(mPosition, v, 10); }
    const zarn::Mat4& getTransformation() override { return mTransformation; }
    zarn::Vec3 getFaceing() override { return zarn::Vec3(mTransformation[8], mTransformation[9], mTransformation[10]); }
    int getSide() const override { return mObjectSide; }

    float getSightingTime() const { return mSightingTime; }
    float getDegeneration() const { return mDegeneration; }
    int getOwnerSide() const { return getKnowingSide(); }
    void setOwnerSide(int side) { setKnowingSide(side); }

private:
    float mSightingTime;
    float mDegeneration;
    zarn::Pos3 mPosition{0.0f, 0.0f, 0.0f};
    zarn::Mat4 mTransformation = zarn::Mat4::getIdentity();
    int mObjectSide;
};

// A record of no object: a fixed place a bot is to look at or visit. It has no plug-ins, never
// reaches for an object, and its side and types are the ones it is made with. Made from a place
// only, it is nameless and faces (1, 0, 0); made with a transformation, it is "DummyInformation".
class InformationDummy final : public Information {
public:
    InformationDummy(const zarn::Pos3& position, int side, uint32_t types);
    InformationDummy(const zarn::Pos3& position, const zarn::Mat4& transformation, int side, uint32_t types);
    Sort getInformationSort() const override { return Dummy; }
    void setTime(float /*t*/) override {}
    void setTime(float /*t*/, float /*security*/) override {}
    float getSecurity(float /*t*/) const override { return 1.0f; }
    float getSecurity() const override { return 1.0f; }
    const zarn::Pos3& getPosition() override { return mPosition; }
    float getAltitude() override { return clearanceAt(mPosition); }
    float getAltitude(const zarn::Vec3& v) override { return clearanceAlong(mPosition, v, 6); }
    const zarn::Mat4& getTransformation() override { return mTransformation; }
    zarn::Vec3 getFaceing() override { return zarn::Vec3(mTransformation[8], mTransformation[9], mTransformation[10]); }
    int getSide() const override { return mDummySide; }
    // Moves the place; the transformation stays.
    void setPosition(const zarn::Pos3& position) { mPosition = position; }
    const std::string& getDummyName() const { return mName; }

private:
    zarn::Pos3 mPosition;
    zarn::Mat4 mTransformation;
    int mDummySide;
    std::string mName;
};

inline const InformationDummy* Information::asDummy() const {
    return getInformationSort() == Dummy ? static_cast<const InformationDummy*>(this) : nullptr;
}

// The table that resolves information handles to records. It never makes or destroys a record:
// whoever registers one owns it and unregisters it before destroying it. The slots and the free
// list live in one block of 65,536 entries made with the table: entries 0 to 65,534 are the
// slots, entry 65,535 holds the free list's first and last slot numbers. Freed slots go to the
// end of the list, so a slot is issued again only after every slot that was free before it.
class InformationManager {
public:
    static constexpr uint32_t kSlots = 65535;

    // Every slot free and of generation 0, chained in order: the first handle issued is 1.
    InformationManager();
    InformationManager(const InformationManager&) = delete;
    InformationManager& operator=(const InformationManager&) = delete;

    // The record of the handle (null for a slot re-pointed to none); null for a low half of 0,
    // a generation that is not the slot's, and no handle.
    Information* getInformation(uint32_t handle) const;
    // The new handle (slot number | generation << 16); 0, storing nothing, when no slot is free.
    uint32_t registerInformation(Information* information);
    // The live handle resolves to `information` (null allowed) from now on; a handle that does not
    // resolve is reported and changes nothing.
    void setInformation(uint32_t handle, Information* information);
    // Frees the slot of a live handle (its generation moves on); an invalid handle is ignored.
    void unregisterInformation(uint32_t handle);
    // Whether the handle names a slot in use of its generation (its record may be null).
    bool isRegistered(uint32_t handle) const { return liveSlot(handle) != nullptr; }

    // The free list's ends as slot numbers; 0 when no slot is free.
    uint32_t getFirstFree() const;
    uint32_t getLastFree() const;
    // Tells this table from every other made in the process (1 for the first).
    uint32_t getSerial() const { return mSerial; }

private:
    struct Entry {
        union {
            Information* record;  // a slot's record
            struct {
                uint32_t head;  // the header entry's first free slot number
                uint32_t tail;  // and last
            } freeList;
        };
        uint16_t link;        // the next free slot number while free; 0 at the end and in use
        uint16_t generation;  // moves on each time the slot is freed
        bool issued;          // the slot is in use (in the entry's padding: an entry stays 16 bytes)
    };
    // The slot of a handle that resolves, or null.
    Entry* liveSlot(uint32_t handle) const;
    Entry& header() const { return mEntries[kSlots]; }

    std::unique_ptr<Entry[]> mEntries;
    uint32_t mSerial;
    inline static uint32_t sTablesMade = 0;
};

// Resolving is on the main road of every AI step: it stays inline.
inline InformationManager::Entry* InformationManager::liveSlot(uint32_t handle) const {
    const uint32_t slot = handle & 0xFFFFu;
    // No handle is never a slot's, whatever slot 65,535's generation has come to.
    if (mEntries == nullptr || slot == 0 || handle == kNoInformation) return nullptr;
    Entry& entry = mEntries[slot - 1];
    // A free slot's handle of the generation it will be issued with is no live handle: released,
    // it would join the free list a second time and cut it.
    return entry.issued && entry.generation == (handle >> 16) ? &entry : nullptr;
}

inline Information* InformationManager::getInformation(uint32_t handle) const {
    const Entry* entry = liveSlot(handle);
    return entry != nullptr ? entry->record : nullptr;
}

// The AI's table while the AI module has one.
extern InformationManager* informationManager;

// The record of a handle in the AI's table; null without a table or for a handle that no longer resolves.
inline Information* informationOf(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

inline Information* InformationPlugIn::described() const {
    if (mDescribed == kNoInformation) return mInformation;
    Information* record = informationOf(mDescribed);
    return record != nullptr ? record : mInformation;
}

}  // namespace vosk::qv::ai
