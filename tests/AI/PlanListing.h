/*
 * Turns a tree of plan nodes into one string by asking each node for its runtime type. listBody
 * unwraps the root and hands its statement to listStatement, which recurses one level deeper for
 * each nested statement and calls listCondition for the conditions a statement holds. Both
 * functions are chains of dynamic casts in which the first fit decides the text, so the order of
 * the tests matters. No state is shared: each call builds its text in its own stream and returns
 * it by value, and the nodes are only read.
 */
#pragma once
// The firing plans as listings for the tests: each statement with what tells it apart on a line of
// its own, indented under its owner, and each condition written out under the statement that
// holds it.
#include <cmath>
#include <list>
#include <sstream>
#include <string>

#include "AIBotActionPlan/Actions/BAPAAimAtObject.h"
#include "AIBotActionPlan/Actions/BAPAChangeWeapon.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPANotifyBot.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/Conditions/BAPCConPrecision.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectExists.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidPitchAiming.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/Conditions/BAPConOpLessThan.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponHeat.h"
#include "AIBotActionPlan/Conditions/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperAiming.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperWeapon.h"
#include "AIBotActionPlan/PlanNodes.h"

namespace fire_plan_listing {

namespace ai = vosk::qv::ai;

// Declared ahead because listConditions and listCondition call each other: a Not, Or or And holds
// a list whose members may be such conditions again.
inline std::string listCondition(const ai::BAPCondition* c);

// Joins with a bare comma and no space, so True and Health under an And give "And(True,Health)".
// An empty list gives an empty string, which leaves "And()".
inline std::string listConditions(const std::list<ai::BAPCondition*>& list) {
    std::string out;
    for (const ai::BAPCondition* c : list) out += (out.empty() ? "" : ",") + listCondition(c);
    return out;
}

inline std::string listCondition(const ai::BAPCondition* c) {
    std::ostringstream out;
    // Must come before the casts: a dynamic cast of a null pointer yields null, so an absent
    // condition would otherwise run through the whole chain and print as "?", like an unknown
    // type.
    if (c == nullptr) return "null";
    if (dynamic_cast<const ai::BAPConTrue*>(c)) return "True";
    if (dynamic_cast<const ai::BAPConFalse*>(c)) return "False";
    if (auto* n = dynamic_cast<const ai::BAPConNot*>(c)) return "Not(" + listConditions(n->getConditions()) + ")";
    if (auto* o = dynamic_cast<const ai::BAPConOr*>(c)) return "Or(" + listConditions(o->getConditions()) + ")";
    if (auto* a = dynamic_cast<const ai::BAPConAnd*>(c)) return "And(" + listConditions(a->getConditions()) + ")";
    // The condition keeps its distance squared, so the root is taken to print plain units: a
    // stored 400 reads "Within(20)".
    if (auto* d = dynamic_cast<const ai::BAPConObjectDistance*>(c)) {
        out << "Within(" << std::sqrt(d->getMaxDistanceSquared()) << ")";
        return out.str();
    }
    // A cast to a base class also succeeds for objects of its derived classes. When adding a
    // condition that derives from one listed here, test it before its base, or it prints under the
    // base's name.
    if (dynamic_cast<const ai::BAPConObjectOccupied*>(c)) return "Occupied";
    if (dynamic_cast<const ai::BAPConObjectExists*>(c)) return "Exists";
    if (dynamic_cast<const ai::BAPConObjectValidPitchAiming*>(c)) return "PitchAimable";
    if (dynamic_cast<const ai::BAPConObjectValidYawAiming*>(c)) return "YawAimable";
    if (dynamic_cast<const ai::BAPConObjectValidAiming*>(c)) return "Aimable";
    if (dynamic_cast<const ai::BAPConObjectHealth*>(c)) return "Health";
    if (auto* m = dynamic_cast<const ai::BAPConObjectMoved*>(c)) {
        out << "Moved(" << std::sqrt(m->getDistanceSquared()) << ")";
        return out.str();
    }
    // The count is printed, and its pointer followed, only when the changed mode is off. It is the
    // value held at the moment of listing.
    if (auto* m = dynamic_cast<const ai::BAPConWeaponMagAmmo*>(c)) {
        out << (m->getChangedMode() ? "MagChanged" : "MagEmpty");
        if (!m->getChangedMode()) out << "(" << m->getCount()->value << ")";
        return out.str();
    }
    if (auto* h = dynamic_cast<const ai::BAPConWeaponHeat*>(c)) {
        out << "Heat(" << h->getLimit() << ")";
        return out.str();
    }
    // The label is fixed and the operands are not read, so two float comparisons with different
    // operands list alike. A comparison of another type does not match this cast.
    if (dynamic_cast<const ai::BAPConOpLessThan<float>*>(c)) return "HalfBelowHeat";
    if (auto* p = dynamic_cast<const ai::BAPCConPrecision*>(c)) {
        out << "Precision(" << std::sqrt(p->getSquaredPrecision()) << ","
            << (p->getWaitForBest() ? "closest" : "at once") << ")";
        return out.str();
    }
    // A condition type without a branch above shows as a question mark and the listing goes on.
    return "?";
}

// Returns whole lines, each ending in a newline, so callers can append results without separators.
// Depth counts levels of two spaces: depth 2 indents by four.
inline std::string listStatement(const ai::BAPStatement* s, int depth) {
    std::ostringstream out;
    out << std::string(size_t(depth) * 2, ' ');
    // A missing statement still takes up a line, so an If without a false branch keeps its second
    // entry.
    if (s == nullptr) return out.str() + "none\n";
    // Lists children in their stored order, one level below this statement. The callers put the
    // owner's line in front.
    const auto children = [&](const std::list<ai::BAPStatement*>& list) {
        std::string all;
        for (const ai::BAPStatement* child : list) all += listStatement(child, depth + 1);
        return all;
    };
    if (auto* p = dynamic_cast<const ai::BAPCombinerParallel*>(s)) {
        out << (p->getWaitForAll() ? "Parallel" : "ParallelAny") << "\n";
        return out.str() + children(p->getStatements());
    }
    if (auto* c = dynamic_cast<const ai::BAPCombinerSerial*>(s)) {
        out << "Serial\n";
        return out.str() + children(c->getStatements());
    }
    if (auto* w = dynamic_cast<const ai::BAPFlowCWhile*>(s)) {
        out << "While " << listCondition(w->getCondition());
        // A loop that is not the generator's own says what it tests after and whose it is.
        if (w->getCreatorId() != s->getCreatorId() || w->getCreatorId() == 0)
            out << " [after " << w->getTestBetweenIterations() << ", id " << w->getCreatorId() << "]";
        out << "\n";
        return out.str() + listStatement(w->getLoopStatement(), depth + 1);
    }
    // Both branches stand at the same depth with no label; the true branch comes first and the
    // false one second.
    if (auto* i = dynamic_cast<const ai::BAPFlowCIf*>(s)) {
        out << "If " << listCondition(i->getCondition()) << "\n";
        return out.str() + listStatement(i->getTrueStatement(), depth + 1) +
               listStatement(i->getFalseStatement(), depth + 1);
    }
    // The flags run together in the order move, look, trigger: true, false, true prints
    // "Reset(101)".
    if (auto* r = dynamic_cast<const ai::BAPAResetControls*>(s)) {
        out << "Reset(" << r->resetMove() << r->resetLook() << r->resetTrigger() << ")\n";
        return out.str();
    }
    // std::hex stays in force for later integers in the same stream, so the controls come last and
    // the weapon index stays decimal. There is no 0x prefix: controls of 26 print as "1a".
    if (auto* c = dynamic_cast<const ai::BAPAChangeWeapon*>(s)) {
        out << "ChangeWeapon(" << c->getWeaponIndex() << ") " << std::hex << c->getControls() << "\n";
        return out.str();
    }
    // The cast to int makes the button print as a number even if its type is an enumeration or
    // character-sized. The start condition comes before the abort condition.
    if (auto* t = dynamic_cast<const ai::BAPATrigger*>(s)) {
        out << "Trigger(" << int(t->getButton()) << ") " << listCondition(t->getStartCondition()) << " "
            << listCondition(t->getAbortCondition()) << " " << std::hex << t->getControls() << "\n";
        return out.str();
    }
    // Three conditions follow in the order start, stop, abort. Each is formatted in its own
    // stream, so the hex setting here never reaches the numbers inside them.
    if (auto* t = dynamic_cast<const ai::BAPATriggerContinously*>(s)) {
        out << "TriggerHeld(" << int(t->getButton()) << ") " << listCondition(t->getStartCondition()) << " "
            << listCondition(t->getStopCondition()) << " " << listCondition(t->getAbortCondition()) << " " << std::hex
            << t->getControls() << "\n";
        return out.str();
    }
    if (auto* l = dynamic_cast<const ai::BAPALookAtObject*>(s)) {
        out << "LookAt(" << l->getAllowedDeviation() << ") " << listCondition(l->getBreakCondition()) << " " << std::hex
            << l->getControls() << "\n";
        return out.str();
    }
    if (auto* a = dynamic_cast<const ai::BAPAAimAtObject*>(s)) {
        out << "AimAt(" << (a->getAimWithoutSighting() ? "blind" : "sighted") << ") "
            << listCondition(a->getBreakCondition()) << " " << std::hex << a->getControls() << "\n";
        return out.str();
    }
    // Any value id other than VIMagAmmo prints as Heat. A magazine copy that keeps running reads
    // "CopyMagAlways".
    if (auto* w = dynamic_cast<const ai::BAPWrapperWeapon*>(s)) {
        out << "Copy" << (w->getValueId() == ai::BAPWrapperWeapon::VIMagAmmo ? "Mag" : "Heat")
            << (w->getKeepRunning() ? "Always" : "Once") << "\n";
        return out.str();
    }
    // The amount is read through a pointer that must not be null, and shows its value at the time
    // of listing.
    if (auto* n = dynamic_cast<const ai::BAPANotifyBot*>(s)) {
        out << "NotifyBurst(+" << n->getAmount()->value << ")\n";
        return out.str();
    }
    if (auto* t = dynamic_cast<const ai::BAPATurnTowardsObject*>(s)) {
        out << "TurnTo(" << t->getAllowedDeviation() << ") " << listCondition(t->getBreakCondition()) << " " << std::hex
            << t->getControls() << "\n";
        return out.str();
    }
    if (auto* w = dynamic_cast<const ai::BAPWrapperAiming*>(s)) {
        out << "KeepAiming" << (w->getRepeat() ? "Always" : "Once") << "\n";
        return out.str();
    }
    // The break condition comes first and the replan condition second; an unset one shows as
    // "null", so the positions stay fixed.
    if (auto* m = dynamic_cast<const ai::BAPAMoveToObjectFinding*>(s)) {
        out << "MoveToObject(" << m->getMinDistance() << "," << m->getMaxSpeed() << ") "
            << listCondition(m->getBreakCondition()) << " " << listCondition(m->getReplanCondition()) << " " << std::hex
            << m->getControls() << "\n";
        return out.str();
    }
    // The coordinate pointer must be set. A target of 1, 2, 3 with radius 5 and no break condition
    // reads "MoveTo(1/2/3,5) null". The controls are not part of this line.
    if (auto* m = dynamic_cast<const ai::BAPAMoveToFinding*>(s)) {
        out << "MoveTo(" << m->getCoordinate()->x << "/" << m->getCoordinate()->y << "/" << m->getCoordinate()->z << ","
            << m->getRadius() << ") " << listCondition(m->getBreakCondition()) << "\n";
        return out.str();
    }
    // An unknown statement keeps its indent but shows nothing of what it owns, so statements
    // nested in it are missing from the listing.
    return out.str() + "?\n";
}

// The body under the fire wrapper.
inline std::string listBody(ai::BotScript* plan) {
    // The cast gives null both for a null plan and for one with another root type, and both return
    // the same message. The wrapper gets no line of its own: its statement starts at depth 0, and
    // a wrapper without one lists as "none".
    auto* root = dynamic_cast<ai::BAPIWFire*>(plan);
    return root != nullptr ? listStatement(root->getStatement(), 0) : "no fire wrapper\n";
}

}  // namespace fire_plan_listing
