#pragma once
// The selectors of a bot's behaviour. UrgencyMerger picks the most urgent of its generators;
// RandomSquareMerger picks one at random, with a chance proportional to the square of its urgency.
// Neither owns its generators, the generator array or the weights (kept, never read: the bot
// applies its weights when the behaviours compute their urgencies). Null entries are skipped.
#include "AIBot/UrgencyGenerator.h"

namespace vosk::qv::ai {

class UrgencyMerger : public UrgencyGenerator {
public:
    UrgencyMerger(int size, float* weights, UrgencyGenerator** generators)
        : mSize(size), mpWeights(weights), mpGenerators(generators) {}

    // Those of the generator chosen last; 0 while none is.
    float getUrgency(Bot* bot) override;
    float getActiveUrgency(Bot* bot) override;
    // Refreshes every generator's active urgency and chooses the greatest above 0 (ties to the
    // lowest index). When none qualifies there is no choice, reported the first time only: a bot
    // whose behaviours cannot serve it (one beyond the bots their tables were made for) finds none
    // at every decision. Returns the chosen urgency, or 0.
    float updateActiveUrgency(Bot* bot) override;
    // True only when every present generator says so (true with none).
    bool hasChangedTarget(Bot* bot) override;
    bool quotientChanged(Bot* bot, float low, float high) override;
    // True as soon as one generator's quotient or target changed (false with none).
    bool hasChanged(Bot* bot, float low, float high) override;
    UrgencyGenerator* getChosenGenerator() override { return mpMaxGenerator; }
    // Resets every generator; the choice stays.
    void reset(Bot* bot) override;
    virtual int getSize() { return mSize; }

    float* getWeights() const { return mpWeights; }

protected:
    UrgencyGenerator* at(int index) const { return mpGenerators == nullptr ? nullptr : mpGenerators[index]; }
    // The report of a decision without a choice, made once in the merger's life (one bot's).
    void reportNoChoice(const char* path, int line);

    int mSize;
    float* mpWeights;
    UrgencyGenerator** mpGenerators;
    UrgencyGenerator* mpMaxGenerator = nullptr;
    bool mNoChoiceReported = false;
};

class RandomSquareMerger : public UrgencyMerger {
public:
    using UrgencyMerger::UrgencyMerger;
    // One draw of the engine's shared generator; a generator whose share of the square sum is 1 %
    // or less can end the walk but is never chosen.
    float updateActiveUrgency(Bot* bot) override;
};

}  // namespace vosk::qv::ai
