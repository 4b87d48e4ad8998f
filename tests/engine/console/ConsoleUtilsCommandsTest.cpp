// The "Console" and "Utils" commands: registration, vector arguments, and effects on the
// console that executes the line.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/Debug.h"
#include "TestCommands.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using vosk::zarn::io::OldConsole;

namespace {

// Runs the built-in commands as text lines against a console owned by the fixture and checks both
// the returned text and the console's state. SetUp registers the commands in lists that outlast a
// single test, while the console and the captured channel are new for each one. Further tests
// compare the registered commands with tables, read and print vectors directly, and add constants
// to the shared consoles, where names must stay unique.
class ConsoleCommands : public ::testing::Test {
protected:
    void SetUp() override {
        testcmd::registerOnce();
        io::registerConsoleAndUtilsCommands();
        io::registerConsoleAndUtilsCommands();  // a second call registers nothing twice
        setChannelStream(&mChannel);
    }
    // Detaches the channel while mChannel still exists; the fixture's members are destroyed after
    // this call.
    void TearDown() override { setChannelStream(nullptr); }
    // Executes with total access so that access checks do not get in the way. Failures show up as
    // text in the returned string.
    std::string line(const std::string& text) {
        std::string r;
        c.handleCommand(text, r, c_totalAccess);
        return r;
    }
    OldConsole c;
    std::ostringstream mChannel;
};

// One expected row. Type 1 marks commands that take no argument to read and one to set; type 0
// marks the others.
struct Registered {
    const char* method;
    int type, minArgs, maxArgs;
};

// Rows stand in registration order, because check walks the list and the table in step. A new
// command needs its row at the same position.
TEST_F(ConsoleCommands, EveryCommandIsRegisteredWithItsKindAccessAndCounts) {
    const Registered console[] = {
        {"workingPath", 1, 0, 1},
        {"access", 1, 0, 1},
        {"run", 0, 1, 5},
        {"echo", 1, 0, 1},
        {"echoErrors", 1, 0, 1},
        {"listVariables", 0, 0, 1},
        {"listConstants", 0, 0, 1},
        {"bindKeyToConsoleScript", 0, 2, 2},
        {"getArgumentTypes", 0, 2, 2},
        {"getReturnType", 0, 2, 2},
        {"isDynamic", 0, 2, 2},
        {"getActiveMethods", 0, 1, 1},
        {"maxLineSize", 1, 0, 1},
        {"maxHistorySize", 1, 0, 1},
        {"maxCommandHistorySize", 1, 0, 1},
        {"useRelativePaths", 1, 0, 1},
    };
    const Registered utils[] = {
        {"modI", 0, 2, 2},       {"setV3X", 0, 2, 2},    {"setV3Y", 0, 2, 2},     {"setV3Z", 0, 2, 2},
        {"getV3X", 0, 1, 1},     {"getV3Y", 0, 1, 1},    {"getV3Z", 0, 1, 1},     {"expr", 0, 1, 3},
        {"mathExprI", 0, 3, 3},  {"mathExprF", 0, 3, 3}, {"mathExprV2", 0, 3, 3}, {"mathExprV3", 0, 3, 3},
        {"mathExprV4", 0, 3, 3},
    };
    auto check = [](const std::list<ConsoleObject*>& list, const char* object, const Registered* rows, size_t n) {
        // Stops the lambda on a size mismatch, before rows[i] could run past the table.
        ASSERT_EQ(list.size(), n);
        size_t i = 0;
        for (ConsoleObject* b : list) {
            SCOPED_TRACE(rows[i].method);
            EXPECT_STREQ(b->getObjectName(), object);
            EXPECT_STREQ(b->getFunctionName(), rows[i].method);
            EXPECT_EQ(b->getType(), rows[i].type);
            EXPECT_EQ(b->getMinNoArgs(), rows[i].minArgs);
            EXPECT_EQ(b->getMaxNoArgs(), rows[i].maxArgs);
            EXPECT_EQ(b->getAccess(), 2u);
            EXPECT_FALSE(b->isDynamic());
            EXPECT_TRUE(b->isActive());
            ++i;
        }
    };
    check(io::getConsoleCommandList(), "Console", console, std::size(console));
    check(io::getUtilsCommandList(), "Utils", utils, std::size(utils));
}

// One character after a number is taken as the separator, whatever it is, with blanks skipped
// first. In "1 2 3" the 2 is therefore eaten as a separator, giving 1, 3, 0. Starting from 9 shows
// that components which cannot be read become 0.
TEST_F(ConsoleCommands, VectorArgumentsReadOneSeparatorBetweenComponents) {
    struct Case {
        const char* text;
        float x, y, z;
    } cases[] = {
        {"1/2/3", 1, 2, 3}, {"1 2 3", 1, 3, 0}, {"4", 4, 0, 0}, {"a/2/3", 0, 0, 0}, {"-1.5,2e1/3", -1.5f, 20, 3}};
    for (const Case& k : cases) {
        Vec3 v(9, 9, 9);
        ConsoleType<Vec3>::parse(k.text, v);
        EXPECT_EQ(v.x, k.x) << k.text;
        EXPECT_EQ(v.y, k.y) << k.text;
        EXPECT_EQ(v.z, k.z) << k.text;
    }
    EXPECT_EQ(ConsoleType<Vec3>::format(Vec3(1, 2.5f, 0)), "1/2.5/0");
    EXPECT_EQ(ConsoleType<Vec4>::format(Vec4(1, 2, 3, 1234567)), "1/2/3/1.23457e+06");
    Vec2 v2;
    ConsoleType<Vec2>::parse("3/4/5", v2);
    EXPECT_EQ(ConsoleType<Vec2>::format(v2), "3/4");
}

TEST_F(ConsoleCommands, ActOnTheConsoleThatExecutesTheLine) {
    for (int i = 0; i < 10; ++i) c.output("line " + std::to_string(i));
    EXPECT_EQ(line("Console.maxHistorySize 5"), "");
    EXPECT_EQ(c.getHistory().size(), 5u);
    EXPECT_EQ(c.getHistory().front(), "line 5");
    EXPECT_EQ(line("Console.maxHistorySize"), "5");
    OldConsole other;
    std::string r;
    other.handleCommand("Console.maxLineSize 40", r, c_totalAccess);
    EXPECT_EQ(other.getMaxLineSize(), 40);
    EXPECT_EQ(c.getMaxLineSize(), 77);
    EXPECT_EQ(line("Console.useRelativePaths 1"), "");
    EXPECT_TRUE(c.getUseRelativePaths());

    c.addVariable("V_Big", "1");
    c.addVariable("xv", "2");
    c.incDepth();
    c.addVariable("v_inner", "3");
    // Without an argument xv is left out, as it lacks the v_ prefix; an explicit empty argument
    // lists all names.
    EXPECT_EQ(line("Console.listVariables"), "V_Big 1\nv_inner 3 (1)\n");
    EXPECT_EQ(line("Console.listVariables x"), "xv 2\n");
    EXPECT_EQ(line("Console.listVariables \"\""), "V_Big 1\nxv 2\nv_inner 3 (1)\n");
}

TEST_F(ConsoleCommands, IntrospectionSkipsInactiveAndMarksDynamicCommands) {
    testcmd::calls().dynamicActive = true;
    EXPECT_EQ(line("Console.isDynamic dyn m"), "1");
    EXPECT_EQ(line("Console.getActiveMethods DYN"), "m\n");
    // The command stays registered, but while inactive it is reported like an unknown one;
    // getActiveMethods gives empty text instead of the error.
    testcmd::calls().dynamicActive = false;
    EXPECT_EQ(line("Console.isDynamic dyn m"), "ERROR: Objectname or/and functionname are invalide");
    EXPECT_EQ(line("Console.getArgumentTypes dyn m"), "ERROR: Objectname or/and functionname are invalide");
    EXPECT_EQ(line("Console.getActiveMethods dyn"), "");
    EXPECT_EQ(line("Console.getArgumentTypes Test opt"), "int _STL::string");
    EXPECT_EQ(line("Console.getArgumentTypes Test noop"), "");
}

TEST_F(ConsoleCommands, ConstantHelpersFormatTheirValues) {
    // The largest 32-bit unsigned value would print as -1 if it were formatted as a signed int.
    io::addConstantHelper("c_helperUnsigned", 4294967295u);
    io::addConstantFloatHelper("c_helperFloat", 0.5f);
    io::addConstantHelper("helperNoPrefix", 1);
    std::string v;
    auto* main = static_cast<OldConsole*>(io::mainConsole);
    EXPECT_TRUE(main->exchangeConstant("c_helperUnsigned", v));
    EXPECT_EQ(v, "4294967295");
    EXPECT_TRUE(main->exchangeConstant("c_helperFloat", v));
    EXPECT_EQ(v, "0.5");
    EXPECT_FALSE(main->exchangeConstant("helperNoPrefix", v));
}

}  // namespace
