#pragma once
// Takes an aircraft out of danger by an evasive manoeuvre; its behaviour gives it nothing but the
// wish. The plan releases the look and the trigger, rolls the aircraft three quarters over to a side
// drawn at random and flies it two turn radii to that side of where it was, at its height. A plan of
// this generator is kept as long as the bot holds it.
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBPTakeCover3d final : public BBPPattern {
public:
    explicit BBPTakeCover3d(int id) : BBPPattern(id) {}
    void init(Bot* bot) { setInitiated(bot, true); }
    BotScript* createPlan(Bot* bot) override;

    // The side of the evasion for a facing and a draw in (0, 1]: the facing's normal on the ground
    // plane (fz, -fx), kept with roll direction 0 for a draw up to 0.5 and turned round with roll
    // direction 1 above. The result's x and y are the world's x and z.
    struct Evasion {
        zarn::Vec2 side;
        int rollDirection;
    };
    static Evasion evasionSide(const zarn::Vec3& facing, float draw);
};

}  // namespace vosk::qv::ai
