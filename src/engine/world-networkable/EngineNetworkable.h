#pragma once
// The networkable component of vehicle engines. It replicates the engine's switches (running,
// disabled, brake), its gear, its levers (the throttle as the roll angle and roll speed, the
// steering as the yaw angle, scaled to the template's rotation limits) and the revolutions of its
// node. A client applies what it receives at once and, as its prediction, applies the newest
// record again on every step (all but the feedback), so that its own engine simulation keeps the
// server's levers.
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class Engine;
class EngineTemplate;
class PhysicsEngine;

class EngineNetworkable final : public NetworkableComponent<EngineNetworkable> {
public:
    enum : uint32_t {
        SMEngineOn = 0x001,
        SMDisabled = 0x002,
        SMBrake = 0x004,
        SMGear = 0x008,
        SMRollAngle = 0x010,
        SMYawAngle = 0x020,
        SMRollSpeed = 0x040,
        SMPartOfMaxRPM = 0x080,
        SMTurn = 0x100,
        SMFeedback = 0x200,
    };
    static constexpr uint32_t kMaskBits = 10;
    static constexpr uint32_t kLeverBits = 16;
    static constexpr uint32_t kRevolutionBits = 12;
    // Levers travel scaled to 1.25 x their rotation range; revolutions to 1.25.
    static constexpr float kRangeMargin = 1.25f;
    static constexpr uint32_t kBaseLineUnits = 16;

    struct UPDATE {
        float time = 0.0f;
        bool engineOn = false;
        bool disabled = false;
        bool brake = false;
        int32_t gear = 0;
        float feedback = 0.0f;
        float rollSpeed = 0.0f;
        float rollAngle = 0.0f;
        float yawAngle = 0.0f;
        float partOfMaxRPM = 0.0f;
        float turn = 0.0f;
    };

    // Its ghost updates are one write copied into every packet, each copy with the count of the
    // writes before it; an engine without its sample ring writes no count and writes itself.
    bool getGhostWriteShared() const override { return mRing != nullptr; }
    bool init(void* object) override;
    bool getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask, int precision) override;
    bool getBaseLine(io::BaseLineData& baseline) override;
    unsigned getMinimumBitSize() const override { return 11; }
    void predict(float time) override;
    // The engine's live state in four debug lines.
    void dumpState(int state);

    // The skeletons' parts of this kind.
    bool skipsSampling() const;
    bool everyUpdateIsFirst() const;
    void fillFirstRecord(UPDATE&) const {}
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask);
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision);
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask);
    void apply(const UPDATE& record, unsigned int mask, bool first);

    // The largest magnitude of the template's limits on the roll (2) or yaw (0) axis (0 without
    // a template).
    float rotationRange(int axis) const { return rotationRangeOf(engineTemplate(), axis); }
    static float rotationRangeOf(const EngineTemplate* t, int axis);
    uint32_t getUpdateCounter() const { return mUpdateCounter; }

private:
    Engine* engine() const;
    const EngineTemplate* engineTemplate() const;
    // The engine's node; null with the "must hava" line when it has none.
    PhysicsEngine* engineNode() const;
    // Puts the record's fields named by the mask into the engine and its node.
    void put(const UPDATE& record, unsigned int mask);

    uint32_t mUpdateCounter = 0;
    RememberedCast<Engine> mEngine;
    RememberedCast<PhysicsEngine> mEngineNode;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<EngineNetworkable>;

}  // namespace vosk::zarn::world
