// The rules every AI command shares, whoever declared it: the console's count, kind, access and
// prefix checks generated for every command of the golden list, and the reading of arguments and
// writing of results by the registered type names.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIConsoleTypes.h"
#include "AI/Module/AIModule.h"
#include "support/AICommandTable.h"
#include "AILifecycle.h"
#include "support/CommandDescriptor.h"
#include "support/TestPaths.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleDouble.h"
#include "engine/console/ConsoleObjects.h"

namespace {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;
using korrin_test::AICommandCase;

// What the generated lines need of a golden row: its name, kind and argument count range.
struct AIGoldenRow {
    std::string object, method;
    int kind = 0, minArgs = 0, maxArgs = 0;
};

std::vector<AIGoldenRow> readAIGoldenRows() {
    std::ifstream in(std::string(korrin_test::sourceDir()) + "/tests/AI/data/AICommands.txt");
    std::vector<AIGoldenRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        AIGoldenRow row;
        int access = 0;
        fields >> row.object >> row.method >> row.kind >> access >> row.minArgs >> row.maxArgs;
        rows.push_back(row);
    }
    return rows;
}

std::string withArgs(const std::string& command, int count) {
    std::string line = command;
    for (int i = 0; i < count; ++i) line += " 0";
    return line;
}

// The console's refusals and the property forms of one command, found as the first active binding
// of its name: one argument fewer than its minimum and one more than its maximum (also given to the
// binding itself, which then calls nothing), its name at
// access mask 1, and its "get" and "set" forms (a property's answer as its own name's; a method's
// not found as the method).
void expectTheConsolesRules(korrin_test::AICommandConsole& ai, zarn::ConsoleObject* record, const AIGoldenRow& row) {
    const std::string name = row.object + "." + row.method;
    const std::string upper = std::string(1, char(std::toupper(row.method[0]))) + row.method.substr(1);
    const std::string getForm = row.object + ".get" + upper;
    const std::string setForm = row.object + ".set" + upper;
    const std::string min = std::to_string(row.minArgs);
    if (row.minArgs > 0) {
        EXPECT_EQ(ai.run(withArgs(name, row.minArgs - 1)), "Too few arguments, the min no of arguments is " + min + "!")
            << name;
    }
    const char* tooMany[] = {"Too many arguments, the max no of arguments is " /* + max */,
                             "Properties only takes one argument!", "Property is only readable!"};
    const std::string overCount = row.kind == 0 ? tooMany[0] + std::to_string(row.maxArgs) + "!" : tooMany[row.kind];
    EXPECT_EQ(ai.run(withArgs(name, row.maxArgs + 1)), overCount) << name;

    // Called past the console with such a count, the binding calls nothing and answers nothing.
    std::string texts[zarn::ConsoleMaxArgs];
    for (std::string& text : texts) text = "0";
    if (row.maxArgs < zarn::ConsoleMaxArgs) {
        EXPECT_EQ(record->execute(texts, row.maxArgs + 1), "") << name;
    }
    if (row.minArgs > 0) {
        EXPECT_EQ(record->execute(texts, row.minArgs - 1), "") << name;
    }

    ai.setAccess(1);
    const bool cheat = name == "aiCheats.code";
    EXPECT_EQ(ai.run(name), cheat ? "Too few arguments, the min no of arguments is 1!" : "Unauthorised method!")
        << name;
    ai.setAccess(2);

    const zarn::ConsoleObject* byGet = zarn::mainConsoleObjects.getConsoleObject(row.object, "get" + upper);
    const zarn::ConsoleObject* bySet = zarn::mainConsoleObjects.getConsoleObject(row.object, "set" + upper);
    if (row.kind == 0) {
        EXPECT_NE(byGet, record) << name << " is a method";
        EXPECT_NE(bySet, record) << name << " is a method";
        if (byGet == nullptr) {
            EXPECT_EQ(ai.run(getForm), "Unknown object or method!") << name;
        }
        return;
    }
    EXPECT_EQ(byGet, record) << getForm;
    EXPECT_EQ(ai.run(withArgs(getForm, row.maxArgs + 1)), overCount) << getForm;
    const std::string answer = ai.run(name);
    EXPECT_EQ(ai.run(getForm), answer) << getForm;
    if (row.kind == 1) {
        EXPECT_EQ(bySet, record) << setForm;
        EXPECT_EQ(ai.run(withArgs(setForm, 2)), overCount) << setForm;
    } else {
        EXPECT_NE(bySet, record) << setForm << " of a read-only property";
    }
}

// Every command of the golden list, at the first step of the AI's life where it is the first active
// binding of its name: the console's refusals and property forms hold for each; none has a value
// range.
TEST(AICommandFamily, EveryCommandIsRefusedAndFoundByTheConsolesRules) {
    const std::vector<AIGoldenRow> golden = readAIGoldenRows();
    korrin_test::AICommandConsole ai;
    const auto& all = ai::aiConsoleObjects();
    ASSERT_EQ(all.size(), golden.size()) << "the golden list and the AI's list differ; AICommandList shows where";
    std::vector<zarn::ConsoleObject*> records(all.begin(), all.end());
    for (zarn::ConsoleObject* record : records) {
        EXPECT_FALSE(record->hasRange()) << korrin_test::commandDescriptor(record);
        EXPECT_EQ(record->getRangeAsString(), (std::pair<std::string, std::string>()))
            << korrin_test::commandDescriptor(record);
    }
    std::vector<bool> done(records.size(), false);
    auto check = [&](const std::string&) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (done[i] || zarn::mainConsoleObjects.getConsoleObject(golden[i].object, golden[i].method) != records[i])
                continue;
            done[i] = true;
            expectTheConsolesRules(ai, records[i], golden[i]);
        }
    };
    korrin_test::walkAILifecycle(ai.server(), &ai.objects(), check, false);
    // A record that never was is one of a name whose binding registered earlier is active with it
    // (that one answered its lines).
    auto key = [&](size_t i) {
        std::string k = golden[i].object + "." + golden[i].method;
        for (char& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    for (size_t i = 0; i < records.size(); ++i) {
        if (done[i]) continue;
        bool shadowed = false;
        for (size_t j = 0; j < i && !shadowed; ++j) shadowed = done[j] && key(j) == key(i);
        EXPECT_TRUE(shadowed) << "never the first active binding of its name: "
                              << korrin_test::commandDescriptor(records[i]);
    }
}

// Of the three "AIRadio.subscribeToMessage" bindings (one, two and three arguments, all active with
// the radio) the first registered answers: two or three arguments are refused with its count text.
TEST(AICommandFamily, OfTwoActiveBindingsOfANameTheFirstAnswers) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    const AICommandCase cases[] = {
        {"AIRadio.subscribeToMessage RMRoger", "", ""},
        {"AIRadio.subscribeToMessage RMRoger 2", "Too many arguments, the max no of arguments is 1!", ""},
        {"AIRadio.subscribeToMessage RMRoger 2 1", "Too many arguments, the max no of arguments is 1!", ""},
    };
    ai.expectCases(cases);
}

// The argument texts through the AI's type names, as the console hands them over.
TEST(AICommandFamily, ArgumentTextsAreReadByTheirRegisteredTypes) {
    const struct {
        const char* text;
        int asInt;
        bool asBool;
        const char* asVec3;
        const char* asString;
    } cases[] = {
        {"7.9", 7, false, "7.9/0/0", "7.9"},  {"word", 0, false, "0/0/0", "word"}, {"+5", 5, false, "5/0/0", "+5"},
        {"1", 1, true, "1/0/0", "1"},         {"0", 0, false, "0/0/0", "0"},       {"2", 2, false, "2/0/0", "2"},
        {"true", 0, false, "0/0/0", "true"},  {"yes", 0, false, "0/0/0", "yes"},   {"1,2,3", 1, true, "1/2/3", "1,2,3"},
        {"1/2/3", 1, true, "1/2/3", "1/2/3"}, {"1/2", 1, true, "1/2/0", "1/2"},    {"5", 5, false, "5/0/0", "5"},
        {"a b", 0, false, "0/0/0", "a"},      {"", 0, false, "0/0/0", ""},
    };
    for (const auto& c : cases) {
        int i = -1;
        bool b = true;
        ai::ZarnVec3 v;
        std::string s = "previous";
        zarn::ConsoleType<int>::parse(c.text, i);
        zarn::ConsoleType<bool>::parse(c.text, b);
        zarn::ConsoleType<ai::ZarnVec3>::parse(c.text, v);
        zarn::ConsoleType<std::string>::parse(c.text, s);
        EXPECT_EQ(i, c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(b, c.asBool) << '"' << c.text << '"';
        EXPECT_EQ(zarn::ConsoleType<ai::ZarnVec3>::format(v), c.asVec3) << '"' << c.text << '"';
        EXPECT_EQ(s, c.asString) << '"' << c.text << '"';
    }
    EXPECT_EQ(zarn::ConsoleType<float>::format(0.1f), "0.1");
    EXPECT_EQ(zarn::ConsoleType<float>::format(1234567.0f), "1.23457e+06");
    EXPECT_EQ(zarn::ConsoleType<double>::format(0.1), "0.1");
    EXPECT_EQ(zarn::ConsoleType<double>::format(1234567.0), "1.23457e+06");
    EXPECT_EQ(zarn::ConsoleType<bool>::format(true), "1");
}

// The same rules through real commands: what a property was set to reads back by its type, a
// quoted text keeps its first word, an empty quoted text reaches the operation empty (not the
// text of the call before), and a command registered with a result that it never gives answers
// nothing.
TEST(AICommandFamily, CommandsReadTheirArgumentsAndWriteTheirResultsByType) {
    korrin_test::AICommandConsole ai;
    ai.startAI();
    const AICommandCase cases[] = {
        {"aiStrategy.createStrategy Push", "", ""},
        {"aiStrategy.numberOfAttacks 7.9", "", "\nSTREAM_WARNING: aiStrategy.numberOfAttacks: \"7.9\" is taken as 7"},
        {"aiStrategy.numberOfAttacks", "7", ""},
        {"aiStrategy.numberOfAttacks word", "", "\nSTREAM_WARNING: aiStrategy.numberOfAttacks: \"word\" is taken as 0"},
        {"aiStrategy.getNumberOfAttacks", "0", ""},
        {"aiStrategy.setNumberOfAttacks +5", "", ""},
        {"aiStrategy.numberOfAttacks", "5", ""},
        {"aiStrategy.enableDebug 1", "", ""},
        {"aiStrategy.enableDebug", "1", ""},
        {"aiStrategy.enableDebug 2", "", "\nSTREAM_WARNING: aiStrategy.enableDebug: \"2\" is taken as 0"},
        {"aiStrategy.enableDebug", "0", ""},
        {"aiStrategy.enableDebug 1", "", ""},
        {"aiStrategy.enableDebug true", "", "\nSTREAM_WARNING: aiStrategy.enableDebug: \"true\" is taken as 0"},
        {"aiStrategy.enableDebug", "0", ""},
        {"aiStrategy.enableDebug 1", "", ""},
        {"aiStrategy.enableDebug yes", "", "\nSTREAM_WARNING: aiStrategy.enableDebug: \"yes\" is taken as 0"},
        {"aiStrategy.enableDebug", "0", ""},
        {"aiStrategy.timeLimit 0.1", "", ""},
        {"aiStrategy.timeLimit", "0.1", ""},
        {"aiStrategy.timeLimit 1234567", "", ""},
        {"aiStrategy.timeLimit", "1.23457e+06", ""},
        {"aiStrategy.setTreeModifier TTNHostileGround 0.5", "", ""},
        {"aiStrategy.getTreeModifier TTNHostileGround", "0.5", ""},
        {"AITemplate.create \"Box Two\"", nullptr, nullptr},
        {"AITemplate.active", "Box", ""},
        {"AITemplate.create x", nullptr, nullptr},
        {"AITemplate.active x", "", nullptr},
        {"AITemplate.active", "x", ""},
        {"AITemplate.active \"\"", "", nullptr},
        {"AITemplate.active", "", ""},
    };
    ai.expectCases(cases);
}

}  // namespace
