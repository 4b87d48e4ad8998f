// The statement protocol's bases, the text forms of the flow types, and what a script owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>
#include <string>

#include "AIScripting/IAIScriptCommand.h"
#include "AIScripting/Script/AIScript.h"
#include "AIScripting/Script/ScriptTypeText.h"
#include "AIScripting/ScriptStandIns.h"
#include "Engine/Io/AssertCapture.h"

namespace ai = vosk::qv::ai;
using korrin_test::AssertCapture;
using korrin_test::ScriptLog;
using korrin_test::StandInStatement;
using korrin_test::StandInUpdater;
using korrin_test::StandInVariable;

namespace {

struct StandInCommand final : ai::IAIScriptCommand {
    bool isCloseable() const override { return true; }
    bool isClosed() const override { return false; }
    bool canAddStatement() const override { return false; }
    bool addStatement(IAIScriptStatement*) override { return false; }
    void execute(bool& finished, bool& stop, bool& ok, float, int&, std::string&) override {
        finished = stop = ok = true;
    }
    int getFirstChildIndex() const override { return -1; }
    IAIScriptStatement* getChild(int) override { return nullptr; }
    // Passes straight on, so both ways of asking leave the index at -1 and give no child, whatever
    // index came in.
    IAIScriptStatement* getFirstChildAndIndex(int& index) override { return getNextChildAndIndex(index); }
    IAIScriptStatement* getNextChildAndIndex(int& index) override {
        index = -1;
        return nullptr;
    }
    ai::ScriptCommandType getType() const override { return ai::SCTIdle; }
};

// The order of the array carries the expectation: a command must report statement type 0, a flow 1
// and an updater 2, so the loop index is also the expected kind.
TEST(ScriptStatement, KindsMarksAndTheBasesAnswers) {
    ScriptLog log;
    StandInCommand command;
    StandInStatement flow(log, "flow", korrin_test::always(korrin_test::completes()));
    StandInUpdater updater(log, "upd");
    const ai::IAIScriptStatement* kinds[] = {&command, &flow, &updater};
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(kinds[kind]->getStatementType(), kind);
        EXPECT_FALSE(kinds[kind]->hasBreakPoint());
    }
    // The initial time lies far in the past, so the first execution at any ordinary game time
    // counts as later. With the clock at 10, the check in `oncePerTime` is 10 > -1e9 and the flow
    // starts its child.
    EXPECT_EQ(flow.lastExecutionTime(), -1e9f);

    // The setter is expected to return the mark as it now stands, not whether the call succeeded:
    // false is the right answer after clearing it.
    EXPECT_TRUE(command.setHasBreakPoint(true));
    EXPECT_TRUE(command.hasBreakPoint());
    EXPECT_TRUE(command.getHasBreakPoint());
    EXPECT_FALSE(command.setHasBreakPoint(false));
    EXPECT_FALSE(command.hasBreakPoint());

    // An updater is complete from the start, takes no child and has none.
    EXPECT_TRUE(updater.isCloseable());
    EXPECT_TRUE(updater.isClosed());
    EXPECT_FALSE(updater.canAddStatement());
    StandInCommand orphan;
    EXPECT_FALSE(updater.addStatement(&orphan));
    EXPECT_EQ(updater.getFirstChildIndex(), -1);
    EXPECT_EQ(updater.getChild(0), nullptr);
    // The index starts at 5 here and at 0 below, so finding -1 afterwards shows that the call
    // wrote it.
    int index = 5;
    EXPECT_EQ(updater.getFirstChildAndIndex(index), nullptr);
    EXPECT_EQ(index, -1);
    index = 0;
    EXPECT_EQ(updater.getNextChildAndIndex(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(updater.getType(), ai::SVUTTime);
}

// One type's reader and writer, by value.
struct TypeText {
    // Plain function pointers and ints hide which enum is behind an entry, so the tables below can
    // mix the five types in one list. The lambdas that fill them must capture nothing, or they
    // would not convert to these pointers.
    const char* type;
    int (*read)(std::istream&);
    void (*write)(std::ostream&, int);
};
template <class T>
TypeText typeText(const char* name) {
    return {name,
            [](std::istream& in) {
                // Starts at 0, which is a real value: a reader that left its target alone on an
                // empty word would give 0 and not the 6 expected of a flow type.
                T value{};
                in >> value;
                return int(value);
            },
            [](std::ostream& out, int value) { out << T(value); }};
}
const TypeText kFlow = typeText<ai::ScriptFlowType>("flow");
const TypeText kVariable = typeText<ai::ScriptVariableType>("variable");
const TypeText kCommand = typeText<ai::ScriptCommandType>("command");
const TypeText kMove = typeText<ai::SCMoveType>("move");
const TypeText kUpdater = typeText<ai::ScriptVariableUpdaterType>("updater");

TEST(ScriptTypeText, ReadsWordsInAnyCaseAndWarnsOnOthers) {
    const struct {
        // A reference is enough, because the entries are constants at namespace scope and outlive
        // each table.
        const TypeText& type;
        const char* word;
        int value;
        // Tells apart two ways to the same value: "Unknown" is a word of the flow types and gives
        // 6 silently, while "Loop" falls back to 6 with a warning.
        bool warned;
    } cases[] = {
        {kFlow, "while", 5, false},
        {kFlow, "WHILE", 5, false},
        {kFlow, "While", 5, false},
        {kFlow, "cAlL", 0, false},
        {kFlow, "Unknown", 6, false},
        {kFlow, "Loop", 6, true},
        {kFlow, "", 6, true},
        {kVariable, "information", 3, false},
        {kVariable, "INFO", 3, false},
        {kVariable, "vec3", 5, false},
        {kVariable, "Unknown", 6, false},
        {kVariable, "Real", 6, true},
        {kCommand, "takecover", 7, false},
        {kCommand, "Move", 5, false},
        {kCommand, "Walk", 8, true},
        {kCommand, "move", 5, false},
        {kMove, "patrol", 2, false},
        {kMove, "Unknown", 3, false},
        {kMove, "unknown", 3, false},
        {kMove, "Run", 3, true},
        {kMove, "walk", 3, true},
        {kUpdater, "botexists", 0, false},
        {kUpdater, "Time", 7, false},
        {kUpdater, "ExecutionTime", 6, false},
        {kUpdater, "Unknown", 13, false},
        {kUpdater, "Distance", 13, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type.type) + " " + c.word);
        // Made anew for each case, so that a warning from one word cannot show up in the check of
        // the next.
        AssertCapture capture;
        std::istringstream in(c.word);
        EXPECT_EQ(c.type.read(in), c.value);
        // All five types are expected to share one wording, "command type" included. The word is
        // quoted as it was read, so the empty word leaves two spaces in a row after "Error:".
        EXPECT_EQ(capture.output(),
                  c.warned ? "\nSTREAM_WARNING: Error: " + std::string(c.word) + " is an unknown command type." : "");
    }
}

TEST(ScriptTypeText, WritesTheNamesThatReadBackAndNothingForOtherValues) {
    const struct {
        const TypeText& type;
        // An upper bound rather than a count, since values below it may be listed in `unnamed`:
        // the updaters have 14 here, but 5 and 8 are gaps.
        int named;  // 0 to named - 1 have names
        std::vector<int> unnamed;
    } cases[] = {
        {kFlow, 7, {7, -1}}, {kVariable, 7, {7}}, {kCommand, 8, {8, 9}}, {kMove, 4, {4}}, {kUpdater, 14, {5, 8, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.type);
        for (int value = 0; value < c.named; ++value) {
            // Gaps are left to the second loop. For the updaters 0 to 13 are visited, 5 and 8
            // skipped, and these two are then checked with 14 for empty text and a warning.
            if (std::find(c.unnamed.begin(), c.unnamed.end(), value) != c.unnamed.end()) continue;
            // Covers both the write and the read back, so neither may warn about a named value.
            AssertCapture capture;
            std::ostringstream out;
            c.type.write(out, value);
            std::istringstream in(out.str());
            EXPECT_EQ(c.type.read(in), value) << out.str();
            EXPECT_EQ(capture.output(), "");
        }
        for (int value : c.unnamed) {
            AssertCapture capture;
            std::ostringstream out;
            c.type.write(out, value);
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(capture.output(),
                      "\nSTREAM_WARNING: Error: " + std::to_string(value) + " is an unknown Script Command Type");
        }
    }
    // The round trip cannot settle the spelling, because reading ignores case and "idle" would
    // pass as well. This pins the exact text for one value.
    std::ostringstream idle;
    kCommand.write(idle, 3);
    EXPECT_EQ(idle.str(), "Idle");
}

// Compare types read from a name in any case or a symbol exactly, and are written as symbols.
TEST(ScriptTypeText, CompareTypesReadNamesOrSymbolsAndWriteSymbols) {
    const struct {
        // A symbol must match as a whole: "=<" and "<>" hold the right characters but are no
        // symbols, so they give 6 with a warning, whereas "?" gives 6 without one.
        const char* word;
        int value;
        bool warned;
    } cases[] = {
        {"less", 0, false},  {"LESS", 0, false},      {"<", 0, false},       {"greater", 1, false},
        {">=", 3, false},    {"lessequal", 2, false}, {"==", 4, false},      {"NotEqual", 5, false},
        {"!=", 5, false},    {"Unknown", 6, false},   {"unknown", 6, false}, {"?", 6, false},
        {"Equals", 6, true}, {"=<", 6, true},         {"<>", 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        AssertCapture capture;
        std::istringstream in(c.word);
        ai::SVUCompareType type = ai::SVUCTLess;
        in >> type;
        EXPECT_EQ(int(type), c.value);
        EXPECT_EQ(capture.output(),
                  c.warned ? "\nSTREAM_WARNING: Error: " + std::string(c.word) + " is an unknown compare type." : "");
    }
    std::string symbols;
    // Includes 6, whose symbol "?" must read back like the others. Joining the symbols, each
    // followed by a space, checks their order in one comparison: the third, "<=", belongs to value
    // 2.
    for (int value = 0; value <= 6; ++value) {
        std::ostringstream out;
        out << ai::SVUCompareType(value);
        symbols += out.str() + " ";
        std::istringstream back(out.str());
        ai::SVUCompareType type = ai::SVUCTLess;
        back >> type;
        EXPECT_EQ(int(type), value);
    }
    EXPECT_EQ(symbols, "< > <= >= == != ? ");
    // The nearest values on either side of the range 0 to 6. They write no text at all, only the
    // warning, which is worded differently from the reader's.
    for (int value : {7, -1}) {
        AssertCapture capture;
        std::ostringstream out;
        out << ai::SVUCompareType(value);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(capture.output(),
                  "\nSTREAM_WARNING: Error: " + std::to_string(value) + " is an unknown Compare Type");
    }
}

TEST(AIScript, KeepsVariablesByExactNameAndTheFirstOfOneName) {
    // Must be declared before the script. Locals are destroyed in reverse order, and the script's
    // variables still write to the log through a reference when the script deletes them.
    ScriptLog log;
    ai::AIScript script("Walk");
    EXPECT_EQ(script.getName(), "Walk");
    EXPECT_EQ(script.getStatement(), nullptr);
    EXPECT_EQ(script.globalUpdatersBegin(), script.globalUpdatersEnd());

    // The script takes over what it is given, so these pointers are kept only for comparing and
    // must not be deleted here.
    auto* speed = new StandInVariable(log, "speed", "speed");
    auto* upper = new StandInVariable(log, "Speed", "Speed");
    script.addVariable("speed", speed);
    script.addVariable("Speed", upper);
    // The name is taken, so the newcomer is destroyed during the call and the first one stays. Its
    // tag differs from its name to let the log tell which of the two went.
    script.addVariable("speed", new StandInVariable(log, "speed", "second"));
    EXPECT_EQ(log.destroyed, "second ");
    EXPECT_EQ(script.getVariable("speed"), speed);
    EXPECT_EQ(script.getVariable("Speed"), upper);
    // Lookup heeds case, unlike the reading of the type words: "speed" and "Speed" are two
    // variables and "SPEED" is neither.
    EXPECT_EQ(script.getVariable("SPEED"), nullptr);
    script.addVariable("spare", nullptr);  // nothing to keep
    EXPECT_EQ(script.getVariable("spare"), nullptr);
}

TEST(AIScript, ASecondRootIsReportedAndReplacesTheFirstWithoutDestroyingIt) {
    ScriptLog log;
    auto* first = new StandInStatement(log, "first", korrin_test::always(korrin_test::completes()));
    auto* second = new StandInStatement(log, "second", korrin_test::always(korrin_test::completes()));
    {
        ai::AIScript script("Walk");
        AssertCapture capture;
        script.setStatement(first);
        EXPECT_EQ(capture.expressions(), "");
        script.setStatement(second);
        // Stops the test if nothing was reported, since the lines below read the first entry.
        ASSERT_EQ(capture.get().size(), 1u);
        // `__null` is what NULL expands to, so the expected text is the condition after macro
        // expansion.
        EXPECT_EQ(capture.get()[0].expression, "m_statement == __null");
        EXPECT_EQ(capture.get()[0].message, "AIScript already has a statement.");
        EXPECT_EQ(capture.get()[0].path, "AIScripting/AIScript");
        EXPECT_EQ(script.getStatement(), second);
        EXPECT_EQ(log.destroyed, "");
    }
    // The script went out of scope with the block and destroyed only the root it held last.
    EXPECT_EQ(log.destroyed, "second ");
    // The replaced root has no owner any more, so whoever replaces a root has to delete the
    // earlier one.
    delete first;
}

TEST(AIScript, DestroysItsTreeThenItsUpdatersThenItsVariablesAndNothingElse) {
    ScriptLog log;
    // Never handed to the script and still alive at the last check, so its name in the log could
    // only come from the script destroying something it does not own.
    StandInStatement outsider(log, "outsider", korrin_test::always(korrin_test::completes()));
    {
        ai::AIScript script("Walk");
        auto done = korrin_test::always(korrin_test::completes());
        auto* leaf = new StandInStatement(log, "leaf", done);
        // Ownership runs down the tree: `inner` deletes `leaf`, and the root deletes `inner` and
        // `other`. The script therefore has to delete only the root.
        auto* inner = new StandInStatement(log, "inner", done, {leaf});
        script.setStatement(new StandInStatement(log, "root", done, {inner, new StandInStatement(log, "other", done)}));
        script.addGlobalUpdater(new StandInUpdater(log, "u1"));
        script.addGlobalUpdater(new StandInUpdater(log, "u2"));
        // A null updater is not kept, which is why the count below is 2 and not 3.
        script.addGlobalUpdater(nullptr);
        // Added as b, then a, yet expected to go as "va vb": variables are destroyed in the order
        // of their names, updaters in the order they were added.
        script.addVariable("b", new StandInVariable(log, "b", "vb"));
        script.addVariable("a", new StandInVariable(log, "a", "va"));
        EXPECT_EQ(script.globalUpdatersEnd() - script.globalUpdatersBegin(), 2);
        EXPECT_EQ(log.destroyed, "");
    }
    // A statement logs its own name before it deletes its children, so parents come before
    // children and "leaf" appears between "inner" and "other".
    EXPECT_EQ(log.destroyed, "root inner leaf other u1 u2 va vb ");
}

}  // namespace
