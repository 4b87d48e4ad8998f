#pragma once
// The networkable component of springs (the suspension points of vehicles). It replicates the
// spring's position under its parent and its node's displacement; on a first update the receiving
// side puts both, and the feedback it holds, into the spring and its node while the class-wide
// switch is on. Its ghost state mask is 0: its state travels in the writes of a client's own
// control object.
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class PhysicsSpring;

class SpringNetworkable final : public NetworkableComponent<SpringNetworkable> {
public:
    // Its ghost updates are one write copied into every packet (their vectors are against the
    // spring's origin, not the stream's reference).
    bool getGhostWriteShared() const override { return true; }
    enum : uint32_t { SMPosition = 0x01 };
    static constexpr uint32_t kMaskBits = 1;
    static constexpr float kPrecision = 0.002f;

    struct UPDATE {
        float time = 0.0f;  // stored, never used
        Vec3 position{0.0f, 0.0f, 0.0f};
        Vec3 displacement{0.0f, 0.0f, 0.0f};
        float feedback = 0.0f;  // never sent: a received record keeps its predecessor's
    };

    // On at start-up; "NetworkableInfo.enableSpringFix" reads and sets it.
    inline static bool globalUseSpringFix = true;

    // The skeleton's init, then one sampling, which makes record 1 the newest.
    bool init(void* object) override;
    uint32_t getGhostStateMask() const override { return 0; }
    void predict(float) override {}

    // The "state ... for ..." lines with the spring's position, displacement and feedback.
    void dumpState(int state) const;
    // The debug print of a spring's replicated state; it prints nothing.
    void printSpringInfo(PhysicsSpring*) {}

    // The skeletons' parts of this kind.
    bool everyUpdateIsFirst() const;
    void fillFirstRecord(UPDATE&) const {}
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const;
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

    // The spring's node, null for an object without one.
    PhysicsSpring* springNode() const;

private:
    RememberedCast<PhysicsSpring> mSpringNode;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<SpringNetworkable>;

}  // namespace vosk::zarn::world
