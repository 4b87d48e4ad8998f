#pragma once
// The free camera's networkable component: its rotation, its position and the id of the player it
// follows. The server samples the camera every frame and writes what changed; a client keeps the
// last 16 received samples and moves its copy of the camera between them.
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"
#include "engine/world-networkable/NetworkableMotion.h"

namespace vosk::zarn::world {

class FreeCamera;

class FreeCameraNetworkable final : public NetworkableComponent<FreeCameraNetworkable> {
public:
    // Its ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    // State mask bits.
    enum : uint32_t { SMRotation = 1, SMPosition = 2, SMFollowPlayer = 4 };
    static constexpr uint32_t kMaskBits = 3;
    static constexpr uint32_t kRotationBits = 32;
    static constexpr float kPositionPrecision = 0.0005f;

    struct UPDATE {
        float time = 0.0f;  // receive time in milliseconds
        Vec3 position{0.0f, 0.0f, 0.0f};
        Vec3 velocity{0.0f, 0.0f, 0.0f};  // units per second, for the newest record
        Quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
        int followPlayerId = -1;
    };

    void predict(float now) override;

    // The skeletons' parts of this kind.
    bool skipsSampling() const;
    void fillFirstRecord(UPDATE& record) const;
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask);
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    // writeFields without each write's checks: the position, the rotation and the followed player.
    static constexpr uint32_t kMostFieldBits = io::BitStream::kMaxReferencedVectorBits + 1 + 3 * kRotationBits + 8;
    [[gnu::always_inline]] bool putFields(io::BitStream::FreeWrite& free, const UPDATE& record,
                                          unsigned int mask) const {
        if (mask & SMPosition) putReferencedPosition(free, record.position, kPositionPrecision);
        if (mask & SMRotation) {
            const Quat& q = record.rotation;
            free.putQuaternion(q.x, q.y, q.z, q.w, kRotationBits);
        }
        if (mask & SMFollowPlayer) free.put(io::BitStream::signedField(record.followPlayerId, 8), 8);
        return true;
    }
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

private:
    // The bound object as a free camera; null for any other object.
    FreeCamera* camera() const;
    RememberedCast<FreeCamera> mCamera;
    RememberedRotation mRotation;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class NetworkableComponent<FreeCameraNetworkable>;

}  // namespace vosk::zarn::world
