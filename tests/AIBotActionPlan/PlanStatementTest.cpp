// Plan statements: who owns and frees them, what an action run without an interpreter entry
// answers, the bot's variable context, the kinds' names and the input helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "AIBotActionPlan/Actions/BAPAIdle.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Wrappers/BAPIWChange.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/Wrappers/BAPIWIdle.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Wrappers/BAPIWRoam.h"
#include "AIBotActionPlan/Wrappers/BAPIWScout.h"
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIBotActionPlan/BotScriptVariable.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;
namespace io = vosk::zarn::io;

namespace {

// Ownership is a matter of identity: a destroy or an owner switch must name the address that
// currently owns the statement. The three phases cover a refused destroy, a reported but effective
// owner switch, and a parent taking a statement that already had an owner.
TEST(PlanStatement, OnlyTheOwnerFreesAStatementAndParentsTakeTheirChildren) {
    korrin_test::AssertCapture capture;
    // Owners are compared by address, so two local ints are enough to act as two different owners;
    // their values play no part.
    int generator = 0, bot = 0;
    auto* child = new ai::BAPAResetControls(true, false, false, 7);
    auto* serial = new ai::BAPCombinerSerial(7);
    // Adding a child makes the combiner its owner, so from here on the child can be freed by the
    // combiner and by nobody else.
    serial->addStatement(child);
    EXPECT_EQ(child->getOwner(), serial);
    // A first owner on an unowned statement is accepted quietly: the report list at the end has no
    // entry for this call.
    serial->setOwner(&generator);
    // A foreign destroyer is reported and refused: the plan stays whole and its owner frees it once
    // (the address sanitizer would see a second free).
    const int destroyed = ai::BAPStatement::destroys;
    // Both calls name &bot, while the child belongs to the serial and the serial to &generator, so
    // each is reported and frees nothing.
    child->destroyByOwner(&bot);
    serial->destroyByOwner(&bot);
    EXPECT_EQ(ai::BAPStatement::destroys, destroyed);
    // An owner switch by someone else is reported and goes ahead; the new owner frees the tree.
    serial->switchOwner(&bot, &bot);
    EXPECT_EQ(serial->getOwner(), &bot);
    serial->destroyByOwner(&bot);
    // Two destroys for one call: the serial and the child it took. The counter is static and
    // shared by all statements, hence the comparison with a value saved earlier.
    EXPECT_EQ(ai::BAPStatement::destroys, destroyed + 2);
    // A statement that has an owner, given to a parent, is reported and the parent owns it.
    auto* owned = new ai::BAPAUpdateVehicle(7);
    owned->setOwner(&generator);
    auto* wrapper = new ai::BAPIWIdle(vosk::zarn::Pos3(0.0f, 0.0f, 0.0f), owned, 7);
    EXPECT_EQ(owned->getOwner(), wrapper);
    wrapper->setOwner(&generator);
    wrapper->destroyByOwner(&generator);
    // The wrapper and the vehicle statement add two more destroys, 2 + 2 = 4, so the earlier owner
    // &generator did not keep the statement from being freed with its parent.
    EXPECT_EQ(ai::BAPStatement::destroys, destroyed + 4);
    // The reports come in call order: two refused destroys, one unauthorised switch, one statement
    // that already had an owner. Each is written as expression, bar, message, semicolon.
    EXPECT_EQ(capture.expressions(),
              "pDestroyer == mpOwner|Destroyer is not owner of botscript;"
              "pDestroyer == mpOwner|Destroyer is not owner of botscript;"
              "pOldOwner == mpOwner|Owner switch not authorised.;"
              "__null == mpOwner|Old owner not NULL;");
    // The reported path and line are expected values too, so a change to how the assertion states
    // its place shows up here.
    EXPECT_EQ(capture.get().front().path, "../Fendral/AIBotActionPlan/BotScript");
    EXPECT_EQ(capture.get().front().line, 71);
}

TEST(PlanStatement, ConditionsFollowTheSameOwnershipWithTheirTypeNumber) {
    korrin_test::AssertCapture capture;
    auto* holds = new ai::BAPConTrue;
    ai::BAPATrigger trigger(io::PIFire, holds, new ai::BAPConFalse, ai::inputMaskBit(io::PIFire), 3);
    EXPECT_EQ(holds->getOwner(), &trigger);
    // The trigger already owns the condition, so this call and the next are both reported. The
    // second names the trigger again, which leaves &capture a foreign destroyer for the call after
    // it.
    holds->setOwner(&capture);
    holds->setOwner(&trigger);
    holds->destroyByOwner(&capture);
    // Condition messages end in a number, here 35 for BAPConTrue, which the statement messages do
    // not have.
    EXPECT_EQ(capture.expressions(),
              "__null == mpOwner|Old owner not NULL: 35;"
              "__null == mpOwner|Old owner not NULL: 35;"
              "pDestroyer == mpOwner|Destroyer is not owner of botscript: 35;");
    // The last report is the refused destroy, and its path is the conditions' own rather than the
    // statements'.
    EXPECT_EQ(capture.get().back().path, "../Fendral/AIBotActionPlan/BAPCondition");
    EXPECT_EQ(capture.get().back().line, 101);
}

// Run without an entry, the actions that press buttons, take a pose or move fail and end the
// plan; a reset ends at once and releases nothing.
TEST(PlanStatement, ActionsRunWithoutAnEntry) {
    using vosk::zarn::Pos3;
    struct Case {
        ai::BAPStatement* statement;
        ai::BAPStatementType type;
        bool result;  // and success
        const char* debugText;
        // The mask getControls() must answer. The trigger and the moves return the mask they were
        // given, such as 0x400 = 1 << 10 for button 10; the soldier pose is given none and still
        // answers 0x30000000.
        unsigned long long controls;
    } cases[] = {
        {new ai::BAPATrigger(io::PIUse, new ai::BAPConTrue, new ai::BAPConFalse, 0x400, 1), ai::BAPSTTrigger, false,
         "Pushed button with id '10'", 0x400},
        {new ai::BAPATriggerContinously(io::PIPitch, new ai::BAPConTrue, nullptr, new ai::BAPConFalse, 2, 1),
         ai::BAPSTTriggerContinously, false, "Standard debug.", 2},
        {new ai::BAPAResetControls(true, true, true, 1), ai::BAPSTResetControls, true, "Standard debug.", 0},
        {new ai::BAPASoldierPose(ai::SPLying, new ai::BAPConTrue, 1), ai::BAPSTSoldierPose, false, "Standard debug.",
         0x30000000},
        {new ai::BAPAMoveToDirect(nullptr, Pos3(1, 2, 3), 4, 2, new ai::BAPConFalse, 9, 1, false), ai::BAPSTMoveTo,
         false, "Standard debug.", 9},
        {new ai::BAPAMoveToFinding(nullptr, Pos3(1, 2, 3), 4, 2, new ai::BAPConFalse, 9, 1, true, 2), ai::BAPSTMoveTo,
         false, "Standard debug.", 9},
        {new ai::BAPAMoveToObjectFinding(nullptr, 0xFFFFFFFFu, 5, 4, 2, new ai::BAPConFalse, 9, 1, true, nullptr, 2),
         ai::BAPSTMoveToObject, false, "Standard debug.", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both outputs start at the opposite of what is expected, so an action that returns
        // without writing them fails the test.
        bool success = !c.result, finished = false;
        EXPECT_EQ(c.statement->execute(nullptr, success, finished), c.result);
        EXPECT_EQ(success, c.result);
        EXPECT_TRUE(finished);
        // The id names a kind and not a class: BAPAMoveToDirect and BAPAMoveToFinding both answer
        // BAPSTMoveTo.
        EXPECT_EQ(c.statement->getId(), c.type);
        EXPECT_FALSE(c.statement->hasDefault());
        EXPECT_EQ(c.statement->getCreatorId(), 1);
        EXPECT_EQ(c.statement->getControls(), c.controls);
        std::string text = "kept";
        c.statement->debug(ai::BotScriptDebugger::DLSilent, text);
        // The trigger leaves the string alone at the silent level, which the preset "kept" makes
        // visible; the other actions write their text even then.
        EXPECT_EQ(text, c.type == ai::BAPSTTrigger ? "kept" : c.debugText);
        c.statement->debug(ai::BotScriptDebugger::DLDebug, text);
        // The second call must replace what the string held. Appending would give "keptPushed
        // button..." for the trigger and a doubled text for the others.
        EXPECT_EQ(text, c.debugText);
        // No owner was ever set on these statements, so the test deletes them directly.
        delete c.statement;
    }
}

// A condition that holds while the test's flag is set.
class Flag final : public ai::BAPCondition {
public:
    // Keeps a reference and not a copy, so a later change of the test's bool is seen at the next
    // evaluate(). That bool must outlive the condition.
    explicit Flag(const bool& holds) : holds(holds) {}
    bool evaluate(ai::Bot*) override { return holds; }
    int getConditionType() const override { return 0; }
    const bool& holds;
};

// Idling goes on while its condition is false and ends, done, once it holds; its controls are
// those it was given and it describes itself the same at every level.
TEST(PlanStatement, IdlingEndsOnTheStepItsConditionHolds) {
    // Declared before the idle action, so it is still alive when the action and its condition are
    // destroyed.
    bool holds = false;
    ai::BAPAIdle idle(new Flag(holds), 0x30, 4);
    EXPECT_EQ(idle.getId(), ai::BAPSTIdle);
    EXPECT_TRUE(idle.hasDefault());
    EXPECT_EQ(idle.getControls(), 0x30u);
    for (const bool now : {false, false, true}) {
        holds = now;
        // Each output starts wrong on purpose: success at false, finished at the opposite of the
        // expected value. Both must therefore be written on the running steps as well as on the
        // last.
        bool success = false, finished = !now;
        EXPECT_TRUE(idle.execute(nullptr, success, finished));
        EXPECT_TRUE(success);
        EXPECT_EQ(finished, now);
    }
    for (auto level : {ai::BotScriptDebugger::DLSilent, ai::BotScriptDebugger::DLDebug}) {
        std::string text;
        idle.debug(level, text);
        EXPECT_EQ(text, "Idling...");
    }
}

// Every wrapper labels its plan with its kind (the base with 8, which no plan carries), reports
// the controls of the statement it wraps, and runs as a wrapper. The concrete wrappers own the
// statement and destroy it exactly once with themselves; the base alone owns nothing. A take-cover
// wrapper's unset goal reads as none: no object (0xFFFFFFFF) or the origin.
TEST(PlanStatement, EachWrapperAnswersItsKindAndDestroysItsStatementOnce) {
    using vosk::zarn::Pos3;
    using vosk::zarn::Vec3;
    const Pos3 place(3, 0, 7);
    const struct {
        // The number getInfoType() must answer. Kind 6 appears twice, since a take-cover wrapper
        // can be built from a position or from an object handle.
        int kind;
        // The wrappers take different constructor arguments, so each row hides them behind one
        // signature. Some of the lambdas capture place by reference and must not outlive this
        // test.
        std::function<ai::BAPInfoWrapper*(ai::BAPStatement*)> make;
    } cases[] = {
        {8, [](ai::BAPStatement* s) { return new ai::BAPInfoWrapper(s, 2); }},
        {0, [](ai::BAPStatement* s) { return new ai::BAPIWFire(9, false, true, 1, 2, s, 2); }},
        {1, [&](ai::BAPStatement* s) { return new ai::BAPIWMoveTo(place, s, 2); }},
        {3, [&](ai::BAPStatement* s) { return new ai::BAPIWIdle(place, s, 2); }},
        {4, [](ai::BAPStatement* s) { return new ai::BAPIWRoam(9, s, 2); }},
        {5, [](ai::BAPStatement* s) { return new ai::BAPIWScout(Vec3(0, 0, 1), s, 2); }},
        {6, [&](ai::BAPStatement* s) { return new ai::BAPIWTakeCover(place, s, 2); }},
        {6, [](ai::BAPStatement* s) { return new ai::BAPIWTakeCover(0x00050009u, s, 2); }},
        {7, [](ai::BAPStatement* s) { return new ai::BAPIWChange(9, s, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The wrapped statement carries creator id 1 and the wrapper gets 2, so the check for 2
        // below shows that the wrapper answers with its own id, while the mask 0x400 must come
        // through from inside.
        auto* wrapped = new ai::BAPATrigger(io::PIUse, new ai::BAPConTrue, new ai::BAPConFalse, 0x400, 1);
        ai::BAPInfoWrapper* wrapper = c.make(wrapped);
        EXPECT_EQ(wrapper->getInfoType(), c.kind);
        EXPECT_EQ(wrapper->getId(), ai::BAPSTInfoWrapper);
        EXPECT_TRUE(wrapper->hasDefault());
        EXPECT_EQ(wrapper->getControls(), 0x400u);
        EXPECT_EQ(wrapper->getCreatorId(), 2);
        EXPECT_EQ(wrapper->getStatement(), wrapped);
        const bool base = c.kind == 8;
        EXPECT_EQ(wrapped->getOwner(), base ? nullptr : static_cast<const void*>(wrapper));
        // Succeeds for the two kind 6 rows. Built from place, the wrapper has no handle and
        // answers 0xFFFFFFFF and place; built from 0x00050009, it answers that handle and the
        // origin.
        if (auto* cover = dynamic_cast<ai::BAPIWTakeCover*>(wrapper)) {
            EXPECT_EQ(cover->getDangerObject(), cover->hasInfoHandle() ? 0x00050009u : 0xFFFFFFFFu);
            const Pos3 danger = cover->getDangerPosition();
            EXPECT_EQ(Vec3(danger), cover->hasInfoHandle() ? Vec3(0, 0, 0) : Vec3(place)) << "nothing resolves here";
        }
        const int destroyed = ai::BAPStatement::destroys;
        // Nobody owns the wrapper, so null is the matching owner and the destroy goes through.
        wrapper->destroyByOwner(nullptr);
        EXPECT_EQ(ai::BAPStatement::destroys, destroyed + (base ? 1 : 2));
        // The base wrapper left its statement alive and unowned, so it is freed here; otherwise it
        // would leak.
        if (base) wrapped->destroyByOwner(nullptr);
    }
}

struct Counted final : ai::BotScriptVariable {
    explicit Counted(int& gone) : gone(gone) {}
    // Counts deletions through a reference, so the counter has to outlive the context that deletes
    // the variable.
    ~Counted() override { ++gone; }
    int& gone;
};

TEST(PlanStatement, TheContextDeletesWhatItListsOnClearAndAtItsEnd) {
    int gone = 0;
    {
        ai::BAPContext context;
        // Clearing an empty context must do no harm and delete nothing.
        context.clear();
        context.addVariable(new Counted(gone));
        context.addVariable(new Counted(gone));
        context.clear();
        EXPECT_EQ(gone, 2);
        EXPECT_TRUE(context.getVariables().empty());
        // This one is left for the context's destructor. The final count of 3 also shows that
        // clear() forgot the first two: a second delete of those would raise it further.
        context.addVariable(new Counted(gone));
    }
    EXPECT_EQ(gone, 3);
}

TEST(PlanStatement, EveryKindReadsBackFromItsNames) {
    korrin_test::AssertCapture capture;
    for (int type = 0; type < ai::kBAPStatementTypeCount; ++type) {
        // Both spellings must read back, the full name such as "BAPSTAimAt" and the short one such
        // as "AImAt"; writing gives the full name.
        for (const char* name : {ai::statementTypeName(type), ai::statementTypeShortName(type)}) {
            std::istringstream in(name);
            ai::BAPStatementType read{};
            in >> read;
            EXPECT_EQ(read, type) << name;
        }
        std::ostringstream out;
        out << static_cast<ai::BAPStatementType>(type);
        EXPECT_EQ(out.str(), ai::statementTypeName(type));
    }
    EXPECT_EQ(capture.output(), "");
    const struct {
        const char* word;
        // Matching is exact in case: the short name is "AImAt", so "AimAt" is unknown although
        // "BAPSTAimAt" is not. An unknown word gives a warning and reads as 31, a value that
        // prints as nothing.
        int type;
    } words[] = {{"AImAt", 6}, {"BAPSTAimAt", 6}, {"AimAt", 31}, {"Scout", 26}, {"ChangeVehicle", 25}, {"while", 31}};
    for (const auto& w : words) {
        std::istringstream in(w.word);
        ai::BAPStatementType read{};
        in >> read;
        EXPECT_EQ(read, w.type) << w.word;
    }
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Error: AimAt is an unknown BAPStatementType."
              "\nSTREAM_WARNING: Error: while is an unknown BAPStatementType.");
    std::ostringstream out;
    out << static_cast<ai::BAPStatementType>(31);
    EXPECT_EQ(out.str(), "");
}

TEST(PlanStatement, TheInputHelpersGuardTheirNumbersAndValues) {
    const struct {
        int input;
        unsigned long long bit;
    } bits[] = {{-1, 0}, {0, 1}, {io::PIFire, 1ull << 8}, {52, 1ull << 52}, {63, 1ull << 63}, {64, 0}, {1000, 0}};
    for (const auto& b : bits) EXPECT_EQ(ai::inputMaskBit(b.input), b.bit) << b.input;
    korrin_test::AssertCapture capture;
    io::PlayerInput input;
    input.mMappedSet = ~0ull;
    // NaN and infinity are stored as 0, so neither can spread into later arithmetic, while an
    // ordinary value such as 0.25 passes unchanged.
    ai::writeBotInput(input, io::PIYaw, std::nanf(""));
    ai::writeBotInput(input, io::PIThrottle, INFINITY);
    ai::writeBotInput(input, io::PIPitch, 0.25f);
    EXPECT_EQ(input.value(io::PIYaw), 0.0f);
    EXPECT_EQ(input.value(io::PIThrottle), 0.0f);
    EXPECT_EQ(input.value(io::PIPitch), 0.25f);
    ai::writeBotInput(input, -1, 1.0f);
    // The limit itself is refused: writable inputs run from 0 to 51, although inputMaskBit() still
    // gives a bit for 52.
    ai::writeBotInput(input, 52, 1.0f);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_ERROR: 1 setInput out of range: -1. Max is: 52"
              "\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52");
}

}  // namespace
