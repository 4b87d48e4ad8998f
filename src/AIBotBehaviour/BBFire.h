#pragma once
// Firing: for each bot the behaviour rates every enemy the bot has spotted by what its weapons can
// do against it, how far and how long out of view it is, how dangerous it is and what the bot was
// ordered to, keeps the current target unless another is clearly better (by more than a fifth),
// prepares its fire plan generator for the target and adds its wish to fire to the bot's fire
// inclination. The generator chooses the weapon when it makes the plan.
#include <memory>

#include "AIBot/Bot.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/FireRatings.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

class BBPFire;
class CustomCurve;

class BBFire : public BotBehaviour {
public:
    // What a fire plan generator reports against an object: the game time of its last failed aim
    // (-10000 until one is reported).
    using BBPFeedback = fire::FireBooks::Feedback;

    BBFire(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
           UrgeCurve* curve, float* inhibitors);
    ~BBFire() override;

    // A short update keeps the target while it is known and adds the stored urgency; a full one
    // rates the spotted enemies and chooses.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // Tells the bot its firing target and prepares the generator with it and the weapon slot.
    virtual void initializeGenerator(Bot* bot, int weaponSlot, bool targetUnoccupied, bool flag);
    // The feedback record of the object, made (-10000) at the first request; null when it cannot
    // be had.
    BBPFeedback* getBBPFeedback(unsigned int handle);

    // A weapon's score against an object: its strength against the object's type over 1 + (20 x
    // (damage fired - damage dealt) + 10) / rounds, unlimited rounds (-1) counting 65536; 0 without
    // rounds.
    static float weaponScore(int strength, int rounds, float fired, float dealt);

    // The weapon slot handed over with a new target (-1: no preference).
    int getWeaponSlot(Bot* bot) const;
    size_t getFeedbackCount() const { return mBooks.feedbackCount(); }
    float getLastPurge() const { return mBooks.lastPurge(); }
    const zarn::Random& getRandom() const { return mRandom; }
    const CustomCurve* getSelectionCurve() const { return mSelectionCurve.get(); }

private:
    struct Evaluation;
    bool rate(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted, float& rating);
    float drop(Bot* bot);

    fire::FireBooks mBooks;
    zarn::Random mRandom;
    std::unique_ptr<CustomCurve> mSelectionCurve;
};

}  // namespace vosk::qv::ai
