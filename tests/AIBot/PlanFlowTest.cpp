// Plans take their shape: combiners, flow control, interrupt controls, conditions over plan
// variables and expressions, each run through the bot's interpreter step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/Actions/BAPAEvaluate.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConOpLessThan.h"
#include "AIBotActionPlan/Conditions/BAPConSharedCondition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Flow/BAPFlowCEnd.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWait.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Interrupts/BAPICChangeVehicle.h"
#include "AIBotActionPlan/Interrupts/BAPICScout.h"
#include "AIBotActionPlan/Interrupts/BAPICTurnLock.h"
#include "AIBotActionPlan/BAPOpAdd.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotActionPlan/Wrappers/BAPWrapperFinished.h"
#include "AIBotActionPlan/PrettyPrinter.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;

namespace {

// A bot in play whose plans run through the test's interpreter.
class PlayingBot final : public ai::BotMain {
public:
    explicit PlayingBot(ai::PlanInterpreter* interpreter)
        : BotMain(nullptr, 5, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, interpreter, 1, nullptr,
                  nullptr) {}
    bool isJustSpawned() override { return false; }
};

// A child that finishes after a number of steps (0: never), on the inputs it is given, and fails
// when told; it writes its name into the trace each time it runs.
struct Step final : ai::BAPStatement {
    Step(std::string& trace, char name, int steps, unsigned long long controls = 0, bool fails = false)
        : BAPStatement(1, controls), trace(trace), name(name), steps(steps), fails(fails) {}
    bool execute(ai::Bot*, bool& success, bool& finished) override {
        trace += name;
        ++ran;
        success = !fails;
        finished = steps != 0 && ran % steps == 0;
        return true;
    }
    ai::BAPStatementType getId() const override { return ai::BAPSTIdle; }
    bool hasDefault() const override { return true; }
    std::string& trace;
    char name;
    int steps;
    bool fails;
    int ran = 0;
};

// A condition the test switches.
struct Switch final : ai::BAPCondition {
    explicit Switch(bool& on) : on(on) {}
    bool evaluate(ai::Bot*) override { return on; }
    int getConditionType() const override { return 7; }
    bool& on;
};

struct Plans : ::testing::Test {
    Plans() : interpreter(ai::kBAPStatementTypeCount), bot(&interpreter) {
        for (int type = 0; type < ai::kBAPStatementTypeCount; ++type)
            interpreter.activateEntry(static_cast<ai::BAPStatementType>(type), ai::BLLFull);
    }
    // Runs the statement once through the interpreter: success, finished and result as "sfr".
    std::string run(ai::BAPStatement& statement) {
        bool success = true, finished = false;
        const bool result = interpreter.execute(&statement, &bot, success, finished);
        return std::string(success ? "s" : "-") + (finished ? "f" : "-") + (result ? "r" : "-");
    }
    std::string runs(ai::BAPStatement& statement, int steps) {
        std::string all;
        for (int i = 0; i < steps; ++i) all += (i != 0 ? " " : "") + run(statement);
        return all;
    }
    ai::AISettings settings;
    ai::BAPInterpreter interpreter;
    PlayingBot bot;
    std::string trace;
};

TEST_F(Plans, SerialCombinersRunOneChildAStep) {
    ai::BAPCombinerSerial empty(1);
    EXPECT_EQ(run(empty), "sfr");
    EXPECT_EQ(empty.getControls(), 0u);
    // Two one-shot children take two steps; the third starts over.
    ai::BAPCombinerSerial two(1);
    two.addStatement(new Step(trace, 'a', 1, 0x1));
    two.addStatement(new Step(trace, 'b', 1, 0x2));
    EXPECT_EQ(two.getControls(), 0x1u);
    EXPECT_EQ(runs(two, 3), "s-r sfr s-r");
    EXPECT_EQ(trace, "aba");
    EXPECT_EQ(two.getControls(), 0x2u);
    // Adding a child in the middle of the sequence restarts it.
    two.addStatement(new Step(trace, 'c', 1));
    trace.clear();
    EXPECT_EQ(runs(two, 3), "s-r s-r sfr");
    EXPECT_EQ(trace, "abc");
    // Without wait-for-all every step moves on: three running children end after the third step,
    // and a child that ends ends the combiner at once.
    ai::BAPCombinerSerial any(1, false);
    for (char name : {'x', 'y', 'z'}) any.addStatement(new Step(trace, name, 0));
    trace.clear();
    EXPECT_EQ(runs(any, 4), "s-r s-r sfr s-r");
    EXPECT_EQ(trace, "xyzx");
    ai::BAPCombinerSerial early(1, false);
    early.addStatement(new Step(trace, 'p', 1));
    early.addStatement(new Step(trace, 'q', 0));
    EXPECT_EQ(run(early), "sfr");
    // A failing child's result goes up unchanged.
    ai::BAPCombinerSerial failing(1);
    failing.addStatement(new Step(trace, 'f', 1, 0, true));
    EXPECT_EQ(run(failing), "-fr");
}

TEST_F(Plans, ParallelCombinersRunEveryChildOnItsOwnInputs) {
    for (bool waitForAll : {true, false}) {
        ai::BAPCombinerParallel empty(1, waitForAll);
        EXPECT_EQ(run(empty), std::string("s") + (waitForAll ? "f" : "-") + "r");
    }
    // Two children on one input: only the first runs; a child on no input always runs.
    ai::BAPCombinerParallel shared(1);
    shared.addStatement(new Step(trace, 'a', 0, 0x4));
    shared.addStatement(new Step(trace, 'b', 0, 0x4 | 0x8));
    shared.addStatement(new Step(trace, 'c', 0));
    EXPECT_EQ(shared.getControls(), 0xCu);
    EXPECT_EQ(runs(shared, 2), "s-r s-r");
    EXPECT_EQ(trace, "acac");
    // A one-shot and a running child: never ends with wait-for-all, at once without.
    for (bool waitForAll : {true, false}) {
        ai::BAPCombinerParallel both(1, waitForAll);
        both.addStatement(new Step(trace, 'o', 1));
        both.addStatement(new Step(trace, 'r', 0));
        EXPECT_EQ(runs(both, 3), waitForAll ? "s-r s-r s-r" : "sfr sfr sfr");
        EXPECT_EQ(both.getIsFinished(), (std::list<bool>{true, false}));
    }
    // One failing child fails the step.
    ai::BAPCombinerParallel failing(1);
    failing.addStatement(new Step(trace, 'g', 1));
    failing.addStatement(new Step(trace, 'f', 1, 0, true));
    EXPECT_EQ(run(failing), "-fr");
}

TEST_F(Plans, IfWaitWhileAndEndFollowTheirConditions) {
    bool on = false;
    // False without a false branch: done at once, nothing ran.
    ai::BAPFlowCIf bare(new Switch(on), new Step(trace, 't', 1), nullptr, 1, false);
    EXPECT_EQ(run(bare), "sfr");
    EXPECT_EQ(trace, "");
    // A kept branch runs to its end whatever the condition does meanwhile.
    on = true;
    ai::BAPFlowCIf kept(new Switch(on), new Step(trace, 't', 3), new Step(trace, 'e', 1), 1, false);
    std::string text;
    kept.debug(ai::BotScriptDebugger::DLDebug, text);
    EXPECT_EQ(text, "If, now about to test condition...");
    EXPECT_EQ(run(kept), "s-r");
    kept.debug(ai::BotScriptDebugger::DLDebug, text);
    EXPECT_EQ(text, "If, currently executing Then block...");
    on = false;
    EXPECT_EQ(runs(kept, 3), "s-r sfr sfr");
    EXPECT_EQ(trace, "ttte");
    // Re-evaluating, it switches at once.
    on = true;
    trace.clear();
    ai::BAPFlowCIf fresh(new Switch(on), new Step(trace, 't', 3), new Step(trace, 'e', 0), 1, true);
    EXPECT_EQ(run(fresh), "s-r");
    on = false;
    EXPECT_EQ(run(fresh), "s-r");
    fresh.debug(ai::BotScriptDebugger::DLDebug, text);
    EXPECT_EQ(text, "If, currently executing Else block...");
    EXPECT_EQ(trace, "te");
    EXPECT_EQ(fresh.getControls(), 0u);

    ai::BAPFlowCWait wait(new ai::BAPConTrue, 1);
    EXPECT_EQ(run(wait), "sfr");
    ai::BAPFlowCWait waiting(new ai::BAPConFalse, 1);
    EXPECT_EQ(run(waiting), "s-r");

    // A While false at first runs nothing.
    trace.clear();
    ai::BAPFlowCWhile never(new Switch(on), new Step(trace, 'n', 1), 1);
    EXPECT_EQ(run(never), "sfr");
    EXPECT_EQ(trace, "");
    // A three-step body, the condition false from its second step: testing between iterations
    // the pass runs out and the loop ends at the next test; testing every step it ends in step 3.
    for (bool between : {true, false}) {
        SCOPED_TRACE(between);
        on = true;
        trace.clear();
        ai::BAPFlowCWhile loop(new Switch(on), new Step(trace, 'b', 3), between, 1);
        EXPECT_EQ(run(loop), "s-r");
        on = false;
        EXPECT_EQ(runs(loop, 3), between ? "s-r s-r sfr" : "sfr sfr sfr");
        EXPECT_EQ(trace, between ? "bbb" : "b");
    }
    // A broken loop ends the step after, then loops again.
    on = true;
    trace.clear();
    ai::BAPFlowCWhile loop(new Switch(on), new Step(trace, 'l', 1), 1);
    EXPECT_EQ(run(loop), "s-r");
    loop.breakLoop();
    EXPECT_EQ(runs(loop, 2), "sfr s-r");
    EXPECT_EQ(trace, "ll");

    const struct {
        ai::BAPFlowCEnd::EndType type;
        int condition;  // -1 none, 0 false, 1 true
        const char* outcome;
    } ends[] = {{ai::BAPFlowCEnd::EndFail, -1, "-fr"},      {ai::BAPFlowCEnd::EndFail, 1, "-fr"},
                {ai::BAPFlowCEnd::EndFail, 0, "s-r"},       {ai::BAPFlowCEnd::EndWhenTrue, -1, "-fr"},
                {ai::BAPFlowCEnd::EndWhenTrue, 1, "sfr"},   {ai::BAPFlowCEnd::EndWhenTrue, 0, "s-r"},
                {ai::BAPFlowCEnd::EndWhenFalse, -1, "--r"}, {ai::BAPFlowCEnd::EndWhenFalse, 1, "s-r"},
                {ai::BAPFlowCEnd::EndWhenFalse, 0, "sfr"}};
    for (const auto& e : ends) {
        SCOPED_TRACE(std::to_string(e.type) + " " + std::to_string(e.condition));
        ai::BAPCondition* condition = e.condition < 0 ? nullptr
                                      : e.condition   ? static_cast<ai::BAPCondition*>(new ai::BAPConTrue)
                                                      : new ai::BAPConFalse;
        ai::BAPFlowCEnd end(1, e.type, condition);
        EXPECT_EQ(run(end), e.outcome);
    }
    korrin_test::AssertCapture capture;
    ai::BAPFlowCEnd unknown(1, static_cast<ai::BAPFlowCEnd::EndType>(7), nullptr);
    bool success = false, finished = true;
    unknown.execute(&bot, success, finished);
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    EXPECT_EQ(capture.expressions(), "false|Unknown EndType: 7;");
    EXPECT_EQ(capture.get()[0].line, 116);
}

TEST_F(Plans, InterruptControlsSetTheirValueAndEndEveryPass) {
    std::string all;
    ai::BAPICChangeVehicle change(0x10002u);
    ai::BAPICScout scout;
    ai::BAPICTurnLock lock(true);
    for (ai::BAPStatement* control : std::vector<ai::BAPStatement*>{&change, &scout, &lock}) all += run(*control);
    EXPECT_EQ(all, "sfrsfrsfr");
    EXPECT_EQ(bot.getChangeTarget(), 0x10002u);
    EXPECT_TRUE(bot.getIsScouting());
    EXPECT_TRUE(bot.getPlanLock());
    // As a loop body they end every pass.
    bool on = true;
    ai::BAPFlowCWhile loop(new Switch(on), new ai::BAPICTurnLock(false), 1);
    EXPECT_EQ(runs(loop, 3), "s-r s-r s-r");
    EXPECT_FALSE(bot.getPlanLock());
    // A change target set by the plan lasts until the bot's next plan execution.
    {
        korrin_test::AssertCapture quiet;
        ai::BAPICChangeVehicle wanted(0x20003u);
        EXPECT_EQ(run(wanted), "sfr");
        EXPECT_EQ(bot.getChangeTarget(), 0x20003u);
        bot.planExecution(1.0);
        EXPECT_EQ(bot.getChangeTarget(), 0xFFFFFFFFu);
        EXPECT_FALSE(bot.getIsScouting());
    }
    // Without a bot the lock is reported and nothing changes.
    korrin_test::AssertCapture capture;
    bool success = false, finished = false;
    EXPECT_TRUE(lock.execute(nullptr, success, finished));
    EXPECT_EQ(capture.expressions(), "bot|Not a valid bot;");
    EXPECT_EQ(capture.get()[0].line, 24);
}

TEST_F(Plans, ConditionsComparePlanVariablesThatTheContextOwns) {
    ai::BAPContext& context = *bot.getScriptContext();
    auto* counter = new ai::BAPVariable<int>(&context, 0);
    auto* step = new ai::BAPVariable<int>(&context, 2);
    auto* limit = new ai::BAPVariable<int>(&context, 6);
    for (ai::BotScriptVariable* v : std::initializer_list<ai::BotScriptVariable*>{counter, step, limit})
        context.addVariable(v);
    ai::BAPAEvaluate add(new ai::BAPOpAdd<int>(counter, counter, step));
    EXPECT_EQ(runs(add, 3), "sfr sfr sfr");
    EXPECT_EQ(counter->value, 6);
    const struct {
        int left, right;
        bool less;
    } ints[] = {{6, 6, false}, {5, 6, true}, {7, 6, false}};
    for (const auto& c : ints) {
        counter->value = c.left;
        limit->value = c.right;
        auto* less = new ai::BAPConOpLessThan<int>(nullptr, counter, nullptr, limit);
        EXPECT_EQ(less->evaluate(&bot), c.less) << c.left << " < " << c.right;
        delete less;
    }
    // Its destruction leaves the variables to the context.
    EXPECT_EQ(context.getVariables().size(), 3u);
    EXPECT_EQ(limit->value, 6);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float left, right;
        bool less;
    } floats[] = {{1.0f, 2.0f, true}, {nan, 2.0f, false}, {1.0f, nan, false}, {2.0f, 1.0f, false}};
    ai::BAPVariable<float> a(&context, 0.0f), b(&context, 0.0f);
    for (const auto& c : floats) {
        a.value = c.left;
        b.value = c.right;
        ai::BAPConOpLessThan<float> less(nullptr, &a, nullptr, &b);
        EXPECT_EQ(less.evaluate(&bot), c.less) << c.left << " < " << c.right;
        EXPECT_EQ(less.getConditionType(), 40);
    }
    // An expression on the left is computed before the comparison.
    counter->value = 0;
    ai::BAPConOpLessThan<int> counting(new ai::BAPOpAdd<int>(counter, counter, step), counter, nullptr, limit);
    EXPECT_TRUE(counting.evaluate(&bot));
    EXPECT_TRUE(counting.evaluate(&bot));
    EXPECT_FALSE(counting.evaluate(&bot));
    // An evaluation without an expression is reported when made and ends when run.
    korrin_test::AssertCapture capture;
    ai::BAPAEvaluate nothing(nullptr);
    EXPECT_EQ(capture.expressions(), "m_expression|;");
    EXPECT_EQ(run(nothing), "sfr");
    // A condition that has an owner, given to a statement, is reported with its type number.
    auto* holds = new ai::BAPConTrue;
    holds->setOwner(&context);
    ai::BAPFlowCWait second(holds, 1);
    EXPECT_EQ(capture.get().back().message, "Old owner not NULL: 35");
}

// A shared condition's copies answer what its holder evaluated last, and outlive it; a finished
// wrapper runs its statement and reports its own finished flag, claiming no inputs.
TEST_F(Plans, SharedConditionsAndFinishedWrappers) {
    bool on = true;
    auto* holder = new ai::BAPConSharedCondition(new Switch(on));
    ai::BAPConSharedCondition* copy = holder->getNewSharedCondition();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOwner(), nullptr);
    EXPECT_TRUE(copy->sharesWith(*holder));
    EXPECT_FALSE(copy->evaluate(&bot)) << "nothing evaluated yet";
    EXPECT_TRUE(holder->evaluate(&bot));
    on = false;
    EXPECT_TRUE(copy->evaluate(&bot)) << "the holder's last answer, not the condition's";
    EXPECT_FALSE(holder->evaluate(&bot));
    EXPECT_FALSE(copy->evaluate(&bot));
    on = true;
    holder->evaluate(&bot);
    holder->destroyByOwner(nullptr);
    EXPECT_TRUE(copy->evaluate(&bot)) << "the last answer stays with the copies";
    EXPECT_EQ(copy->getConditionType(), 33);
    copy->destroyByOwner(nullptr);
    {
        korrin_test::AssertCapture capture;
        ai::BAPConSharedCondition empty(nullptr);
        EXPECT_EQ(capture.expressions(), "condition|;");
        EXPECT_FALSE(empty.evaluate(&bot));
    }

    auto* ends = new Step(trace, 'a', 1, 0x10);
    ai::BAPWrapperFinished held(ends, false);
    EXPECT_EQ(ends->getOwner(), &held);
    EXPECT_EQ(runs(held, 2), "s-r s-r");
    EXPECT_EQ(trace, "aa");
    EXPECT_EQ(held.getControls(), 0u);
    ai::BAPWrapperFinished ended(new Step(trace, 'b', 0, 0, true), true);
    EXPECT_EQ(run(ended), "-fr") << "its statement's failure passes on";
    ai::BAPWrapperFinished nothing(nullptr, true);
    EXPECT_EQ(run(nothing), "sfr");
    bool success = false, finished = false;
    EXPECT_TRUE(nothing.execute(&bot, success, finished));
    EXPECT_TRUE(success) << "nothing to run is no failure, whatever the flags held";
    EXPECT_EQ(nothing.getId(), ai::BAPSTFinishedWrapper);
}

// ---- listing a plan ----

struct Listing {
    std::list<std::string> lines;
    std::list<int> depths;
    std::list<ai::PrettySpecialInfo> marks;
};

Listing listed(const ai::PrettyPrinter& printer) {
    Listing out;
    printer.getLineStrings(out.lines);
    printer.getLineDepths(out.depths);
    printer.getLineSpecialInfos(out.marks);
    return out;
}

TEST_F(Plans, APlanListsLineByLineWithTheRunningPathMarked) {
    using L = std::list<std::string>;
    using D = std::list<int>;
    using M = std::list<ai::PrettySpecialInfo>;
    // A serial of two whose first has ended: the second is current.
    std::list<ai::BAPStatement*> two{new Step(trace, 'a', 1), new Step(trace, 'b', 1)};
    ai::BAPCombinerSerial serial(two, 3);
    run(serial);
    ai::PrettyPrinter printer(&serial, &bot);
    Listing serialLines = listed(printer);
    EXPECT_EQ(serialLines.lines, (L{"BAPSTSerial", "BAPSTIdle", "BAPSTIdle"}));
    EXPECT_EQ(serialLines.depths, (D{0, 1, 1}));
    EXPECT_EQ(serialLines.marks, (M{ai::PSIActive, ai::PSINormal, ai::PSIActive}));
    // The snapshot is taken again on update: past the last child none is current.
    run(serial);
    printer.update();
    EXPECT_EQ(listed(printer).marks, (M{ai::PSIActive, ai::PSIActive, ai::PSINormal})) << "ended: back to its first";

    // An If without a false branch, its true one running.
    bool on = true;
    ai::BAPFlowCIf branch(new Switch(on), new Step(trace, 'e', 0), nullptr, 4, false);
    run(branch);
    Listing ifLines = listed(ai::PrettyPrinter(&branch, &bot));
    EXPECT_EQ(ifLines.lines, (L{"BAPSTIf(If)", "BAPSTIdle", "BAPSTIf(Else)", ""}));
    EXPECT_EQ(ifLines.depths, (D{0, 1, 0, 1}));
    EXPECT_EQ(ifLines.marks, (M{ai::PSIActive, ai::PSIActive, ai::PSINormal, ai::PSINormal}));

    // An information wrapper shows as the statement it wraps, at its own depth.
    ai::BAPIWMoveTo wrapped(
        vosk::zarn::Pos3(1, 2, 3),
        new ai::BAPAMoveToDirect(nullptr, vosk::zarn::Pos3(1, 2, 3), 4, 2, new ai::BAPConFalse, 9, 1, false), 4);
    Listing wrappedLines = listed(ai::PrettyPrinter(&wrapped, &bot));
    EXPECT_EQ(wrappedLines.lines, (L{"BAPSTMoveTo"}));
    EXPECT_EQ(wrappedLines.depths, (D{0}));

    // A trigger's line tells whether it has pressed and whether it may start.
    ai::BAPATrigger trigger(vosk::zarn::io::PlayerInputMap(8), new Switch(on), new ai::BAPConFalse, 0, 5);
    trigger.setIsTriggered(true);
    EXPECT_EQ(listed(ai::PrettyPrinter(&trigger, &bot)).lines, (L{"BAPSTTrigger Trig StrtT "}));
    trigger.setIsTriggered(false);
    on = false;
    EXPECT_EQ(listed(ai::PrettyPrinter(&trigger, &bot)).lines, (L{"BAPSTTrigger NoTr StrtF "}));

    // A parallel marks the children that have not ended; a while passes its mark on.
    std::list<ai::BAPStatement*> side{new Step(trace, 'c', 1), new Step(trace, 'd', 0)};
    auto* parallel = new ai::BAPCombinerParallel(side, 6, true);
    ai::BAPFlowCWhile loop(new ai::BAPConTrue, parallel, 7);
    run(loop);
    Listing loopLines = listed(ai::PrettyPrinter(&loop, &bot));
    EXPECT_EQ(loopLines.lines, (L{"BAPSTWhile", "BAPSTParallel", "BAPSTIdle", "BAPSTIdle"}));
    EXPECT_EQ(loopLines.depths, (D{0, 1, 2, 2}));
    EXPECT_EQ(loopLines.marks, (M{ai::PSIActive, ai::PSIActive, ai::PSINormal, ai::PSIActive}));
}

}  // namespace
