// The AI module: its settings commands on "aiSettings", "AI.kill" and "AI.reset", the interpreter
// entries by name, the list arguments, the bots added, the behaviour commands and modifier sets, and
// the settings report (the fixture: AIModuleFixture.h).
#include <gtest/gtest.h>

#include "AIModuleFixture.h"

namespace {

// The steps form one session and run in table order: each builds on what the earlier ones stored.
// The defaults are read first, then changed, then "AI.kill" takes the "aiSettings" object away, so
// that even its setters are unknown, and "AI.reset" brings it back with the defaults. View
// distance shows the whole cycle: 600, 300.5, unknown, 600.
TEST_F(AIModule, SettingsCommandsKillAndReset) {
    // A console line and the whole text it gives: the command's own value first, then the channel
    // messages, each led by a line break and its stream's name. An empty text means that the
    // command neither answers nor warns.
    struct Step {
        const char* line;
        const char* printed;
    };
    // Counts come before contents: a vehicle cannot be named until the number of types is set.
    // With 4 types id 3 is the last one; id 2 stays unnamed, so reading it warns. Bots run from 0
    // to 256 and behaviours from 0 to 255, so 300, -1 and 256 are refused. The groups get their
    // ids in order of creation, Infantry 0 and Land 1, which is why vehicle 1 answers group 1.
    const Step steps[] = {
        {"aiSettings.getViewDistance", "600"},
        {"aiSettings.getStatsViewDistance", "512"},
        {"aiSettings.getBotSkill", "0.75"},
        {"aiSettings.getSAIUpdateFrequency", "35"},
        {"aiSettings.getInformationGridDimension", "32"},
        {"aiSettings.getNSides", "0"},
        {"aiSettings.isRespawnAllowed", "1"},
        {"aiSettings.setVehicle 0 Soldier", "\nSTREAM_WARNING: Error: Number of vehicles must be set first"},
        {"aiSettings.setNVehiclesTypes 4", ""},
        {"aiSettings.setVehicle 1 Jeep", ""},
        {"aiSettings.setVehicle 3 Soldier", ""},
        {"aiSettings.getVehicle 3", "Soldier"},
        {"aiSettings.getVehicle 2", "\nSTREAM_WARNING: Vehicle hasn't been set"},
        {"aiSettings.setMaxNBots 300", "\nSTREAM_WARNING: Error: Number of bots must be 0 to 256"},
        {"aiSettings.setMaxNBots -1", "\nSTREAM_WARNING: Error: Number of bots must be 0 to 256"},
        {"aiSettings.setNBehaviours 256", "\nSTREAM_WARNING: Error: Number of behaviours must be 0 to 255"},
        {"aiSettings.setMaxNBots 8", ""},
        {"aiSettings.createVehicleGroup Infantry", ""},
        {"aiSettings.createVehicleGroup Land", ""},
        {"aiSettings.addVehicleToVehicleGroup 1 Land", ""},
        {"aiSettings.getVehicleGroup 1", "1"},
        {"aiSettings.getVehicleGroupName 1", "Land"},
        {"aiSettings.getNumberOfVehicleGroups", "2"},
        {"aiSettings.setNSides 2", ""},
        {"aiSettings.setViewDistance 300.5", ""},
        {"aiSettings.getViewDistance", "300.5"},
        {"aiSettings.setRespawnAllowed 0", ""},
        {"aiSettings.isRespawnAllowed", "0"},
        {"aiSettings.setSAIUpdateFrequency 4", ""},
        {"AI.kill", "AI shut down."},
        {"aiSettings.getViewDistance", "Unknown object or method!"},
        {"aiSettings.setNSides 2", "Unknown object or method!"},
        {"AI.reset", "AI reseted."},
        {"aiSettings.getViewDistance", "600"},
        {"aiSettings.getSAIUpdateFrequency", "35"},
        {"aiSettings.getNSides", "0"},
        {"aiSettings.isRespawnAllowed", "1"},
        {"aiSettings.getNumberOfVehicleGroups", "0"},
    };
    // The trace puts the console line into a failure's message, and EXPECT lets the session go on
    // after a mismatch. A step that fails may therefore drag later ones with it, so the first
    // reported line is the one to look at.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
    EXPECT_EQ(qv::ai::AIRadio::m_instance, nullptr);  // went with the settings it belonged to
}

TEST_F(AIModule, WorldMapSizeIsReadAsIntegers) {
    // Both arguments are registered as int, so the fraction is cut off, not rounded: 2048.7 is
    // stored as 2048. The getters still answer in float.
    run("aiSettings.setWorldMapSize 2048.7 1024");
    zarn::Debug::flushPending();
    EXPECT_EQ(qv::ai::aiSettings->getWorldMapSizeZ(), 1024.0f);
    // The x size is read as a const IAISettings sees it, the z size through the pointer's own
    // type, so that the stored value is checked by both ways in.
    EXPECT_EQ(static_cast<const qv::ai::IAISettings*>(qv::ai::aiSettings)->getWorldMapSizeX(), 2048.0f);
}

// The registration of the settings commands: names, kinds, argument and result types.
TEST_F(AIModule, SettingsCommandsAreRegisteredAsDeclared) {
    // The rows must stand in the order in which the commands are registered, since the loop below
    // walks both lists side by side. A new settings command needs its row at the same place here,
    // not at the end.
    const struct {
        const char* name;
        int args;
        const char* argTypes;
        const char* result;
        // Left out of a row, this stays -1 and the command must be given all its arguments. Three
        // rows differ: addInterpreterEntry may drop its level (2 of 3), while
        // activeBehaviourModifiers and lodEnable may be called with none, which makes them read
        // instead of set.
        int minArgs = -1;  // -1: all
    } rows[] = {
        {"setNVehiclesTypes", 1, "int", "void"},
        {"setMaxNBots", 1, "int", "void"},
        {"setNBehaviours", 1, "int", "void"},
        {"setWorldMapSize", 2, "int int", "void"},
        {"setViewDistance", 1, "float", "void"},
        {"setStatsViewDistance", 1, "float", "void"},
        {"setInformationGridDimension", 1, "int", "void"},
        {"getInformationGridDimension", 0, "", "int"},
        {"getViewDistance", 0, "", "float"},
        {"getStatsViewDistance", 0, "", "float"},
        {"setVehicleBehaviour", 8,
         "_STL::string _STL::string _STL::string _STL::string int int _STL::string _STL::string", "void"},
        {"setVehicleDefaultBehaviour", 2, "_STL::string _STL::string", "void"},
        {"addInterpreterEntry", 3, "_STL::string _STL::string BotLodLevel", "void", 2},
        {"removeInterpreterEntry", 3, "_STL::string _STL::string BotLodLevel", "void"},
        {"activateDefaultInterpreter", 3, "_STL::string BAPStatementType BotLodLevel", "void"},
        {"setBasicBotWeights", 1, "_STL::string", "void"},
        {"setVehicle", 2, "int _STL::string", "void"},
        {"setBehaviour", 2, "int _STL::string", "void"},
        {"getVehicle", 1, "int", "_STL::string"},
        {"getBehaviour", 1, "int", "_STL::string"},
        {"createBehaviourModifiers", 1, "_STL::string", "void"},
        {"activeBehaviourModifiers", 1, "_STL::string", "_STL::string", 0},
        {"setBehaviourModifier", 2, "_STL::string float", "void"},
        {"getBehaviourModifier", 1, "_STL::string", "float"},
        {"listBehaviourModifiers", 0, "", "_STL::string"},
        {"showAISettings", 0, "", "_STL::string"},
        {"createUCConstant", 2, "_STL::string float", "void"},
        {"createUCLinear", 3, "_STL::string float float", "void"},
        {"createUCXInverse", 5, "_STL::string float float float float", "void"},
        {"createLODManager", 2, "float float", "_STL::string"},
        {"lodEnable", 1, "bool", "bool", 0},
        {"setBasicLODDistance", 1, "float", "void"},
        {"setNSides", 1, "int", "void"},
        {"getNSides", 0, "", "int"},
        {"setBotSkill", 1, "float", "void"},
        {"getBotSkill", 0, "", "float"},
        {"getNumberOfVehicleGroups", 0, "", "int"},
        {"getVehicleGroup", 1, "int", "int"},
        {"getVehicleGroupName", 1, "int", "_STL::string"},
        {"createVehicleGroup", 1, "_STL::string", "void"},
        {"addVehicleToVehicleGroup", 2, "int _STL::string", "void"},
        {"getSAIUpdateFrequency", 0, "", "float"},
        {"setSAIUpdateFrequency", 1, "float", "void"},
        {"setStandardPersonality", 2, "_STL::string int", "void"},
        {"setStandardMoralAdmin", 2, "_STL::string int", "void"},
        {"setRespawnAllowed", 1, "bool", "void"},
        {"isRespawnAllowed", 0, "", "bool"},
    };
    size_t settingsRows = 0;
    auto row = std::begin(rows);
    // The list also holds commands of other objects, which are skipped without moving on in the
    // table. Only the order of the "aiSettings" commands among themselves is therefore checked.
    for (zarn::ConsoleObject* c : qv::ai::aiConsoleObjects()) {
        if (std::string(c->getObjectName()) != "aiSettings") continue;
        ++settingsRows;
        // Stops the test before the row is read when the console has more settings commands than
        // the table. The opposite case, a table row without a command, leaves the loop quietly and
        // is caught by the count after it.
        ASSERT_NE(row, std::end(rows));
        SCOPED_TRACE(row->name);
        EXPECT_EQ(std::string(c->getFunctionName()), row->name);
        EXPECT_TRUE(c->isDynamic());
        EXPECT_EQ(c->getAccess(), 2u);
        EXPECT_EQ(c->getMinNoArgs(), row->minArgs < 0 ? row->args : row->minArgs);
        EXPECT_EQ(c->getMaxNoArgs(), row->args);
        std::string types;
        // Joins the argument types with single blanks, none in front: two ints give "int int", no
        // arguments give the empty text. The column argTypes must be written the same way.
        for (int i = 0; i < row->args; ++i) types += std::string(i ? " " : "") + c->getArgType(i);
        EXPECT_EQ(types, row->argTypes);
        EXPECT_EQ(std::string(c->getReturnType()), row->result);
        ++row;
    }
    EXPECT_EQ(settingsRows, std::size(rows));
}

// The console's entry table holds one object of its own class per row, in the table's order, each
// serving its kind of statement; names are matched exactly and a name gives the same object each
// time.
TEST_F(AIModule, TheEntryTableInItsOrder) {
    using Kind = qv::ai::BAPStatementType;
    // Position, name and kind are all compared. Several names share a kind, as "MoveToLight" and
    // "CarMoveTo" both serve BAPSTMoveTo, so the kind alone does not tell one entry from another.
    const struct {
        const char* name;
        Kind kind;
    } rows[] = {
        {"TankMoveTo", Kind::BAPSTMoveTo},
        {"TankMoveToObject", Kind::BAPSTMoveToObject},
        {"TankMoveToDirection", Kind::BAPSTMoveToDirection},
        {"TankResetControls", Kind::BAPSTResetControls},
        {"TankTurnTo", Kind::BAPSTTurn},
        {"CarMoveTo", Kind::BAPSTMoveTo},
        {"CarMoveToDirection", Kind::BAPSTMoveToDirection},
        {"CarMoveToObject", Kind::BAPSTMoveToObject},
        {"CarResetControls", Kind::BAPSTResetControls},
        {"PlaneMoveTo", Kind::BAPSTMoveTo},
        {"PlaneMoveToDirection", Kind::BAPSTMoveToDirection},
        {"PlaneMoveToObject", Kind::BAPSTMoveToObject},
        {"PlaneAimAt", Kind::BAPSTAimAt},
        {"PlaneResetControls", Kind::BAPSTResetControls},
        {"PlaneRoll", Kind::BAPSTRoll3d},
        {"BoatMoveTo", Kind::BAPSTMoveTo},
        {"BoatMoveToObject", Kind::BAPSTMoveToObject},
        {"BoatMoveToDirection", Kind::BAPSTMoveToDirection},
        {"BoatResetControls", Kind::BAPSTResetControls},
        {"InfanteryMoveTo", Kind::BAPSTMoveTo},
        {"InfanteryMoveToObject", Kind::BAPSTMoveToObject},
        {"InfanteryMoveToDirection", Kind::BAPSTMoveToDirection},
        {"InfanteryResetControls", Kind::BAPSTResetControls},
        {"Trigger", Kind::BAPSTTrigger},
        {"TriggerContinously", Kind::BAPSTTriggerContinously},
        {"KeyTurretAimAt", Kind::BAPSTAimAt},
        {"MouseTurretAimAt", Kind::BAPSTAimAt},
        {"MouseTurretLookAt", Kind::BAPSTLookAt},
        {"Sense", Kind::BAPSTSense},
        {"SoldierPose", Kind::BAPSTSoldierPose},
        {"MoveToLight", Kind::BAPSTMoveTo},
        {"MoveToLightSoldier", Kind::BAPSTMoveTo},
        {"MoveToMedium", Kind::BAPSTMoveTo},
        {"MoveToMediumBoat", Kind::BAPSTMoveTo},
        {"MoveToMediumSoldier", Kind::BAPSTMoveTo},
        {"MoveToObjectMedium", Kind::BAPSTMoveToObject},
        {"MoveToObjectMediumBoat", Kind::BAPSTMoveToObject},
        {"MoveToObjectMediumSoldier", Kind::BAPSTMoveToObject},
        {"InfoWrapper", Kind::BAPSTInfoWrapper},
    };
    // Pins the length by a number of its own. A row taken out of both the console and this list
    // would still agree in the comparison of sizes below, but not here.
    ASSERT_EQ(std::size(rows), 39u);
    const qv::ai::AIConsole& console = *qv::ai::AIConsole::m_instance;
    const auto& table = console.getBAPEntries();
    // The two sets prove that nothing is shared: insert() reports false in its second member when
    // the address, or the class, was there already. Two names leading to one object, or two
    // objects of one class, would fail at the later of the two rows.
    std::set<const qv::ai::BAPEntry*> objects;
    std::set<std::type_index> classes;
    // Has to be an ASSERT: the loop counts up to the console's size and indexes the expected rows
    // with it, so a longer table would read past their end.
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t at = 0; at < table.size(); ++at) {
        const auto& row = rows[at];
        ASSERT_EQ(table[at].first, row.name) << "row " << at;
        const qv::ai::BAPEntry* entry = table[at].second.get();
        // Must come before the typeid below, which looks through the pointer to find the object's
        // real class; on a null pointer that expression throws std::bad_typeid.
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->getTargetId(), row.kind) << row.name;
        EXPECT_EQ(console.getBAPEntryFromName(row.name), entry) << row.name;
        EXPECT_TRUE(objects.insert(entry).second) << row.name;
        EXPECT_TRUE(classes.insert(std::type_index(typeid(*entry))).second) << row.name;
    }
    // Another case or a trailing blank makes it a different name. A miss gives null and no
    // message; the warning about a missing entry seen in the interpreter test comes with the
    // command, not with this look-up.
    EXPECT_EQ(console.getBAPEntryFromName("tankmoveto"), nullptr);
    EXPECT_EQ(console.getBAPEntryFromName("MoveToLight "), nullptr);
    EXPECT_EQ(console.getBAPEntryFromName("TankMoveTo"), console.getBAPEntryFromName("TankMoveTo"));
    EXPECT_EQ(table.size(), std::size(rows));  // the look-ups added no row
    EXPECT_EQ(takeChannels(), "");             // nor printed anything
}

// The vehicle types' interpreters take the console's entries by name, at a level and the levels
// below; names and levels are read from their texts.
TEST_F(AIModule, InterpreterEntriesByName) {
    // The ids given here are used again further down: getPlanInterpreter(0) is the soldier's
    // interpreter and getPlanInterpreter(1) the jeep's. "Tank" is never named, so it can serve as
    // the unknown vehicle.
    run("aiSettings.setNVehiclesTypes 2");
    run("aiSettings.setVehicle 0 Soldier");
    run("aiSettings.setVehicle 1 Jeep");
    qv::ai::AIConsole& console = *qv::ai::AIConsole::m_instance;
    // These pointers are kept to be compared with what the interpreters hold later. The look-up
    // gives the console's own object, so equality shows that an interpreter refers to that object
    // and not to a copy.
    qv::ai::BAPEntry* trigger = console.getBAPEntryFromName("Trigger");
    qv::ai::BAPEntry* reset = console.getBAPEntryFromName("InfanteryResetControls");
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(trigger->getTargetId(), qv::ai::BAPSTTrigger);
    EXPECT_EQ(reset->getTargetId(), qv::ai::BAPSTResetControls);
    EXPECT_EQ(console.getBAPEntryFromName("trigger"), nullptr);
    // The wheeled and tracked vehicles', the boats' and the aircraft's entries, each for its kind of statement.
    const struct {
        const char* name;
        qv::ai::BAPStatementType kind;
    } vehicleEntries[] = {
        {"CarMoveTo", qv::ai::BAPSTMoveTo},
        {"CarMoveToDirection", qv::ai::BAPSTMoveToDirection},
        {"CarMoveToObject", qv::ai::BAPSTMoveToObject},
        {"CarResetControls", qv::ai::BAPSTResetControls},
        {"TankMoveTo", qv::ai::BAPSTMoveTo},
        {"TankMoveToObject", qv::ai::BAPSTMoveToObject},
        {"TankMoveToDirection", qv::ai::BAPSTMoveToDirection},
        {"TankResetControls", qv::ai::BAPSTResetControls},
        {"TankTurnTo", qv::ai::BAPSTTurn},
        {"TriggerContinously", qv::ai::BAPSTTriggerContinously},
        {"MouseTurretLookAt", qv::ai::BAPSTLookAt},
        {"Sense", qv::ai::BAPSTSense},
        {"BoatMoveTo", qv::ai::BAPSTMoveTo},
        {"BoatMoveToObject", qv::ai::BAPSTMoveToObject},
        {"BoatMoveToDirection", qv::ai::BAPSTMoveToDirection},
        {"BoatResetControls", qv::ai::BAPSTResetControls},
        {"MoveToMediumBoat", qv::ai::BAPSTMoveTo},
        {"MoveToObjectMediumBoat", qv::ai::BAPSTMoveToObject},
        {"MouseTurretAimAt", qv::ai::BAPSTAimAt},
        {"KeyTurretAimAt", qv::ai::BAPSTAimAt},
        {"PlaneMoveTo", qv::ai::BAPSTMoveTo},
        {"PlaneMoveToDirection", qv::ai::BAPSTMoveToDirection},
        {"PlaneMoveToObject", qv::ai::BAPSTMoveToObject},
        {"PlaneAimAt", qv::ai::BAPSTAimAt},
        {"PlaneResetControls", qv::ai::BAPSTResetControls},
        {"PlaneRoll", qv::ai::BAPSTRoll3d},
    };
    for (const auto& e : vehicleEntries) {
        qv::ai::BAPEntry* entry = console.getBAPEntryFromName(e.name);
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(entry->getTargetId(), e.kind) << e.name;
    }
    // Names are taken with or without their prefix ("Trigger" and "BAPSTResetControls", "Medium"
    // and "BLLFull"), and a level also as a number, 1 being known and 3 not. The entry is looked
    // up before the vehicle: "Tank Nothing" complains of the entry only, "Tank Trigger" of the
    // vehicle. An unknown level or kind warns but does not stop the command, so its success
    // message still follows.
    const struct {
        const char* line;
        const char* printed;
    } steps[] = {
        {"aiSettings.addInterpreterEntry Soldier Trigger", ""},
        {"aiSettings.addInterpreterEntry Jeep InfanteryResetControls Medium",
         "\nSTREAM_DEBUG: Successfully added interpreter"},
        {"aiSettings.addInterpreterEntry Tank Nothing", "\nSTREAM_WARNING: Error: BAPEntry 'Nothing' doesn't exist"},
        {"aiSettings.addInterpreterEntry Tank Trigger",
         "\nSTREAM_WARNING: Vehicle Tank is unknown.\nSTREAM_WARNING: Error: Vehicle 'Tank' doesn't exist"},
        {"aiSettings.activateDefaultInterpreter Soldier Trigger BLLFull",
         "\nSTREAM_DEBUG: Successfully activated interpreter"},
        {"aiSettings.activateDefaultInterpreter Jeep BAPSTResetControls 1",
         "\nSTREAM_DEBUG: Successfully activated interpreter"},
        {"aiSettings.addInterpreterEntry Soldier InfanteryResetControls Fast",
         "\nSTREAM_WARNING: Error: Fast is an unknown BotLodLevel.\nSTREAM_DEBUG: Successfully added interpreter"},
        {"aiSettings.addInterpreterEntry Soldier InfanteryResetControls 3",
         "\nSTREAM_WARNING: Error: 3 is an unknown BotLodLevel.\nSTREAM_DEBUG: Successfully added interpreter"},
        {"aiSettings.activateDefaultInterpreter Soldier Jump Full",
         "\nSTREAM_WARNING: Error: Jump is an unknown BAPStatementType.\nSTREAM_DEBUG: Successfully activated "
         "interpreter"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
    // "While" is a kind for which no console entry was added to the soldier. Activating its
    // default from level Full makes it interpretable at each of the three levels, although
    // getEntry() goes on answering null for it.
    EXPECT_EQ(run("aiSettings.activateDefaultInterpreter Soldier While Full"),
              "\nSTREAM_DEBUG: Successfully activated interpreter");
    // The settings hand out the interpreter as a more general type; the cast is needed to reach
    // getEntry(), canInterpret() and getLevelMask(). It is unchecked, so it holds only as long as
    // these interpreters are BAPInterpreter objects.
    auto* soldier = static_cast<qv::ai::BAPInterpreter*>(qv::ai::aiSettings->getPlanInterpreter(0));
    auto* jeep = static_cast<qv::ai::BAPInterpreter*>(qv::ai::aiSettings->getPlanInterpreter(1));
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(jeep, nullptr);
    // The two-word add filled every level; activating the default where an entry sits, at level
    // "None" or for kind 31 changed nothing; "While" runs its own execute at every level.
    for (int lod : {0, 1, 2}) {
        SCOPED_TRACE(lod);
        EXPECT_EQ(soldier->getEntry(qv::ai::BAPSTTrigger, lod), trigger);
        EXPECT_TRUE(soldier->canInterpret(qv::ai::BAPSTTrigger, lod));
        EXPECT_FALSE(soldier->canInterpret(qv::ai::BAPSTResetControls, lod));
        EXPECT_TRUE(soldier->canInterpret(qv::ai::BAPSTWhile, lod));
        EXPECT_EQ(soldier->getEntry(qv::ai::BAPSTWhile, lod), nullptr);
        // The mask has one bit per kind, and comparing it whole shows more than single questions
        // do: exactly Trigger and While are set. The two additions of InfanteryResetControls with
        // the unknown levels "Fast" and "3" reported success, yet left no bit behind.
        EXPECT_EQ(soldier->getLevelMask(lod), (1u << qv::ai::BAPSTTrigger) | (1u << qv::ai::BAPSTWhile));
    }
    // The reset went to the jeep from medium on only.
    EXPECT_FALSE(jeep->canInterpret(qv::ai::BAPSTResetControls, qv::ai::BLLFull));
    // Added at Medium, the entry is found at Light as well, but not at Full. Adding fills the
    // given level and those below it, never the more detailed ones above.
    EXPECT_EQ(jeep->getEntry(qv::ai::BAPSTResetControls, qv::ai::BLLLight), reset);
    // Taking the entry out at Light empties that level only; the Medium one, filled by the same
    // earlier command, keeps it. A successful removal prints nothing, unlike a successful addition
    // with a level.
    EXPECT_EQ(run("aiSettings.removeInterpreterEntry Jeep InfanteryResetControls Light"), "");
    EXPECT_EQ(jeep->getEntry(qv::ai::BAPSTResetControls, qv::ai::BLLLight), nullptr);
    EXPECT_FALSE(jeep->canInterpret(qv::ai::BAPSTResetControls, qv::ai::BLLLight));
    EXPECT_EQ(jeep->getEntry(qv::ai::BAPSTResetControls, qv::ai::BLLMedium), reset);
}

// "AI.init" starts the AI once; the main object's commands act from then on, until "AI.kill"
// takes the console and the main object with it.
TEST_F(AIModule, InitAndTheMainObjectsCommands) {
    struct Step {
        const char* line;
        const char* printed;
    };
    // The quotients are shares of the total: 3 and 1 give 3/4 = 0.75 for the bot manager and 1/4 =
    // 0.25 for the SAI. A total of 0 could not be divided by, so it is refused and the old shares
    // stay. The system quotient takes both ends of [0,1] and keeps its value when refused. A
    // negative update speed loses its sign, -2 being read back as 2. "AI.createSAI" reports twice
    // because two sides were set.
    const Step steps[] = {
        {"AI.aiSystemQuotient", "Unknown object or method!"},
        {"aiSettings.setNVehiclesTypes 2", ""},
        {"aiSettings.setNBehaviours 4", ""},
        {"aiSettings.setNSides 2", ""},
        {"aiSettings.setWorldMapSize 4096 4096", ""},
        {"AI.init 0", "\nSTREAM_DEBUG: Successfully initialized AI"},
        {"AI.init 7", "\nSTREAM_WARNING: Error: AI already initialized"},
        {"AI.aiSystemQuotient", "0.2"},
        {"AI.aiSystemQuotient 1.5", "\nSTREAM_WARNING: System quotient must be in [0,1]"},
        {"AI.aiSystemQuotient -0.1", "\nSTREAM_WARNING: System quotient must be in [0,1]"},
        {"AI.aiSystemQuotient", "0.2"},
        {"AI.aiSystemQuotient 0", ""},
        {"AI.aiSystemQuotient", "0"},
        {"AI.aiSystemQuotient 1", ""},
        {"AI.aiSystemQuotient", "1"},
        {"AI.setAISystemComponentsQuotient 3 1", ""},
        {"AI.getBotManagerQuotient", "0.75"},
        {"AI.getSAIQuotient", "0.25"},
        {"AI.setAISystemComponentsQuotient 0 0", "\nSTREAM_WARNING: Total cant be zero"},
        {"AI.getBotManagerQuotient", "0.75"},
        {"AI.botStatisticUpdateSpeed -2", ""},
        {"AI.botStatisticUpdateSpeed", "2"},
        {"AI.saiMapXDimension 16", ""},
        {"AI.saiMapXDimension", "16"},
        {"AI.saiMapYDimension", "32"},
        {"AI.createSAI",
         "\nSTREAM_DEBUG: SAI being created.\nSTREAM_DEBUG: SAI created.\nSTREAM_DEBUG: SAI being "
         "created.\nSTREAM_DEBUG: SAI created."},
        {"AI.saiEnable", "0"},
        {"AI.saiEnable 1", ""},
        {"AI.saiEnable", "1"},
        {"AI.renderSide 2", ""},
        {"AI.renderSide", "2"},
        {"AI.snoopBot 5", ""},
        {"AI.snoopBot", "5"},
        {"AI.validateDataStructuresEnabled 1", ""},
        {"AI.validateDataStructuresEnabled", "1"},
        {"AI.showAll 0", ""},
        {"AI.showStrategic 1", ""},
        {"AI.showStrategies", "1"},
        {"AI.showSAIStats", "1"},
        {"AI.showStrategicAreas", "1"},
        {"AI.showBotStats", "0"},
        {"AI.showBot 1", ""},
        {"AI.showBotUrgencies", "1"},
        {"AI.showBotSpawnCoord 1", ""},
        {"AI.showBotSpawnCoord", "1"},
        {"AI.attachCamera 1", "\nSTREAM_WARNING: Can't attach camera without any bots."},
        {"AI.attachCamera", "0"},
        {"AI.attachCameraCycle", ""},
        {"AI.kill", "AI shut down."},
        {"AI.aiSystemQuotient", "Unknown object or method!"},
        {"AI.init 0", "Unknown object or method!"},
        {"AI.reset", "AI reseted."},
        {"aiSettings.setNVehiclesTypes 1", ""},
        {"aiSettings.setNBehaviours 1", ""},
        {"aiSettings.setWorldMapSize 4096 4096", ""},
        {"AI.init 1", "\nSTREAM_DEBUG: Successfully initialized AI"},
        {"AI.aiSystemQuotient", "0.2"},
    };
    // Some display switches act on a whole group: after "AI.showAll 0", "AI.showStrategic 1" turns
    // on the strategies, the SAI statistics and the strategic areas but leaves the bot statistics
    // off. After "AI.kill" even "AI.init" is unknown; only "AI.reset" brings it back. The counts
    // and the map size are then given anew before the second start, which finds the quotient at
    // 0.2 again and not at the 1 set earlier.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
    // The last step of the table started the AI anew, so a main object must exist here. The ASSERT
    // keeps the next line from calling through a null pointer.
    ASSERT_NE(qv::ai::AIConsole::getActiveAIMain(), nullptr);
    EXPECT_TRUE(qv::ai::AIConsole::getActiveAIMain()->isInitialised());
}

// The path-finding set-up's list arguments: a text that is no sound list is refused by its argument
// with the list type's name, and the operation does not run; a sound one reaches the operation's
// own checks (no service before "AI.init", then no search map and no vehicle to set).
TEST_F(AIModule, ListArgumentsThatAreNoSoundListAreRefused) {
    // A slash parts the numbers and a comma the points: "1/2,3/4" is two points, "1/2/3" three
    // unsigned numbers. The text is read before the command runs, which shows in the messages
    // before "AI.init": a sound list gets as far as "No active pathfinding", an unsound one names
    // its type. For unsigned lists a minus sign is refused and so is 4294967296, one more than 32
    // bits hold.
    const struct {
        const char* line;
        const char* printed;
    } steps[] = {
        {"AI.setMapSpawnPoints 0 1/2,3/4", "\nSTREAM_WARNING: Error while setSpawnpoints: No active pathfinding"},
        {"AI.setLocalLevelCost 0 3/x", "\nSTREAM_WARNING: Error: '3/x' is not a valid _STL::vector<zarn::uint>"},
        {"AI.setMapSpawnPoints 0 1/2,a", "\nSTREAM_WARNING: Error: '1/2,a' is not a valid _STL::list<Vec2>"},
        {"AI.setLocalLevelCost 0 3/7", "\nSTREAM_WARNING: Error while setSpawnpoints: No active pathfinding"},
        {"aiSettings.setNVehiclesTypes 1", ""},
        {"aiSettings.setNBehaviours 1", ""},
        {"aiSettings.setWorldMapSize 4096 4096", ""},
        {"AI.init 0", "\nSTREAM_DEBUG: Successfully initialized AI"},
        {"AI.setMapSpawnPoints 0 1/2", "\nSTREAM_WARNING: Invalid searchmap id: 0. Must be [0,4294967295]"},
        {"AI.setMapSpawnPoints -1 1/2", "\nSTREAM_WARNING: Invalid searchmap id: 4294967295. Must be [0,4294967295]"},
        {"AI.setLocalLevelCost 0 1/2/3", "\nSTREAM_WARNING: Invalid vehicle number: 0"},
        {"AI.setLocalLevelCost 0 1/-2", "\nSTREAM_WARNING: Error: '1/-2' is not a valid _STL::vector<zarn::uint>"},
        {"AI.setLocalLevelCost 0 4294967296",
         "\nSTREAM_WARNING: Error: '4294967296' is not a valid _STL::vector<zarn::uint>"},
        {"AI.setMapSpawnPoints 0 nan/1", "\nSTREAM_WARNING: Error: 'nan/1' is not a valid _STL::list<Vec2>"},
        // The first refused argument of the call is the one reported.
        {"AI.setMapSpawnPoints inf 1/x",
         "\nSTREAM_WARNING: aI.setMapSpawnPoints: \"inf\" refused: not a finite number; "
         "nothing is set"},
        {"AI.setMapSpawnPoints 0 1/2", "\nSTREAM_WARNING: Invalid searchmap id: 0. Must be [0,4294967295]"},
    };
    // Search map ids are unsigned, so the argument -1 appears in the message as 4294967295. The
    // same number stands as the upper bound while there is no search map. The last row repeats an
    // earlier call to show that the refused ones in between have added nothing.
    for (const auto& step : steps) {
        EXPECT_EQ(run(step.line), step.printed) << step.line;
    }
}

// A trailing argument left out takes the table's value, not its type's zero: the lowest level 0
// and the highest 2 of a search map, 4294967295 for a search type's map and level. "getSaiEnable"
// reaches the property; the bot manager's sensing display acts once the bot manager exists; the
// mesh compilation says it is not available and changes nothing.
TEST_F(AIModule, MissingArgumentsTakeTheTablesValuesAndThePropertiesAnswer) {
    // The eight words after "AI.addSearchMap" leave out both levels, nine give the lowest, ten
    // give both. For the search types, "One" without a map becomes a dummy vehicle; "Two" names
    // map 0 but no level, and the default 4294967295 is above that map's highest level 2, so it is
    // refused; "Three" takes map 2 at its highest level 3. Two vehicles are left, and "Three" has
    // id 1.
    const struct {
        const char* line;
        const char* printed;
    } steps[] = {
        {"AI.showBotSense", "Unknown object or method!"},
        {"aiSettings.setNVehiclesTypes 1", ""},
        {"aiSettings.setNBehaviours 1", ""},
        {"aiSettings.setWorldMapSize 4096 4096", ""},
        {"AI.init 0", "\nSTREAM_DEBUG: Successfully initialized AI"},
        {"AI.addSearchMap Eight 0 1 45 2 0 0 0", "\nSTREAM_DEBUG: Added searchmap: 0"},
        {"AI.addSearchMap Nine 0 1 45 2 0 0 0 1", "\nSTREAM_DEBUG: Added searchmap: 1"},
        {"AI.addSearchMap Ten 0 1 45 2 0 0 0 1 3", "\nSTREAM_DEBUG: Added searchmap: 2"},
        {"AI.addSearchType One", "0\nSTREAM_DEBUG: Dummy vehicle <One> created"},
        {"AI.addSearchType Two 0", "0\nSTREAM_WARNING: Invalid maplevel given4294967295. Max is:2 for Eight"},
        {"AI.addSearchType Three 2 3", "1"},
        {"AI.getNVehicles", "2"},
        {"AI.getSmoothingLevel 1", "3"},
        {"AI.setSmoothingLevel 1 0", "\nSTREAM_WARNING: SmoothingLevel out of bounds, [3,3]"},
        {"AI.getSaiEnable", "0"},
        {"AI.getSaiEnable 1", ""},
        {"AI.saiEnable", "1"},
        {"AI.showBotSense 1", ""},
        {"AI.showBotSense", "1"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(run(step.line), step.printed) << step.line;
    }
    // The set-up is published through its interface; the search maps can only be read from the
    // concrete service. dynamic_cast gives null if the instance is missing or of another class,
    // and the ASSERT ends the test before the maps are read.
    auto* service = dynamic_cast<qv::ai::AIPathfinding*>(qv::ai::IAIPathfindingSetup::instance);
    ASSERT_NE(service, nullptr);
    // Lowest and highest level of maps 0, 1 and 2 in the order they were added. Map 0 got both
    // from the defaults (0 and 2), map 1 only its highest, map 2 neither.
    const unsigned levels[][2] = {{0, 2}, {1, 2}, {1, 3}};
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_NE(service->getSearchMap(i), nullptr) << i;
        EXPECT_EQ(service->getSearchMap(i)->localMap.getMinLevel(), levels[i][0]) << i;
        EXPECT_EQ(service->getSearchMap(i)->localMap.getMaxLevel(), levels[i][1]) << i;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("AI.compileAIMeshes"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STUB: findfirst/findnext stuff {AI/AIPathfinding:2342}.\n");
    EXPECT_EQ(run("AI.getNSearchMaps"), "3");
}

// Given five arguments, both patrols take (0, 0, 0) as their third point.
TEST_F(AIModule, APatrolOfFiveArgumentsHasTheOriginAsItsThirdPoint) {
    // Counts and map size are set before "AI.init", as in the other tests that start the AI. At
    // least one bot must be allowed for, since this test adds a real one.
    for (const char* line : {"aiSettings.setNVehiclesTypes 1", "aiSettings.setMaxNBots 2",
                             "aiSettings.setNBehaviours 2", "aiSettings.setWorldMapSize 512 512", "AI.init 0"})
        run(line);
    // World and player are locals of the test and are destroyed in reverse order, the player
    // first. The bot is made for this player by address, so both have to be declared at this level
    // and not in a narrower block.
    korrin_test::SoldierWorld world;
    korrin_test::BotPlayer aldo{255};
    world.standIn(aldo, 1, zarn::Pos3(10.0f, 1.0f, 20.0f));
    // Goes to the main object directly, as the player exists only in this test. The three null
    // pointers leave the optional parts of the bot out. The first bot gets id 0, which the look-up
    // below and the "0" in both patrol commands rely on.
    ASSERT_TRUE(qv::ai::AIConsole::getActiveAIMain()->addBot(&aldo, 1, nullptr, nullptr, nullptr));
    qv::ai::Bot* bot = qv::ai::AIConsole::m_instance->getBotFromId(0);
    ASSERT_NE(bot, nullptr);
    // Drops the messages printed while the bot was being added, so that the two patrol commands
    // can be expected to print nothing at all.
    takeChannels();
    // Writes a route as " x/z" per point, each cut to an integer and the height left out: (1,0,2),
    // (3,0,4), (0,0,0) become " 1/2 3/4 0/0". It is generic because the two patrols are of
    // different classes. A failed dynamic_cast arrives as null and gives the empty text, so a
    // wrong class of waypoints shows as a plain mismatch instead of a crash.
    const auto route = [](const auto* list) {
        std::list<zarn::Pos3> points;
        if (list != nullptr) list->getCoords(points);
        std::string text;
        for (const zarn::Pos3& p : points) text += " " + std::to_string(int(p.x)) + "/" + std::to_string(int(p.z));
        return text;
    };
    EXPECT_EQ(run("AI.botSetWaypoints_Patrol 0 1 3 1/0/2 3/0/4"), "");
    EXPECT_EQ(route(dynamic_cast<qv::ai::WPPatrol*>(bot->getWaypoints())), " 1/2 3/4 0/0");
    // The bot has one set of waypoints at a time: after this command getWaypoints() gives the
    // altitude patrol in place of the first one. Other points than before are used, so a route
    // left over from the first command could not pass.
    EXPECT_EQ(run("AI.botSetWaypoints_Patrol3d 0 1 3 5/0/6 7/0/8"), "");
    EXPECT_EQ(route(dynamic_cast<qv::ai::WPAltitudePatrol*>(bot->getWaypoints())), " 5/6 7/8 0/0");
}

// Search map and vehicle names name files in the level's "Pathfinding/" folder. A line of the
// server's own (standard input, its scripts) may lead anywhere with them; a remote user's line is
// held inside the game folder ("/abs" only doubles a separator there), with the path check's
// warning naming the command; a double quote or a control character is refused from every source,
// with the command named.
TEST_F(AIModule, MapNamesAreHeldInsideTheGameFolderForRemoteUsersOnly) {
    for (const char* line : {"aiSettings.setNVehiclesTypes 1", "aiSettings.setNBehaviours 1",
                             "aiSettings.setWorldMapSize 4096 4096", "AI.init 0"})
        run(line);
    qv::ai::AIConsole& console = *qv::ai::AIConsole::m_instance;
    // "local" and "remote" tell whether the name is accepted from that source. "shown" is set only
    // where both refuse, and holds the name as the warning writes it: a quote gets a backslash, a
    // control character becomes its two-digit code, so a line break reads \x0a. "a..b" passes for
    // both, as two dots inside a name do not lead up a folder.
    const struct {
        std::string name;
        bool local, remote;
        const char* shown;  // as the warning shows a name that cannot name a file
    } rows[] = {
        {"../x", true, false, nullptr},    {"..\\x", true, false, nullptr},   {"/abs", true, true, nullptr},
        {"a/b", true, true, nullptr},      {"a..b", true, true, nullptr},     {"a\"b", false, false, "a\\\"b"},
        {"a\nb", false, false, "a\\x0ab"}, {"a\tb", false, false, "a\\x09b"}, {"a\x7f", false, false, "a\\x7f"},
    };
    // Runs on over all names and both sources, since nothing is removed in between and a name may
    // be added twice. Five names pass locally and three of them remotely, so maps and vehicles
    // both end at 8.
    int added = 0;
    for (const auto& r : rows)
        for (const bool remote : {false, true}) {
            SCOPED_TRACE(r.name + (remote ? " remote" : " local"));
            const bool sound = remote ? r.remote : r.local;
            {
                // The scope marks the calls made while it lives as a remote user's. Being
                // optional, it is created for the remote round only, and the inner block ends it
                // before the checks, so the next local round is not affected.
                std::optional<zarn::io::RemoteRequestScope> scope;
                if (remote) scope.emplace();
                console.addSearchMap(r.name, false, 1.0f, 45.0f, 2.0f, 0.0f, 0.0f, false, 0, 2);
                // The two largest unsigned values are what a script gets by leaving out map and
                // level. The vehicle is thus added without a search map, and its name is the only
                // thing that can have it refused.
                console.addSearchType(r.name, 0xFFFFFFFFu, 0xFFFFFFFFu);
            }
            added += sound ? 1 : 0;
            EXPECT_EQ(console.getNSearchMaps(), added);
            EXPECT_EQ(console.getNVehicles(), added);
            // Taken in every round, whichever branch follows; otherwise text from one name would
            // be counted with the next.
            const std::string printed = takeChannels();
            if (sound) {
                // An accepted name may still print debug messages, such as the one for an added
                // search map, so only warnings are ruled out here and not all text.
                EXPECT_EQ(printed.find("STREAM_WARNING"), std::string::npos) << printed;
            } else if (r.shown != nullptr) {
                const std::string end = std::string(": '") + r.shown + "' cannot name a map file";
                EXPECT_EQ(printed, "\nSTREAM_WARNING: Error: AI.addSearchMap" + end +
                                       "\nSTREAM_WARNING: Error: AI.addSearchType" + end);
            } else {
                // Two refusals, one from each command, and each must name its command and show the
                // path with the "Pathfinding/" folder in front of the name. The rest of the
                // message is left open, unlike the exact texts compared for the unprintable names.
                EXPECT_EQ(korrin_test::occurrences(printed, "refused for a remote user"), 2) << printed;
                for (const char* command : {"AI.addSearchMap", "AI.addSearchType"})
                    EXPECT_NE(printed.find(std::string("\nSTREAM_WARNING: ") + command + ": path \"Pathfinding/"),
                              std::string::npos)
                        << printed;
            }
        }
}

// Adding a bot checks the AI, the side and the player in that order and stops at the first refusal.
TEST_F(AIModule, AddBotRefusesAtTheFirstMissingPart) {
    struct Step {
        const char* line;
        const char* printed;
    };
    // Each row has more wrong with it than it reports, which is what proves the order. The first
    // has no AI, side -1 and an unknown player, but hears of the AI only. The row with side 0 gets
    // past the side check and stops at the player, before the unknown "nomoral" is mentioned.
    // Every refusal answers -1, and the final count shows that no bot was left behind.
    const Step steps[] = {
        {"AI.addBot Nobody -1 default Nobody NoEquipment", "-1\nSTREAM_WARNING: Error: No active AI Main"},
        {"aiSettings.setNVehiclesTypes 1", ""},
        {"aiSettings.setNBehaviours 1", ""},
        {"aiSettings.setWorldMapSize 4096 4096", ""},
        {"AI.init 0", "\nSTREAM_DEBUG: Successfully initialized AI"},
        {"AI.addBot Nobody -1 default Nobody NoEquipment", "-1\nSTREAM_WARNING: Error: Side is invalid: -1"},
        {"AI.addBot Nobody 3 default Nobody NoEquipment", "-1\nSTREAM_WARNING: Error: Side is invalid: 3"},
        {"AI.addBot Nobody 0 nomoral Nobody NoEquipment", "-1\nSTREAM_WARNING: Error: Player 'Nobody' doesn't exist"},
        {"AI.getBotCount", "0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
}

TEST_F(AIModule, DebugRaisesOneAssertion) {
    // Has to exist before the command runs, as it collects the assertion raised by it. The size is
    // checked with ASSERT because the lines after it read the first element.
    korrin_test::AssertCapture capture;
    EXPECT_EQ(runLine("AI.debug"), "");
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "false");
    EXPECT_EQ(capture.get()[0].message, "Assert induced by the 'ai.debug' console command.");
    EXPECT_EQ(capture.get()[0].path, "AI/AIConsole");
}

// One registered command as the tests expect it.

}  // namespace

// The behaviour commands of "aiSettings": names, curves, modifier sets and vehicle behaviours,
// with their checks in order.
TEST_F(AIModule, BehaviourCommands) {
    struct Step {
        const char* line;
        const char* printed;
    };
    // With 10 behaviours the ids go from 0 to 9, so 10 and -1 are illegal; id 2 is in range but
    // unnamed, and reading it gives the same message. Naming id 1 twice keeps the later name.
    // Creating a modifier set also makes it the active one: after "Weights" the query answers
    // "Weights", and "Inhibitors" has to be activated before its value for Idle can be set.
    const Step steps[] = {
        {"aiSettings.setBehaviour 0 Idle", "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.getBehaviour 0", "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.createBehaviourModifiers Inhibitors",
         "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.setNVehiclesTypes 1", ""},
        {"aiSettings.setVehicle 0 Soldier", ""},
        {"aiSettings.setNBehaviours 10", ""},
        {"aiSettings.setVehicleBehaviour Soldier Idle BBIdle BBPIdleInfantery 0 0 IdleUrge Inhibitors",
         "\nSTREAM_WARNING: Error: MaxNBots must be set before adding behaviours"},
        {"aiSettings.setVehicleDefaultBehaviour Soldier Idle",
         "\nSTREAM_WARNING: Error: MaxNBots must be set before adding behaviours"},
        {"aiSettings.setMaxNBots 4", ""},
        {"aiSettings.setBehaviour 0 Idle", ""},
        {"aiSettings.setBehaviour 1 Walk", ""},
        {"aiSettings.setBehaviour 1 MoveTo", ""},
        {"aiSettings.getBehaviour 1", "MoveTo"},
        {"aiSettings.getBehaviour 2", "\nSTREAM_WARNING: Illegal behaviour id"},
        {"aiSettings.setBehaviour 10 Ten", "\nSTREAM_WARNING: Illegal behaviour id"},
        {"aiSettings.setBehaviour -1 Minus", "\nSTREAM_WARNING: Illegal behaviour id"},
        {"aiSettings.getBehaviour 10", "\nSTREAM_WARNING: Illegal behaviour id"},
        {"aiSettings.createUCConstant IdleUrge 0.1", ""},
        {"aiSettings.createUCLinear Rise 1 0", ""},
        {"aiSettings.createUCXInverse Fall 1 1 1 0", ""},
        {"aiSettings.activeBehaviourModifiers", ""},
        {"aiSettings.setBehaviourModifier Idle 1", "\nSTREAM_WARNING: Error: No active behaviour modifiers set"},
        {"aiSettings.createBehaviourModifiers Inhibitors", ""},
        {"aiSettings.createBehaviourModifiers Inhibitors",
         "\nSTREAM_WARNING: Error: behaviour modifier 'Inhibitors' already exists"},
        {"aiSettings.createBehaviourModifiers Weights", ""},
        {"aiSettings.activeBehaviourModifiers", "Weights"},
        {"aiSettings.activeBehaviourModifiers Nothing",
         "\nSTREAM_WARNING: Error: behaviour modifier 'Nothing' doesn't exists"},
        {"aiSettings.activeBehaviourModifiers Inhibitors", ""},
        {"aiSettings.activeBehaviourModifiers", "Inhibitors"},
        {"aiSettings.setBehaviourModifier Idle 1.0", ""},
        {"aiSettings.setBehaviourModifier Fly 1.0", "\nSTREAM_WARNING: Error: Fly is not the name of a behaviour"},
        {"aiSettings.setBasicBotWeights Nothing", "\nSTREAM_WARNING: Error: Personality 'Nothing' doesn't exist"},
        {"aiSettings.setBasicBotWeights Weights", ""},
        {"aiSettings.setVehicleBehaviour Tank Idle BBIdle BBPIdleInfantery 0 0 IdleUrge Inhibitors",
         "\nSTREAM_WARNING: Vehicle Tank is unknown.\nSTREAM_WARNING: Error: Vehicle 'Tank' doesn't exist"},
        {"aiSettings.setVehicleBehaviour Soldier NULL BBIdle BBPIdleInfantery 0 0 IdleUrge Missing",
         "\nSTREAM_WARNING: Error: Inhibitors 'Missing' doesn't exist"},
        {"aiSettings.setVehicleBehaviour Soldier Idle BBSleep BBPIdleInfantery 0 0 IdleUrge Inhibitors",
         "\nSTREAM_WARNING: AIConsole::constructBehaviour, internal error"},
        {"aiSettings.setVehicleBehaviour Soldier Fly BBIdle BBPIdleInfantery 0 0 IdleUrge Inhibitors",
         "\nSTREAM_WARNING: Error: Behaviour 'Fly' doesn't exist"},
        {"aiSettings.setVehicleBehaviour Soldier MoveTo BBMoveTo BBPWalk 300 5 NoUrge Inhibitors",
         "\nSTREAM_WARNING: NoUrge is an unknown urgency curve.\nSTREAM_WARNING: BBPWalk is not a valid MoveTo "
         "pattern."},
        {"aiSettings.setVehicleBehaviour Soldier Idle BBIdle BBPIdleInfantery 0 0 IdleUrge Inhibitors", ""},
        {"aiSettings.setVehicleDefaultBehaviour Soldier Fly",
         "\nSTREAM_WARNING: Error: Setting default behaviour Fly for vehicle Soldier"},
        {"aiSettings.setVehicleDefaultBehaviour Soldier Idle", ""},
    };
    // The refusals of setVehicleBehaviour show its order: the bot count, the vehicle, then the
    // inhibitor set, which is reported before the behaviour name "NULL" is looked at. An unknown
    // curve or pattern is different. "NoUrge" and "BBPWalk" only warn, and the MoveTo behaviour is
    // stored without them, as read back below.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
    qv::ai::IAISettings& settings = *qv::ai::IAISettings::instance;
    // Vehicle 0 and behaviour 1, Soldier and MoveTo. The priority was given as 300 and is kept in
    // eight bits: 300 - 256 = 44. Curve and plan generator are null because neither name was
    // known, so whoever uses a behaviour has to expect both to be missing.
    qv::ai::BotBehaviour* moveTo = settings.getBehaviour(0, 1);
    ASSERT_NE(moveTo, nullptr);
    EXPECT_EQ(moveTo->getPriority(), 44);
    EXPECT_EQ(moveTo->getUrgeCurve(), nullptr);
    EXPECT_EQ(moveTo->getPlanGenerator(), nullptr);
    // The vehicle's default is the Idle behaviour stored just before, with id 0. Its inhibitors
    // are indexed by behaviour id, so [0] is the 1.0 set for Idle. "IdleUrge" is a constant curve,
    // so it gives 0.1 for any input; the comparison allows for rounding because 0.1 has no exact
    // binary form.
    qv::ai::BotBehaviour* idle = settings.getDefaultBehaviour(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getId(), 0);
    ASSERT_NE(idle->getInhibitors(), nullptr);
    EXPECT_EQ(idle->getInhibitors()[0], 1.0f);  // the set itself, not a copy
    EXPECT_FLOAT_EQ(idle->getUrgeCurve()->calculate(0.0f), 0.1f);
    EXPECT_EQ(qv::ai::BotMain::getBasicWeights(), qv::ai::AIConsole::m_instance->findBehaviourModifiers("Weights"));

    // After a reset the names and curves are gone; the types stay.
    EXPECT_EQ(run("AI.reset"), "AI reseted.");
    // The basic weights are a bare pointer to the set "Weights". When the reset removes the sets
    // this pointer has to be cleared with them, or the bots would read freed memory. For the same
    // reason moveTo and idle, fetched above, are not used past the reset.
    EXPECT_EQ(qv::ai::BotMain::getBasicWeights(), nullptr);  // went with the set
    ASSERT_NE(qv::ai::BotBehaviourManager::getInstance(), nullptr);
    // An unknown name gives -1 and an unknown curve null. Both names were known a moment ago, so
    // this shows that the manager is there again but emptied, while its list of behaviour types is
    // filled without any script.
    EXPECT_EQ(qv::ai::BotBehaviourManager::getInstance()->getBehaviourId("Idle"), -1);
    EXPECT_EQ(qv::ai::BotBehaviourManager::getInstance()->getUrgeCurve("IdleUrge"), nullptr);
    EXPECT_EQ(qv::ai::BotBehaviourManager::getInstance()->getTypeNames().size(), 20u);
    EXPECT_EQ(run("aiSettings.getBehaviour 0"), "\nSTREAM_WARNING: Error: Number of behaviours must be set first");
}

namespace {

// A macro and not a constant, so that the compiler can join it to the string literals next to it
// in the table below. The text must start with the line break, as each channel message does.
#define SIZE_WARNING \
    "\nSTREAM_WARNING: The AI Map size and the Engine map size does not match (one of them could be unitialized)!"
// The same text as an object, for expectations that are put together with + at run time, which two
// string literals do not allow.
const std::string kSizeWarning = SIZE_WARNING;

// The settings report, the level-of-detail manager made once, the fast threshold on both sides
// and the camera queries without a player, as scripts reach them.
TEST_F(AIModule, SettingsReportLodManagerAndFastThreshold) {
    struct Step {
        const char* line;
        const char* printed;
    };
    // Before anything is set the counts read -1 and the sizes 0. The report asks for x and z
    // separately, and each question warns, hence the warning twice. The getter of the threshold
    // answers -1 along with its error, the setter gives the error only. It needs a running AI
    // first, then a commander for side 1, then one for side 2, and names the first one missing.
    const Step steps[] = {
        // The sizes' getter warns while the AI's and the engine's sizes differ.
        {"aiSettings.showAISettings",
         "Number of vehicle types: -1\nMaximum number of bots: -1\nNumber of behaviours: -1\nWorld size (x,z): (0, "
         "0)\n" SIZE_WARNING SIZE_WARNING},
        {"AI.getRendCameraPosition", "0/0/0"},
        {"AI.getRendCameraRotation", "0/0/0"},
        {"aiStrategy.thresholdSpeed", "-1\nSTREAM_WARNING: Error: No active AI Main"},
        {"aiStrategy.thresholdSpeed 5", "\nSTREAM_WARNING: Error: No active AI Main"},
        {"aiSettings.setWorldMapSize 4096 4096", ""},
        {"aiSettings.setNSides 2", ""},
        {"AI.init 7", "\nSTREAM_DEBUG: Successfully initialized AI"},
        {"AI.init 0", "\nSTREAM_WARNING: Error: AI already initialized"},
        {"aiStrategy.thresholdSpeed", "-1\nSTREAM_WARNING: Error: No SAI available for side 1"},
        {"aiStrategy.thresholdSpeed 5", "\nSTREAM_WARNING: Error: No SAI available for side 1"},
        // With side 1's commander only, the getter names side 2 too.
        {"aiSettings.setNSides 1", ""},
        {"AI.createSAI", "\nSTREAM_DEBUG: SAI being created.\nSTREAM_DEBUG: SAI created."},
        {"aiStrategy.thresholdSpeed", "-1\nSTREAM_WARNING: Error: No SAI available for side 2"},
        {"aiSettings.setNSides 2", ""},
        {"AI.createSAI",
         "\nSTREAM_DEBUG: SAI being created.\nSTREAM_DEBUG: SAI created.\nSTREAM_DEBUG: SAI being "
         "created.\nSTREAM_DEBUG: SAI created."},
        {"aiStrategy.thresholdSpeed", "0"},
        {"aiStrategy.thresholdSpeed 5", ""},
        {"aiStrategy.thresholdSpeed", "5"},
        {"aiSettings.lodEnable", "Unknown object or method!"},
        {"aiSettings.createLODManager 100 0.5", "LODManager created."},
        {"aiSettings.setBasicLODDistance 40", ""},
        {"aiSettings.createLODManager 7 0.25", "LODManager already created."},
        {"aiSettings.lodEnable", "1"},
    };
    // "lodEnable" is unknown until the level-of-detail manager exists, which is why it stands on
    // both sides of its creation. The second "createLODManager" answers normally but makes
    // nothing. "AI.createSAI" follows the number of sides at the time of the call: one report with
    // one side, two with two.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
    // The test deletes the manager its script made, since the instance is static and would
    // otherwise live on into later tests, where "lodEnable" is expected to be unknown. The cast is
    // needed to delete it as the concrete class, and the ASSERT stops the test if the script made
    // none.
    ASSERT_NE(qv::ai::AILODManager::m_instance, nullptr);
    delete static_cast<qv::ai::AILODManager*>(qv::ai::AILODManager::m_instance);
}

// With two vehicle types and three named behaviours the report has 4 + 2 x (2 + 3) lines; each
// block is opened and never closed.
TEST_F(AIModule, SettingsReportListsEachVehicleTypesBehaviours) {
    // The counts come first, as names are refused until they are set. None of these lines may
    // print anything, so a refused one is reported here and not as a puzzling difference in the
    // report.
    for (const char* line :
         {"aiSettings.setNVehiclesTypes 2", "aiSettings.setMaxNBots 12", "aiSettings.setNBehaviours 3",
          "aiSettings.setWorldMapSize 2048 1024", "aiSettings.setVehicle 0 Soldier", "aiSettings.setVehicle 1 Tank",
          "aiSettings.setBehaviour 0 Idle", "aiSettings.setBehaviour 1 Attack", "aiSettings.setBehaviour 2 Flee"})
        EXPECT_EQ(run(line), "") << line;
    // A behaviour is listed for every vehicle as soon as it has a name; no setVehicleBehaviour
    // ran, so none has a generator. The two size warnings come after the whole report although
    // they arise while it is being made, since the channel text follows the command's value.
    EXPECT_EQ(run("aiSettings.showAISettings"),
              "Number of vehicle types: 2\nMaximum number of bots: 12\nNumber of behaviours: 3\n"
              "World size (x,z): (2048, 1024)\n"
              "Vehicle 'Soldier'\n{\n  Idle, HasGenerator=FALSE\n  Attack, HasGenerator=FALSE\n"
              "  Flee, HasGenerator=FALSE\n"
              "Vehicle 'Tank'\n{\n  Idle, HasGenerator=FALSE\n  Attack, HasGenerator=FALSE\n"
              "  Flee, HasGenerator=FALSE\n" +
                  kSizeWarning + kSizeWarning);
}

// A camera's rows (right, up, forward) as yaw, pitch and roll in degrees.
TEST(AIConsoleCamera, AnglesOfATransformation) {
    // The yaw is the forward row's direction in the x-z plane, +x being 90 and -x being -90; the
    // pitch is positive when looking down. With the view straight down the yaw is taken from the
    // up row: (0,0,1) gives 0 and (1,0,0) gives 90. Looking up, the row (0,0,-1) stands for 180,
    // and the added 180 brings it round to 0.
    struct Case {
        const char* what;
        float right[3], up[3], forward[3];
        float yaw, pitch, roll;
    };
    const Case cases[] = {
        {"identity", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, 0, 0},
        {"turned to +x", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 90, 0, 0},
        {"turned to -x", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, -90, 0, 0},
        // Straight down or up the side vector is null, so the roll is 90; the yaw comes from the
        // second row, plus 180 looking up.
        {"looking down", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 0, 90, 90},
        {"looking up", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0, -90, 90},
        {"looking down, up row to +x", {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 90, 90, 90},
        {"rolled right", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0, 0, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the identity leaves the position at the origin and the last column valid,
        // so only the turning differs between the cases.
        zarn::Mat4 m = zarn::Mat4::getIdentity();
        for (int i = 0; i < 3; ++i) {
            // The axes go into the rows, the first index being the row. Filled by columns instead,
            // the matrix would be the inverse turn, and "turned to +x" would come out as -90.
            m(0, i) = c.right[i];
            m(1, i) = c.up[i];
            m(2, i) = c.forward[i];
        }
        const zarn::Vec3 angles = qv::ai::AIConsole::cameraAngles(m);
        // Compared in degrees with a small tolerance, as the angles come from float arithmetic.
        // There is no wrapping: 270 would not pass for -90, so the method must also keep to the
        // range the table uses.
        EXPECT_NEAR(angles.x, c.yaw, 1e-3);
        EXPECT_NEAR(angles.y, c.pitch, 1e-3);
        EXPECT_NEAR(angles.z, c.roll, 1e-3);
    }
}

// The single-player console needs an AI level outside co-operative play; a bot lookup without a
// bot manager warns on every call.
TEST_F(AIModule, SinglePlayerInstanceAndBotLookup) {
    namespace ai = qv::ai;
    // The global game pointer is led to this local object for the length of the test. It must be
    // set back to null before the function ends, which is why there are only EXPECTs in between: a
    // failed ASSERT would return early and leave the pointer to a destroyed object.
    LevelGame game;
    qv::game = &game;
    struct Case {
        bool aiLevel;
        qv::GamePlayMode mode;
        bool answers;
    };
    // Each of the first two cases fails one condition alone: no AI level, then an AI level in
    // co-operative play. Only the third meets both and answers with the console. The console
    // itself exists throughout, so a null answer comes from the game's state.
    for (const Case& c :
         {Case{false, qv::GPM_CTF, false}, Case{true, qv::GPM_COOP, false}, Case{true, qv::GPM_CQ, true}}) {
        game.setIsAiLevel(c.aiLevel);
        game.setGamePlayMode(c.mode);
        EXPECT_EQ(ai::AIConsole::getSinglePlayerInstance(), c.answers ? ai::AIConsole::m_instance : nullptr)
            << c.aiLevel << " " << c.mode;
    }
    takeChannels();
    // Asked twice on purpose: both messages are expected below, so a warning held back after its
    // first appearance would fail. Without a bot manager the look-up gives null, which callers
    // have to allow for.
    EXPECT_EQ(ai::AIConsole::m_instance->getBotFromId(0), nullptr);
    EXPECT_EQ(ai::AIConsole::m_instance->getBotFromId(0), nullptr);
    EXPECT_EQ(takeChannels(), "\nSTREAM_WARNING: No active botmanager\nSTREAM_WARNING: No active botmanager");
    // Killing the console ends the AI level.
    EXPECT_EQ(run("AI.kill"), "AI shut down.");
    // The play mode is still the one that answered above, so the null that follows comes from the
    // ended AI level and the console that is gone.
    EXPECT_FALSE(game.getIsAiLevel());
    EXPECT_EQ(ai::AIConsole::getSinglePlayerInstance(), nullptr);
    qv::game = nullptr;
}

}  // namespace

namespace {

// The active set's values by behaviour name, after the count and active-set checks.
TEST_F(AIModule, ListBehaviourModifiers) {
    struct Step {
        const char* line;
        const char* printed;
    };
    // The count of behaviours is checked before the active set, as the two different errors show.
    // A new set is active at once and starts with 0 for each behaviour, so only Fire changes. The
    // values are written with six decimals, 1.5 as "1.500000", and every line ends in a line
    // break.
    const Step steps[] = {
        {"aiSettings.listBehaviourModifiers", "\nSTREAM_WARNING: Error: Number of behaviours must be set first"},
        {"aiSettings.setNBehaviours 2", ""},
        {"aiSettings.setBehaviour 0 Idle", ""},
        {"aiSettings.setBehaviour 1 Fire", ""},
        {"aiSettings.listBehaviourModifiers", "\nSTREAM_WARNING: Error: No active behaviour modifiers set"},
        {"aiSettings.createBehaviourModifiers Calm", ""},
        {"aiSettings.setBehaviourModifier Fire 1.5", ""},
        {"aiSettings.listBehaviourModifiers", "Idle = 0.000000\nFire = 1.500000\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        EXPECT_EQ(run(s.line), s.printed);
    }
}

}  // namespace

namespace {

// The behaviour-modifier sets and the standard choices of a side, as scripts reach them: every
// operation but the basic weights' waits for the number of behaviours; a name borne by two ids
// leads to the one named last; the list finds each value through its line's name; the standard
// commands refuse sides other than 1 and 2 and store nothing.
TEST_F(AIModule, BehaviourModifierSetsAndTheStandardChoicesOfASide) {
    // The same refusal closes many of the rows below; a query that answers a number puts its "0"
    // in front of it. This is why the column for the printed text holds a std::string here and not
    // a pointer.
    const std::string count = "\nSTREAM_WARNING: Error: Number of behaviours must be set first";
    const struct {
        const char* line;
        std::string printed;
    } steps[] = {
        {"aiSettings.createBehaviourModifiers Brave", count},
        {"aiSettings.activeBehaviourModifiers Brave", count},
        {"aiSettings.activeBehaviourModifiers", count},
        {"aiSettings.setBehaviourModifier Fire 1", count},
        {"aiSettings.getBehaviourModifier Fire", "0" + count},
        {"aiSettings.listBehaviourModifiers", count},
        {"aiSettings.setStandardMoralAdmin default 1", count},  // "default" waits for the count too
        {"aiSettings.setBasicBotWeights Brave", "\nSTREAM_WARNING: Error: Personality 'Brave' doesn't exist"},
        {"aiSettings.setMaxNBots 4", ""},
        {"aiSettings.setNBehaviours 4", ""},
        {"aiSettings.setBehaviour 0 Idle", ""},
        {"aiSettings.setBehaviour 1 Fire", ""},
        {"aiSettings.setBehaviour 2 Fire", ""},
        {"aiSettings.activeBehaviourModifiers", ""},
        {"aiSettings.listBehaviourModifiers", "\nSTREAM_WARNING: Error: No active behaviour modifiers set"},
        {"aiSettings.createBehaviourModifiers Brave", ""},
        {"aiSettings.createBehaviourModifiers Calm", ""},
        {"aiSettings.createBehaviourModifiers Brave",
         "\nSTREAM_WARNING: Error: behaviour modifier 'Brave' already exists"},
        {"aiSettings.activeBehaviourModifiers", "Calm"},
        {"aiSettings.getActiveBehaviourModifiers", "Calm"},
        {"aiSettings.activeBehaviourModifiers Nope",
         "\nSTREAM_WARNING: Error: behaviour modifier 'Nope' doesn't exists"},
        {"aiSettings.activeBehaviourModifiers Brave", ""},
        // Id 3 has no name (it lies beyond the names given): its line is " = " and the value of no
        // behaviour.
        {"aiSettings.listBehaviourModifiers",
         "Idle = 0.000000\nFire = 0.000000\nFire = 0.000000\n = 0.000000\n"
         "\nSTREAM_WARNING: Illegal behaviour id\nSTREAM_WARNING: Error:  is not the name of a behaviour"},
        {"aiSettings.setBehaviourModifier Fire 1.5", ""},
        {"aiSettings.setBehaviourModifier Run 2", "\nSTREAM_WARNING: Error: Run is not the name of a behaviour"},
        {"aiSettings.getBehaviourModifier Run", "0\nSTREAM_WARNING: Error: Run is not the name of a behaviour"},
        {"aiSettings.getBehaviourModifier Fire", "1.5"},
        {"aiSettings.getBehaviourModifier fire", "0\nSTREAM_WARNING: Error: fire is not the name of a behaviour"},
        {"aiSettings.setBasicBotWeights Brave", ""},
        {"aiSettings.setBehaviourModifier Idle 0.25", ""},
        {"aiSettings.setStandardPersonality Brave 3", "\nSTREAM_WARNING: Side must be 1 or 2, current side: 3"},
        {"aiSettings.setStandardPersonality Brave 0", "\nSTREAM_WARNING: Side must be 1 or 2, current side: 0"},
        {"aiSettings.setStandardPersonality Bold 3", "\nSTREAM_WARNING: Error: Personality 'Bold' doesn't exist"},
        {"aiSettings.setStandardPersonality Brave 2", ""},
        {"aiSettings.setStandardMoralAdmin Default 1",
         "\nSTREAM_WARNING: Error: BotMoralAdmin 'Default' doesn't exist"},
        {"aiSettings.setStandardMoralAdmin default -1", "\nSTREAM_WARNING: Side must be 1 or 2, current side: -1"},
        {"aiSettings.setStandardMoralAdmin default 1", ""},
    };
    // Ids 1 and 2 are both called Fire, and a name is matched with its exact case, so "fire" is
    // unknown. The set is looked up before the side: "Bold 3" complains of the personality, "Brave
    // 3" of the side. Values set after "setBasicBotWeights Brave" still go to Brave, as it stays
    // the active set.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        EXPECT_EQ(run(step.line), step.printed);
    }
    qv::ai::AIConsole& console = *qv::ai::AIConsole::m_instance;
    // The set is an array of one value per behaviour id, four here, and belongs to the console.
    // The pointer is good only until a kill or reset, neither of which happens in this test.
    const float* brave = console.findBehaviourModifiers("Brave");
    ASSERT_NE(brave, nullptr);
    EXPECT_EQ(brave[1], 0.0f);  // "Fire" led to id 2
    EXPECT_EQ(brave[2], 1.5f);
    // The bots' basic weights and the side's personality are the set itself: a later value reaches them.
    EXPECT_EQ(qv::ai::BotMain::getBasicWeights(), brave);
    EXPECT_EQ(qv::ai::BotMain::getBasicWeights()[0], 0.25f);
    const qv::ai::IAISettings& settings = *qv::ai::IAISettings::instance;
    // Side 2 got the set, side 1 was never given one. The refused calls for sides 0 and 3 have not
    // spilled over into a valid side, and the moral admin shows the same the other way round: side
    // 1 has it, side 2 has none.
    EXPECT_EQ(settings.getStandardPersonality(2), brave);
    EXPECT_EQ(settings.getStandardPersonality(1), nullptr);
    EXPECT_EQ(settings.getStandardMoralAdmin(1), console.getMoralAdminFromName("default"));
    EXPECT_EQ(settings.getStandardMoralAdmin(2), nullptr);
    EXPECT_EQ(console.findBehaviourModifiers("Bold"), nullptr);  // a failed look-up adds nothing
    // The direct look-ups above, the failed one for "Bold" included, print nothing. The errors
    // about unknown names in the table come from the commands around them.
    EXPECT_EQ(takeChannels(), "");
}

}  // namespace
