#pragma once
// Takes a soldier on foot into cover. Fire that came in during the last three seconds, enemies
// the bot hears (by how sure its side is of them) and enemies it has spotted (by their strength
// squared, less while out of sight) are summed by compass quadrant, each within the reach of the
// last weapon it fired; the strongest source of the quadrant with the greatest sum is the danger.
// Cover is a building whose portal the bot can step through, or else the far side of an object
// from the danger. An enemy that cannot see the bot gives no urgency; with no danger at all the
// strategic AI's view of the bot's area can still send it to cover at 0.2. The bot's danger is one
// of two entries the behaviour keeps for it; its cover object is the behaviour's object.
#include <list>
#include <vector>

#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/FireDanger.h"
#include "AIBotBehaviour/InfoDanger.h"
#include "AIBotBehaviourPattern/BBPTakeCoverInfantry.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBTakeCoverInfantry final : public BotBehaviour {
public:
    BBTakeCoverInfantry(unsigned char id, unsigned char priority, BBPTakeCoverInfantry* generator,
                        std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors);
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // Gives up taking cover for the bot: the generator un-initiated, no danger, urgency 0.
    void unInit(Bot* bot);
    // The best cover object for the bot against a danger at `danger`, never the danger's own
    // sector object: through a portal of a building when one leads somewhere the bot may stand,
    // else the point beyond the object from the danger. Unless `anyDirection`, objects within 60
    // degrees of the danger's direction on its near side are left out; `insideOrderedArea` leaves
    // out objects outside the area the bot's commander has ordered it to. True when one was found.
    bool getCoverObject(Bot* bot, const zarn::Pos3& danger, Information* dangerSector, bool anyDirection,
                        unsigned int& coverHandle, zarn::Pos3& coverPoint, float& coverDot, float& coverMultiplier,
                        bool insideOrderedArea);
    DangerObject* getDanger(int botId) const;

private:
    // The danger of the bot's area as its commander sees it, on the ground plane.
    bool getDangerPositionFromSAI(Bot* bot, zarn::Pos2& out);
    // Without a danger of the bot's own (at `at`): cover against the danger of its commander's
    // view, the plan set up and the urgency that gives; 0 when it finds none or the bot is in it.
    float coverFromCommander(Bot* bot, BBPTakeCoverInfantry* generator, const IPIMobile* mobile, const zarn::Pos3& at,
                             DangerObject*& danger);

    std::vector<DangerObject*> mDangers;
    int mCount;
    std::vector<FireDanger> mFireDangers;
    std::vector<InfoDanger> mInfoDangers;
    // Whether the bot's missing place with its commander has been told since it last had one.
    std::vector<bool> mUnassignedReported;
};

}  // namespace vosk::qv::ai
