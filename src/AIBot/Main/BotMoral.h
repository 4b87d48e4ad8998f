#pragma once
// A bot's moral bands and modes (what a bot learned from its last shots at its target is
// AIBot/FireCorrectionData.h).
//
// A moral administrator cuts the moral scale into bands by ascending thresholds (band k from
// threshold k up to threshold k + 1; band 0 also below threshold 0) and gives each band a moral of
// one or more modes drawn by fixed probabilities. A mode is a modifier per behaviour and whether
// the bot takes orders. Administrators keep nothing per bot and serve many bots at once.
#include <cstdint>

#include "AIBot/FireCorrectionData.h"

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

}  // namespace vosk::qv::ai
