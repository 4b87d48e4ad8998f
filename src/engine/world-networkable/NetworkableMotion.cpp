/*
 * Gives the component kinds their common motion steps: choosing between holding and linear
 * movement, taking rotation and position from an object's sampled transformation, stopping a
 * physics node, and passing positions through a bit stream. The functions keep no state; records,
 * nodes and callbacks come from the caller. writeReferencedPosition and readReferencedPosition are
 * the two ends of one format and have to be given the same precision.
 */
#include "engine/world-networkable/NetworkableMotion.h"

#include <cmath>
#include <cstdint>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPhysics.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

void predictHoldOrLinear(const io::INetworkableInfo* info, float now, const std::function<void()>& hold,
                         const std::function<void(float, float)>& linear) {
    const io::NetworkManager* manager = io::networkManager;
    const float interpolation = manager ? float(manager->getInterpolationTime()) : 100.0f;
    const float extrapolation = manager ? float(manager->getExtrapolationTime()) : 1200.0f;
    // A missing info is treated as PMNone, so the object is held.
    switch (info != nullptr ? info->getPredictionMode() : io::PMNone) {
        case io::PMNone: hold(); return;
        // The display time runs behind the clock: at 5000 ms with an interpolation time of 100 ms,
        // linear gets 4900, which leaves room for samples on both sides of it.
        case io::PMLinear: linear(now - interpolation, extrapolation); return;
        case io::PMCubic:
        case io::PMUsePhysics: return;
        default: formatDebug("%s", "Invalid PredictionMode."); return;
    }
}

void sampleTransformation(const IObject* object, Quat& rotation, Vec3& position) {
    const Mat4& m = sampledTransformation(object);
    rotation.fromMat(m);
    // Row 3 of the matrix holds the translation.
    position.set(m(3, 0), m(3, 1), m(3, 2));
}

void sampleTransformation(const IObject* object, RememberedRotation& remembered, Quat& rotation, Vec3& position) {
    const Mat4& m = sampledTransformation(object);
    rotation = remembered(m);
    position.set(m(3, 0), m(3, 1), m(3, 2));
}

IPhysicsNode* mobilePhysicsNode(const IObject* object) {
    IPhysicsNode* node = object != nullptr ? object->getPhysicsNode() : nullptr;
    // No object, no node and a node that does not move all end as null, so callers need a single
    // test.
    return node != nullptr && node->getIsMobile() ? node : nullptr;
}

void clearMotionButSpeed(IPhysicsNode* node) {
    const Vec3 zero(0.0f, 0.0f, 0.0f);
    node->setPositionalAcceleration(zero);
    node->setRotationalSpeed(zero);
    node->setRotationalAcceleration(zero);
    node->setRotationalFriction(zero);
    node->setPositionalFriction(zero);
}

void clearMotion(IPhysicsNode* node) {
    node->setPositionalSpeed(Vec3(0.0f, 0.0f, 0.0f));
    clearMotionButSpeed(node);
}

void writeReferencedPosition(io::BitStream& stream, const Vec3& position, float precision) {
    if (stream.hasReference()) {
        stream.writeReferencedVector(position, precision);
    } else {
        stream.writeUInt(0, 2);
        stream.writeFullVector(position);
    }
}

void readReferencedPosition(io::BitStream& stream, Vec3& position, float precision) {
    const float* ref = stream.getReference();
    stream.readCompressedVector(position, Vec3(ref[0], ref[1], ref[2]), precision);
    // The components come from the stream and can decode to NaN or infinity, so they are checked
    // before the caller goes on with the position.
    refuseUnlessFinite(stream, position);
}

}  // namespace vosk::zarn::world
