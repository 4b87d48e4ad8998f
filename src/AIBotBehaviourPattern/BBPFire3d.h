#pragma once
// The firing plan generator of a bot that flies an aircraft. It chooses the weapon by strength
// alone and sorts the attack by the kind of target: an air (or sea) target is chased and fired at
// while in range and in the line of fire; a ground target gets locked attack runs, turning round
// for the next one, from the altitude and distances of a direct or an indirect weapon; a gun that
// cannot move only aims and fires. The plans keep the aircraft inside the battle zone and end when
// the target is gone, dead, emptied (when it was occupied) or the weapon overheats.
#include "AIBotBehaviourPattern/BBPFire.h"

namespace vosk::qv::ai {

class BAPStatement;

class BBPFire3d final : public BBPFire {
public:
    // What a plan is built for, filled by createPlan and handed to the builders.
    struct FireData {
        int weapon = -1;  // index in the equipment's weapon list
        // 0 a target not on the ground, 1 a ground target for a direct weapon, 2 for an indirect
        // one, 3 equipment that cannot move.
        int attackKind = 0;
        float attackDistance = 0.0f;
        float precisionRadius = 0.0f;
    };

    explicit BBPFire3d(int id) : BBPFire(id) {}
    int getImplementationType() const override { return 4; }
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    BotScript* createPlan(Bot* bot) override;

    // The attack of the kind: the loop of the chase or of the attack runs, or for kind 3 the
    // aim-and-fire plan alone; null for another kind.
    BAPStatement* createPlanInternal(Bot* bot, FireData& data);
    // Readies the weapon, reloads an empty magazine of a weapon that does not reload by itself,
    // aims at the target and pulls the trigger when the aim is precise. Null, with a warning naming
    // the weapon, when the weapon's activation or fire input is no player input.
    BAPStatement* createMobileLessAttackPlan(Bot* bot, FireData& data);

    // The attack kind and precision radius for a target of the kind and extents, and the attack
    // distance from the two radii.
    static void classify(bool mobile, bool groundTarget, bool indirectWeapon, const zarn::Vec3& extents,
                         FireData& data);
    static float attackDistance(float ownRadius, float targetRadius, bool targetMobile);
};

}  // namespace vosk::qv::ai
