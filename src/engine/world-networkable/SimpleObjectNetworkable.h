#pragma once
// The simple object's networkable component, also used by every object kind that makes its
// component the simple object's way: the transformation, the motion state and sleep of the physics
// node, the armour's hit points and the menu visibility for a team. The server samples the object
// every frame and writes what changed, absolutely or against a baseline record; a client keeps the
// last 16 received samples and places its copy by the info's prediction mode.
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class IArmor;
class IPhysicsNode;

class SimpleObjectNetworkable final : public NetworkableComponent<SimpleObjectNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    // State mask bits.
    enum : uint32_t {
        SMRotation = 0x001,
        SMPosition = 0x002,
        SMPositionalSpeed = 0x004,
        SMRotationalSpeed = 0x008,
        SMHitPoints = 0x010,
        SMPositionalAcceleration = 0x020,
        SMRotationalAcceleration = 0x040,
        SMSleeping = 0x080,
        SMPositionalFriction = 0x100,
        SMRotationalFriction = 0x200,
        SMMenuVisibility = 0x400,
    };
    static constexpr uint32_t kMaskBits = 11;
    static constexpr uint32_t kGhostStateMask = 0x493;
    static constexpr uint32_t kRotationBits = 32;
    static constexpr float kPositionPrecision = 0.0005f;
    static constexpr float kSpeedPrecision = 0.001f;
    static constexpr float kFinePrecision = 0.0001f;
    // The baseline record: 25 floats, and the cursor units it takes.
    static constexpr uint32_t kBaseLineFloats = 25;
    static constexpr uint32_t kBaseLineDataSize = 100;

    struct UPDATE {
        float localReceiveTime = 0.0f;  // seconds on the exact clock, while debug statistics are on
        float time = 0.0f;              // milliseconds
        Vec3 position{0.0f, 0.0f, 0.0f};
        Quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
        Vec3 positionalSpeed{0.0f, 0.0f, 0.0f};
        Vec3 positionalAcceleration{0.0f, 0.0f, 0.0f};
        Vec3 positionalFriction{0.0f, 0.0f, 0.0f};
        Vec3 rotationalSpeed{0.0f, 0.0f, 0.0f};
        Vec3 rotationalAcceleration{0.0f, 0.0f, 0.0f};
        Vec3 rotationalFriction{0.0f, 0.0f, 0.0f};
        uint32_t hitPoints = 0;
        bool sleeping = false;
        uint8_t menuVisibleForTeam = 0;
    };

    uint32_t getGhostStateMask() const override { return kGhostStateMask; }
    unsigned getMinimumBitSize() const override { return 10; }
    bool getBaseLine(io::BaseLineData& baseline) override;
    void predict(float now) override;
    // The debug dump of the object's template name and absolute transformation.
    void printInfo() const;

    // The hit-point width for an armour maximum: the fewest bits (at least 1) that hold maximum + 1;
    // none when maximum + 1 is 0.
    static uint32_t hitPointBits(float maxHitPoints);

    // The skeletons' parts of this kind.
    bool skipsSampling() const;
    bool everyUpdateIsFirst() const;
    void fillFirstRecord(UPDATE& record) const;
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask);
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    // writeFields without each write's checks: the transformation, the node's motion and sleep,
    // the hit points and the menu's visibility.
    static constexpr uint32_t kMostFieldBits =
        io::BitStream::kMaxReferencedVectorBits * 7 + 1 + 3 * kRotationBits + 1 + 32 + 2;
    bool putFields(io::BitStream::FreeWrite& free, const UPDATE& record, unsigned int mask) const;
    void received(UPDATE& record) const;
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

private:
    // The node when the object has one that moves; physics parts are handled only then.
    IPhysicsNode* mobileNode() const;
    IArmor* armor() const;
    void snap();
    void predictLinear(float t, float extrapolation);
    void predictCubic(float t, float extrapolation);

    // The rotation of the transformation the last sample read.
    RememberedRotation mRotation;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<SimpleObjectNetworkable>;

}  // namespace vosk::zarn::world
