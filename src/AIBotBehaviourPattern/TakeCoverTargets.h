#pragma once
// What a take-cover behaviour tells its plan generator per bot: the cover object (a handle, none
// when no cover was found), the point behind it to go to, and the danger to hide from, a place or
// an enemy's record with where it stood when it was given; and the base of the vehicle's and the
// soldier's take-cover generators that keep them.
#include <cstdint>
#include <vector>

#include "AIBotBehaviourPattern/BotSlots.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPStatement;
class Bot;
class BotScript;

class TakeCoverTargets {
public:
    explicit TakeCoverTargets(const BotSlots& slots);

    // A place as the danger.
    void setDanger(int slot, const zarn::Pos3& dangerPosition, const zarn::Pos3& coverPoint, uint32_t coverHandle);
    // An enemy as the danger; true when its handle resolves (its place is then taken from it).
    bool setDanger(int slot, uint32_t dangerHandle, const zarn::Pos3& coverPoint, uint32_t coverHandle);

    uint32_t getCoverHandle(int slot) const { return at(mCoverHandles, slot, 0xFFFFFFFFu); }
    zarn::Pos3 getCoverPoint(int slot) const { return at(mCoverPoints, slot, zarn::Pos3(0.0f, 0.0f, 0.0f)); }
    zarn::Pos3 getDangerPosition(int slot) const { return at(mDangerPositions, slot, zarn::Pos3(0.0f, 0.0f, 0.0f)); }
    uint32_t getDangerHandle(int slot) const { return at(mDangerHandles, slot, 0xFFFFFFFFu); }
    bool isDangerObject(int slot) const {
        return slot >= 0 && size_t(slot) < mDangerIsObject.size() && mDangerIsObject[size_t(slot)];
    }

    // The bot's current plan when it may go on: a take-cover plan of the generator `creatorId`
    // labelled with the slot's danger, of the same kind and still where it was (a place moved less
    // than 3 from the one given now; an object of the same record moved less than 1 since the plan
    // was made). Else null; a plan the bot reports but does not give is reported from `path`.
    BotScript* keptPlan(Bot* bot, int slot, int creatorId, const char* path) const;

private:
    template <class T>
    static T at(const std::vector<T>& table, int slot, T none) {
        return slot >= 0 && size_t(slot) < table.size() ? table[size_t(slot)] : none;
    }
    std::vector<uint32_t> mCoverHandles;
    std::vector<zarn::Pos3> mCoverPoints;
    std::vector<zarn::Pos3> mDangerPositions;
    std::vector<uint32_t> mDangerHandles;
    std::vector<bool> mDangerIsObject;
};

// A take-cover generator: the targets its behaviour gives it per bot, and the root its plans end in.
class TakeCoverGenerator : public BBPPattern {
public:
    explicit TakeCoverGenerator(int id) : BBPPattern(id), mTargets(slots()) {}

    // Hides from a place: the generator is initiated for the bot.
    void init(Bot* bot, const zarn::Pos3& dangerPosition, const zarn::Pos3& hidingPoint, unsigned int coverHandle);
    // Hides from an object: initiated only while its handle resolves, whose place is then taken.
    void init(Bot* bot, unsigned int dangerHandle, const zarn::Pos3& hidingPoint, unsigned int coverHandle);

    // The per-bot cover handles, hiding points, danger places, danger handles and danger kinds.
    const TakeCoverTargets& targets() const { return mTargets; }

protected:
    // The plan's root over its body, labelled with the danger (the object's handle, else the
    // place), and adopted; null, the body freed, when the root cannot be made.
    BotScript* adoptCoverPlan(bool dangerIsObject, unsigned int dangerHandle, const zarn::Pos3& danger,
                              BAPStatement* body, int id);

    TakeCoverTargets mTargets;
};

}  // namespace vosk::qv::ai
