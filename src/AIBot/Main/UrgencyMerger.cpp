/*
 * Turns a list of generators into one decision. updateActiveUrgency refreshes the entries and
 * stores the winner in mpMaxGenerator; getUrgency and getActiveUrgency then forward to that
 * winner, so they answer from the last decision and give 0 before the first. RandomSquareMerger
 * replaces the choosing step and inherits the rest.
 */
#include "AIBot/Main/UrgencyMerger.h"

#include "AIUtils/AIAssert.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kNoGenerator = "No valid generator, all NULL.";
constexpr const char* kNoGeneratorExpression = "mpMaxGenerator != __null";
}  // namespace

void UrgencyMerger::reportNoChoice(const char* path, int line) {
    if (mNoChoiceReported) return;
    mNoChoiceReported = true;
    reportAIAssertion(path, line, kNoGeneratorExpression, kNoGenerator);
}

float UrgencyMerger::getUrgency(Bot* bot) { return mpMaxGenerator == nullptr ? 0.0f : mpMaxGenerator->getUrgency(bot); }

float UrgencyMerger::getActiveUrgency(Bot* bot) {
    return mpMaxGenerator == nullptr ? 0.0f : mpMaxGenerator->getActiveUrgency(bot);
}

float UrgencyMerger::updateActiveUrgency(Bot* bot) {
    mpMaxGenerator = nullptr;
    float best = 0.0f;
    for (int i = 0; i < mSize; ++i) {
        UrgencyGenerator* generator = at(i);
        if (generator == nullptr) continue;
        const float value = generator->updateActiveUrgency(bot);
        // The strict comparison starts from 0: urgencies 0, 0.4 and 0.4 choose index 1, and a NaN
        // is passed over.
        if (value > best) {
            best = value;
            // An entry may itself be a merger; its own choice is stored here, not the merger.
            mpMaxGenerator = generator->getChosenGenerator();
        }
    }
    if (mpMaxGenerator == nullptr) reportNoChoice("AIBot/UrgencyMerger", __LINE__);
    return best;
}

bool UrgencyMerger::hasChangedTarget(Bot* bot) {
    for (int i = 0; i < mSize; ++i)
        if (UrgencyGenerator* generator = at(i); generator != nullptr && !generator->hasChangedTarget(bot))
            return false;
    return true;
}

bool UrgencyMerger::quotientChanged(Bot* bot, float low, float high) {
    for (int i = 0; i < mSize; ++i)
        if (UrgencyGenerator* generator = at(i); generator != nullptr && !generator->quotientChanged(bot, low, high))
            return false;
    return true;
}

bool UrgencyMerger::hasChanged(Bot* bot, float low, float high) {
    for (int i = 0; i < mSize; ++i) {
        UrgencyGenerator* generator = at(i);
        if (generator != nullptr && (generator->quotientChanged(bot, low, high) || generator->hasChangedTarget(bot)))
            return true;
    }
    return false;
}

void UrgencyMerger::reset(Bot* bot) {
    for (int i = 0; i < mSize; ++i)
        if (UrgencyGenerator* generator = at(i)) generator->reset(bot);
}

float RandomSquareMerger::updateActiveUrgency(Bot* bot) {
    float squareSum = 0.0f;
    for (int i = 0; i < mSize; ++i) {
        if (UrgencyGenerator* generator = at(i)) {
            const float u = generator->updateActiveUrgency(bot);
            squareSum += u * u;
        }
    }
    // The walk below subtracts squares until this is used up. Urgencies 1 and 2 give a sum of 5: a
    // draw of 0.1 starts at 0.5 and ends on the first, a draw of 0.6 starts at 3 and ends on the
    // second.
    float threshold = zarn::Rand.getUniform() * squareSum;
    mpMaxGenerator = nullptr;
    for (int i = 0; i < mSize; ++i) {
        UrgencyGenerator* generator = at(i);
        if (generator != nullptr) {
            const float a = generator->getActiveUrgency(bot);
            const float square = a * a;
            threshold -= square;
            // With all urgencies 0 this is 0 / 0, a NaN that fails the test, so nothing is chosen
            // and the report follows.
            if (square / squareSum > 0.01f) mpMaxGenerator = generator->getChosenGenerator();
        }
        if (threshold <= 0.0f && mpMaxGenerator != nullptr)
            return (generator != nullptr ? generator : mpMaxGenerator)->getActiveUrgency(bot);
    }
    // Rounding can leave the threshold just above 0 after the last entry; the latest choice then
    // stands.
    if (mpMaxGenerator != nullptr) return mpMaxGenerator->getActiveUrgency(bot);
    reportNoChoice("AIBot/RandomSquareMerger", __LINE__);
    return 0.0f;
}

}  // namespace vosk::qv::ai
