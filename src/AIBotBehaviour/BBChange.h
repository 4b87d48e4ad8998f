#pragma once
// Where a bot wants to sit: its own seat, another seat of its vehicle, a vehicle or a seat near it,
// or its own two feet. Every such place is rated by the vehicle urgency calculator with the bot's
// shares of wishing to move and to fire; the best place is the behaviour's object for the bot and
// its plan generator's target, and the behaviour's urgency grows with how much better the best
// place is than the current one.
#include <vector>

#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPChange.h"

namespace vosk::qv::ai {

class IAIEnvironment;

class BBChange final : public BotBehaviour {
public:
    BBChange(unsigned char id, unsigned char priority, BBPChange* generator, UrgeCurve* curve, float* inhibitors);
    // A full update searches the places within the environment's hardware radius; a short one
    // only bails out, keeps the old target or gives up.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;

    // The bot's shares of its wish to fire and to move (0.5 each without either wish).
    static void shares(Bot* bot, float& fire, float& move);
    // The factor for a vehicle nobody drives yet: 1 when it is occupied (unless that is ignored) or
    // cannot move; else 1 at sea, 0.77 on land, 0.5 in the air.
    static float modifyForDriver(Information* vehicle, bool ignoreOccupant);
    // Whether nothing mobile but soldiers and boats stands on the runway in front of the aircraft.
    bool runwayClear(Information* aircraft, int side);
    // How the radio calls the bot heard favour getting into the place: 1 for a soldier; else
    // (1 + get in) x (1 - abandon ship at sea, bail out elsewhere).
    static float getRadioStrength(Information* place, Bot* bot);
    // Whether an enemy occupies the place of another side than `side`.
    static bool isMannedByEnemy(unsigned int& handle, Information* place, int& side);
    // Whether the place's up axis leans from the ground's normal beneath it by more than the
    // threshold allows (a dot product below it).
    static bool isUpsideDown(Information* place, IAIEnvironment* environment, float threshold);
    // False while the bot stands on something that must not be left (an object that scales with
    // the render, such as a carrier's deck).
    static bool isBailAllowed(Bot* bot);
    // How much a place at the squared distance weighs within the search radius: whole up to
    // about 0.71 of the radius, then falling with the squared distance to a half at the radius
    // (and on beyond it).
    static float distanceFactor(float squaredDistance, float radius);

private:
    float cheapUpdate(Bot* bot, float weight);
    float fullUpdate(Bot* bot, float weight);
    // Urgency 0 and the generator un-initiated (the changed flag tells whether it was initiated).
    float giveUp(Bot* bot);

    std::vector<unsigned int> mHardware;
    std::vector<unsigned int> mRunway;
};

}  // namespace vosk::qv::ai
