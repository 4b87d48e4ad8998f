/*
 * Produces the root of an aircraft bot's firing plan and decides when the one already running may
 * go on. createPlan first compares the running plan with the bot's current target. If they differ,
 * it drops that plan, picks a weapon and collects the sizes of both objects. classify and
 * attackDistance turn these into a FireData record, from which createPlanInternal builds the body.
 * The body is then wrapped in a BAPIWFire root that remembers target and occupancy, which is what
 * the next call compares against.
 */
#include "AIBotBehaviourPattern/BBPFire3d.h"

#include <algorithm>
#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotBehaviourPattern/WeaponChoice.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kFire3dPatternSource = "AIBotBehaviourPattern/BBPFire3d";

}  // namespace

void BBPFire3d::init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    initVehicle(bot, target, preferredWeapon, targetUnoccupied, flag);
}

// The order of the tests matters: immobile equipment is kind 3 whatever it fires at, and an
// indirect weapon counts only against a ground target. Extents of 6, 3 and 3 have a mean of 4, so
// kind 1 gets its floor of 5 and kind 2 its floor of 10, while kinds 0 and 3 get 0.8 * 6 = 4.8.
void BBPFire3d::classify(bool mobile, bool groundTarget, bool indirectWeapon, const zarn::Vec3& extents,
                         FireData& data) {
    const float largest = std::max({extents.x, extents.y, extents.z});
    const float mean = (extents.x + extents.y + extents.z) / 3.0f;
    // Equipment that cannot move only aims; its precision is that of a target in the air.
    data.attackKind = !mobile ? 3 : !groundTarget ? 0 : indirectWeapon ? 2 : 1;
    switch (data.attackKind) {
        case 1: data.precisionRadius = std::max(5.0f, mean); break;
        case 2: data.precisionRadius = std::max(10.0f, mean); break;
        default: data.precisionRadius = std::max(0.5f, 0.8f * largest); break;
    }
}

// A target that cannot move adds nothing: radii of 8 and 5 give 26 for a mobile target and 16 for
// a fixed one.
float BBPFire3d::attackDistance(float ownRadius, float targetRadius, bool targetMobile) {
    return 2.0f * (ownRadius + (targetMobile ? targetRadius : 0.0f));
}

BotScript* BBPFire3d::createPlan(Bot* bot) {
    if (bot == nullptr || dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, kFire3dPatternSource, "Bot has not BotMain implementation");
    bot->resetAllControls(false, true, true);
    Information* equipment = vehicleOf(bot);
    const unsigned int targetHandle = getTarget(bot);

    // The plan made for the same target, as it stood then, goes on.
    auto* running = static_cast<BAPStatement*>(reusablePlan(bot));
    // Both tags are tested before the cast to BAPIWFire, since a static_cast checks nothing at run
    // time.
    if (running != nullptr && running->getId() == BAPSTInfoWrapper &&
        static_cast<BAPInfoWrapper*>(running)->getInfoType() == 0) {
        const auto* fire = static_cast<const BAPIWFire*>(running);
        if (fire->getTarget() == targetHandle && fire->targetUnoccupiedAtCreation() == isTargetUnoccupied())
            return running;
    }
    // The old plan goes only after the comparison above has read it. A null return further down
    // therefore comes after the old plan was given up.
    freshContext(bot);
    destroyPlan(bot);

    Information* target = informationManager != nullptr ? informationManager->getInformation(targetHandle) : nullptr;
    if (target == nullptr || equipment == nullptr) return nullptr;
    auto* armament = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament));
    const auto* ownPhysical = static_cast<const IPIPhysical*>(equipment->getPlugIn(IPTPhysical));
    const auto* targetPhysical = static_cast<const IPIPhysical*>(target->getPlugIn(IPTPhysical));
    if (armament == nullptr || equipment->getPlugIn(IPTControlInfo) == nullptr || ownPhysical == nullptr ||
        targetPhysical == nullptr)
        return nullptr;
    const zarn::LocalBoundingBox box = targetPhysical->getLocalBoundingBox();

    FireData data;
    data.weapon = choseWeaponDistanceIndependent(getPreferredWeapon(bot), targetPhysical->getStrengthType(),
                                                 armament->getWeapons(), WKAll);
    if (data.weapon < 0) {
        if (AIObject* object = equipment->getAIObject()) object->update();
        return nullptr;
    }
    data.attackDistance =
        attackDistance(ownPhysical->getRadius(), targetPhysical->getRadius(), target->getPlugIn(IPTMobile) != nullptr);
    const Weapon* weapon = armament->getWeapon(data.weapon);
    if (weapon == nullptr) {
        reportAIAssertion(kFire3dPatternSource, __LINE__, "botWeapon", "");
        return nullptr;
    }
    const WeaponTemplate* weaponTemplate = weapon->getTemplate();
    // A weapon without a template counts as a direct one.
    classify((equipment->getPlugInFlags() & (1u << IPTMobile)) != 0, target->isOfType(ITGround),
             weaponTemplate != nullptr && weaponTemplate->indirect,
             zarn::Vec3(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z), data);

    BAPStatement* body = createPlanInternal(bot, data);
    if (body == nullptr) return nullptr;
    auto* root =
        new (std::nothrow) BAPIWFire(targetHandle, isTargetUnoccupied(), false, data.weapon, -1, body, getId());
    // When the allocation fails no constructor runs, so the body still belongs to this method and
    // has to be destroyed here.
    if (root == nullptr) {
        allocationFailed();
        destroyOwned(body, nullptr);
        return nullptr;
    }
    return adopt(root);
}

}  // namespace vosk::qv::ai
