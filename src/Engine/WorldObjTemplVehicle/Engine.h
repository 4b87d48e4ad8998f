#pragma once
// Engines: a rotating part whose angles are the driver's levers (roll the throttle, yaw the
// steering) and whose physics node keeps the revolutions, the gear, the clutch, the brake and the
// load that wheels and propellers report back. Wheeled kinds are driven by the wheel friction of
// collision response, which reads the ratio and revolutions here; propeller kinds push themselves.
#include <cstdint>
#include <ostream>

#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/GeomBase/Distributions.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IEngineTemplate = 574000;

// The engine kind: its bits select behaviour.
enum EngineType : int {
    ETPlane = 1,
    ETCar = 2,
    ETTank = 6,
    ETShip = 9,
    ETRocket = 17,
    ETTorpedo = 25,
};
enum EngineTypeBits : int {
    ETBPush = 1,       // the node pushes with a propeller
    ETBWheel = 2,      // feedback limited to -1..1
    ETBTracked = 4,    // per-side revolutions, extreme feedback
    ETBWater = 8,      // pushes under the water surface only
    ETBAlwaysOn = 16,  // started at creation, throttle held full
};
inline constexpr int kMaxEngineType = 26;

// The script constant's name of the six kinds; any other value writes nothing and warns.
std::ostream& operator<<(std::ostream& out, EngineType type);

class IEngineTemplate : public IBase {
public:
    virtual void setEngineType(int type) = 0;
    virtual int getEngineType() const = 0;
    virtual const Vec3& getMaxRotation() const = 0;

protected:
    ~IEngineTemplate() = default;
};

class EngineTemplate final : public RotationalBundleTemplate, public IEngineTemplate {
public:
    EngineTemplate();
    static IBase* create(uint32_t iid, IBase* outer);
    int32_t addRef() override { return RotationalBundleTemplate::addRef(); }
    int32_t release() override { return RotationalBundleTemplate::release(); }
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_EngineTemplate; }
    void* queryImplementation(uint32_t classId) override;
    // A new engine, initialised with this template; null after "mem err".
    IObject* createObject() const override;
    void setPhysicsNodeComponent(ICompositeObject* object) const override;
    void removePhysicsNodeComponent(ICompositeObject* object) const override;
    // The rotational bundle template's lines, then the engine's.
    bool makeScript(io::IStream* stream) override;

    // Values outside 0..26 are refused with a message; the old type stays.
    void setEngineType(int type) override;
    int getEngineType() const override { return mEngineType; }
    const Vec3& getMaxRotation() const override { return RotationalBundleTemplate::getMaxRotation(); }
    bool hasBits(int bits) const { return (mEngineType & bits) == bits; }
    // Clamped to 1..5.
    void setNumberOfGears(int gears);
    int getNumberOfGears() const { return mNumberOfGears; }
    void setTorque(float v) { mTorque = v; }
    float getTorque() const { return mTorque; }
    void setDifferential(float v) { mDifferential = v; }
    float getDifferential() const { return mDifferential; }
    void setGearUp(float v) { mGearUp = v; }
    float getGearUp() const { return mGearUp; }
    void setGearDown(float v) { mGearDown = v; }
    float getGearDown() const { return mGearDown; }
    void setGearChangeTime(float v) { mGearChangeTime = v; }
    float getGearChangeTime() const { return mGearChangeTime; }
    void setNoPropellerEffectAtSpeed(float v) { mNoPropellerEffectAtSpeed = v; }
    float getNoPropellerEffectAtSpeed() const { return mNoPropellerEffectAtSpeed; }
    static void setAlwaysPlaySound(bool on) { m_alwaysPlaySound = on; }
    static bool getAlwaysPlaySound() { return m_alwaysPlaySound; }
    const OverTimeDistribution& getTorqueCurve() const { return mTorqueCurve; }
    const OverTimeDistribution& getGearRatioCurve() const { return mGearRatioCurve; }

    // The curve at position t: linear between the two samples around it, t taken within 0..100.
    static float curveAt(const OverTimeDistribution& curve, float t);

    inline static bool m_alwaysPlaySound = false;

private:
    OverTimeDistribution mTorqueCurve{1.0f};
    int mNumberOfGears = 1;
    float mDifferential = 10.0f;
    float mTorque = 60.0f;
    float mGearUp = 0.7f;
    float mGearDown = 0.3f;
    float mGearChangeTime = 1.0f;
    OverTimeDistribution mGearRatioCurve{1.0f};
    float mNoPropellerEffectAtSpeed = 100.0f;
    int mEngineType = 0;
    // A zero that a formula divides by is reported once per template, when it is first used.
    mutable bool mWarnedZeroRoll = false;
    mutable bool mWarnedZeroTorque = false;
    mutable bool mWarnedZeroPropeller = false;
    friend class Engine;
    friend class PhysicsEngine;
};

class PhysicsEngine final : public PhysicsNode, public IEngineFeedback {
public:
    explicit PhysicsEngine(ICompositeObject* object);
    // Keeps the engine template behind the template's engine interface (null when it has none).
    void init(const IObjectTemplate* objectTemplate);
    void updatePhysics(float dt) override;
    IEngineFeedback* getEngineFeedback() override { return this; }

    // Records the load of one wheel or propeller; returns the feedback value.
    float feedbackLoop(Vec3 force, const Vec3& direction) override;
    float getCurrentDifferentialRPM(float side) const override;
    float getCurrentRatio() const override;
    float getCurrentTorque() const;
    void enterPush() const {}

    float getPartOfMaxRPM() const { return partOfMaxRPM; }
    float getLastFeedbackPartOfMaxRPM() const { return lastFeedbackPartOfMaxRPM; }
    float getFeedbackPartOfMaxRPM() const { return feedbackPartOfMaxRPM; }
    float getTurn() const { return turn; }
    bool getBreak() const override { return mBreak; }
    float getClutch() const override { return clutch; }
    int getCurrentGear() const { return currentGear; }
    const EngineTemplate* getEngineTemplate() const { return mTemplate; }

    float partOfMaxRPM = 0.0f;
    float feedbackPartOfMaxRPM = 0.0f;
    float lastFeedbackPartOfMaxRPM = 0.0f;
    float feedbackCount = 0.0f;
    float turn = 0.0f;
    bool mBreak = false;
    float clutch = 1.0f;
    int currentGear = 1;

private:
    // The spin shown on the propeller: the level-of-detail child's compare value and its first
    // child turned about its forward axis.
    void showSpin();

    const EngineTemplate* mTemplate = nullptr;
};

class Engine final : public RotationalBundle {
public:
    explicit Engine(const EngineTemplate* objectTemplate);
    using RotationalBundle::init;
    void init(const EngineTemplate* objectTemplate);

    void handleUpdate(float dt, unsigned int updateMask) override;
    void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) override;
    void handleMessage(TemplateMessage message, IPlayer* player) override;
    void initNetworkableComp() override;
    void updateSound() override;

    bool getEngineOn() const { return engineOn; }
    void setEngineOn(bool on) { engineOn = on; }
    bool getEngineDisabled() const { return engineDisabled; }
    void setEngineDisabled(bool disabled) { engineDisabled = disabled; }
    PhysicsEngine* getPhysicsEngine() const;
    const EngineTemplate* getEngineTemplate() const;

protected:
    ~Engine() override = default;

private:
    bool engineOn = false;
    bool engineDisabled = false;
};

}  // namespace vosk::zarn::world
