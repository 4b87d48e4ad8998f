#pragma once
// A record of one shot for the bots around it: where it came from and went, its strength against
// each battle strength class, whether it was a hit, the AI game time and the weight its creator
// gave it. The bot that keeps it destroys it. Records come from their own pool, 64 a chunk.
#include <memory>

#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class FireObject {
public:
    // The number of strengths a record copies: the AI settings' battle strength classes (the six
    // combat strength types while there are no settings).
    static int strengthCount();

    // Copies strengthCount() values of `strengths` (null: all 0).
    FireObject(const zarn::Pos3& origin, const zarn::Pos3& target, const float* strengths, bool hit, float time,
               float weight);
    FireObject(const FireObject& other);
    FireObject& operator=(const FireObject&) = delete;
    ~FireObject() = default;

    // Whether the position lies within the radius of the shot's line, in the ground plane: the
    // line through origin and target, unbounded; the bound counts as inside. A shot without
    // horizontal extent holds every position.
    bool isWithinRadius(const zarn::Pos3& position, float radius) const;

    bool getHit() const { return mHit; }
    int getNStrengths() const { return mNStrengths; }
    // 0 outside the classes.
    float getStrength(int type) const { return type >= 0 && type < mNStrengths ? mStrengths[type] : 0.0f; }
    const zarn::Pos3& getOrigin() const { return mOrigin; }
    const zarn::Pos3& getTarget() const { return mTarget; }
    float getTime() const { return mTime; }
    float getWeight() const { return mWeight; }

    AI_POOLED_CLASS;

private:
    bool mHit;
    std::unique_ptr<float[]> mStrengths;
    int mNStrengths = 0;
    zarn::Pos3 mOrigin;
    zarn::Pos3 mTarget;
    float mTime;
    float mWeight;
};

}  // namespace vosk::qv::ai
