#pragma once
// Takes a ground or sea vehicle out of the line of fire. The fire that came in at the bot and the
// enemy units it has spotted are summed by compass sector (four sectors bounded by the axes, four
// by the diagonals); the sector with the greatest sum (the lower one on a tie) gives the danger,
// its strongest source. The cover objects around the bot are rated by their cover value over
// their distance and size (those with portals as if ten times nearer), and the best gives the
// cover point on its far side from the danger; the other usable ones raise the total. The bot's
// danger is the behaviour's own until the next rating replaces it or the bot is reset; its cover
// object is the behaviour's object for the bot.
#include <list>
#include <vector>

#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPTakeCover.h"

namespace vosk::qv::ai {

class DangerObject;

class BBTakeCover final : public BotBehaviour {
public:
    BBTakeCover(unsigned char id, unsigned char priority, BBPTakeCover* generator, std::list<unsigned char> bits,
                UrgeCurve* curve, float* inhibitors);
    ~BBTakeCover() override;
    // A short update keeps the rating while the generator is initiated, else 0; a full one rates
    // the danger and prepares the generator with the danger, the cover point and the cover object.
    // Without a danger, a way to trace cover points or a usable cover object it stands down (0).
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // As the base, and the bot's danger goes.
    void reset(Bot* bot) override;
    // The bot's danger, or null (also for an id outside the tables).
    DangerObject* getDanger(int botId) const;

private:
    float standDown(Bot* bot, DangerObject* previous);

    std::vector<DangerObject*> mDangers;
    int mCount;
};

}  // namespace vosk::qv::ai
