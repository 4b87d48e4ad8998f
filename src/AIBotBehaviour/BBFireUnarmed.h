#pragma once
// The wish to fight of a bot with nothing to shoot with: it never competes for the bot's choice
// (its urgency stays 0, it has no plan generator), but it rates the spotted enemies within 250 by
// the danger they pose, keeps the most dangerous one per bot and adds a share that grows with that
// danger to the bot's fire inclination, so a threatened bot leans towards a vehicle with weapons.
#include <vector>

#include "AIBot/Bot.h"
#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBFireUnarmed : public BotBehaviour {
public:
    BBFireUnarmed(unsigned char id, unsigned char priority);
    // Always 0; its effect is the bot's object, changed flag, share and fire inclination.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // What the behaviour last added for the bot to its fire inclination.
    float getInclinationShare(Bot* bot) const;

private:
    struct Evaluation;
    // The rating of one spotted enemy; false when it is passed over.
    bool rate(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted, float& rating);
    void setShare(Bot* bot, float share);

    std::vector<float> mShares;
};

}  // namespace vosk::qv::ai
