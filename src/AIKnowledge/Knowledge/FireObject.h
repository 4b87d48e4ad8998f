#pragma once
// A record of fire for a bot: where it came from and went, its strength per battle strength type,
// whether it was aimed at the bot, the AI game time of the fire and its decay factor. Its owner
// destroys it. Fire records come from their own pool.
#include "AIUtils/MemoryPool.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class FireObject {
public:
    static constexpr int kStrengthTypes = 6;

    // Copies the six strengths; null strengths count as 0.
    FireObject(const zarn::Pos3& from, const zarn::Pos3& to, const float* strengths, bool direct, float time,
               float factor)
        : mFrom(from), mTo(to), mDirect(direct), mTime(time), mFactor(factor) {
        for (int i = 0; i < kStrengthTypes; ++i) mStrengths[i] = strengths != nullptr ? strengths[i] : 0.0f;
    }

    const zarn::Pos3& getFrom() const { return mFrom; }
    const zarn::Pos3& getTo() const { return mTo; }
    float getStrength(int type) const { return type >= 0 && type < kStrengthTypes ? mStrengths[type] : 0.0f; }
    bool isDirect() const { return mDirect; }
    float getTime() const { return mTime; }
    float getFactor() const { return mFactor; }

    AI_POOLED_CLASS;

private:
    zarn::Pos3 mFrom;
    zarn::Pos3 mTo;
    float mStrengths[kStrengthTypes] = {};
    bool mDirect;
    float mTime;
    float mFactor;
};

}  // namespace vosk::qv::ai
