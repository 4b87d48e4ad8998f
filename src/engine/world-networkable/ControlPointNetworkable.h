#pragma once
// The networkable components of control points and firearms. A control point's component
// replicates its owning team and whether it serves that team; a firearm's the rounds in its active
// magazine and its number of magazines. Neither predicts; both apply what they read even after a
// read error, with the fields that were missing read as 0.
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class ControlPoint;
class FireArms;

class ControlPointNetworkable final : public NetworkableComponent<ControlPointNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    enum : uint32_t { SMTeam = 0x1, SMEnabled = 0x2 };
    static constexpr uint32_t kMaskBits = 2;
    static constexpr bool kHasTime = false;
    static constexpr bool kAppliesAfterReadError = true;
    static constexpr const char* kReadErrorText = "read error";
    // The team travels as a sign and 3 bits of magnitude.
    static constexpr uint32_t kTeamMagnitudeBits = 3;

    struct UPDATE {
        int32_t team = 0;
        bool enabled = false;
    };

    unsigned getMinimumBitSize() const override { return 4; }
    void predict(float) override {}

    // The skeletons' parts of this kind.
    void fillFirstRecord(UPDATE& record) const;
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const;
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

private:
    ControlPoint* controlPoint() const;
    RememberedCast<ControlPoint> mControlPoint;
};

class FireArmsNetworkable final : public NetworkableComponent<FireArmsNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    enum : uint32_t { SMAmmo = 0x1, SMMagazines = 0x2 };
    static constexpr uint32_t kMaskBits = 2;
    static constexpr bool kHasTime = false;
    static constexpr bool kAppliesAfterReadError = true;

    struct UPDATE {
        int32_t ammo = 0;       // rounds in the active magazine, 0 without magazines
        int32_t magazines = 0;  // -1 while the template's magazines are unlimited
    };

    unsigned getMinimumBitSize() const override { return 2; }
    void predict(float) override {}

    // The skeletons' parts of this kind.
    bool skipsSampling() const;
    void fillFirstRecord(UPDATE& record) const;
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const;
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    // Ammunition above the magazine size and magazine counts below 0 or above the template's count
    // are refused: the record keeps the value before and the bit is dropped.
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

private:
    FireArms* fireArms() const;
    void read(UPDATE& record) const;
    RememberedCast<FireArms> mFireArms;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<ControlPointNetworkable>;
extern template class NetworkableComponent<FireArmsNetworkable>;

}  // namespace vosk::zarn::world
