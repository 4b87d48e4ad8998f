// The executer's passes over running scripts and subroutine calls, on stand-in statements whose
// answers each case gives: the report, the flags, what stays running and what ran, and the
// inconsistent stacks that end a run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AIScripting/Script/AIScript.h"
#include "AIScripting/Script/AIScriptExecuter.h"
#include "AIScripting/ScriptStandIns.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;
using korrin_test::always;
using korrin_test::AssertCapture;
using korrin_test::completes;
using korrin_test::oncePerTime;
using korrin_test::ScriptLog;
using korrin_test::StandInStatement;
using korrin_test::starts;
using korrin_test::waits;

namespace {

// The executer with its running instances in view.
struct OpenExecuter : ai::AIScriptExecuter {
    using AIScriptExecuter::m_runningScripts;
    // Joins the type numbers of the instance's stack from the bottom up, so for one-digit types
    // the length of the text is the depth: a flow waiting on its child reads "11". The index is
    // not checked and must be below m_runningScripts.size().
    std::string stackOf(size_t instance) {
        auto container = m_runningScripts.begin();
        std::advance(container, instance);
        std::string names;
        for (ai::IAIScriptStatement* s : container->m_stack) names += std::to_string(s->getStatementType());
        return names;
    }
};

// Serves both as the result of one update and, in PassCase, as the expected value it is compared
// with.
struct Pass {
    bool ok;
    bool allFinished;
    std::string report;
};

// The scripts of one case, the clock and the executer.
struct ScriptWorld {
    // The flags start false and the text as "stale", so an update that fails to write one of its
    // outputs shows: an idle pass must turn them into true, true and an empty report.
    Pass pass() {
        Pass p{false, false, "stale"};
        executer.update(p.ok, p.allFinished, p.report);
        return p;
    }
    // The world owns the script through a unique_ptr, so the returned reference stays good when
    // the vector grows. The root may be null, which one case uses to show that such a script is
    // not started.
    ai::AIScript& script(const std::string& name, ai::IAIScriptStatement* root) {
        scripts.push_back(std::make_unique<ai::AIScript>(name));
        scripts.back()->setStatement(root);
        return *scripts.back();
    }
    // Hands out a bare pointer that the world does not keep; it has to be given to a script as its
    // root or to another statement as a child. Each run of the statement lands in the world's log.
    StandInStatement* statement(const std::string& name, StandInStatement::Rule rule,
                                std::vector<ai::IAIScriptStatement*> children = {}) {
        return new StandInStatement(log, name, std::move(rule), std::move(children));
    }

    // Members are destroyed in reverse order, so the scripts and their statements go while the log
    // and the clock still exist. Keep the scripts last.
    korrin_test::ScriptClock clock;
    ScriptLog log;
    OpenExecuter executer;
    std::vector<std::unique_ptr<ai::AIScript>> scripts;
};

// The fixture shares its name with the class under test, which is why the tests always write ai::
// for the executer. Tests with a table build a fresh ScriptWorld per case instead of using the
// inherited one, so no case sees what another left running.
struct AIScriptExecuter : ::testing::Test, ScriptWorld {};

// One case: the scripts it starts, then per pass what the pass gives and what ran.
struct PassCase {
    const char* name;
    // Called once on a fresh world, before the assertions are captured and before the first pass.
    std::function<void(ScriptWorld&)> start;
    // Its length sets how many passes are made; runs is read with the same index and needs an
    // entry for each of them.
    std::vector<Pass> passes;
    std::vector<std::string> runs;  // the log of each pass
    // Counted after the last pass only.
    size_t runningAfter;
    // The total over all passes of the case, not per pass; cases without a breakpoint leave it
    // out.
    int breakpoints = 0;
};

TEST_F(AIScriptExecuter, PassesOverRunningScripts) {
    // A log entry is the statement's name and its time in hundredths: the first pass runs at 10
    // and logs "@1000", the second at 11 and logs "@1100".
    const PassCase cases[] = {
        {"nothing running leaves the report empty", [](ScriptWorld&) {}, {{true, true, ""}}, {""}, 0},
        {"a root command completes in the first pass",
         [](ScriptWorld& f) { f.executer.execute(&f.script("Walk", f.statement("cmd", always(completes("done"))))); },
         {{true, true, "Executing scripts:\nWalk: done"}, {true, true, ""}},
         {"cmd@1000 ", ""},
         0},
        {"a waiting root keeps its instance",
         [](ScriptWorld& f) { f.executer.execute(&f.script("Wait", f.statement("when", always(waits("zz"))))); },
         {{true, false, "Executing scripts:\nWait: zz"}, {true, false, "Executing scripts:\nWait: zz"}},
         {"when@1000 ", "when@1100 "},
         1},
        {"a breakpoint reports on every run and the statement runs",
         [](ScriptWorld& f) {
             // The breakpoint is only reported and does not hold the script, so two passes give
             // two reports and two runs of the same statement.
             auto* root = f.statement("when", always(waits()));
             root->setHasBreakPoint(true);
             f.executer.execute(&f.script("Wait", root));
         },
         {{true, false, "Executing scripts:\nWait: "}, {true, false, "Executing scripts:\nWait: "}},
         {"when@1000 ", "when@1100 "},
         1,
         2},
        {"a completed child hands back to its parent in the same pass, a waiting one stays on top",
         [](ScriptWorld& f) {
             // Waits at time 10 in the first pass and completes at 11 in the second, the limit
             // 10.5 lying between the two.
             auto* wait =
                 f.statement("wait", [](StandInStatement&, float t) { return t < 10.5f ? waits() : completes(); });
             auto* first = f.statement("first", always(completes()));
             auto* serial =
                 f.statement("serial",
                             [next = 0](StandInStatement&, float) mutable {
                                 // The counter lives in the lambda, so successive runs give child
                                 // 0, child 1 and then completion. The first pass thus logs
                                 // serial, first, serial, wait; the second takes up at wait and
                                 // ends with serial.
                                 return next < 2 ? starts(next++) : completes();  // child 0, then 1, then done
                             },
                             {first, wait});
             f.executer.execute(&f.script("Seq", serial));
         },
         {{true, false, "Executing scripts:\nSeq: "}, {true, true, "Executing scripts:\nSeq: "}},
         {"serial@1000 first@1000 serial@1000 wait@1000 ", "wait@1100 serial@1100 "},
         0},
        {"an error is and-ed into ok and its text kept while the run goes on",
         [](ScriptWorld& f) {
             // The flow's second run succeeds and gives no text, yet the pass still ends with ok
             // false and "no bots".
             auto* bad = f.statement("bad", always(completes("no bots", false)));
             f.executer.execute(&f.script("Err", f.statement("flow", oncePerTime(), {bad})));
         },
         {{false, true, "Executing scripts:\nErr: no bots"}},
         {"flow@1000 bad@1000 flow@1000 "},
         0},
        {"one script started twice runs as two instances sharing the flows' state",
         [](ScriptWorld& f) {
             // Both instances walk the same flow object. The first uses up the flow's one start
             // for time 10, so the second finds it used and completes without running cmd: three
             // flow entries, but one cmd.
             ai::AIScript& twice =
                 f.script("Twice", f.statement("flow", oncePerTime(), {f.statement("cmd", always(completes()))}));
             f.executer.execute(&twice);
             f.executer.execute(&twice);
         },
         {{true, true, "Executing scripts:\nTwice: \nTwice: "}},
         {"flow@1000 cmd@1000 flow@1000 flow@1000 "},
         0},
        {"the pass text is not cleared between scripts",
         [](ScriptWorld& f) {
             // B gives no text of its own, so its line repeats the "hello" left by A.
             f.executer.execute(&f.script("A", f.statement("a", always(waits("hello")))));
             f.executer.execute(&f.script("B", f.statement("b", always(waits()))));
         },
         {{true, false, "Executing scripts:\nA: hello\nB: hello"}},
         {"a@1000 b@1000 "},
         2},
        {"a script without a root is not started",
         [](ScriptWorld& f) {
             // Neither a script with a null root nor a null script adds an instance, and the pass
             // reports as if nothing had been started.
             f.executer.execute(&f.script("Empty", nullptr));
             f.executer.execute(nullptr);
         },
         {{true, true, ""}},
         {""},
         0},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld f;
        c.start(f);
        // Set up after start, so only what the passes themselves assert is counted.
        AssertCapture capture;
        for (size_t i = 0; i < c.passes.size(); ++i) {
            // Times are one apart, so a statement that acts once per time may act again in the
            // next pass.
            f.clock.now = 10 + float(i);
            f.log.runs.clear();
            const Pass p = f.pass();
            EXPECT_EQ(p.report, c.passes[i].report) << "pass " << i;
            EXPECT_EQ(p.ok, c.passes[i].ok) << "pass " << i;
            EXPECT_EQ(p.allFinished, c.passes[i].allFinished) << "pass " << i;
            EXPECT_EQ(f.log.runs, c.runs[i]) << "pass " << i;
        }
        EXPECT_EQ(f.executer.m_runningScripts.size(), c.runningAfter);
        int breakpoints = 0;
        // Every captured assertion must be the breakpoint's; any other fails the comparison here
        // and also spoils the count.
        for (const auto& r : capture.get()) {
            EXPECT_EQ(r.expression + "|" + r.message + "|" + r.path,
                      "!activeStatement->hasBreakPoint()|Breakpoint in AIScript reached.|AIScripting/AIScriptExecuter");
            ++breakpoints;
        }
        EXPECT_EQ(breakpoints, c.breakpoints);
    }
}

TEST_F(AIScriptExecuter, GlobalUpdatersRunFirstEachAtATimeReadAnew) {
    ai::AIScript& s = script("Upd", statement("flow", oncePerTime(), {statement("cmd", always(waits()))}));
    // Updaters run in the order they are added, and u2's text replaces u1's, which is why the
    // report shows "u2" alone.
    s.addGlobalUpdater(new korrin_test::StandInUpdater(log, "u1"));
    s.addGlobalUpdater(new korrin_test::StandInUpdater(log, "u2"));
    executer.execute(&s);
    // Each reading moves the clock on by 0.25: u1 gets 10.00, u2 gets 10.25, and the third
    // reading, 10.50, is shared by flow and cmd.
    clock.stepPerRead = 0.25f;
    // The updaters' texts stand in the pass text; the statements all see the loop's one reading.
    EXPECT_EQ(pass().report, "Executing scripts:\nUpd: u2");
    EXPECT_EQ(log.runs, "u1@1000 u2@1025 flow@1050 cmd@1050 ");
}

TEST_F(AIScriptExecuter, ACopiedInstanceStartsAgainAtTheRoot) {
    // After one pass cmd is waiting above flow, so the running stack has two entries and a copy
    // that kept the position would be told from one that starts over.
    auto* root = statement("flow", oncePerTime(), {statement("cmd", always(waits()))});
    executer.execute(&script("Deep", root));
    pass();
    ASSERT_EQ(executer.stackOf(0), "11");
    const ai::AIScriptExecuter::ScriptContainer copy(executer.m_runningScripts.front());
    // Has to stop the test on failure, as the next line reads the first element.
    ASSERT_EQ(copy.m_stack.size(), 1u);
    EXPECT_EQ(copy.m_stack[0], root);
    // Assignment must start over at the root just as copying does, so both are compared by their
    // stacks.
    ai::AIScriptExecuter::ScriptContainer assigned;
    assigned = executer.m_runningScripts.front();
    EXPECT_EQ(assigned.m_stack, copy.m_stack);
}

// A stack found inconsistent ends that run with its text and the pass at once; the next pass runs
// the others.
TEST_F(AIScriptExecuter, InconsistentStacksEndTheirRunAndThePass) {
    // The root is built first, then both scripts are started, and beforePass may damage the stack
    // that starting has filled.
    const struct {
        const char* name;
        std::function<ai::IAIScriptStatement*(ScriptWorld&)> root;
        std::function<void(ScriptWorld&)> beforePass;
        const char* error;
    } cases[] = {
        {"an empty stack that did not finish", [](ScriptWorld& f) { return f.statement("root", always(waits())); },
         [](ScriptWorld& f) { f.executer.m_runningScripts.front().m_stack.clear(); },
         "ERROR: Script Bad is not finished but has an empty stack."},
        {"a finished run with statements left",
         [](ScriptWorld& f) {
             // It pushes a statement of its own onto the stack it runs on, and completes.
             auto* stranger = f.statement("stranger", always(completes()));
             return f.statement("root",
                                [&f, stranger](StandInStatement&, float) {
                                    // front() is the instance running this very statement, because
                                    // Bad is started before Good. Pushing here leaves an extra
                                    // entry when root reports completion.
                                    f.executer.m_runningScripts.front().m_stack.push_back(stranger);
                                    return completes();
                                },
                                {stranger});
         },
         [](ScriptWorld&) {}, "ERROR: Script Bad finished with statements left on the stack."},
        {"neither finished, waiting nor naming a child",
         [](ScriptWorld& f) { return f.statement("root", always(starts(-1))); }, [](ScriptWorld&) {},
         "ERROR: Script Bad has a statement that neither finishes, waits nor starts a child."},
        {"naming child 7 of two",
         [](ScriptWorld& f) {
             // Valid children are 0 and 1; an index past the end gives the same error as the
             // negative one in the case above.
             return f.statement("root", always(starts(7)),
                                {f.statement("c0", always(completes())), f.statement("c1", always(completes()))});
         },
         [](ScriptWorld&) {}, "ERROR: Script Bad has a statement that neither finishes, waits nor starts a child."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld f;
        // Bad has to come first: only then does the absence of "good" from the log show that the
        // error ended the whole pass.
        f.executer.execute(&f.script("Bad", c.root(f)));
        f.executer.execute(&f.script("Good", f.statement("good", always(waits("fine")))));
        c.beforePass(f);
        AssertCapture capture;
        const Pass first = f.pass();
        // The error stands alone, without the "Executing scripts:" heading that other passes with
        // scripts have.
        EXPECT_EQ(first.report, c.error);
        EXPECT_FALSE(first.ok);
        // True although Good has yet to run, so after a failed pass this flag does not mean that
        // nothing is left running.
        EXPECT_TRUE(first.allFinished);
        EXPECT_EQ(f.log.runs.find("good"), std::string::npos);
        EXPECT_EQ(capture.expressions(), std::string("false|") + c.error + ";");
        EXPECT_EQ(capture.get().at(0).path, "AIScripting/AIScriptExecuter");

        // Bad's instance is gone by now, so Good runs as if it had been started alone, and ok is
        // true again.
        const Pass second = f.pass();
        EXPECT_EQ(second.report, "Executing scripts:\nGood: fine");
        EXPECT_TRUE(second.ok);
        EXPECT_FALSE(second.allFinished);
        EXPECT_EQ(f.executer.m_runningScripts.size(), 1u);
    }
}

TEST_F(AIScriptExecuter, ASubroutineCallRunsOnItsOwnStackAndIsReArmed) {
    ai::IAIScriptStatement* root = statement("flow", oncePerTime(), {statement("cmd", always(completes("moved")))});
    ai::AIScript& sub = script("Sub", root);
    sub.addGlobalUpdater(new korrin_test::StandInUpdater(log, "upd"));
    // The caller supplies the stack already holding the root; the call works on this one and not
    // on a running instance.
    std::vector<ai::IAIScriptStatement*> callStack{root};
    bool finished = false, stop = true, ok = false;
    std::string report = "stale";
    // The outputs start opposite to what is expected, so they must be written. The 0 handed in
    // does not appear in the log, where everything is stamped 1000 from the clock.
    executer.updateSubroutine(&sub, callStack, finished, stop, ok, 0, report);
    EXPECT_EQ(report, "Executing subroutine Sub: moved");
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ok);
    // Cmd and flow have left the stack and the root is back on it, so the next call can begin
    // without any set-up.
    EXPECT_EQ(callStack, std::vector<ai::IAIScriptStatement*>{root});
    EXPECT_EQ(log.runs, "upd@1000 flow@1000 cmd@1000 flow@1000 ");
}

TEST_F(AIScriptExecuter, ASubroutineCallThatWaitsOrBreaksReportsAsItsCallFlow) {
    const struct {
        const char* name;
        StandInStatement::Rule rule;
        bool emptyStack;
        const char* report;
        bool finished, stop, ok;
        // A waiting call keeps its place, while a failed one ends with an empty stack and is not
        // re-armed, unlike one that completes.
        size_t stackLeft;
    } cases[] = {
        {"waiting", always(waits("zz")), false, "Executing subroutine Sub: zz", false, true, true, 1},
        {"an empty stack", always(completes()), true, "ERROR: Script Sub is not finished but has an empty stack.", true,
         false, false, 0},
        {"a statement that stalls", always(starts(3)), false,
         "ERROR: Script Sub has a statement that neither finishes, waits nor starts a child.", true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld f;
        ai::IAIScriptStatement* root = f.statement("root", c.rule);
        ai::AIScript& sub = f.script("Sub", root);
        std::vector<ai::IAIScriptStatement*> callStack;
        if (!c.emptyStack) callStack.push_back(root);
        bool finished = true, stop = true, ok = true;
        std::string report;
        AssertCapture capture;
        f.executer.updateSubroutine(&sub, callStack, finished, stop, ok, 0, report);
        EXPECT_EQ(report, c.report);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(ok, c.ok);
        // The stop flag is compared only for a call that goes on; for a finished one its value is
        // left open.
        if (!c.finished) {
            EXPECT_EQ(stop, c.stop);
        }
        EXPECT_EQ(callStack.size(), c.stackLeft);
        // Each error is asserted once with the very text that is reported, and a waiting call
        // asserts nothing.
        EXPECT_EQ(capture.expressions(), c.ok ? "" : std::string("false|") + c.report + ";");
    }
}

}  // namespace
