#pragma once
// The plans that take a bot to the place its change behaviour chose: a seat of its own vehicle
// (press the seat's select key), out of a fixed gun (press use), out of a vehicle after driving
// to the target (move, then press use), or into the target from on foot (walk there when far,
// press use once close). Every plan is labelled with its target; a later request for the same
// target gets the running plan back.
#include <string>
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPStatement;

class BBPChange final : public BBPPattern {
public:
    explicit BBPChange(int id);
    // Prepares the generator for the bot: the place to reach and whether it lies in the vehicle
    // the bot sits in now.
    void init(unsigned int handle, bool sameVehicle, Bot* bot);
    BotScript* createPlan(Bot* bot) override;
    // The bot's target and same-vehicle flag (none and false outside the tables).
    unsigned int getTarget(Bot* bot) const;
    bool getSameVehicle(Bot* bot) const;

    // The control mask of a select key (the input that takes a seat, which comes from content):
    // false, with a warning naming the seat's type, for a key outside the player inputs 0 .. 51.
    static bool selectKeyMask(int key, const std::string& seatType, unsigned long long& mask);
    // The point behind a vehicle (12 along its forward axis the other way) traced on the vehicle
    // number's path map from `from` towards `to`; reports a failed trace under `expression`.
    static zarn::Pos3 behindPoint(Information* vehicle, int vehicleNumber, bool fromBehind, const char* expression);

private:
    BotScript* build(Bot* bot, Information* equipment, Information* target, unsigned int handle);
    BAPStatement* walkAndEnter(Bot* bot, Information* equipment, Information* target, unsigned int handle);
    BAPStatement* driveAndLeave(Bot* bot, Information* equipment, Information* target, unsigned int handle);

    std::vector<unsigned int> mTargets;
    std::vector<bool> mSameVehicle;
};

}  // namespace vosk::qv::ai
