// The medic's plan:
//
// fire label (the patient, the healing weapon; owned by the generator) around a serial:
//   take the weapon: release movement and trigger [while pressing its activation input once];
//   the medic himself: while his health is 0.95 or less, pull the trigger whenever the magazine
//     holds more than 2 rounds;
//   another unit: walk to within reach (ending when the patient is gone or in reach, finding him
//     anew once he has moved half the reach), release all controls, then while the patient exists,
//     is hurt and in reach: look at him, and pull the trigger too whenever the magazine holds more
//     than 2 rounds.
#include "AIBotBehaviourPattern/BBPMedicAssist.h"

#include <algorithm>
#include <new>
#include <string>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectExists.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryNodes.h"
#include "AIBotBehaviourPattern/WeaponChoice.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/BotScriptDebugger.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::qv::ai {

namespace {

using fire_infantery::add;
using fire_infantery::addTerm;
using fire_infantery::branch;
using fire_infantery::negated;
using fire_infantery::variable;
using plan_nodes::make;
using plan_nodes::PendingCondition;
using plan_nodes::PendingStatement;

constexpr const char* kMedicPlanPath = "AIBotBehaviourPattern/BBPMedicAssist";
// Health up to which a unit is treated, and how far the medic's view may stray from the patient.
constexpr float kTreatedUpTo = 0.95f;
// 5 degrees in radians (5 * pi / 180).
constexpr float kMedicLookDeviation = 0.0872665f;
// The trigger is pulled only while the magazine holds more than this.
constexpr int kMedicSpareRounds = 2;

std::string medicWeaponName(const Weapon& weapon) {
    zarn::world::IObject* object = weapon.getObject();
    zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr ? t->getName() : std::string();
}

// Looks up the control info through the equipment's template and gives an empty mask when any link
// is absent. The equipment itself must not be null; createPlan checks that first.
unsigned long long medicLookControls(const Information* equipment) {
    AIObject* object = equipment->getAIObject();
    AITemplate* aiTemplate = object != nullptr ? object->getTemplate() : nullptr;
    const auto* control = aiTemplate != nullptr
                              ? dynamic_cast<const AITemplateControlInfo*>(aiTemplate->getPlugIn(AOKControlInfo))
                              : nullptr;
    return control != nullptr ? widenedControls(control->getLookControls()) : 0;
}

// The loop gets raw pointers first and the holders let go only once it exists. Releasing earlier
// would leave the condition and the body without an owner if the loop could not be made.
PendingStatement medicLoop(PendingCondition condition, PendingStatement body, int id) {
    PendingStatement made = make<BAPFlowCWhile>(condition.as<BAPCondition>(), body.as<BAPStatement>(), id);
    if (made) {
        condition.release<BAPCondition>();
        body.release<BAPStatement>();
    }
    return made;
}

// The look has a condition that never holds, so it does not end by itself; the loop around it
// decides when aiming stops.
PendingStatement medicLookAt(Bot* bot, unsigned int patient, unsigned long long look, int id) {
    PendingCondition never = make<BAPConFalse>();
    if (!never) return PendingStatement();
    PendingStatement made =
        make<BAPALookAtObject>(bot, patient, kMedicLookDeviation, never.as<BAPCondition>(), look, id);
    if (made) never.release<BAPCondition>();
    return made;
}

// The shift is done in 64 bits because inputs run up to 51: input 40 gives bit 40, which a 32-bit
// shift could not form. usableInputs must have accepted the input before.
PendingStatement medicTrigger(int input, int id) {
    return plan_nodes::pressOnce(static_cast<zarn::io::PlayerInputMap>(input), 1ull << input, id);
}

// Not (the magazine holds at most the spare rounds).
PendingCondition medicRoundsLeft(BAPVariable<Weapon*>* weapon, BAPVariable<int>* spare) {
    if (weapon == nullptr || spare == nullptr) return PendingCondition();
    // With 3 rounds the inner test (at most 2) fails and the negation holds, so the trigger may be
    // pulled; with 2 it may not.
    return negated(make<BAPConWeaponMagAmmo>(weapon, spare, false));
}

PendingCondition medicInReach(unsigned int patient, float reach) {
    return make<BAPConObjectDistance>(patient, reach, false, false);
}

}  // namespace

BBPMedicAssist::BBPMedicAssist(int id)
    : BBPPattern(id), mPatients(slots().table(0xFFFFFFFFu)), mWeapons(slots().table(-1)) {}

void BBPMedicAssist::init(unsigned int patient, int weapon, Bot* bot) {
    if (const int i = slots().index(bot); i >= 0) {
        mPatients[size_t(i)] = patient;
        mWeapons[size_t(i)] = weapon;
    }
    setInitiated(bot, true);
}

unsigned int BBPMedicAssist::getPatient(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mPatients[size_t(i)] : 0xFFFFFFFFu;
}

int BBPMedicAssist::getWeapon(Bot* bot) const {
    const int i = slots().index(bot);
    return i >= 0 ? mWeapons[size_t(i)] : -1;
}

bool BBPMedicAssist::usableInputs(const WeaponTemplate& weapon, const char* weaponName) {
    // An input the mask cannot hold (a player input is 0 to 51) is content's fault; the selection
    // may need none.
    const int activation = weapon.weaponActivate, fire = weapon.weaponFire;
    // An activation of -1 or PINone passes as no activation, but the fire input has to be a real
    // one. For example, activation -1 with fire 3 is accepted, and fire -1 is refused whatever the
    // activation.
    const bool activationOk = activation == -1 || (activation >= 0 && activation <= zarn::io::PINone);
    const bool fireOk = fire >= 0 && fire < zarn::io::PINone;
    if (activationOk && fireOk) return true;
    // Weapons are told apart by template address, so many bots sharing one template cause a single
    // warning from this generator, while the refusal is repeated on every call.
    if (std::find(mReportedInputs.begin(), mReportedInputs.end(), &weapon) == mReportedInputs.end()) {
        mReportedInputs.push_back(&weapon);
        zarn::streamWarning() << "Weapon '" << weaponName << "' has fire input " << fire << " and activation input "
                              << activation << ", not player inputs: it does not heal";
    }
    return false;
}

// Keeps the running plan or replaces it whole. The old plan is destroyed before the new one is
// known to be possible, so the later nullptr returns do not bring it back. Nodes stay in pending
// holders until a parent takes them, so an early return needs no clean-up of its own.
BotScript* BBPMedicAssist::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, kMedicPlanPath);
    const unsigned int patient = getPatient(bot);

    // The plan in hand is kept while it treats the same patient.
    if (BotScript* running = reusablePlan(bot)) {
        auto* root = static_cast<BAPStatement*>(running);
        // The tests run from the general to the special, and each cast relies on the test before
        // it. Only the patient is compared, so a changed weapon index alone leaves the running
        // plan in place.
        if (root->getId() == BAPSTInfoWrapper && static_cast<BAPInfoWrapper*>(root)->getInfoType() == 0 &&
            static_cast<BAPIWFire*>(root)->getTarget() == patient)
            return running;
    }
    if (BotScriptDebugger* debugger = bot->getDebugger()) debugger->clear();
    destroyPlan(bot);
    // Cleared after the old plan is destroyed, because that plan's conditions were given pointers
    // to variables made in this context.
    if (BAPContext* context = bot->getScriptContext()) context->clear();

    Information* equipment = vehicleOf(bot);
    Information* target = informationManager != nullptr ? informationManager->getInformation(patient) : nullptr;
    if (equipment == nullptr || equipment->getPlugIn(IPTUnit) == nullptr ||
        equipment->getPlugIn(IPTMobile) == nullptr || target == nullptr)
        return nullptr;
    auto* armament = static_cast<IPIArmament*>(equipment->getPlugIn(IPTArmament));
    if (armament == nullptr || equipment->getPlugIn(IPTControlInfo) == nullptr) return nullptr;

    const auto* physical = static_cast<const IPIPhysical*>(target->getPlugIn(IPTPhysical));
    // Measured between the two positions, without radii; it is 0 when the medic treats himself.
    const float distance = (target->getPosition() - equipment->getPosition()).getMagnitude();
    // The index that comes back, not the stored one, is used from here on. A patient without a
    // physical plug-in passes CSTNumberOfTypes as his strength type.
    const int index = choseWeapon(armament->getWeapons(), getWeapon(bot), distance,
                                  physical != nullptr ? physical->getStrengthType() : CSTNumberOfTypes, false, true);
    if (index == -1) {
        zarn::streamDebug() << "No adequate weapon!";
        if (AIObject* object = equipment->getAIObject()) object->update();
        return nullptr;
    }
    Weapon* weapon = armament->getWeapon(index);
    if (weapon == nullptr || weapon->getTemplate() == nullptr) {
        reportAIAssertion(kMedicPlanPath, __LINE__, "healWeapon != __null", "Stupid weapon is NULL.");
        return nullptr;
    }
    const WeaponTemplate& kit = *weapon->getTemplate();
    if (!usableInputs(kit, medicWeaponName(*weapon).c_str())) return nullptr;
    // Folds the two spellings of no activation into one, so the choice below needs a single test.
    const int activation = kit.weaponActivate == -1 ? int(zarn::io::PINone) : kit.weaponActivate;
    const int fire = kit.weaponFire;

    const int id = getId();
    PendingStatement sequence = make<BAPCombinerSerial>(id);
    if (!sequence) return nullptr;
    if (activation == zarn::io::PINone) {
        add(sequence, make<BAPAResetControls>(true, false, true, id));
    } else {
        PendingStatement select = make<BAPCombinerParallel>(id);
        add(select, make<BAPAResetControls>(true, false, true, id));
        add(select, medicTrigger(activation, id));
        add(sequence, std::move(select));
    }

    BAPContext* context = bot->getScriptContext();
    bool unoccupied = false;
    // The same record on both sides means the medic is his own patient, so the walk, the aim and
    // the reach test are left out.
    if (target == equipment) {
        BAPVariable<Weapon*>* weaponVariable = variable<Weapon*>(context, weapon);
        BAPVariable<int>* spare = variable<int>(context, kMedicSpareRounds);
        // The branch has no second statement: at 2 rounds or fewer nothing is pressed, yet the
        // loop goes on until his health passes 0.95.
        add(sequence, medicLoop(make<BAPConObjectHealth>(patient, kTreatedUpTo),
                                branch(medicRoundsLeft(weaponVariable, spare), medicTrigger(fire, id),
                                       PendingStatement(), id, true),
                                id));
    } else {
        // One value serves the walk, its end and the treatment, so arriving satisfies the loop's
        // reach test. With range 10 and radius 0.5 it is 10 * 0.9 + 0.5 = 9.5, and the path is
        // found anew once the patient has moved 4.75.
        const float reach = reachOf(kit.maxRange, radiusOf(target));
        const float speed = maxSpeedOf(equipment);
        const unsigned long long look = medicLookControls(equipment);

        PendingCondition arrived = make<BAPConOr>();
        addTerm(arrived, negated(make<BAPConObjectExists>(patient)));
        addTerm(arrived, medicInReach(patient, reach));
        PendingCondition moved = make<BAPConObjectMoved>(patient, reach * 0.5f);
        PendingStatement approach =
            make<BAPAMoveToObjectFinding>(bot, patient, reach, speed, speed, arrived.as<BAPCondition>(),
                                          driveControlsOf(equipment), id, true, moved.as<BAPCondition>(), 0.0f);
        if (approach) {
            arrived.release<BAPCondition>();
            moved.release<BAPCondition>();
        }
        add(sequence, std::move(approach));
        add(sequence, make<BAPAResetControls>(true, true, true, id));

        BAPVariable<Weapon*>* weaponVariable = variable<Weapon*>(context, weapon);
        BAPVariable<int>* spare = variable<int>(context, kMedicSpareRounds);
        // A patient who leaves the reach ends the loop, and no later step of this serial walks
        // after him.
        PendingCondition treating = make<BAPConAnd>();
        addTerm(treating, make<BAPConObjectExists>(patient));
        addTerm(treating, make<BAPConObjectHealth>(patient, kTreatedUpTo));
        addTerm(treating, medicInReach(patient, reach));
        PendingStatement lookAndFire = make<BAPCombinerParallel>(id);
        add(lookAndFire, medicLookAt(bot, patient, look, id));
        add(lookAndFire, medicTrigger(fire, id));
        // The aim is built a second time for the low-magazine branch because a node has one
        // parent; the medic thus keeps aiming while he holds his fire.
        add(sequence, medicLoop(std::move(treating),
                                branch(medicRoundsLeft(weaponVariable, spare), std::move(lookAndFire),
                                       medicLookAt(bot, patient, look, id), id, true),
                                id));

        // The flag stays false for the medic himself and for a patient that is no unit or whose
        // unit object cannot be found.
        if (target->getPlugIn(IPTUnit) != nullptr) {
            AIObject* object = target->getAIObject();
            const auto* unit =
                object != nullptr ? dynamic_cast<const AIObjectUnit*>(object->getPlugIn(AOKUnit)) : nullptr;
            unoccupied = unit != nullptr && !unit->isOccupied();
        }
    }

    auto* root = new (std::nothrow) BAPIWFire(patient, unoccupied, false, index, -1, sequence.as<BAPStatement>(), id);
    if (root == nullptr) {
        allocationFailed();
        return nullptr;
    }
    // Only now does the root own the sequence; on the failed allocation above it is still the
    // holder's.
    sequence.release<BAPStatement>();
    adopt(root);
    // Lets go of inputs still held from before the new plan; a call that keeps the running plan
    // returns earlier and does not reach this.
    bot->resetAllControls(true, true, true);
    return root;
}

}  // namespace vosk::qv::ai
