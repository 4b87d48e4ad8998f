/*
 * Rates how much the friendly units around a medic need healing and picks the patient and the
 * weapon to treat it with. A full evaluation first finds the strongest healing weapon for each
 * strength type, then walks the neighbours: their summed value makes the urgency, while the best
 * single score, raised by radio calls, names the patient. A short update merely checks that the
 * stored patient is still known and on the bot's side. The weapon tables and the neighbour list
 * are members shared by all bots, refilled in each full evaluation that gets that far.
 */
#include "AIBotBehaviour/BBMedicAssist.h"

#include <cmath>
#include <limits>
#include <string>

#include "AI/IAIRadio.h"
#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/SupportRating.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kMedicPath = "AIBotBehaviour/BBMedicAssist";
constexpr float kTooDeep = 0.75f;
constexpr float kHurt = 0.95f;
// The cosine of 45 degrees, compared with the dot product of a unit's axis and the ground normal.
constexpr float kUpright = 0.7071f;

bool isHealing(const Weapon* weapon) {
    return weapon != nullptr && weapon->getTemplate() != nullptr && weapon->getTemplate()->healing;
}

// Answers 0 without a radio service, which leaves the factors built from it at a neutral 1.
float radioStrength(menu::RadioMessage message, Bot* bot) {
    const IAIRadio* radio = IAIRadio::instance;
    return radio != nullptr ? radio->getMessageStrength(message, int(bot->getBotId())) : 0.0f;
}

}  // namespace

BBMedicAssist::BBMedicAssist(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve,
                             float* inhibitors)
    : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
    allocateObjects();
}

// Ammunition does not matter here, whereas calculateUrgency passes over healing weapons with fewer
// than 2 rounds.
bool BBMedicAssist::isAplicable(Information* vehicle) {
    const auto* armament =
        vehicle != nullptr ? static_cast<const IPIArmament*>(vehicle->getPlugIn(IPTArmament)) : nullptr;
    if (armament == nullptr) return false;
    for (const Weapon* weapon : armament->getWeapons())
        if (isHealing(weapon)) return true;
    return false;
}

// Leaves the changed flag and the stored object alone; a caller that wants a change told must set
// the flag itself.
float BBMedicAssist::cannotRate(Bot* bot) {
    setUrgency(bot, 0.0f);
    if (PlanGenerator* generator = getPlanGenerator()) generator->unInit(bot);
    return 0.0f;
}

float BBMedicAssist::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    PlanGenerator* generator = getPlanGenerator();
    auto* medic = dynamic_cast<BBPMedicAssist*>(generator);
    if (!fullUpdate) {
        const Information* patient = support::recordOf(getObject(int(bot->getBotId())));
        if (patient != nullptr && patient->getSide() == bot->getSide()) {
            setChangedTarget(bot, false);
            if (generator == nullptr || !generator->isInitiated(bot)) setUrgency(bot, 0.0f);
        } else {
            // The flag is derived from the old urgency, so it must be set before the urgency is
            // cleared: a bot that already stood at 0 tells of no change.
            setChangedTarget(bot, getUrgency(bot) != 0.0f);
            setUrgency(bot, 0.0f);
            if (generator != nullptr) generator->unInit(bot);
        }
        return getUrgency(bot);
    }

    const int n = IAISettings::instance != nullptr ? IAISettings::instance->getNBattleStrengths() : 0;
    Information* equipment = support::equipmentOf(bot);
    if (equipment == nullptr) {
        reportAIAssertion(kMedicPath, __LINE__, "equipment != __null",
                          ("Bot " + std::to_string(bot->getBotId()) + " has no equipment.").c_str());
        return cannotRate(bot);
    }
    const zarn::Pos3 at = equipment->getPosition();
    IAIEnvironment* environment = IAIEnvironment::instance;
    // Equipment that neither flies nor floats gives up in deep water: a water level of 12 over
    // ground at 11 is a depth of 1, above 0.75.
    if (environment != nullptr && !equipment->isOfType(ITAir) && !equipment->isOfType(ITNaval) &&
        environment->getWaterLevel(at.x, at.z) - environment->getHeight(at.x, at.z) > kTooDeep) {
        setChangedTarget(bot, true);
        bot->setFiringTarget(0xFFFFFFFFu);
        return cannotRate(bot);
    }
    const auto* armament = static_cast<const IPIArmament*>(equipment->getPlugIn(IPTArmament));
    if (armament == nullptr) {
        reportAIAssertion(kMedicPath, __LINE__, "armament != __null",
                          ("Bot " + std::to_string(bot->getBotId()) + " has no armament.").c_str());
        return cannotRate(bot);
    }

    // The healing weapon strongest against each strength type: the earliest of equal ones.
    std::vector<int>& bestWeapon = mBestWeapon;
    std::vector<int>& bestStrength = mBestStrength;
    bestWeapon.assign(size_t(n > 0 ? n : 0), -1);
    bestStrength.assign(size_t(n > 0 ? n : 0), 0);
    const std::vector<Weapon*>& weapons = armament->getWeapons();
    for (size_t i = 0; i < weapons.size(); ++i) {
        const Weapon* weapon = weapons[i];
        if (!isHealing(weapon) || weapon->getAmmo() < 2) continue;
        // The tables start at strength 0 and slot -1, so a type no usable weapon has strength
        // against keeps -1 and its units are passed over below.
        for (int t = 0; t < n; ++t)
            if (const int strength = weapon->getTemplate()->getStrength(t); strength > bestStrength[size_t(t)]) {
                bestStrength[size_t(t)] = strength;
                bestWeapon[size_t(t)] = int(i);
            }
    }

    // Cleared first so that without an environment no neighbours from an earlier evaluation,
    // perhaps another bot's, are rated.
    mNeighbours.clear();
    if (environment != nullptr) environment->getFriendlyUnits(mNeighbours, at, bot);
    const float soldierFactor = radioStrength(menu::RMLocalMedic, bot) + 1.0f;
    const float vehicleFactor = radioStrength(menu::RMLocalNeedRepairs, bot) + 1.0f;
    OrderWeighting order(bot, getId());
    float total = 0.0f, bestScore = 0.0f;
    int chosenWeapon = -1;
    unsigned int chosen = 0xFFFFFFFFu;
    for (unsigned int h : mNeighbours) {
        Information* r = support::recordOf(h);
        const IPIPhysical* physical = r != nullptr ? support::physicalOf(*r) : nullptr;
        if (physical == nullptr) continue;
        const int type = physical->getStrengthType();
        // The range test must come before the lookup, as the type is the index into the table.
        if (type < 0 || type >= n || bestWeapon[size_t(type)] == -1) continue;
        const float health = physical->getHealth();
        if (!(health > 0.0f && health < kHurt)) continue;
        const zarn::Pos3& place = r->getPosition();
        zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
        if (environment != nullptr) environment->getNormal(place.x, place.z, normal);
        const zarn::Mat4& frame = r->getTransformation();
        // Units tipped more than 45 degrees from the ground's normal are passed over; without an
        // environment the normal is straight up.
        if (frame[4] * normal.x + frame[5] * normal.y + frame[6] * normal.z < kUpright) continue;
        // At the medic's own place the value is infinite (a temperature of 0 there counts 0).
        const float den = SCurve::calculate(health) * support::distanceBetween(at, place);
        const float temperature = r->getTemperature();
        float v = den > 0.0f ? temperature / den : (temperature > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
        v = order.weigh(h, v);
        total += v;
        // The radio factor sways the choice but not the total. A soldier worth 2 at factor 1 loses
        // to a vehicle worth 1.5 at factor 2 (score 3), while the total is 3.5 either way.
        const float score = v * (r->isOfType(ITSoldier) ? soldierFactor : vehicleFactor);
        if (score > bestScore) {
            bestScore = score;
            chosenWeapon = bestWeapon[size_t(type)];
            chosen = h;
        }
    }
    total = order.general(total);
    setUrgency(bot, DecleiningSlopeCurve::calculate(total) * 4.0f * weight);
    // Compared before setObject overwrites the former patient. With nobody to treat, the handle
    // 0xFFFFFFFF and weapon -1 are stored and passed on like any other choice.
    setChangedTarget(bot, getObject(int(bot->getBotId())) != chosen);
    setObject(bot, chosen);
    if (medic != nullptr) medic->init(chosen, chosenWeapon, bot);
    return getUrgency(bot);
}

}  // namespace vosk::qv::ai
