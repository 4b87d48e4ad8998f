#pragma once
// The soldier's networkable component. The server samples the soldier once per state-mask pass and
// writes what changed: position, rotation, the physics node's speed, acceleration and friction, the
// two aim angles, the lower- and upper-body animation states, hit points, the active item, the state
// bits, and whether the soldier stands on another object. A client reads the updates into its last
// 16 samples, applies the discrete parts at once and moves its soldier between samples under the
// prediction mode of the networkable info.
#include <bit>
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class IArmor;
class SoldierFace;
class QVSoldierTemplate;

class QVSoldierNetworkable final : public NetworkableComponent<QVSoldierNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    // State mask bits.
    enum : uint32_t {
        SMPosition = 0x001,
        SMSpeed = 0x002,
        SMRotation = 0x004,
        SMTurnLeftRight = 0x008,
        SMPointUpDown = 0x010,
        SMLowerBody = 0x020,
        SMUpperBody = 0x040,
        SMHitPoints = 0x080,
        SMActiveItem = 0x100,
        SMAcceleration = 0x200,  // also makes the ground-object bit real
        SMFriction = 0x400,
        SMStateBits = 0x800,
    };
    static constexpr uint32_t kMaskBits = 12;
    static constexpr uint32_t kGhostStateMask = 0x9FD;
    static constexpr unsigned kMinimumBitSize = 40;
    static constexpr uint32_t kRotationBits = 32;
    static constexpr uint32_t kAngleBits = 16;
    static constexpr uint32_t kStateBitsSent = 13;
    static constexpr float kPositionPrecision = 0.001f;
    static constexpr float kSpeedPrecision = 0.001f;
    static constexpr float kAccelerationPrecision = 0.0001f;
    static constexpr float kFrictionPrecision = 0.0001f;
    // The baseline record: 18 floats, the cursor (2-byte units) moves on by 72; a cursor above 440
    // has no room for one.
    static constexpr uint16_t kBaseLineUnits = 72;
    static constexpr uint16_t kLastBaseLineCursor = 440;
    // Samples further apart are not interpolated (milliseconds).
    static constexpr float kMaxInterpolationGap = 500.0f;
    static constexpr bool kHasTime = false;

    struct UPDATE {
        float localTime = 0.0f;  // seconds; only while the debug statistics are on
        float timeStamp = 0.0f;  // milliseconds
        Vec3 position{0.0f, 0.0f, 0.0f};
        Vec3 speed{0.0f, 0.0f, 0.0f};
        Vec3 acceleration{0.0f, 0.0f, 0.0f};
        Vec3 friction{0.0f, 0.0f, 0.0f};
        Quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
        float pointUpDownAngle = 0.0f;
        float turnLeftRightAngle = 0.0f;
        int32_t lowerBodyState = 0;
        int32_t upperBodyState = 0;
        uint32_t hitPoints = 0;
        int32_t activeItem = 0;
        uint16_t stateBits = 0;
        bool onGroundObject = false;

        friend float sampleTime(const UPDATE& record) { return record.timeStamp; }
    };

    uint32_t getGhostStateMask() const override { return kGhostStateMask; }
    unsigned getMinimumBitSize() const override { return kMinimumBitSize; }
    bool getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask, int precision) override;
    void setNetUpdate(io::BitStream& stream, float timeStamp, bool reset, io::BaseLineData* baseline) override;
    bool getBaseLine(io::BaseLineData& baseline) override;
    void predict(float time) override;

    // The room a mask needs before anything is written: 12 plus the estimate of each set bit.
    static uint32_t estimateBits(unsigned int mask);
    // The bits of a value from 0 to n: the smallest k with 2^k - 1 >= n (0 for n = 0).
    static constexpr uint32_t bitsFor(uint32_t n) { return static_cast<uint32_t>(std::bit_width(n)); }

    // The skeletons' parts of this kind.
    bool skipsSampling() const;
    void fillFirstRecord(UPDATE& record);
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask);
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision);
    // writeFields without each write's checks: the ground bit, the four vectors, the rotation,
    // the angles, the states, the hit points, the active item and the state bits.
    static constexpr uint32_t kMostFieldBits = 1 + 4 * io::BitStream::kMaxReferencedVectorBits + 1 + 3 * kRotationBits +
                                               2 * kAngleBits + 2 * 32 + 32 + 32 + kStateBitsSent;
    inline bool putFields(io::BitStream::FreeWrite& free, const UPDATE& record, unsigned int mask);
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask);
    void apply(UPDATE& record, unsigned int mask, bool reset);

    // Linear prediction: the ring positions where the interval it interpolates in starts, -1 unset.
    int mSegmentStart = -1;
    int mPreviousSegmentStart = -1;

private:
    // The bound object as a soldier; null for any other object.
    SoldierFace* soldier() const;
    IArmor* armor() const;
    // The range of the two angles: the larger of the template's turn angles (0 without them).
    float angleRange() const;
    // The record's parts that come from the soldier's transformation and physics node.
    void sampleMotion(UPDATE& record);
    // The parts every sample takes.
    void sampleState(UPDATE& record) const;
    // The baseline record at the cursor; false (with the message and the stream failed) when the
    // cursor leaves no room for it.
    bool baseLineRecord(io::BitStream& stream, Vec3 (&vectors)[4]) const;
    // The vectors of the baseline record at the cursor, which has room for one.
    void baseLineVectors(Vec3 (&vectors)[4]) const;
    // The most hit points the armour lets a record carry (-1: none).
    static int64_t hitPointLimit(const IArmor& armor);
    // Puts a soldier without a parent at the rotation and position.
    void place(const Quat& rotation, const Vec3& position) const;
    // The newest record's rotation, position and angles.
    void snap(const UPDATE& newest) const;
    // The newest record's speed from its position and the one before.
    Vec3 derivedSpeed() const;
    void zeroPhysics(bool positionalSpeedToo) const;
    void predictOnGround(UPDATE& newest, float t, float extrapolation);
    void predictCubic(const UPDATE& newest, float t, float extrapolation);
    void predictLinear(UPDATE& newest, float t, float extrapolation);

    // The baseline of the write or read under way.
    io::BaseLineData* mBaseline = nullptr;
    RememberedCast<SoldierFace> mSoldier;
    RememberedCast<const QVSoldierTemplate> mSoldierTemplate;
    // The rotation of the transformation the last sample read.
    RememberedRotation mRotation;
    // The armor found on that object (null: not found yet).
    mutable const IObject* mArmorOf = nullptr;
    mutable IArmor* mArmor = nullptr;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<QVSoldierNetworkable>;

}  // namespace vosk::zarn::world
