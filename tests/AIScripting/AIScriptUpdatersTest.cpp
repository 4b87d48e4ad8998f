// The script variables' updaters: what the general, bot and comparer creators refuse and in which
// order, what the four bot updaters write from a bot's state, global updaters refreshing on every
// pass, and the comparisons of each variable type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "AIKnowledge/Knowledge/Information.h"
#include "AIScripting/IAIScript.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/AIScriptVariable.h"
#include "AIScripting/Script/BotUpdaters.h"
#include "AIScripting/Script/ModuleScriptTools.h"
#include "AIScripting/Script/SVUComparer.h"
#include "support/AICommandTable.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/BoundingBox.h"
#include "OneScriptBot.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

namespace {

constexpr unsigned int kNoHandle = 4294967295u;

// An information record at a place, with a physical plug-in of the given health or none.
class Body final : public ai::Information {
public:
    Body(const Pos3& at, bool physical, float health = 1.0f) : Information(nullptr, 1, 0, 0, 0, 0), mAt(at) {
        if (physical)
            addPlugIn(new ai::IPIPhysicalDummy(this, health, vosk::zarn::BoundingBox(), vosk::zarn::LocalBoundingBox(),
                                               1, 0, 0, 0, 1, 1, true, 0));
    }
    void setTime(float) override {}
    void setTime(float, float) override {}
    float getSecurity(float) const override { return 1; }
    float getSecurity() const override { return 1; }
    const Pos3& getPosition() override { return mAt; }
    float getAltitude() override { return 0; }
    float getAltitude(const Vec3&) override { return 0; }
    const vosk::zarn::Mat4& getTransformation() override { return mTransformation; }
    Vec3 getFaceing() override { return Vec3(0, 0, 1); }
    int getSide() const override { return 1; }

private:
    Pos3 mAt;
    vosk::zarn::Mat4 mTransformation;
};

// Two stand-in bots the creators find by name: "Ada" (id 2) and "Bo" (id 3), both dead at first.
struct TwoScriptBots final : ai::IBotManager {
    unsigned int getBotCount() const override { return 2; }
    ai::Bot* getBotFromId(unsigned int id) const override { return id == 2 ? &ada : id == 3 ? &bo : nullptr; }
    ai::Bot* getBotFromName(const std::string& name) const override {
        return name == "Ada" ? &ada : name == "Bo" ? &bo : nullptr;
    }
    mutable korrin_test::NamedScriptBot ada{"Ada", 2};
    mutable korrin_test::NamedScriptBot bo{"Bo", 3};
};

// The console with the AI's information table, the two bots and the captured assertions; the
// script manager outlives the AI module, so it goes at the end.
struct UpdaterTable {
    UpdaterTable() { ai.run("aiScript.enableScripts"); }
    ~UpdaterTable() {
        delete ai::IAIScriptManager::m_instance;
        ai::IAIScriptManager::m_instance = nullptr;
    }
    ai::AIScriptManager& manager() { return *ai::ModuleScriptTools::getManager(); }
    ai::IAIScript& script() { return *manager().getActiveScript(); }
    template <class T>
    T& value(const char* name) {
        return dynamic_cast<ai::AIScriptVariable<T>&>(*script().getVariable(name)).m_value;
    }
    size_t globalUpdaters() { return size_t(script().globalUpdatersEnd() - script().globalUpdatersBegin()); }
    // The bot lives, its equipment the body's record.
    static void equip(korrin_test::NamedScriptBot& bot, Body& body) {
        bot.alive = true;
        bot.setCurrentEquipment(ai::informationManager->registerInformation(&body));
    }
    korrin_test::AssertCapture asserts;
    korrin_test::AICommandConsole ai;
    TwoScriptBots bots;
};

std::string cannotCreate(const std::string& variable, const std::string& tail) {
    return "ERROR: Could not create updater for variable " + variable + ". \n" + tail;
}

// A console line and its answer; the channels are looked at where given.
struct Row {
    const char* line;
    std::string answer;
    const char* channels = nullptr;
};

}  // namespace

// The general creators check the script, the variable, then the kind's own needs, and name every
// reason; no kind gives an updater, and nothing is added to the script.
TEST(AIScriptUpdaters, GeneralCreatorsNameTheirReasonAndBuildNothing) {
    UpdaterTable t;
    for (auto create :
         {&ai::AIScriptManager::createScriptVariableUpdater, &ai::AIScriptManager::createGlobalScriptVariableUpdater})
        EXPECT_EQ((t.manager().*create)(ai::SVUTPlayerExists, "nobody"),
                  cannotCreate("nobody", "There is no script set as active."));
    t.ai.run("aiScript.createScript Watch");
    for (const char* line : {"aiScript.Var Bool b", "aiScript.Var Int i", "aiScript.Var Float f"}) t.ai.run(line);
    // A missing variable comes before the kind, whatever the kind.
    for (int kind = 0; kind <= 14; ++kind)
        EXPECT_EQ(t.manager().Upd(ai::ScriptVariableUpdaterType(kind), "nobody"),
                  cannotCreate("nobody", "The variable does not exist."))
            << kind;

    Body bare(Pos3(1, 2, 3), false);
    Body physical(Pos3(1, 2, 3), true);
    const std::string none = "No updater of this kind can be created.";
    const Row rows[] = {
        {"aiScript.Upd BotExists b", cannotCreate("b", none)},
        {"aiScript.GUpd botposition f", cannotCreate("f", none)},
        {"aiScript.GUpd BotHealth i", cannotCreate("i", "Variable is of type 4, not of 2.")},
        {"aiScript.Upd BotHealth f", cannotCreate("f", "No active bot set.")},
        {"aiScript.bot Ada", "Bot Ada(2) is active."},
        // Ada's equipment names no information.
        {"aiScript.Upd BotHealth f", cannotCreate("f", " Bot Ada")},
        {"#equip bare", ""},
        {"aiScript.createScriptVariableUpdater BotHealth f", cannotCreate("f", none)},
        {"#equip physical", ""},
        {"aiScript.createGlobalScriptVariableUpdater BotHealth f", cannotCreate("f", " Bot Ada")},
        {"aiScript.Upd Time b", cannotCreate("b", "Variable is of type 0, not of 2.")},
        {"aiScript.Upd Time f", cannotCreate("f", none)},
        {"aiScript.GUpd PlayerExists f", cannotCreate("f", "Updaters for player is not yet implemented.")},
        {"aiScript.GUpd PlayerDistance b", cannotCreate("b", "Updaters for player is not yet implemented.")},
        {"aiScript.Upd PlayerPosition i", cannotCreate("i", "Updaters for player is not yet implemented.")},
        {"aiScript.Upd PlayerVehicle i", cannotCreate("i", none)},
        {"aiScript.Upd Distance b", cannotCreate("b", none),
         "\nSTREAM_WARNING: Error: Distance is an unknown command type."},
    };
    for (const Row& row : rows) {
        const std::string line = row.line;
        if (line.rfind("#equip ", 0) == 0) {
            UpdaterTable::equip(t.bots.ada, line == "#equip bare" ? bare : physical);
            continue;
        }
        t.asserts.clear();
        EXPECT_EQ(t.ai.run(line), row.answer) << line;
        if (row.channels != nullptr) {
            EXPECT_EQ(t.ai.channelText(), row.channels) << line;
        }
        if (line.rfind("aiScript.bot ", 0) == 0) continue;
        // Each refusal is also raised, with its own text.
        ASSERT_EQ(t.asserts.get().size(), 1u) << line;
        EXPECT_EQ(t.asserts.get()[0].message, row.answer) << line;
    }
    EXPECT_EQ(t.globalUpdaters(), 0u);
    EXPECT_EQ(t.manager().getActiveStatement(), nullptr);
}

// The bot creators check the script, the variable, the bot (by its exact name, no "ERROR"), then
// the kind word in any case and the variable's type; a global updater goes to the end of the list,
// a statement one through the registration.
TEST(AIScriptUpdaters, BotUpdaterCreatorsCheckInOrder) {
    UpdaterTable t;
    const Row rows[] = {
        {"aiScript.createBotUpdater Exists Nobody alive", cannotCreate("alive", "There is no script set as active.")},
        {"aiScript.createGlobalBotUpdater Exists Nobody alive",
         cannotCreate("alive", "There is no script set as active.")},
        {"aiScript.createScript Follow", "Script Follow successfully created.", ""},
        {"aiScript.Var Bool alive", "Variable alive sucessfully created.", ""},
        {"aiScript.Var Float hp", "Variable hp sucessfully created.", ""},
        {"aiScript.Var Vec3 at", "Variable at sucessfully created.", ""},
        {"aiScript.Var Information car", "Variable car sucessfully created.", ""},
        {"aiScript.createBotUpdater Exists Nobody missing", cannotCreate("missing", "The variable does not exist.")},
        {"aiScript.createGlobalBotUpdater Exists ada alive", "Bot with name: ada could not be found.", nullptr},
        {"aiScript.createGlobalBotUpdater Health Ada alive",
         cannotCreate("alive", "The variable is not of type float.")},
        {"aiScript.createGlobalBotUpdater exists Ada hp", cannotCreate("hp", "The variable is not of type bool.")},
        {"aiScript.createGlobalBotUpdater POS Ada car", cannotCreate("car", "The variable is not of type Vec3.")},
        {"aiScript.createBotUpdater Vehicle Ada at", cannotCreate("at", "The variable is not of type Information.")},
        {"aiScript.createGlobalBotUpdater Position Ada at", cannotCreate("at", "Unknown bot updater type Position.")},
        {"aiScript.createBotUpdater BotHealth Ada hp", cannotCreate("hp", "Unknown bot updater type BotHealth.")},
        {"aiScript.createGlobalBotUpdater HEALTH Ada hp", "Bot updater of type HEALTH created for variable hp", ""},
        {"aiScript.createGlobalBotUpdater exists Ada alive", "Bot updater of type exists created for variable alive",
         ""},
        {"aiScript.createGlobalBotUpdater pOs Bo at", "Bot updater of type pOs created for variable at", ""},
        {"aiScript.createGlobalBotUpdater Vehicle Bo car", "Bot updater of type Vehicle created for variable car", ""},
        {"aiScript.createGlobalBotUpdater exists Ada alive", "Bot updater of type exists created for variable alive",
         ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(t.ai.run(row.line), row.answer) << row.line;
        if (row.channels != nullptr) {
            EXPECT_EQ(t.ai.channelText(), row.channels) << row.line;
        }
    }
    // The name refused is raised without a prefix of its own.
    EXPECT_NE(t.asserts.expressions().find("false|Bot with name: ada could not be found.;"), std::string::npos);
    // Appended in order, the same one twice; the compile stack untouched.
    ASSERT_EQ(t.globalUpdaters(), 5u);
    std::string kinds;
    for (auto u = t.script().globalUpdatersBegin(); u != t.script().globalUpdatersEnd(); ++u)
        kinds += std::to_string(int((*u)->getType()));
    EXPECT_EQ(kinds, "30240");
    EXPECT_EQ(t.manager().getActiveStatement(), nullptr);

    EXPECT_EQ(t.ai.run("aiScript.createBotUpdater exists Ada alive"),
              "New bot updater for alive created and added to previous statement.");
    EXPECT_NE(dynamic_cast<ai::SVUBotExists*>(t.manager().getActiveStatement()), nullptr);
    EXPECT_EQ(t.globalUpdaters(), 5u);
}

// Each run reads the bot afresh: a dead bot, or equipment that names no information (none, or a
// record gone from the table), gives the dead value; otherwise the record's state.
TEST(AIScriptUpdaters, BotUpdatersWriteTheBotsStateOrTheirDeadValue) {
    korrin_test::AICommandConsole console;  // the AI's information table
    Body physical(Pos3(1, 2, 3), true, 0.25f);
    Body bare(Pos3(4, 5, 6), false);
    Body gone(Pos3(7, 8, 9), true, 0.5f);
    const uint32_t physicalHandle = ai::informationManager->registerInformation(&physical);
    const uint32_t bareHandle = ai::informationManager->registerInformation(&bare);
    const uint32_t goneHandle = ai::informationManager->registerInformation(&gone);
    ai::informationManager->unregisterInformation(goneHandle);
    const struct {
        const char* state;
        bool alive;
        uint32_t equipment;
        bool exists;
        float health;
        Vec3 at;
    } cases[] = {
        {"physical", true, physicalHandle, true, 0.25f, Vec3(1, 2, 3)},
        {"no physical plug-in", true, bareHandle, true, 1.0f, Vec3(4, 5, 6)},
        {"information gone", true, goneHandle, false, 0.0f, Vec3(0, 0, 0)},
        {"no equipment", true, kNoHandle, false, 0.0f, Vec3(0, 0, 0)},
        {"dead", false, physicalHandle, false, 0.0f, Vec3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        korrin_test::NamedScriptBot bot("Ada", 2);
        bot.alive = c.alive;
        bot.setCurrentEquipment(c.equipment);
        // Values no run writes, so that a run that writes nothing shows.
        ai::AIScriptVariable<bool> exists(!c.exists, ai::VTBool, "exists");
        ai::AIScriptVariable<float> health(-7.0f, ai::VTFloat, "health");
        ai::AIScriptVariable<Vec3> at(Vec3(-1, -1, -1), ai::VTVec3, "at");
        ai::AIScriptVariable<unsigned int> vehicle(12345u, ai::VTInformation, "vehicle");
        ai::SVUBotExists existsUpdater(&bot, &exists);
        ai::SVUBotHealth healthUpdater(&bot, &health);
        ai::SVUBotPos posUpdater(&bot, &at);
        ai::SVUBotVehicle vehicleUpdater(&bot, &vehicle);
        ai::IAIScriptVariableUpdater* updaters[] = {&existsUpdater, &healthUpdater, &posUpdater, &vehicleUpdater};
        for (ai::IAIScriptVariableUpdater* updater : updaters) {
            bool finished = false, stop = false, ok = false;
            int child = 9;
            std::string message = "kept";
            updater->execute(finished, stop, ok, 5.0f, child, message);
            EXPECT_TRUE(finished && stop && ok);
            EXPECT_EQ(child, 9);
            EXPECT_EQ(message, "kept");
        }
        EXPECT_EQ(exists.m_value, c.exists);
        EXPECT_EQ(health.m_value, c.health);
        EXPECT_EQ(at.m_value.x, c.at.x);
        EXPECT_EQ(at.m_value.y, c.at.y);
        EXPECT_EQ(at.m_value.z, c.at.z);
        EXPECT_EQ(vehicle.m_value, c.exists ? c.equipment : kNoHandle);
    }
    EXPECT_EQ(ai::SVUBotExists(nullptr, nullptr).getType(), ai::SVUTBotExists);
    EXPECT_EQ(ai::SVUBotHealth(nullptr, nullptr).getType(), ai::SVUTBotHealth);
    EXPECT_EQ(ai::SVUBotPos(nullptr, nullptr).getType(), ai::SVUTBotPosition);
    EXPECT_EQ(ai::SVUBotVehicle(nullptr, nullptr).getType(), ai::SVUTBotVehicle);
}

// A running script's global updaters run on every pass before its statements, in the order they
// were added, so the later of two on one variable leaves its value; a global comparer reads what
// they wrote in that pass.
TEST(AIScriptUpdaters, GlobalUpdatersRefreshOnEveryPassTheLaterWinning) {
    UpdaterTable t;
    Body body(Pos3(1, 2, 3), false);
    const korrin_test::AICommandCase cases[] = {
        {"aiScript.createScript Watch", nullptr, ""},
        {"aiScript.Var Bool adaThenBo", nullptr, ""},
        {"aiScript.Var Bool boThenAda", nullptr, ""},
        {"aiScript.Var Bool both", nullptr, ""},
        {"aiScript.Var Bool never", nullptr, ""},
        {"aiScript.createGlobalBotUpdater Exists Ada adaThenBo", nullptr, ""},
        {"aiScript.createGlobalBotUpdater Exists Bo adaThenBo", nullptr, ""},
        {"aiScript.createGlobalBotUpdater Exists Bo boThenAda", nullptr, ""},
        {"aiScript.createGlobalBotUpdater Exists Ada boThenAda", nullptr, ""},
        {"aiScript.When", nullptr, ""},
        {"aiScript.setConditional never", nullptr, ""},
        {"aiScript.Idle", nullptr, ""},
        {"aiScript.bot Ada", nullptr, ""},
        {"aiScript.addBot", nullptr, ""},
    };
    t.ai.expectCases(cases);
    EXPECT_EQ(t.manager().GCmpUpd(ai::SVUCTEqual, "adaThenBo", "boThenAda", "both"),
              "Updater for variable both successfully created.");
    ai::IAIScript& script = t.script();
    auto value = [&script](const char* name) {
        return dynamic_cast<ai::AIScriptVariable<bool>&>(*script.getVariable(name)).m_value;
    };
    EXPECT_EQ(t.ai.run("aiScript.endScript"), "Active script is closed.");
    t.ai.run("aiScript.runScript Watch");

    UpdaterTable::equip(t.bots.bo, body);
    t.manager().updateRunningScripts();
    EXPECT_TRUE(value("adaThenBo"));
    EXPECT_FALSE(value("boThenAda"));
    EXPECT_FALSE(value("both"));
    // The When waits on its condition: the next pass refreshes them again.
    UpdaterTable::equip(t.bots.ada, body);
    t.manager().updateRunningScripts();
    EXPECT_TRUE(value("adaThenBo"));
    EXPECT_TRUE(value("boThenAda"));
    EXPECT_TRUE(value("both"));
}

// Each instantiation's order: bools false first, bots by address with no bot first (and by
// identity for Equal), ints signed, handles unsigned, floats exact with NaN false but for NotEqual.
// The six kinds of a row are written as one digit each: Less, Greater, LessEqual, GreaterEqual,
// Equal, NotEqual.
TEST(AIScriptComparers, EachTypeComparesInItsOwnOrder) {
    korrin_test::NamedScriptBot botA("A", 1);
    korrin_test::NamedScriptBot botB("B", 2);
    ai::Bot* low = std::less<ai::Bot*>()(&botA, &botB) ? &botA : &botB;
    ai::Bot* high = low == &botA ? &botB : &botA;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Runs the six kinds over the two values (`same`: one variable as both operands).
    auto six = [](auto first, auto second, ai::ScriptVariableType type, bool same = false) {
        using T = decltype(first);
        ai::AIScriptVariable<T> a(first, type, "a");
        ai::AIScriptVariable<T> b(second, type, "b");
        std::string digits;
        for (int kind = ai::SVUCTLess; kind <= ai::SVUCTNotEqual; ++kind) {
            ai::AIScriptVariable<bool> result(kind % 2 == 0, ai::VTBool, "r");  // neither answer beforehand
            ai::SVUComparer<T> comparer(ai::SVUCompareType(kind), &a, same ? &a : &b, &result);
            bool finished = false, stop = false, ok = false;
            int child = 4;
            std::string message;
            comparer.execute(finished, stop, ok, 0, child, message);
            EXPECT_TRUE(finished && stop && ok);
            EXPECT_EQ(message, "");
            digits += result.m_value ? "1" : "0";
        }
        return digits;
    };
    EXPECT_EQ(six(false, true, ai::VTBool), "101001");
    EXPECT_EQ(six(true, true, ai::VTBool), "001110");
    EXPECT_EQ(six(-1, 1, ai::VTInt), "101001");
    EXPECT_EQ(six(5, 5, ai::VTInt, true), "001110");
    EXPECT_EQ(six(0x80000000u, 1u, ai::VTInformation), "010101");
    EXPECT_EQ(six(kNoHandle, kNoHandle, ai::VTInformation), "001110");
    EXPECT_EQ(six(2.0f, 2.0f, ai::VTFloat), "001110");
    EXPECT_EQ(six(-0.0f, 0.0f, ai::VTFloat), "001110");
    EXPECT_EQ(six(nan, 1.0f, ai::VTFloat), "000001");
    EXPECT_EQ(six(nan, nan, ai::VTFloat, true), "000001");
    EXPECT_EQ(six(low, high, ai::VTBot), "101001");
    EXPECT_EQ(six(static_cast<ai::Bot*>(nullptr), low, ai::VTBot), "101001");
    EXPECT_EQ(six(high, high, ai::VTBot), "001110");
    EXPECT_EQ(six(static_cast<ai::Bot*>(nullptr), static_cast<ai::Bot*>(nullptr), ai::VTBot), "001110");

    // The result one of the operands: both are read before the write.
    ai::AIScriptVariable<bool> no(false, ai::VTBool, "no");
    ai::AIScriptVariable<bool> flag(true, ai::VTBool, "flag");
    ai::SVUComparer<bool> lessThanItself(ai::SVUCTLess, &no, &flag, &flag);
    bool finished, stop, ok;
    int child = 0;
    std::string message;
    lessThanItself.execute(finished, stop, ok, 0, child, message);
    EXPECT_TRUE(flag.m_value);
    EXPECT_EQ(lessThanItself.getType(), ai::SVUTComparer);
}

// An unknown compare type is no refusal at creation; each run reports it and keeps the result.
TEST(AIScriptComparers, AnUnknownCompareTypeReportsAtEachRun) {
    korrin_test::AssertCapture asserts;
    ai::AIScriptVariable<int> a(1, ai::VTInt, "a");
    ai::AIScriptVariable<bool> result(true, ai::VTBool, "r");
    for (int type : {int(ai::SVUCTUnknown), 99, -1}) {
        ai::SVUComparer<int> comparer(ai::SVUCompareType(type), &a, &a, &result);
        for (int run = 0; run < 2; ++run) {
            asserts.clear();
            bool finished = false, stop = false, ok = false;
            int child = 0;
            std::string message = "before";
            result.m_value = run == 0;
            comparer.execute(finished, stop, ok, 0, child, message);
            EXPECT_EQ(message, "Unknown comparetype in comparer.") << type;
            EXPECT_TRUE(finished && stop && ok);
            EXPECT_EQ(result.m_value, run == 0);
            ASSERT_EQ(asserts.get().size(), 1u);
            EXPECT_EQ(asserts.get()[0].path, "AIScripting/SVUComparer");
            EXPECT_EQ(asserts.get()[0].message, "Unknown comparetype in comparer.");
        }
    }
}

// The comparer creators' checks in order (a missing operand before the result, the types before
// the result, the Vec3 refusal only after the result's checks); the compare type is not checked.
TEST(AIScriptComparers, CreatorsCheckInOrderAndPlaceTheComparer) {
    UpdaterTable t;
    ai::AIScriptManager& m = t.manager();
    EXPECT_EQ(m.CmpUpd(ai::SVUCTLess, "x", "y", "r"), cannotCreate("r", "There is no script set as active."));
    EXPECT_EQ(m.GCmpUpd(ai::SVUCTLess, "x", "y", "r"), cannotCreate("r", "There is no script set as active."));
    for (const char* line :
         {"aiScript.createScript Compare", "aiScript.Var Int i", "aiScript.Var Int j", "aiScript.Var Float f",
          "aiScript.Var Vec3 v", "aiScript.Var Vec3 w", "aiScript.Var Bool r", "aiScript.Var Int n"})
        t.ai.run(line);
    const struct {
        const char *first, *second, *result;
        std::string message;
    } refused[] = {
        {"x", "y", "missing", cannotCreate("missing", "The variable x does not exist.")},
        {"i", "y", "missing", cannotCreate("missing", "The variable y does not exist.")},
        {"i", "f", "missing", cannotCreate("missing", "The variables i and f are of different types.")},
        {"i", "j", "missing", cannotCreate("missing", "The variable does not exist.")},
        {"i", "j", "n", cannotCreate("n", "The variables must be of type bool.")},
        {"v", "w", "missing", cannotCreate("missing", "The variable does not exist.")},
        {"v", "w", "n", cannotCreate("n", "The variables must be of type bool.")},
        {"v", "w", "r", "ERROR: Creating a comparer for Vec3 variables cannot be done: No comparer created for r."},
    };
    for (const auto& c : refused) {
        for (bool global : {false, true}) {
            t.asserts.clear();
            EXPECT_EQ(global ? m.GCmpUpd(ai::SVUCTLess, c.first, c.second, c.result)
                             : m.CmpUpd(ai::SVUCTLess, c.first, c.second, c.result),
                      c.message);
            ASSERT_EQ(t.asserts.get().size(), 1u);
            EXPECT_EQ(t.asserts.get()[0].message, c.message);
        }
    }
    EXPECT_EQ(t.globalUpdaters(), 0u);
    EXPECT_EQ(m.getActiveStatement(), nullptr);

    t.asserts.clear();
    EXPECT_EQ(m.GCmpUpd(ai::SVUCTUnknown, "i", "j", "r"), "Updater for variable r successfully created.");
    EXPECT_EQ(m.GCmpUpd(ai::SVUCTLess, "i", "i", "r"), "Updater for variable r successfully created.");
    EXPECT_EQ(t.asserts.get().size(), 0u);
    ASSERT_EQ(t.globalUpdaters(), 2u);
    EXPECT_EQ((*t.script().globalUpdatersBegin())->getType(), ai::SVUTComparer);
    EXPECT_EQ(m.getActiveStatement(), nullptr);
    EXPECT_EQ(m.CmpUpd(ai::SVUCTGreaterEqual, "f", "f", "r"),
              "New compare updater for r created and added to previous statement.");
    auto* placed = dynamic_cast<ai::SVUComparer<float>*>(m.getActiveStatement());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getCompareType(), ai::SVUCTGreaterEqual);
}
