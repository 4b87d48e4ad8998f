#pragma once
// The networkable component of rotating parts (turrets, gun mounts, any rotational bundle). Only
// the axes its template drives by an input travel: their angles and, unless the part resets itself,
// their speeds, and the pitch axis's remembered excess input. A client applies an update that
// counts as first at once; otherwise its prediction moves the part, holding the newest state
// (PMNone) or interpolating and extrapolating between states (PMLinear).
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class RotationalBundle;

class RotationalBundleNetworkable final : public NetworkableComponent<RotationalBundleNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    enum : uint32_t {
        SMAngleYaw = 0x01,
        SMAnglePitch = 0x02,
        SMAngleRoll = 0x04,
        SMSpeedYaw = 0x08,
        SMSpeedPitch = 0x10,
        SMSpeedRoll = 0x20,
        SMExcessInput = 0x40,
    };
    static constexpr uint32_t kMaskBits = 7;
    static constexpr uint32_t kFieldBits = 16;
    static constexpr float kAngleScale = 180.0f;
    static constexpr float kExcessInputScale = 41.0f;
    // Received values closer to 0 than this become 0.
    static constexpr float kDeadZone = 0.001f;
    static constexpr uint32_t kBaseLineUnits = 24;

    struct UPDATE {
        float time = 0.0f;
        Vec3 speed{0.0f, 0.0f, 0.0f};  // yaw, pitch, roll
        Vec3 angle{0.0f, 0.0f, 0.0f};
        float excessInput = 0.0f;  // the pitch axis's
    };

    bool init(void* object) override;
    uint32_t getGhostStateMask() const override { return 63; }
    bool getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask, int precision) override;
    bool getBaseLine(io::BaseLineData& baseline) override;
    unsigned getMinimumBitSize() const override { return 7; }
    void predict(float time) override;
    uint32_t getAxisMask() const { return mAxisMask; }

    // The skeletons' parts of this kind.
    bool skipsSampling() const;
    bool everyUpdateIsFirst() const;
    void fillFirstRecord(UPDATE& record) const;
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const;
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

    // 16 x the template's maximum speed on the axis (0 yaw, 1 pitch, 2 roll).
    float speedScale(int axis) const;

private:
    RotationalBundle* bundle() const;
    // The bundle's state as a record (angles brought into -180..180).
    void read(UPDATE& record) const;
    void hold(const UPDATE& record);
    void place(const Vec3& speed, const Vec3& angle);
    void predictLinear(float displayTime, float extrapolationTime);

    uint32_t mAxisMask = 0;
    RememberedCast<RotationalBundle> mBundle;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<RotationalBundleNetworkable>;

}  // namespace vosk::zarn::world
