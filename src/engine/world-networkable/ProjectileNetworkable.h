#pragma once
// The networkable components of projectiles and of player-control objects. A projectile's
// component replicates its rotation, position, flight state, activation count and, for the scout
// camera's projectile, its start position, shooter and team; on a client it replays the
// projectile's life cycle (activate, reset, detonate) from them and moves it between samples. The
// player-control object's component carries nothing: a vehicle's parts replicate through their own.
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class Projectile;

class ProjectileNetworkable final : public NetworkableComponent<ProjectileNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    // State mask bits.
    enum : uint32_t {
        SMRotation = 0x01,
        SMPosition = 0x02,
        SMInactive = 0x04,
        SMDetonated = 0x08,
        SMStartPosition = 0x10,
        SMActivationCount = 0x20,
        SMPlayerId = 0x40,
        SMTeam = 0x80,
    };
    static constexpr uint32_t kMaskBits = 8;
    static constexpr uint32_t kRotationBits = 12;
    static constexpr float kPositionPrecision = 0.01f;
    // What a projectile that is not a scout camera sends: no start position, player id or team.
    static constexpr uint32_t kPlainFilter = 0x2F;

    struct UPDATE {
        float time = 0.0f;  // receive time in milliseconds
        Vec3 position{0.0f, 0.0f, 0.0f};
        Quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
        bool inactive = false;
        bool detonated = false;
        Vec3 startPosition{0.0f, 0.0f, 0.0f};
        Vec3 velocity{0.0f, 0.0f, 0.0f};  // units per second, for the newest record
        uint8_t activationCount = 0;      // modulo 16
        int playerId = -1;
        uint8_t team = 0;
    };

    unsigned getMinimumBitSize() const override { return 8; }
    // The skeleton's writer after the mask is cut by the state-mask filter.
    bool getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask, int precision) override;
    void predict(float now) override;
    uint32_t getStateMaskFilter() const { return mFilter; }

    // The skeletons' parts of this kind.
    bool everyUpdateIsFirst() const;
    void fillFirstRecord(UPDATE& record);
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const;
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

private:
    // The bound object as a projectile; null for any other object.
    Projectile* projectile() const;
    void place(const UPDATE& record);
    void predictLinear(float t, float extrapolation);

    uint32_t mFilter = 0xFFFFFFFFu;
    RememberedCast<Projectile> mProjectile;
};

class PlayerControlObjectNetworkable final : public NetworkableComponent<PlayerControlObjectNetworkable> {
public:
    // It writes nothing: nothing keeps its part's ghost updates from being copied.
    bool getGhostWriteShared() const override { return true; }
    struct UPDATE {};
    static constexpr uint32_t kMaskBits = 0;
    static constexpr bool kHasTime = false;

    // Binds the owner; there is no sample ring to take.
    bool init(void* object) override {
        mObject = static_cast<IObject*>(object);
        mNetworkableObject = static_cast<io::INetworkableObject*>(this);
        return true;
    }
    void updateStateMask(unsigned int*) override {}
    bool getNetUpdate(io::BitStream&, io::BaseLineData*, unsigned int, int) override { return true; }
    void setNetUpdate(io::BitStream&, float, bool, io::BaseLineData*) override {}
    void predict(float) override {}

    // The skeletons' parts, which the operations above leave unused.
    void fillFirstRecord(UPDATE&) const {}
    void sample(UPDATE&, const UPDATE&, unsigned int&) const {}
    void writeFields(io::BitStream&, const UPDATE&, unsigned int, int) const {}
    void readFields(io::BitStream&, UPDATE&, unsigned int) const {}
    void apply(const UPDATE&, unsigned int, bool) const {}
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<ProjectileNetworkable>;
extern template class NetworkableComponent<PlayerControlObjectNetworkable>;

}  // namespace vosk::zarn::world
