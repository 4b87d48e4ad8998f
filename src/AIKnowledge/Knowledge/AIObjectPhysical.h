#pragma once
// The physical capability of an AI object: whether the world object's physics run, switched on
// and off by the bots of the object's own side (a vehicle moved at reduced detail is carried by
// its entry, not by its physics), and the object's box in its own frame.
#include "AIKnowledge/Knowledge/AIObject.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIObjectPhysical final : public AIObjectPlugIn {
public:
    using AIObjectPlugIn::AIObjectPlugIn;
    // The world object has a physics node and the node is not asleep.
    bool hasPhysicsEnabled() const override;
    // For the object's own side and a world object with a physics node: wakes the node.
    void enablePhysics(int side) override;
    // For the object's own side and a world object with a physics node: puts the node to sleep
    // until it is woken (true); otherwise nothing changes (false).
    bool disablePhysics(int side) override;
    // The box of the world object's geometry in its own frame, or the cube of its bounding radius
    // without one; all zero without a world object.
    void getLocalBoundingBox(zarn::Vec3& minimum, zarn::Vec3& maximum) const;
};

}  // namespace vosk::qv::ai
