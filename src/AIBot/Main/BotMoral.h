#pragma once
// A bot's moral bands and modes, and what a bot learned from its last shots at its target.
//
// A moral administrator cuts the moral scale into bands by ascending thresholds (band k from
// threshold k up to threshold k + 1; band 0 also below threshold 0) and gives each band a moral of
// one or more modes drawn by fixed probabilities. A mode is a modifier per behaviour and whether
// the bot takes orders. Administrators keep nothing per bot and serve many bots at once.
#include <cstdint>

#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class BotMain;

class BotMoral {
public:
    // Takes ownership of the three arrays and of every modifier array.
    BotMoral(uint16_t modes, float* probabilities, float** modifiers, bool* takingOrders);
    ~BotMoral();
    BotMoral(const BotMoral&) = delete;
    BotMoral& operator=(const BotMoral&) = delete;

    // Draws the current mode: the first whose running sum of probabilities exceeds a uniform
    // draw, else the last.
    void setMode();
    float* getMode() const;
    bool isTakingOrders() const;
    uint16_t getModeIndex() const { return mCurrent; }

private:
    float** mModifiers;
    bool* mTakingOrders;
    float* mProbabilities;
    uint16_t mModes;
    uint16_t mCurrent = 0;
};

class BotMoralAdmin {
public:
    // Takes ownership of the morals (null entries allowed) and of both arrays; there are
    // bands + 1 thresholds.
    BotMoralAdmin(uint16_t bands, BotMoral** morals, float* thresholds);
    ~BotMoralAdmin();
    BotMoralAdmin(const BotMoralAdmin&) = delete;
    BotMoralAdmin& operator=(const BotMoralAdmin&) = delete;

    // The band of the bot's present moral; a new band gets a newly drawn mode of its moral.
    void moralUpdate(BotMain* bot);
    // The band of a moral value (the top band at or above the last threshold).
    uint16_t bandOf(float moral) const;

private:
    uint16_t mBands;
    BotMoral** mMorals;
    float* mThresholds;
};

// One per bot: the outcome of its last shot at its current target.
struct FireCorrectionData {
    uint32_t lastProjectile = 0;
    bool hit = true;
    bool mayFire = true;
    bool shotFired = false;
    zarn::Vec3 firingPosition{0.0f, 0.0f, 0.0f};
    zarn::Vec3 missPosition{0.0f, 0.0f, 0.0f};
    zarn::Vec3 shotDirection{0.0f, 0.0f, 0.0f};
    zarn::Vec3 aimCorrection{0.0f, 0.0f, 0.0f};
    zarn::Vec3 aimedAt{0.0f, 0.0f, 0.0f};
    float missTime = -1.0f;
    zarn::world::IObject* target = nullptr;
    bool missPending = false;
    bool passedPoint = false;
    zarn::Vec3 pointBefore{0.0f, 0.0f, 0.0f};
    zarn::Vec3 pointAfter{0.0f, 0.0f, 0.0f};
    zarn::Vec3 targetPoint{0.0f, 0.0f, 0.0f};
    float maxHeight = 0.0f;

    // Starts over for the target of the information handle.
    void newTarget(unsigned int target);
};

}  // namespace vosk::qv::ai
