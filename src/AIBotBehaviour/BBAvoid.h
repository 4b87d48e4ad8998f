#pragma once
// Keeps the bot (on foot or in its vehicle) from running into moving things. A full update looks
// for the vehicles and moving objects around the bot's sphere (as far as the bot travels in its
// look-ahead time), predicts for each whether the two spheres touch within that time and rates the
// predicted ones by mass, relative speed and nearness; the strongest threat prepares the plan
// generator and is the behaviour's object for the bot. Objects too slow to dodge, and those already
// touching, are handed to the bot's path finding as potential obstacles.
#include <list>
#include <vector>

#include "AIBotBehaviour/BotBehaviour.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBPAvoidCollision;

class BBAvoid final : public BotBehaviour {
public:
    BBAvoid(unsigned char id, unsigned char priority, BBPAvoidCollision* generator, std::list<unsigned char> bits,
            UrgeCurve* curve, float* inhibitors);
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;

    // 1 when a sphere at `relativePosition` moving at `relativeVelocity` (both relative to the bot's
    // sphere) comes within `radius` of it within `lookAhead` seconds, with the time of first
    // contact and the other sphere's place then; 1 with contact time 0 (the place left as it was)
    // when they overlap already; else 0. `dimensions` does not change the answer: the prediction is
    // always in space.
    static float collisionPredicted(const zarn::Vec3& relativePosition, const zarn::Vec3& relativeVelocity,
                                    int dimensions, float lookAhead, float radius, zarn::Vec3& contactPosition,
                                    float& contactTime);
    // Registers the object and the slow moving things around it as potential obstacles of the bot's
    // path finding.
    void addSlowMovingPathfindingObstacle(Bot* bot, unsigned int handle);

private:
    // No threat: urgency 0, the generator un-initiated.
    float none(Bot* bot);

    BBPAvoidCollision* mGenerator;
    // The neighbourhood search's results, reused by every full update.
    std::vector<unsigned int> mFound;
    std::vector<unsigned int> mNearObstacle;
};

}  // namespace vosk::qv::ai
