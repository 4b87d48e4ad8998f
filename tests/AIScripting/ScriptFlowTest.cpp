// The six flows and subroutine calls, run by the executer pass after pass with commands that log
// their runs and Bool variables set between passes; the flows as the builder sees them; the
// console-side edits of the open flow; and the copy of a value into a subroutine's variable.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AIScripting/IAIScriptCommand.h"
#include "AIScripting/Script/AIScript.h"
#include "AIScripting/Script/AIScriptExecuter.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptSubroutine.h"
#include "AIScripting/Script/ScriptFlows.h"
#include "AIScripting/ScriptStandIns.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;
using korrin_test::AssertCapture;

namespace {

// A command that completes at once and logs its name.
class LoggedCommand final : public ai::IAIScriptCommand {
public:
    // The log is held by reference, so it must outlive the command, whose destructor writes to it
    // too.
    LoggedCommand(std::string& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // The "~" entry lets a test read who destroyed which statement and in what order, for example
    // "~0 ~1 " for a flow with two children.
    ~LoggedCommand() override { m_log += "~" + m_name + " "; }
    // A command is a leaf: complete as soon as it is made and refusing statements, so a builder
    // has nothing to add to it.
    bool isCloseable() const override { return true; }
    bool isClosed() const override { return true; }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    // Sets every output on each run, since the caller may pass in old values; -1 tells that no
    // child is to be started. The time is ignored, so the command may run any number of times at
    // the same time.
    void execute(bool& finished, bool& stop, bool& ok, float, int& childIndex, std::string& message) override {
        m_log += m_name + " ";
        message = m_name;
        finished = stop = ok = true;
        childIndex = -1;
    }
    int getFirstChildIndex() const override { return -1; }
    IAIScriptStatement* getChild(int) override { return nullptr; }
    // With no children the first step of the walk is already the end, so it gives the same null
    // and -1 as the next one.
    IAIScriptStatement* getFirstChildAndIndex(int& index) override { return getNextChildAndIndex(index); }
    IAIScriptStatement* getNextChildAndIndex(int& index) override {
        index = -1;
        return nullptr;
    }
    ai::ScriptCommandType getType() const override { return ai::SCTIdle; }

private:
    std::string& m_log;
    std::string m_name;
};

// A flow filled with `children` in order.
template <class Flow>
Flow* flowOf(std::vector<ai::IAIScriptStatement*> children) {
    // The flow owns what it accepts. A refused child would have no owner, so the expectation also
    // guards against giving a flow more than it holds, such as three statements for an If.
    auto* flow = new Flow();
    for (ai::IAIScriptStatement* child : children) EXPECT_TRUE(flow->addStatement(child));
    return flow;
}

// The manager (for subroutines and the active script), the clock, an executer of the test's own
// and two Bool variables.
struct FlowWorld {
    // Gives the world an active script from the start, so a test can create variables before it
    // has made a script of its own.
    FlowWorld() { manager.createScript("Vars"); }
    // The command belongs to no one until a flow or a script takes it.
    ai::IAIScriptStatement* cmd(const std::string& name) { return new LoggedCommand(log, name); }
    template <class Flow>
    Flow* when(ai::AIScriptVariable<bool>& conditional, std::vector<ai::IAIScriptStatement*> children) {
        // The flow keeps a pointer to the variable, not its value, so a change between passes is
        // seen at the next test of the condition. The children may be empty, which gives a flow
        // that has a conditional but no statement.
        Flow* flow = flowOf<Flow>(std::move(children));
        flow->setConditional(&conditional);
        return flow;
    }
    ai::AIScript& script(const std::string& name, ai::IAIScriptStatement* root) {
        // Works by making the script and then asking for the active one, so the name must be new
        // in this manager: a second script of the same name leaves none active, and the pointer
        // would be null. The new script stays active afterwards.
        manager.createScript(name);
        auto* made = static_cast<ai::AIScript*>(manager.getActiveScript());
        if (root != nullptr) made->setStatement(root);
        return *made;
    }
    // A Call flow of the subroutine `name` (made for the script of that name when new).
    ai::SFCallSubroutine* call(const std::string& name) {
        // The subroutine is made only once, so several Call flows of one name share it and its
        // script. That script must exist before the call is made, which fixes the order of
        // building in the tests below.
        if (manager.getSubroutine(name) == nullptr) manager.createSubroutine(name, name);
        auto* flow = new ai::SFCallSubroutine();
        std::string message;
        flow->setSubroutine(name, message);
        return flow;
    }
    // Numbers the scripts to keep their names apart, so the first one started in a world appears
    // in reports as Main1. It also becomes the active script, so conditionals looked up by name
    // have to be set before this.
    void start(ai::IAIScriptStatement* root) { executer.execute(&script("Main" + std::to_string(++started), root)); }
    struct Outcome {
        bool ok, allFinished;
        std::string report;
    };
    Outcome pass() {
        Outcome o{false, false, "stale"};
        // All three outputs begin with values no successful pass gives, so one left unwritten
        // would show.
        executer.update(o.ok, o.allFinished, o.report);
        return o;
    }

    std::string log;  // first: the statements write to it when the manager destroys them
    korrin_test::ScriptClock clock;
    ai::AIScriptManager manager;
    ai::AIScriptExecuter executer;
    // Begins true, so a case that never touches it has its condition met from the first pass on.
    ai::AIScriptVariable<bool> go{true, ai::VTBool, "go"};
    ai::AIScriptVariable<bool> other{false, ai::VTBool, "other"};
    int started = 0;
};

struct FlowPass {
    std::string runs;  // the commands run in the pass, in order
    bool finished;     // no instance runs after it
    // Runs after the loop has set the clock, so a pass may replace the time as well as change a
    // variable.
    std::function<void(FlowWorld&)> before = nullptr;
};

struct FlowCase {
    const char* name;
    std::function<ai::IAIScriptStatement*(FlowWorld&)> root;
    std::vector<FlowPass> passes;
};

// Writes the value in place; the flows point at this variable and need not be told.
void setGo(FlowWorld& w, bool value) { w.go.m_value = value; }

TEST(ScriptFlows, RunPassAfterPass) {
    using ai::SFIf, ai::SFParallel, ai::SFSerial, ai::SFWhen, ai::SFWhile;
    // Pass n runs at time 9 + n unless its before function sets another, so each pass normally
    // comes later than the one before it.
    const FlowCase cases[] = {
        {"Serial of three starts one per pass and completes in pass 3",
         [](FlowWorld& w) {
             // The Serial is entered again after each command completes but does not start a
             // second one at the same time, which is why a, b and c need three passes. It ends in
             // the pass of its last statement, without an empty fourth pass.
             return flowOf<SFSerial>({w.cmd("a"), w.cmd("b"), w.cmd("c")});
         },
         {{"a ", false}, {"b ", false}, {"c ", true}}},
        {"Parallel of three completes in pass 1",
         [](FlowWorld& w) {
             // Unlike the Serial, it starts all its statements at one and the same time.
             return flowOf<SFParallel>({w.cmd("a"), w.cmd("b"), w.cmd("c")});
         },
         {{"a b c ", true}}},
        {"a Serial goes on with its second statement in the pass its first, a When, completes",
         [](FlowWorld& w) {
             // The When was started in pass 1, so in pass 3 the Serial has not yet started
             // anything and may take b in the same pass as a. Had the When completed in the pass
             // that started it, b would have come a pass later.
             return flowOf<SFSerial>({w.when<SFWhen>(w.go, {w.cmd("a")}), w.cmd("b")});
         },
         {{"", false, [](FlowWorld& w) { setGo(w, false); }},
          {"", false},
          {"a b ", true, [](FlowWorld& w) { setGo(w, true); }}}},
        {"an If runs its Serial branch to the end without testing again",
         [](FlowWorld& w) {
             // Go turns false before pass 2, yet b runs and "no" does not: the condition is read
             // when the If is entered, not when its branch hands back.
             return w.when<SFIf>(w.go, {flowOf<SFSerial>({w.cmd("a"), w.cmd("b")}), w.cmd("no")});
         },
         {{"a ", false}, {"b ", true, [](FlowWorld& w) { setGo(w, false); }}}},
        {"an If whose chosen slot is empty completes at once",
         [](FlowWorld& w) { return w.when<SFIf>(w.go, {w.cmd("yes")}); },
         {{"", true, [](FlowWorld& w) { setGo(w, false); }}}},
        {"negate moves a lone true branch to the false slot",
         [](FlowWorld& w) {
             // After negate the slots are empty and "yes", so go being false now selects "yes".
             // Compare the case above, where the same If completes without running anything.
             SFIf* flow = w.when<SFIf>(w.go, {w.cmd("yes")});
             flow->negate();
             return flow;
         },
         {{"yes ", true, [](FlowWorld& w) { setGo(w, false); }}}},
        {"a While runs once per pass and its parent goes on in the pass that finds false",
         [](FlowWorld& w) {
             // In pass 3 the While completes without starting its body, and the Serial moves on to
             // b at once because it has started nothing else in that pass.
             return flowOf<SFSerial>({w.when<SFWhile>(w.go, {w.cmd("a")}), w.cmd("b")});
         },
         {{"a ", false}, {"a ", false}, {"b ", true, [](FlowWorld& w) { setGo(w, false); }}}},
        {"a When inside a While starts only on the first iteration",
         [](FlowWorld& w) { return w.when<SFWhile>(w.go, {w.when<SFWhen>(w.go, {w.cmd("a")})}); },
         {{"a ", false}, {"", false}, {"", true, [](FlowWorld& w) { setGo(w, false); }}}},
        {"time set back makes re-entries until it passes the stamp",
         [](FlowWorld& w) {
             // The first pass stamps time 10. Times 5 and 10 are not later than the stamp, so
             // nothing starts; 10.5 is, and b runs. Equal time counts as a re-entry, so the
             // comparison is strict.
             return flowOf<SFSerial>({w.cmd("a"), w.cmd("b"), w.cmd("c")});
         },
         {{"a ", false},
          {"", false, [](FlowWorld& w) { w.clock.now = 5; }},
          {"", false, [](FlowWorld& w) { w.clock.now = 10; }},
          {"b ", false, [](FlowWorld& w) { w.clock.now = 10.5f; }}}},
        {"a Serial whose last statement completes in a later pass completes in that pass",
         [](FlowWorld& w) {
             // Pass 2 starts the When, which waits; in pass 3 b completes, then the When, then the
             // Serial, all without waiting for a further pass.
             return flowOf<SFSerial>({w.cmd("a"), w.when<SFWhen>(w.go, {w.cmd("b")})});
         },
         {{"a ", false, [](FlowWorld& w) { setGo(w, false); }},
          {"", false},
          {"b ", true, [](FlowWorld& w) { setGo(w, true); }}}},
        {"a finished Serial starts again from its first statement",
         [](FlowWorld& w) {
             // The Serial's position goes back to the start when it completes, so pass 3 begins
             // with a again. Setting go to false before pass 4 does not cut the body short: b
             // still runs, and the While ends when it next tests.
             return w.when<SFWhile>(w.go, {flowOf<SFSerial>({w.cmd("a"), w.cmd("b")})});
         },
         {{"a ", false}, {"b ", false}, {"a ", false}, {"b ", true, [](FlowWorld& w) { setGo(w, false); }}}},
    };
    AssertCapture quiet;  // every Parallel reports that it is not supported
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        w.start(c.root(w));
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const FlowPass& p = c.passes[i];
            // Set before the before function, which the case with time set back depends on.
            w.clock.now = 10 + float(i);
            if (p.before) p.before(w);
            // Cleared for each pass, so the expected runs list only that pass's commands.
            w.log.clear();
            const FlowWorld::Outcome outcome = w.pass();
            EXPECT_EQ(w.log, p.runs) << "pass " << i + 1;
            EXPECT_EQ(outcome.allFinished, p.finished) << "pass " << i + 1;
            // Holds in every case here: waiting, skipping an empty slot and re-entering are not
            // errors.
            EXPECT_TRUE(outcome.ok) << "pass " << i + 1;
        }
    }
}

// What a flow lacking a part, or a call that cannot run, reports: it completes with ok false and
// the script's parent goes on.
TEST(ScriptFlows, ErrorsCompleteTheFlowWithTheirText) {
    const struct {
        const char* name;
        std::function<ai::IAIScriptStatement*(FlowWorld&)> flow;
        const char* text;
    } cases[] = {
        {"empty Serial", [](FlowWorld&) { return new ai::SFSerial(); }, "Serial statement is empty."},
        {"empty Parallel", [](FlowWorld&) { return new ai::SFParallel(); }, "Parallel statement is empty."},
        {"If without conditional", [](FlowWorld& w) { return flowOf<ai::SFIf>({w.cmd("x")}); },
         "If statement lacks conditional."},
        {"When without conditional", [](FlowWorld& w) { return flowOf<ai::SFWhen>({w.cmd("x")}); },
         "When statement lacks conditional."},
        {"When without statement", [](FlowWorld& w) { return w.when<ai::SFWhen>(w.go, {}); },
         "When statement lacks child statement."},
        {"While without conditional", [](FlowWorld& w) { return flowOf<ai::SFWhile>({w.cmd("x")}); },
         "While statement lacks conditional."},
        {"While without statement", [](FlowWorld& w) { return w.when<ai::SFWhile>(w.go, {}); },
         "While statement lacks child statement."},
        {"Call without subroutine", [](FlowWorld&) { return new ai::SFCallSubroutine(); },
         "ERROR: Call statement lacks subroutine."},
        {"Call of a subroutine whose script has no root",
         [](FlowWorld& w) {
             // The script has to be there before call() makes a subroutine from it. Having no
             // root, it leaves the Call flow with an empty stack.
             w.script("Empty", nullptr);
             return w.call("Empty");
         },
         "ERROR: Script Empty is not finished but has an empty stack."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        AssertCapture capture;
        ai::IAIScriptStatement* flow = c.flow(w);
        // The broken flow comes first in the Parallel, so "after" in the log proves that its
        // parent went on past the error.
        w.start(flowOf<ai::SFParallel>({flow, w.cmd("after")}));
        const FlowWorld::Outcome outcome = w.pass();
        // A pass keeps only the latest text per script, so "after" has replaced the error; that is
        // why the flow is run once more by itself below.
        EXPECT_EQ(outcome.report, std::string("Executing scripts:\nMain1: after"));
        EXPECT_EQ(w.log, "after ");
        // The success of "after" does not make up for the earlier failure, as ok is and-ed over
        // the pass.
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.allFinished);
        // The text itself, on the flow alone.
        bool finished = false, stop = false, ok = true;
        int child = 5;
        std::string message;
        // The script in the manager still owns the flow after its instance has ended, so the
        // pointer remains good. The time 99 lies well past that of the pass, so this is no
        // re-entry at the same time.
        flow->execute(finished, stop, ok, 99, child, message);
        EXPECT_TRUE(finished);
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, c.text);
    }
}

// The builder's questions at each stage of filling a flow, and the child walk of the full flow.
TEST(ScriptFlows, AnswerTheBuilderAndWalkTheirChildren) {
    FlowWorld w;
    AssertCapture quiet;
    // The answers are separate: an If with one statement may be closed but is not yet closed, and
    // a Serial with two is closed and still takes more.
    struct Stage {
        bool closeable, closed, canAdd;
    };
    const struct {
        const char* name;
        std::function<ai::IAIScriptFlow*()> make;
        // Empty for flows that need neither; an empty std::function must not be called, hence the
        // test before its use.
        std::function<void(ai::IAIScriptFlow*)> setUp;  // conditional or subroutine
        // Needs one entry more than adds.
        std::vector<Stage> stages;                      // before each add, then after the last
        int adds;
        int firstIndex;
        // The index handed out is that of the next child, not of the one returned. With three
        // children a Serial gives 1, 2, 3 and only then -1, together with a null child; an If
        // gives -1 along with its second child.
        std::vector<int> walk;  // indices from getFirstChildAndIndex on, -1 ending
    } cases[] = {
        {"If",
         [] { return new ai::SFIf(); },
         [&w](ai::IAIScriptFlow* f) { static_cast<ai::SFIf*>(f)->setConditional(&w.go); },
         {{false, false, true}, {true, false, true}, {true, true, false}},
         2,
         0,
         {1, -1}},
        {"Serial",
         [] { return new ai::SFSerial(); },
         nullptr,
         {{false, false, true}, {false, false, true}, {true, true, true}},
         2,
         0,
         {1, 2, 3, -1}},
        {"Parallel",
         [] { return new ai::SFParallel(); },
         nullptr,
         {{false, false, true}, {false, false, true}, {true, true, true}},
         2,
         0,
         {1, 2, 3, -1}},
        {"When",
         [] { return new ai::SFWhen(); },
         [&w](ai::IAIScriptFlow* f) { static_cast<ai::SFWhen*>(f)->setConditional(&w.go); },
         {{false, false, true}, {true, true, false}},
         1,
         0,
         {-1}},
        {"While",
         [] { return new ai::SFWhile(); },
         [&w](ai::IAIScriptFlow* f) { static_cast<ai::SFWhile*>(f)->setConditional(&w.go); },
         {{false, false, true}, {true, true, false}},
         1,
         0,
         {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ai::IAIScriptFlow> flow(c.make());
        if (c.setUp) c.setUp(flow.get());
        std::vector<ai::IAIScriptStatement*> added;
        std::string destroyed;
        // One round more than there are adds: the last only asks the questions, on the filled
        // flow.
        for (int i = 0; i <= c.adds; ++i) {
            const Stage& s = c.stages[size_t(i)];
            EXPECT_EQ(flow->isCloseable(), s.closeable) << "stage " << i;
            EXPECT_EQ(flow->isClosed(), s.closed) << "stage " << i;
            EXPECT_EQ(flow->canAddStatement(), s.canAdd) << "stage " << i;
            if (i < c.adds) {
                added.push_back(w.cmd(std::to_string(i)));
                // Builds the expected destruction log alongside, in the order of adding.
                destroyed += "~" + std::to_string(i) + " ";
                EXPECT_TRUE(flow->addStatement(added.back()));
            }
        }
        // If, When and While are full here and refuse, so the test must delete the statement
        // itself. Serial and Parallel take it as their third child, which is where index 3 of
        // their walks comes from.
        ai::IAIScriptStatement* extra = w.cmd("extra");
        if (flow->addStatement(extra)) {
            added.push_back(extra);
            destroyed += "~extra ";
        } else {
            delete extra;
        }
        EXPECT_EQ(flow->getFirstChildIndex(), c.firstIndex);
        for (size_t i = 0; i < added.size(); ++i) EXPECT_EQ(flow->getChild(int(i)), added[i]);
        // One past the last child and -1 both give null, so a caller may probe the ends without
        // knowing the count.
        EXPECT_EQ(flow->getChild(int(added.size())), nullptr);
        EXPECT_EQ(flow->getChild(-1), nullptr);
        // The same variable carries the position from call to call, each step reading and then
        // replacing it.
        int index = 0;
        std::vector<ai::IAIScriptStatement*> walked{flow->getFirstChildAndIndex(index)};
        std::vector<int> indices{index};
        // The limit of 8 ends a walk that never arrives at -1, so a broken flow fails the
        // comparison instead of hanging the test.
        while (index != -1 && indices.size() < 8) {
            walked.push_back(flow->getNextChildAndIndex(index));
            indices.push_back(index);
        }
        EXPECT_EQ(indices, c.walk);
        // Serial and Parallel end with a null entry beyond their three children; cutting to the
        // number added drops it before the pointers are compared.
        walked.resize(std::min(walked.size(), added.size()));
        EXPECT_EQ(walked, std::vector<ai::IAIScriptStatement*>(added.begin(), added.begin() + long(walked.size())));
        // The flow destroys what it took, in slot order.
        w.log.clear();
        // The log was cleared first because deleting a refused extra has already written "~extra "
        // to it.
        flow.reset();
        EXPECT_EQ(w.log, destroyed);
    }
    // A Call flow takes nothing, is closed once it has a subroutine and destroys nothing of it.
    ai::AIScript& sub = w.script("Sub", w.cmd("s"));
    auto* call = new ai::SFCallSubroutine();
    // Even a null statement is offered and turned down, so a Call flow never holds children, with
    // or without a subroutine.
    EXPECT_FALSE(call->isCloseable() || call->isClosed() || call->canAddStatement() || call->addStatement(nullptr));
    w.manager.createSubroutine("Sub", "Sub");
    std::string message;
    // Subroutine names are found whatever their case: "SUB" reaches "Sub", while the message keeps
    // the spelling it was given.
    call->setSubroutine("SUB", message);
    EXPECT_EQ(message, "Call for subroutine SUB successfully created.");
    EXPECT_TRUE(call->isCloseable() && call->isClosed());
    // Setting the subroutine already puts its root on the stack, so the first run needs no further
    // preparation.
    EXPECT_EQ(call->getCallStack(), std::vector<ai::IAIScriptStatement*>{sub.getStatement()});
    int index = 0;
    EXPECT_EQ(call->getFirstChildAndIndex(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(call->getFirstChildIndex(), -1);
    // A failed look-up also takes away the subroutine set before, so the flow can no longer be
    // closed.
    call->setSubroutine("Nope", message);
    EXPECT_EQ(message, "ERROR: Subroutine Nope does not exist.");
    EXPECT_FALSE(call->isCloseable());
    w.log.clear();
    // The root "s" would log "~s " if the flow destroyed it; the empty log shows that it stays
    // with its script.
    delete call;
    EXPECT_EQ(w.log, "");
}

TEST(ScriptFlows, EveryParallelReportsItIsNotSupported) {
    AssertCapture capture;
    // The flow is neither filled nor run, so its mere existence is enough for the report; two
    // objects give two entries, not one per program run.
    delete new ai::SFParallel();
    delete new ai::SFParallel();
    EXPECT_EQ(capture.expressions(),
              "false|Parallel statements are not supported!;false|Parallel statements are not supported!;");
    EXPECT_EQ(capture.get().at(0).path, "AIScripting/SFParallel");
}

// setConditional by name through the active script, and the open flow found by its type.
TEST(ScriptFlows, TakeTheirConditionalFromTheActiveScript) {
    ai::AIScriptManager manager;
    manager.setActiveInt(3);
    manager.createScript("Walk");
    manager.createScriptVariable(ai::VTBool, "go");
    manager.createScriptVariable(ai::VTInt, "count");
    // Kept for the end of the test, when the manager no longer has an active script to ask for the
    // variables.
    ai::IAIScript* walk = manager.getActiveScript();

    const struct {
        ai::ScriptFlowType type;
        const char* path;
        // Article and flow name as they close the expected report, compared letter for letter.
        const char* article;
    } flows[] = {{ai::SFTIf, "AIScripting/SFIf", "an If."},
                 {ai::SFTWhen, "AIScripting/SFWhen", "an When."},
                 {ai::SFTWhile, "AIScripting/SFWhile", "a While."}};
    for (const auto& f : flows) {
        SCOPED_TRACE(f.article);
        AssertCapture each;
        // Each round makes its new flow the open one, so the look-up for the type of the round
        // before now gives null although that flow still exists.
        manager.createScriptFlow(f.type);
        // Only the flow of its own type is found as the open one.
        EXPECT_EQ(ai::getScriptFlowPointer<ai::SFIf>(ai::SFTIf) != nullptr, f.type == ai::SFTIf);
        EXPECT_EQ(ai::getScriptFlowPointer<ai::SFWhen>(ai::SFTWhen) != nullptr, f.type == ai::SFTWhen);
        EXPECT_EQ(ai::getScriptFlowPointer<ai::SFWhile>(ai::SFTWhile) != nullptr, f.type == ai::SFTWhile);
        // ConditionalFlow is the common base of the three, which lets one loop serve them all; the
        // type passed in still has to match the open flow.
        auto* flow = ai::getScriptFlowPointer<ai::ConditionalFlow>(f.type);
        ASSERT_NE(flow, nullptr);
        // This form examines the flow it is given instead of the open one, and answers null for
        // null.
        EXPECT_EQ(ai::getScriptFlowPointer<ai::ConditionalFlow>(static_cast<ai::IAIScriptFlow*>(flow), f.type), flow);
        EXPECT_EQ(ai::getScriptFlowPointer<ai::SFIf>(nullptr, ai::SFTIf), nullptr);

        // The name is looked up in the active script, and the flow then points at that script's
        // own variable, as the comparison of pointers shows.
        flow->setConditional("go");
        EXPECT_EQ(flow->getConditional(), walk->getVariable("go"));
        EXPECT_EQ(each.expressions(), "");
        // A name the script lacks keeps the conditional and names the variable.
        flow->setConditional("Go");
        EXPECT_EQ(flow->getConditional(), walk->getVariable("go"));
        EXPECT_EQ(each.expressions(), "rawVar|ERROR: Variable Go does not exist.;");
        EXPECT_EQ(each.get().back().path, f.path);
        // An Int is reported and kept.
        flow->setConditional("count");
        // The report does not prevent the assignment, so from here on the flow's conditional is an
        // Int.
        EXPECT_EQ(flow->getConditional(), walk->getVariable("count"));
        // Takes the last entry because the capture already holds the report about "Go" from this
        // round.
        EXPECT_EQ(
            each.get().back().expression + "|" + each.get().back().message + "|" + each.get().back().path,
            std::string("rawVar->getType() == VTBool|Trying to assign a variable of type Int as a conditional for ") +
                f.article + "|" + f.path);
    }
    // With no active script the look-up finds nothing and the conditional stays.
    auto* open = ai::getScriptFlowPointer<ai::SFWhile>(ai::SFTWhile);
    ASSERT_NE(open, nullptr);
    AssertCapture capture;
    manager.createScript("Walk");  // refused as a second Walk, which leaves no script active
    EXPECT_EQ(manager.getActiveScript(), nullptr);
    open->setConditional("go");
    // "count" is what the While was left with by the last round of the loop, so neither a null nor
    // "go" has replaced it.
    EXPECT_EQ(open->getConditional(), walk->getVariable("count"));
}

// A conditional that is not Bool reads as false: the If takes its false branch, the When waits.
TEST(ScriptFlows, AConditionalOfAnotherTypeReadsAsFalse) {
    FlowWorld w;
    w.manager.setActiveInt(1);
    // The script made in FlowWorld's constructor, active because nothing has been created since.
    ai::IAIScript* vars = w.manager.getActiveScript();
    ASSERT_NE(vars, nullptr);
    w.manager.createScriptVariable(ai::VTInt, "one");
    AssertCapture quiet;
    auto* branch = flowOf<ai::SFIf>({w.cmd("yes"), w.cmd("no")});
    // Looked up by name in the active script, so this must come before start, which makes Main1
    // active and would leave "one" out of reach.
    branch->setConditional("one");
    auto* wait = flowOf<ai::SFWhen>({w.cmd("later")});
    wait->setConditional("one");
    // The Parallel puts both in one pass: the If completes through "no", and the When behind it
    // keeps the instance running.
    w.start(flowOf<ai::SFParallel>({branch, wait}));
    EXPECT_FALSE(w.pass().allFinished);
    EXPECT_EQ(w.log, "no ");
}

// ---- Subroutines ---------------------------------------------------------------------------------

TEST(ScriptSubroutines, ACallRunsToItsEndAndIsReArmed) {
    FlowWorld w;
    ai::AIScript& sub = w.script("Sub", w.cmd("s"));
    ai::SFCallSubroutine* call = w.call("Sub");
    w.start(call);
    FlowWorld::Outcome first = w.pass();
    // The texts nest: the call's own line, with the command's "s" at its end, becomes the text of
    // Main1.
    EXPECT_EQ(first.report, "Executing scripts:\nMain1: Executing subroutine Sub: s");
    EXPECT_TRUE(first.allFinished && first.ok);
    EXPECT_EQ(w.log, "s ");
    // The stack holds just the root again, which the second run below relies on.
    EXPECT_EQ(call->getCallStack(), std::vector<ai::IAIScriptStatement*>{sub.getStatement()});
    // A second run of the calling script calls it again from its root.
    w.executer.execute(w.manager.getActiveScript());
    w.clock.now = 11;
    EXPECT_TRUE(w.pass().allFinished);
    EXPECT_EQ(w.log, "s s ");
}

TEST(ScriptSubroutines, AWaitingWhenHoldsItsCallFlow) {
    FlowWorld w;
    w.go.m_value = false;
    AssertCapture quiet;
    w.script("Sub", w.when<ai::SFWhen>(w.go, {w.cmd("s")}));
    // The call comes first, so "after" can run only once the subroutine has finished; a waiting
    // statement holds up even a Parallel.
    w.start(flowOf<ai::SFParallel>({w.call("Sub"), w.cmd("after")}));
    for (int i = 0; i < 2; ++i) {
        w.clock.now = 10 + float(i);
        const FlowWorld::Outcome waiting = w.pass();
        // The waiting When gives no text, so the line ends after the colon.
        EXPECT_EQ(waiting.report, "Executing scripts:\nMain1: Executing subroutine Sub: ");
        EXPECT_FALSE(waiting.allFinished);
        EXPECT_EQ(w.log, "");
    }
    // The call resumes at the When it stopped on, and s and after both run in this pass.
    w.go.m_value = true;
    w.clock.now = 12;
    const FlowWorld::Outcome done = w.pass();
    EXPECT_TRUE(done.allFinished);
    EXPECT_EQ(w.log, "s after ");
    // Completing the subroutine leaves its text in place only until "after" writes its own.
    EXPECT_EQ(done.report, "Executing scripts:\nMain1: after");
}

// Two Call flows of one subroutine: separate stacks, the same When.
TEST(ScriptSubroutines, TwoCallsKeepTheirStacksAndShareTheFlowsState) {
    FlowWorld w;
    w.script("Sub", w.when<ai::SFWhen>(w.go, {flowOf<ai::SFSerial>({w.cmd("s1"), w.cmd("s2")})}));
    // Both flows refer to the one subroutine "Sub", made by the first call and found by the
    // second.
    ai::SFCallSubroutine* first = w.call("Sub");
    ai::SFCallSubroutine* second = w.call("Sub");
    // The order of starting matters: whichever runs first in the pass is the one that starts the
    // shared When.
    w.start(first);
    w.start(second);
    // The first call starts the When and waits inside its Serial; the second finds the When
    // started and completes at once.
    w.pass();
    EXPECT_EQ(w.log, "s1 ");
    // The When and the Serial above it; s1 has completed and left the stack.
    EXPECT_EQ(first->getCallStack().size(), 2u);
    // The second call is over and its stack holds the root again, not a position inside the
    // Serial.
    EXPECT_EQ(second->getCallStack().size(), 1u);
    w.clock.now = 11;
    const FlowWorld::Outcome next = w.pass();
    // The log is not cleared between the passes, so s2 is the only command that pass 2 adds.
    EXPECT_EQ(w.log, "s1 s2 ");
    EXPECT_TRUE(next.allFinished);
    // Once finished, the first call is re-armed in the same way as the second was a pass earlier.
    EXPECT_EQ(first->getCallStack().size(), 1u);
}

// A subroutine that reaches itself, directly or through another, is refused where it would call
// itself again: the flow completes with the text, the stacks stay as they were, and the next run
// goes the same way.
TEST(ScriptSubroutines, ACallOfItselfIsRefused) {
    const struct {
        const char* name;
        std::function<ai::IAIScript*(FlowWorld&)> build;  // the script to start
        const char* runs;
        const char* report;
    } cases[] = {
        {"itself",
         [](FlowWorld& w) {
             // Built with one command first and given the call afterwards, because call() needs
             // the script to exist and the script needs its root.
             auto* root = flowOf<ai::SFParallel>({w.cmd("s")});
             ai::AIScript& self = w.script("Self", root);
             root->addStatement(w.call("Self"));
             // The script is started directly and not through a call, and its first call of itself
             // is refused all the same, so s runs once.
             return &self;
         },
         "s ", "Executing scripts:\nSelf: ERROR: Subroutine Self calls itself."},
        {"itself from a caller",
         [](FlowWorld& w) {
             auto* root = flowOf<ai::SFParallel>({w.cmd("s")});
             w.script("Self", root);
             root->addStatement(w.call("Self"));
             // Here Self is entered once through Main's call and refused at the second, so the
             // report carries Main's line as well.
             return &w.script("Main", w.call("Self"));
         },
         "s ", "Executing scripts:\nMain: Executing subroutine Self: ERROR: Subroutine Self calls itself."},
        {"two calling each other",
         [](FlowWorld& w) {
             // A calls B and B calls A. Started as a script, A runs "a" in pass 1 and calls B in
             // pass 2, where B's call of A is refused with A's name.
             auto* root = flowOf<ai::SFSerial>({w.cmd("a")});
             ai::AIScript& a = w.script("A", root);
             // The call of A is built before script B is made, which works because A already
             // exists; the call of B has to wait for the next line.
             w.script("B", w.call("A"));
             root->addStatement(w.call("B"));
             return &a;
         },
         "a ", "Executing scripts:\nA: Executing subroutine B: ERROR: Subroutine A calls itself."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        AssertCapture quiet;
        ai::IAIScript* script = c.build(w);
        // The second run would differ if the refusal had left a stack or a mark of the running
        // call behind.
        for (int run = 0; run < 2; ++run) {
            w.executer.execute(script);
            // A Serial takes a pass per statement: run until the instance ends.
            std::string runs;
            // Starts as all false, so the loop makes at least one pass.
            FlowWorld::Outcome outcome{};
            for (int pass = 0; pass < 3 && !outcome.allFinished; ++pass) {
                // The second run starts at 20, later than any time of the first, so the Serial
                // does not take it for a re-entry.
                w.clock.now = 10 + float(run * 10 + pass);
                w.log.clear();
                outcome = w.pass();
                runs += w.log;
            }
            EXPECT_TRUE(outcome.allFinished) << "run " << run;
            EXPECT_FALSE(outcome.ok) << "run " << run;
            EXPECT_EQ(runs, c.runs) << "run " << run;
            // The outcome is that of the last pass, the one in which the refused call was made.
            EXPECT_EQ(outcome.report, c.report) << "run " << run;
        }
    }
}

TEST(ScriptSubroutines, InitiateVariableCopiesIntoTheSameTypeOnly) {
    FlowWorld w;
    w.manager.setActiveFloat(1.5f);
    ai::AIScript& sub = w.script("Sub", w.cmd("s"));
    // Sub was created last and is active, so both variables are made in it, where initiateVariable
    // looks for them.
    w.manager.createScriptVariable(ai::VTFloat, "speed");
    w.manager.createScriptVariable(ai::VTInt, "count");
    // Added directly to the script with its type and value given, so the case of an unknown type
    // has a target to find.
    sub.addVariable("odd", new ai::AIScriptVariable<int>(7, ai::VTUnknown, "odd"));
    w.manager.createSubroutine("Sub", "Sub");
    ai::AIScriptSubroutine* subroutine = w.manager.getSubroutine("Sub");
    ai::AIScriptVariable<float> source(4.25f, ai::VTFloat, "fast");
    ai::AIScriptVariable<int> oddSource(9, ai::VTUnknown, "weird");
    const struct {
        ai::IAIScriptVariable* source;
        const char* name;
        // Never null: the checks read its first character to tell a copy from an error.
        const char* error;  // empty: copied
    } cases[] = {
        {&source, "speed", ""},
        {&source, "count", "ERROR: Script fast is not of the same type as count."},
        {&source, "Speed", "ERROR: Script Sub does not define var Speed."},
        {&oddSource, "odd", "ERROR: Unknown variable type of variable: odd."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssertCapture capture;
        // A successful copy leaves the message alone, so a caller cannot take an unchanged text
        // for an error.
        std::string message = "untouched";
        subroutine->initiateVariable(c.source, c.name, message);
        EXPECT_EQ(message, *c.error ? c.error : "untouched");
        EXPECT_EQ(capture.expressions(), *c.error ? std::string("false|") + c.error + ";" : "");
        if (*c.error) {
            EXPECT_EQ(capture.get().at(0).path, "AIScripting/AIScriptSubroutine");
        }
    }
    // The casts rely on the types the variables were created with: Float for speed, Int for count
    // and int behind odd.
    EXPECT_EQ(static_cast<ai::AIScriptVariable<float>*>(sub.getVariable("speed"))->m_value, 4.25f);
    // A refused copy changes nothing: count keeps 0 instead of a converted 4, and odd keeps 7
    // instead of 9.
    EXPECT_EQ(static_cast<ai::AIScriptVariable<int>*>(sub.getVariable("count"))->m_value, 0);
    EXPECT_EQ(static_cast<ai::AIScriptVariable<int>*>(sub.getVariable("odd"))->m_value, 7);
    // A one-time copy: the source's later change does not reach it.
    source.m_value = 8;
    EXPECT_EQ(static_cast<ai::AIScriptVariable<float>*>(sub.getVariable("speed"))->m_value, 4.25f);
}

}  // namespace
