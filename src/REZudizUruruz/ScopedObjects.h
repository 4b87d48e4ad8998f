#pragma once
// What the ghost scoping takes of the world for every client alike: taken once in a sending pass
// (nothing moves within it) by the first connection whose scope is due, laid out in columns so that
// each client's pass is only the arithmetic of its view over them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vosk::zarn::io {
class NetworkableDescriptor;
}

namespace vosk::qv {

class QVPlayer;

// A relevant object: its root's position and what its priority needs.
struct ScopedObject {
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // its root's position
    float speed = 0.0f, bonus = 0.0f, basePriority = 0.0f;
    bool controlled = false;  // by the player controllingPlayer
    int controllingPlayer = 0;
};

// A living player's ghosted vehicle, offered to its teammates, and to everyone while the player
// holds a flag.
struct ScopedVehicle {
    const QVPlayer* player = nullptr;
    int team = 0;
    bool flagHolder = false;
    zarn::io::NetworkableDescriptor* descriptor = nullptr;
};

// What one client's priorities need of its view, read once for all the objects it is offered:
// the camera's position and forward axis, the cosine a direction must reach to be in view, the
// scoping radius and its square, and the player whose own objects get nothing.
struct ScopingView {
    float eye[3] = {}, forward[3] = {};
    float threshold = 0.0f, radius = 0.0f, radiusSquared = 0.0f;
    int playerId = 0;
};

// The scoped objects of a sending pass, four to a block with each field in a column of its own:
// a client's priorities for all of them are worked out four at a time, with the very operations
// and rounding of one object's priority alone (priorityOf), so the two always agree bit for bit.
// The table is filled again each pass; its version changes only when the descriptors it is filled
// with, in their order, differ from the last filling's.
class ScopedObjects {
public:
    static constexpr size_t kLanes = 4;
    // A distance below kDistanceEpsilon counts as kNearestDistance: the direction to the object is
    // then taken from a tiny offset rather than divided by zero.
    static constexpr float kDistanceEpsilon = 1.1920929e-7f;
    static constexpr float kNearestDistance = 0.001f;
    struct Block {
        float x[kLanes], y[kLanes], z[kLanes];
        float speed[kLanes], bonus[kLanes], basePriority[kLanes];
        int32_t controlled[kLanes];  // all bits set: controlled by the player in controller
        int32_t controller[kLanes];
    };

    // Empties the table for a filling (add, then finish); its storage stays for the next one.
    void clear() {
        mBlocks.clear();
        mPrevious.swap(mDescriptors);
        mDescriptors.clear();
    }
    void add(const ScopedObject& object);
    // Ends a filling: a new version unless the table holds the last filling's descriptors.
    void finish() {
        if (mDescriptors != mPrevious) ++mVersion;
    }
    uint64_t version() const { return mVersion; }
    size_t size() const { return mDescriptors.size(); }
    zarn::io::NetworkableDescriptor* descriptor(size_t index) const { return mDescriptors[index]; }
    zarn::io::NetworkableDescriptor* const* descriptors() const { return mDescriptors.data(); }
    // Every object's priority for the view, at its index (0 for what the player controls itself and
    // what lies out of reach); valid until the next call or change of the table.
    const float* priorities(const ScopingView& view);
    // The priority of one object for the view: its base priority times being in view, its nearness,
    // its speed and the projectiles' bonus.
    static float priorityOf(const ScopedObject& object, const ScopingView& view);

private:
    std::vector<Block> mBlocks;  // the last one's unused places lie out of every reach
    std::vector<zarn::io::NetworkableDescriptor*> mDescriptors, mPrevious;
    uint64_t mVersion = 0;
    std::vector<float> mPriorities;
};

}  // namespace vosk::qv
