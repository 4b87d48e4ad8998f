#pragma once
// The firing plan generator of the driver of a ground vehicle whose gun is worked from another
// seat (the vehicle's first secondary object, the gun position). The driver does not fire: its
// plans bring the vehicle to where the gun can hit the target and keep it there. Without a line of
// fire it drives towards the target; in sight or with an arcing line it holds still while the
// target is within 0.9 of the gun's reach and can be aimed at, turns the vehicle when only the
// gun's sideways limit is in the way, and drives closer otherwise; a target inside the gun's
// minimum range (plus 0.5) makes it drive out to a point on a circle around the target. A plan is
// kept while its target, fire state and too-close flag stay the same.
#include <vector>

#include "AIBotBehaviourPattern/BBPFire.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPStatement;
class Weapon;

class BBPFire2dDriver final : public BBPFire {
public:
    explicit BBPFire2dDriver(int id);
    int getImplementationType() const override { return 3; }
    // Large bore false.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    // The large-bore flag is kept per bot but read by nothing.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag, bool largeBore);
    BotScript* createPlan(Bot* bot) override;
    bool isLargeBore(const Bot* bot) const;

    // The point on the circle of radius 2 x minRange + 5 around the target that the vehicle can
    // reach: the first of the probes at 0, +15, -15 ... +90, -90 degrees from the target's
    // direction to the vehicle (at most 13 straight traces) that reaches farther than the radius
    // less one, else the farthest reached; the vehicle's own ground point when no trace gets
    // through. `traces` counts the probes made.
    static zarn::Pos2 backOffPoint(const zarn::Pos2& target, const zarn::Pos2& vehicle, int vehicleNumber,
                                   float minRange, int* traces = nullptr);

private:
    // What the driver's plans are made from.
    struct Situation {
        unsigned int target = 0;
        Information* equipment = nullptr;
        Information* targetInfo = nullptr;
        unsigned int gun = 0;  // the gun position's handle for the equipment's side
        float distance = 0.0f, minRange = 0.0f, maxRange = 0.0f;
        int vehicleNumber = 0;
        float speed = 0.0f;
        bool turnable = false;
        unsigned long long driveControls = 0;
        int driveTurnControl = 0;
        Weapon* weapon = nullptr;
    };
    BAPStatement* firePositionPlan(Bot* bot, const Situation& s) const;
    BAPStatement* backOffPlan(Bot* bot, const Situation& s) const;

    std::vector<unsigned char> mLargeBore;
};

}  // namespace vosk::qv::ai
