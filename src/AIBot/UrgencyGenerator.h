#pragma once
// Everything that yields an urgency per bot: the behaviours, and the mergers that choose among
// them. A merger's generators may be behaviours or further mergers.
namespace vosk::qv::ai {

class Bot;

class UrgencyGenerator {
public:
    virtual ~UrgencyGenerator() = default;
    // The urgency last computed for the bot.
    virtual float getUrgency(Bot* bot) = 0;
    // The urgency in force for the bot: the one that won the last selection.
    virtual float getActiveUrgency(Bot* bot) = 0;
    // Makes the current urgency the active one and returns it.
    virtual float updateActiveUrgency(Bot* bot) = 0;
    virtual bool hasChangedTarget(Bot* bot) = 0;
    // Whether current / active urgency left the band [low, high].
    virtual bool quotientChanged(Bot* bot, float low, float high) = 0;
    // Whether a new selection is due.
    virtual bool hasChanged(Bot* bot, float low, float high) = 0;
    // The leaf generator that won; a behaviour is its own.
    virtual UrgencyGenerator* getChosenGenerator() = 0;
    // Forgets the bot's values.
    virtual void reset(Bot* bot) = 0;
};

}  // namespace vosk::qv::ai
