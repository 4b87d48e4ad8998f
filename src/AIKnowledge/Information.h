#pragma once
// What one side knows of one AI object, and the table that hands out handles to such records.
// A handle holds the slot plus one in its low 16 bits and the slot's generation in its high 16
// bits; freeing a slot moves its generation on, so old handles resolve to nothing. 0xFFFFFFFF is
// no handle.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "AIKnowledge/AITemplates.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObject;
class Information;

inline constexpr uint32_t kNoInformation = 0xFFFFFFFFu;

// The information plug-in types (the bits of a record's plug-in flags).
enum InformationPlugInType : int { IPTPhysical = 0, IPTCover, IPTMobile, IPTUnit, IPTArmament, IPTNumberOfTypes };

class InformationPlugIn {
public:
    explicit InformationPlugIn(Information* information) : mInformation(information) {}
    virtual ~InformationPlugIn() = default;
    virtual int getType() const = 0;
    // Marks the plug-in current at `time`.
    virtual void setTime(float time) { mTime = time; }
    float getTime() const { return mTime; }
    Information* getInformation() const { return mInformation; }

protected:
    Information* mInformation;
    float mTime = 0.0f;
};

class Information {
public:
    Information(AIObject* object, int side, uint32_t types, float basicTemp, float time);
    ~Information();
    Information(const Information&) = delete;
    Information& operator=(const Information&) = delete;

    AIObject* getAIObject() const { return mObject; }
    int getSide() const { return mSide; }
    // Where the object is, as the live object tells it; the last place read once it is gone.
    const zarn::Pos3& getPosition();
    const zarn::Mat4& getTransformation();
    // The forward axis: the transformation's third row.
    zarn::Vec3 getFaceing();
    uint32_t getTypes() const { return mTypes; }
    bool isOfType(int type) const { return type >= 0 && type < 32 && (mTypes & (1u << type)) != 0; }

    float getTemperature() const { return mTemperature; }
    void addTemperature(float amount) { mTemperature += amount; }
    void multiplyTemperature(float factor) { mTemperature *= factor; }

    // Marks the record and its plug-ins current at `now`.
    void setTime(float now);
    float getTime() const { return mTime; }

    // Bit t set for every plug-in of type t; the record takes ownership of the plug-in and lets
    // go of one of the same type.
    uint32_t getPlugInFlags() const { return mPlugInFlags; }
    InformationPlugIn* getPlugIn(int type) const;
    void addPlugIn(InformationPlugIn* plugIn);
    // The object goes: the record keeps its last place and no longer reads it.
    void detach() { mObject = nullptr; }

private:
    AIObject* mObject;
    int mSide;
    uint32_t mTypes;
    float mTemperature;
    float mTime;
    uint32_t mPlugInFlags = 0;
    std::array<std::unique_ptr<InformationPlugIn>, IPTNumberOfTypes> mPlugIns;
    zarn::Pos3 mPosition;
    zarn::Mat4 mTransformation;
};

// The information plug-ins of the capabilities: each reads the live object through its record
// and the template plug-in it was made from.
class IPIPhysical final : public InformationPlugIn {
public:
    IPIPhysical(Information* information, std::shared_ptr<AITemplatePlugIn> source)
        : InformationPlugIn(information), mSource(std::move(source)) {}
    int getType() const override { return IPTPhysical; }
    // The object's bounding radius (0 once it is gone).
    float getRadius() const;
    int getStrengthType() const;

private:
    std::shared_ptr<AITemplatePlugIn> mSource;
};

class IPIMobile final : public InformationPlugIn {
public:
    IPIMobile(Information* information, std::shared_ptr<AITemplatePlugIn> source)
        : InformationPlugIn(information), mSource(std::move(source)) {}
    int getType() const override { return IPTMobile; }
    int getVehicleNumber() const;
    float getMaxSpeed() const;

private:
    std::shared_ptr<AITemplatePlugIn> mSource;
};

class IPIUnit final : public InformationPlugIn {
public:
    IPIUnit(Information* information, std::shared_ptr<AITemplatePlugIn> source)
        : InformationPlugIn(information), mSource(std::move(source)) {}
    int getType() const override { return IPTUnit; }
    // One value per battle strength of the unit's template.
    std::vector<float> getBattleStrengths() const;
    int getEquipmentType() const;

private:
    std::shared_ptr<AITemplatePlugIn> mSource;
};

class IPIArmament final : public InformationPlugIn {
public:
    explicit IPIArmament(Information* information) : InformationPlugIn(information) {}
    int getType() const override { return IPTArmament; }
    // The active weapon's id; none (-1) until the armament's weapons are known.
    int getActiveWeapon() const { return -1; }
};

class InformationManager {
public:
    static constexpr uint32_t kSlots = 65535;

    InformationManager() = default;
    InformationManager(const InformationManager&) = delete;
    InformationManager& operator=(const InformationManager&) = delete;

    // The handle of the new record, which the table owns from then on; no handle, after an error
    // line, when every slot is taken (the record is then deleted).
    uint32_t add(Information* information);
    // Deletes the record of the handle; nothing for a stale handle.
    void remove(uint32_t handle);
    // The record of the handle, or null for a stale handle, a low half of 0 or no handle.
    Information* get(uint32_t handle) const;
    uint32_t size() const { return mUsed; }

private:
    struct Slot {
        std::unique_ptr<Information> information;
        uint16_t generation = 0;
    };
    std::vector<Slot> mSlots;       // grows up to kSlots as slots are first used
    std::deque<uint16_t> mFree;     // freed slots, taken again first in, first out
    uint32_t mUsed = 0;
};

// The AI's table while the AI module has one.
extern InformationManager* informationManager;

}  // namespace vosk::qv::ai
