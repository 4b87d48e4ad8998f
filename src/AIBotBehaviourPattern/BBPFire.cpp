/*
 * Keeps what a fire behaviour asked for and provides the steps from which vehicle generators
 * assemble their plans. The stored target and weapon preference feed an Opening: openResolve fills
 * in the two records, openChooseWeapon needs both and adds the weapon index, and fireRoot wraps
 * the finished statement using all of it. A step that returns false has already reported the
 * reason, so the caller only has to stop.
 */
#include "AIBotBehaviourPattern/BBPFire.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotBehaviourPattern/WeaponChoice.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

BBPFire::BBPFire(int id)
    : BBPPattern(id), mTargets(slots().tableOrNone(0u)), mPreferredWeapons(slots().tableOrNone(0)) {}

unsigned int BBPFire::getTarget(const Bot* bot) const {
    const unsigned int* target = slots().entry(mTargets, bot);
    return target != nullptr ? *target : kNoInformation;
}

int BBPFire::getPreferredWeapon(const Bot* bot) const {
    const int* weapon = slots().entry(mPreferredWeapons, bot);
    return weapon != nullptr ? *weapon : -1;
}

bool BBPFire::storeParameters(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    unsigned int* storedTarget = slots().entry(mTargets, bot);
    int* storedWeapon = slots().entry(mPreferredWeapons, bot);
    // Both entries are looked up before either is written, so a bot missing from one table leaves
    // no half-stored request and does not disturb the shared flags.
    if (storedTarget == nullptr || storedWeapon == nullptr) return false;
    *storedTarget = target;
    *storedWeapon = preferredWeapon;
    mTargetUnoccupied = targetUnoccupied;
    mSecondFlag = flag;
    return true;
}

bool BBPFire::initVehicle(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) {
    // Checked ahead of setInitiated, because a bot marked as initiated without stored parameters
    // would get past openNotInitiated with no target of its own.
    if (slots().entry(mTargets, bot) == nullptr || slots().entry(mPreferredWeapons, bot) == nullptr) return false;
    setInitiated(bot, true);
    return storeParameters(bot, target, preferredWeapon, targetUnoccupied, flag);
}

void BBPFire::initVehicle(std::vector<unsigned char>& table, Bot* bot, unsigned int target, int preferredWeapon,
                          bool targetUnoccupied, bool flag, bool value) {
    unsigned char* entry = slots().entry(table, bot);
    // A bot missing from the generator's own table is not initiated at all, and the flag is
    // written only after the rest has been stored.
    if (entry == nullptr) return;
    if (initVehicle(bot, target, preferredWeapon, targetUnoccupied, flag)) *entry = value ? 1 : 0;
}

bool BBPFire::flagOf(const std::vector<unsigned char>& table, const Bot* bot) const {
    const unsigned char* entry = slots().entry(table, bot);
    return entry != nullptr && *entry != 0;
}

// True means the caller must stop. The null test comes after the message, so a missing bot is
// still logged but nothing is touched.
bool BBPFire::openNotInitiated(Bot* bot) {
    if (isInitiated(bot)) return false;
    zarn::streamDebug() << "Not initiated";
    if (bot == nullptr) return true;
    if (BotScriptDebugger* debugger = bot->getDebugger()) debugger->clear();
    destroyPlan(bot);
    return true;
}

void BBPFire::openCheckBot(Bot* bot, const char* sourcePath) {
    checkBotKind(bot, sourcePath, "Bot has not BotMain implementation");
}

void BBPFire::openReleaseControls(Bot* bot) { bot->resetAllControls(true, false, true); }

bool BBPFire::openResolve(Bot* bot, const char* sourcePath, Opening& opening) const {
    opening.targetHandle = getTarget(bot);
    opening.equipment = vehicleOf(bot);
    opening.target = informationManager != nullptr ? informationManager->getInformation(opening.targetHandle) : nullptr;
    // The target is tested first, so when both records are missing only this message appears. The
    // opening may be partly filled when false is returned.
    if (opening.target == nullptr) {
        zarn::streamDebug() << "No target";
        return false;
    }
    if (opening.equipment == nullptr) {
        reportAIAssertion(sourcePath, __LINE__, "botEquipment", "No equipment available");
        return false;
    }
    return true;
}

bool BBPFire::openChooseWeapon(Bot* bot, Opening& opening, const IPIArmament* armament) const {
    static const std::vector<Weapon*> none;
    // Callers must have resolved the opening first, as both records are used here without a test.
    // Without any armament the choice is made from an empty list.
    if (armament == nullptr) armament = static_cast<const IPIArmament*>(opening.equipment->getPlugIn(IPTArmament));
    const auto* physical = static_cast<const IPIPhysical*>(opening.target->getPlugIn(IPTPhysical));
    const auto between = opening.target->getPosition() - opening.equipment->getPosition();
    // A target without a physical record has no strength type: no weapon is strong against it.
    opening.weapon = choseWeapon(armament != nullptr ? armament->getWeapons() : none, getPreferredWeapon(bot),
                                 between.getMagnitude(),
                                 physical != nullptr ? physical->getStrengthType() : CSTNumberOfTypes, false, false);
    // A negative index means that no weapon was chosen; 0 is a valid weapon.
    if (opening.weapon >= 0) return true;
    zarn::streamDebug() << "No adequate weapon!";
    if (AIObject* object = opening.equipment->getAIObject()) object->update();
    return false;
}

BotScript* BBPFire::fireRoot(const Opening& opening, int fireState, BAPStatement* statement, bool movingAway) {
    auto* root = new (std::nothrow)
        BAPIWFire(opening.targetHandle, mTargetUnoccupied, movingAway, opening.weapon, -1, statement, getId());
    if (root == nullptr) {
        allocationFailed();
        // The statement was handed over by the caller, so it is destroyed here when there is no
        // wrapper to own it.
        destroyOwned(statement, nullptr);
        return nullptr;
    }
    // Recorded on the root so that a later createPlan can tell whether the held plan still matches
    // the situation.
    root->setFireState(fireState);
    return adopt(root);
}

}  // namespace vosk::qv::ai
