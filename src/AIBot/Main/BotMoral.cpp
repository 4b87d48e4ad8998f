/*
 * Gives a bot new behaviour modifiers and a new order-taking flag when its moral moves into
 * another band. moralUpdate finds the band with bandOf, draws one of that band's modes with
 * setMode and only then reads getMode and isTakingOrders, which both answer for the latest draw.
 * That draw is shared by the bots of a band, so its results are handed to the bot at once.
 */
#include "AIBot/Main/BotMoral.h"

#include "AIBot/Main/BotMain.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

BotMoral::BotMoral(uint16_t modes, float* probabilities, float** modifiers, bool* takingOrders)
    : mModifiers(modifiers), mTakingOrders(takingOrders), mProbabilities(probabilities), mModes(modes) {}

BotMoral::~BotMoral() {
    if (mModifiers != nullptr)
        for (uint16_t i = 0; i < mModes; ++i) delete[] mModifiers[i];
    delete[] mModifiers;
    delete[] mTakingOrders;
    delete[] mProbabilities;
}

void BotMoral::setMode() {
    if (mModes == 0) return;
    const float r = zarn::Rand.getUniform();
    float sum = 0.0f;
    for (uint16_t i = 0; i < mModes; ++i) {
        sum += mProbabilities != nullptr ? mProbabilities[i] : 0.0f;
        // Probabilities of 0.2, 0.5 and 0.3 with a draw of 0.6 give the sums 0.2 and 0.7, so mode
        // 1 is taken.
        if (sum > r) {
            mCurrent = i;
            return;
        }
    }
    mCurrent = uint16_t(mModes - 1);
}

float* BotMoral::getMode() const { return mModes != 0 && mModifiers != nullptr ? mModifiers[mCurrent] : nullptr; }
bool BotMoral::isTakingOrders() const { return mModes != 0 && mTakingOrders != nullptr && mTakingOrders[mCurrent]; }

BotMoralAdmin::BotMoralAdmin(uint16_t bands, BotMoral** morals, float* thresholds)
    : mBands(bands), mMorals(morals), mThresholds(thresholds) {}

BotMoralAdmin::~BotMoralAdmin() {
    if (mMorals != nullptr)
        for (uint16_t i = 0; i < mBands; ++i) delete mMorals[i];
    delete[] mMorals;
    delete[] mThresholds;
}

uint16_t BotMoralAdmin::bandOf(float moral) const {
    if (mBands == 0 || mThresholds == nullptr) return 0;
    if (moral < mThresholds[0] || moral < mThresholds[1]) return 0;
    // With thresholds 0, 10 and 20, a moral of 12 is below threshold 2 and so lies in band 1.
    for (uint16_t k = 2; k <= mBands; ++k)
        if (moral < mThresholds[k]) return uint16_t(k - 1);
    // At or above the top threshold: the top band.
    return uint16_t(mBands - 1);
}

void BotMoralAdmin::moralUpdate(BotMain* bot) {
    if (bot == nullptr || mBands == 0 || mThresholds == nullptr) return;
    const float moral = bot->getPresentMoral();
    const uint16_t band = bandOf(moral);
    // The cap must come before the early return, since a moral can pass the top threshold without
    // changing its band.
    if (moral >= mThresholds[mBands]) bot->setMoral(mThresholds[mBands]);
    if (band == bot->getMode()) return;
    BotMoral* bandMoral = mMorals != nullptr ? mMorals[band] : nullptr;
    if (bandMoral != nullptr) {
        bandMoral->setMode();
        bot->setCurrentMoralMods(bandMoral->getMode());
        bot->setTakingOrders(bandMoral->isTakingOrders());
    }
    bot->calculateMods();
    bot->setMode(static_cast<unsigned char>(band));
}

}  // namespace vosk::qv::ai
