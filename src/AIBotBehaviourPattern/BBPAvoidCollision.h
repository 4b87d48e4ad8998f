#pragma once
// The collision-avoidance generators: the avoid behaviour prepares one with the strongest threat
// it predicted, and the generator builds the evasive manoeuvre afresh at every request. A surface
// vehicle turns 30 degrees off its course to the border of its path-finding box; an aircraft turns
// 45 degrees away and climbs over a lower threat or dives under another; a soldier turns, falls back
// on its waypoint goal or steps back, each walk after standing up.
#include <type_traits>
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBPAvoidCollision : public BBPPattern {
public:
    explicit BBPAvoidCollision(int id);
    // Prepares the generator for the bot with the threat; an evaluation may call it more than once,
    // each stronger threat replacing the one before.
    virtual void init(Bot* bot, zarn::Vec3& contactPosition, unsigned int threat, zarn::Vec3& relativeVelocity,
                      float contactTime) = 0;

    // The bot's stored threat, relative velocity and contact time (none, zero and 0 for a bot
    // outside the tables or never prepared).
    unsigned int getThreat(Bot* bot) const;
    zarn::Vec3 getRelativeVelocity(Bot* bot) const;
    float getContactTime(Bot* bot) const;

protected:
    // Stores the three shared values and marks the bot initiated; the slot, or -1.
    int store(Bot* bot, unsigned int threat, const zarn::Vec3& relativeVelocity, float contactTime);
    // The opening of every request: the held plan destroyed, the recorder and context cleared.
    void freshStart(Bot* bot);

private:
    std::vector<unsigned int> mThreats;
    std::vector<zarn::Vec3> mRelativeVelocities;
    std::vector<float> mContactTimes;
};

// A member that keeps the contact position as well: in the plane (Vec2, its x and z) or in space.
template <class Contact>
class BBPAvoidCollisionAt : public BBPAvoidCollision {
public:
    explicit BBPAvoidCollisionAt(int id)
        : BBPAvoidCollision(id), mContactPositions(slots().table(kept(zarn::Vec3(0.0f, 0.0f, 0.0f)))) {}
    void init(Bot* bot, zarn::Vec3& contactPosition, unsigned int threat, zarn::Vec3& relativeVelocity,
              float contactTime) override {
        if (const int i = store(bot, threat, relativeVelocity, contactTime); i >= 0)
            mContactPositions[size_t(i)] = kept(contactPosition);
    }
    Contact getContactPosition(Bot* bot) const {
        const int i = slots().index(bot);
        return i >= 0 ? mContactPositions[size_t(i)] : kept(zarn::Vec3(0.0f, 0.0f, 0.0f));
    }

private:
    static Contact kept(const zarn::Vec3& v) {
        if constexpr (std::is_same_v<Contact, zarn::Vec2>)
            return zarn::Vec2(v.x, v.z);
        else
            return v;
    }
    std::vector<Contact> mContactPositions;
};

class BBPAvoidCollision2d final : public BBPAvoidCollisionAt<zarn::Vec2> {
public:
    explicit BBPAvoidCollision2d(int id) : BBPAvoidCollisionAt(id) {}
    BotScript* createPlan(Bot* bot) override;
};

class BBPAvoidCollision3d final : public BBPAvoidCollisionAt<zarn::Vec3> {
public:
    explicit BBPAvoidCollision3d(int id) : BBPAvoidCollisionAt(id) {}
    BotScript* createPlan(Bot* bot) override;
};

// The soldier's walk is asked for at every decision while the threat lasts. Unlike a vehicle's
// direct drive, each new walk starts with the pose and a turn on the spot, so a walk made afresh
// every time would hardly leave the spot: the running walk is kept while it dodges the same threat.
class BBPAvoidCollisionInfantery final : public BBPAvoidCollisionAt<zarn::Vec2> {
public:
    explicit BBPAvoidCollisionInfantery(int id);
    BotScript* createPlan(Bot* bot) override;

private:
    // Per bot, the threat its running walk dodges.
    std::vector<unsigned int> mDodged;
};

// What the three plans share: a 2-D vector normalised (a length within rounding of 1 kept, a
// vanishing one zero) and turned by an angle, and the 45-degree turn away from a threat.
namespace avoid_plans {

zarn::Vec2 normalised(const zarn::Vec2& v);
zarn::Vec2 rotated(const zarn::Vec2& v, float angle);

// The turn of a bot moving at `velocity` away from a threat at `toThreat` (relative) heading along
// `threatDirection`: left or right by 45 degrees, whether the threat lies in the quarter behind
// the bot, and the side the threat is on (toThreat dot the velocity's normal). Worked out in every
// case, also where a fast crossing takes the left turn at once.
struct Turn {
    zarn::Vec2 turn;
    bool behind = false;
    float side = 0.0f;
    zarn::Vec2 normal;
    // The 45-degree turn to the other side.
    zarn::Vec2 other;
};
Turn turnAway(const zarn::Vec2& velocity, const zarn::Vec2& threatDirection, const zarn::Vec2& toThreat);

}  // namespace avoid_plans

}  // namespace vosk::qv::ai
