// The AI's settings: construction and reset values, the set-once counts and their limits, the
// pools and their checks, vehicle types and groups, the map size and the view distance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AI/Module/AILODManager.h"
#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/IBotManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/WorldPref.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;

namespace {

// A behaviour that counts the destructions of its kind.
struct CountedBehaviour final : BotBehaviour {
    // Takes the counter by reference. Declare the counter before the settings that will own this
    // object, so that it is still there if they delete the behaviour at their own end.
    explicit CountedBehaviour(int& deaths) : BotBehaviour(0, 0), mDeaths(deaths) {}
    // Counting here shows what became of a behaviour handed to the settings: no change means it
    // was kept, one more means it was deleted, and a double deletion would push the count too far.
    ~CountedBehaviour() override { ++mDeaths; }
    int& mDeaths;
};

// The plan generator's counterpart of CountedBehaviour. A test can pass both the same counter, so
// that one behaviour and one generator both gone reads as 2.
struct CountedGenerator final : BBPPattern {
    explicit CountedGenerator(int& deaths) : BBPPattern(0), mDeaths(deaths) {}
    ~CountedGenerator() override { ++mDeaths; }
    // Makes no plan, since the tests look at how long the generator lives and not at what it
    // produces.
    BotScript* createPlan(Bot*) override { return nullptr; }
    int& mDeaths;
};

// Settings with `vehicles` vehicle types and `behaviours` behaviours.
struct Filled {
    // Sets both counts, which must be above zero before a behaviour or generator can be added.
    // Tests create their AssertCapture after this object, so the capture holds just what their own
    // steps cause.
    Filled(int vehicles, int behaviours) {
        settings.setNVehiclesTypes(vehicles);
        settings.setNBehaviours(behaviours);
    }
    AISettings settings;
};

// Reads the fresh values, changes them, resets and reads again. Reset is not the same as
// constructing anew: the update frequency starts at 35 but is 2 after a reset, respawn starts
// allowed but is not allowed afterwards, and vehicle groups survive.
TEST(AISettings, ConstructionAndResetValues) {
    AISettings settings;
    // Reading through the interface also gives the address to compare with IAISettings::instance,
    // which the constructor must have set.
    IAISettings& read = settings;
    EXPECT_EQ(IAISettings::instance, &read);
    // The cast yields the address of this base within the object, which can differ from the
    // address of the other base compared above.
    EXPECT_EQ(IAISettingsModifier::instance, static_cast<IAISettingsModifier*>(&settings));
    // A plain copy of the values, so the fresh set can be held while the settings change.
    struct Values {
        int bots, vehicles, behaviours, grid, sides;
        float view, stats, skill, frequency;
    };
    // Captures by reference, so each call reads the settings as they are at that moment: once when
    // fresh, once after the reset.
    auto values = [&] {
        // The order must follow the members of Values: five ints, then four floats. Two swapped
        // ints would compile without complaint and compare the wrong getters.
        return Values{read.getMaxNBots(),
                      read.getNVehiclesTypes(),
                      read.getNBehaviours(),
                      read.getInformationGridDimension(),
                      read.getNSides(),
                      read.getViewDistance(),
                      read.getStatsViewDistance(),
                      read.getBotSkill(),
                      read.getSAIUpdateFrequency()};
    };
    Values fresh = values();
    // A count of -1 means not set yet. It is kept apart from 0, which is a count that can be set.
    EXPECT_EQ(fresh.bots, -1);
    EXPECT_EQ(fresh.vehicles, -1);
    EXPECT_EQ(fresh.behaviours, -1);
    EXPECT_EQ(fresh.grid, 32);
    EXPECT_EQ(fresh.sides, 0);
    EXPECT_EQ(fresh.view, 600.0f);
    EXPECT_EQ(fresh.stats, 512.0f);
    EXPECT_EQ(fresh.skill, 0.75f);
    EXPECT_EQ(fresh.frequency, 35.0f);
    EXPECT_TRUE(read.isRespawnAllowed());
    EXPECT_EQ(read.getNBattleStrengths(), 6);
    EXPECT_EQ(read.getNStrategicStrengths(), 2);
    EXPECT_FALSE(read.hasActiveRenderer());
    const float armour[] = {1, 3, 8, 15, 1, 6};
    // Both ways of reading the table must agree for the indexes 0 to 5.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read.getArmourClassValues()[i], armour[i]);
        EXPECT_EQ(read.getArmourClassValue(i), armour[i]);
    }
    // One past the end and one before the start answer 0 and do not read outside the six values.
    EXPECT_EQ(read.getArmourClassValue(6), 0.0f);
    EXPECT_EQ(read.getArmourClassValue(-1), 0.0f);

    // Opened before the setters, so that the empty list at the end covers them, the reset and the
    // look-ups after it.
    AssertCapture capture;
    // Each value in the snapshot is moved away from its fresh one, since a value left alone could
    // not show that the reset touched it. The vehicle count has to come before setVehicle, which
    // is refused without it.
    settings.setMaxNBots(8);
    settings.setNVehiclesTypes(2);
    settings.setNBehaviours(3);
    settings.setViewDistance(100);
    settings.setStatsViewDistance(50);
    settings.setBotSkill(0.5f);
    settings.setSAIUpdateFrequency(9);
    settings.setInformationGridDimension(8);
    settings.setNSides(2);
    settings.setRespawnAllowed(false);
    settings.setVehicle(0, "Jeep");
    settings.createVehicleGroup("Land");
    float weights[1] = {};
    settings.setStandardPersonality(weights, 1);
    // The radio came with setMaxNBots. It must exist here, or the check after the reset that it is
    // still there would mean nothing.
    ASSERT_NE(AIRadio::m_instance, nullptr);
    EXPECT_TRUE(static_cast<IAISettingsModifier&>(settings).reset());
    Values after = values();
    EXPECT_EQ(after.bots, -1);
    EXPECT_EQ(after.vehicles, -1);
    EXPECT_EQ(after.behaviours, -1);
    EXPECT_EQ(after.grid, 32);
    EXPECT_EQ(after.sides, 0);
    EXPECT_EQ(after.view, 600.0f);
    EXPECT_EQ(after.stats, 512.0f);
    EXPECT_EQ(after.skill, 0.75f);
    EXPECT_EQ(after.frequency, 2.0f);
    EXPECT_FALSE(read.isRespawnAllowed());
    // The reset lets go of the pointer to the weights array, which belongs to this test and not to
    // the settings.
    EXPECT_EQ(read.getStandardPersonality(1), nullptr);
    // The name was registered as type 0 above, so -1 shows that the names are cleared along with
    // the count. An unknown name gives a warning and no assertion, so the capture stays empty.
    EXPECT_EQ(read.getVehicle("Jeep"), -1);
    EXPECT_EQ(read.getNumberOfVehicleGroups(), 1);  // groups stay
    EXPECT_NE(AIRadio::m_instance, nullptr);        // reset, not deleted
    EXPECT_EQ(capture.expressions(), "");
}

TEST(AISettings, DestructionClearsTheInstancesAndDeletesTheRadio) {
    {
        // Lives in its own block, so that its destructor has run before the pointers are checked.
        AISettings settings;
        settings.setMaxNBots(4);
        ASSERT_NE(AIRadio::m_instance, nullptr);
        EXPECT_EQ(AIRadio::m_instance->getBotCount(), 4);
    }
    // The static pointers must be null again, or they would point at a dead object. Other tests
    // count on this too, such as the one that expects no radio after a refused bot count.
    EXPECT_EQ(AIRadio::m_instance, nullptr);
    EXPECT_EQ(IAISettings::instance, nullptr);
    EXPECT_EQ(IAISettingsModifier::instance, nullptr);
}

// The counts are set once; values outside what the bots can hold are refused.
TEST(AISettings, CountsAreSetOnceWithinTheirLimits) {
    // The steps run on fresh settings. A count of -1 in a row means it must still be unset
    // afterwards, and an empty text means no warning or no assertion is expected.
    struct Case {
        std::function<void(AISettings&)> run;
        int bots, behaviours, vehicles;
        const char* warning;
        const char* assertion;
    };
    // The three counts treat a second setting differently. Bots 2 then 3 asserts and ends at 3,
    // and vehicle types 2 then 3 does the same. Behaviours 4 then 5 warns and stays at 4, while 4
    // then 4 asserts. The limits are tried on both sides where it matters: 256 bots pass and 300
    // do not, 255 behaviours pass and 256 do not.
    const Case cases[] = {
        {[](AISettings& s) { s.setMaxNBots(300); }, -1, -1, -1, "Error: Number of bots must be 0 to 256", ""},
        {[](AISettings& s) { s.setMaxNBots(-1); }, -1, -1, -1, "Error: Number of bots must be 0 to 256", ""},
        {[](AISettings& s) { s.setMaxNBots(256); }, 256, -1, -1, "", ""},
        {[](AISettings& s) { s.setMaxNBots(2), s.setMaxNBots(3); }, 3, -1, -1, "",
         "m_maxBotCount == -1|Bot count has already been set!;"},
        {[](AISettings& s) { s.setNBehaviours(256); }, -1, -1, -1, "Error: Number of behaviours must be 0 to 255", ""},
        {[](AISettings& s) { s.setNBehaviours(255); }, -1, 255, -1, "", ""},
        {[](AISettings& s) { s.setNBehaviours(4), s.setNBehaviours(5); }, -1, 4, -1,
         "Error: Number of behaviours is already set", ""},
        {[](AISettings& s) { s.setNBehaviours(4), s.setNBehaviours(4); }, -1, 4, -1, "",
         "m_behaviourCount == -1|Behaviour count has already been set!;"},
        {[](AISettings& s) { s.setNVehiclesTypes(-2); }, -1, -1, -1, "Error: Number of vehicles must not be negative",
         ""},
        {[](AISettings& s) { s.setNVehiclesTypes(1025); }, -1, -1, -1,
         "Error: Number of vehicles must not be above 1024", ""},
        {[](AISettings& s) { s.setNVehiclesTypes(2), s.setNVehiclesTypes(3); }, -1, -1, 3, "",
         "m_vehicleCount == -1|Vehicle count has already been set!;"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Puts the row's index into a failure message, as the rows have no names.
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Made before the settings, so it is destroyed after them and is in place for their
        // construction, the steps and their end.
        AssertCapture capture;
        AISettings settings;
        c.run(settings);
        EXPECT_EQ(settings.getMaxNBots(), c.bots);
        EXPECT_EQ(settings.getNBehaviours(), c.behaviours);
        EXPECT_EQ(settings.getNVehiclesTypes(), c.vehicles);
        EXPECT_EQ(capture.expressions(), c.assertion);
        const std::string out = capture.output();
        // An expected warning must be the whole output, which also shows that it came once. Rows
        // without one just search for the warning tag, because an assertion may write text of its
        // own.
        if (*c.warning) {
            EXPECT_EQ(out, std::string("\nSTREAM_WARNING: ") + c.warning);
        } else {
            EXPECT_EQ(out.find("STREAM_WARNING"), std::string::npos) << out;
        }
        // The radio exists exactly when a bot count was accepted. This holds from row to row
        // because the settings of the previous row took their radio with them.
        EXPECT_EQ(AIRadio::m_instance == nullptr, c.bots == -1);
        if (AIRadio::m_instance != nullptr) {
            EXPECT_EQ(AIRadio::m_instance->getBotCount(), c.bots);
        }
        // This count is static in BotMain and outlives the settings, so a row that set none could
        // find the number of an earlier row.
        if (c.behaviours > 0) {
            EXPECT_EQ(BotMain::getNBehaviours(), c.behaviours);
        }
    }
}

// Each fill operation checks the counts and then the indexes, in this order; a failed check
// changes nothing, and a refused behaviour or generator is not kept.
TEST(AISettings, PoolFillChecksInOrder) {
    // The two counts come first, where -1 leaves a count unset, then the vehicle type and
    // behaviour to fill, then the one assertion expected.
    struct Case {
        int vehicles, behaviours, v, b;
        const char* assertion;
    };
    // Rows with two things wrong show which check comes first. With neither count set, the
    // behaviour count is reported; with both indexes at -1, the behaviour index is. A count of 0
    // is refused like an unset one. The last row uses the highest valid indexes, type 1 of 2 and
    // behaviour 2 of 3.
    const Case cases[] = {
        {-1, -1, 0, 0, "m_behaviourCount > 0|Behaviour count has not been initialized or is set to zero!;"},
        {2, 0, 0, 0, "m_behaviourCount > 0|Behaviour count has not been initialized or is set to zero!;"},
        {-1, 3, 0, 0, "m_vehicleCount > 0|Vehicle count has not been initialized or is set to zero!;"},
        {2, 3, 0, 3, "behaviourId >= 0 && behaviourId < m_behaviourCount|Bad behaviour index: 3;"},
        {2, 3, -1, -1, "behaviourId >= 0 && behaviourId < m_behaviourCount|Bad behaviour index: -1;"},
        {2, 3, 2, 0, "vehicleTypeId >= 0 && vehicleTypeId < m_vehicleCount|Bad vehicle type index: 2;"},
        {2, 3, 1, 2, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Declared ahead of the settings so that it outlives them, since they may delete the
        // counted objects.
        int deaths = 0;
        AISettings settings;
        // Passing -1 on to the setter would bring a warning; skipping the call leaves the count
        // unset.
        if (c.vehicles >= 0) settings.setNVehiclesTypes(c.vehicles);
        if (c.behaviours >= 0) settings.setNBehaviours(c.behaviours);
        // Starts after the counts are set, so the list compared below holds the assertion of the
        // fill alone.
        AssertCapture capture;
        // Ownership passes with the call below. After a refusal the object is already deleted, so
        // the pointer is compared just in the row that succeeds and never dereferenced.
        auto* behaviour = new CountedBehaviour(deaths);
        settings.addBehaviour(c.v, c.b, behaviour);
        // Must be checked before the generator is added, because a refusal there would add a
        // second assertion to the list.
        EXPECT_EQ(capture.expressions(), c.assertion);
        auto* generator = new CountedGenerator(deaths);
        settings.addGenerator(c.v, c.b, generator);
        const bool ok = !*c.assertion;
        // A refused pair is deleted at once and gives 2; an accepted pair is still alive and gives
        // 0.
        EXPECT_EQ(deaths, ok ? 0 : 2);
        EXPECT_EQ(settings.getBehaviour(c.v, c.b), ok ? behaviour : nullptr);
        EXPECT_EQ(settings.getPlanGenerator(c.v, c.b), ok ? generator : nullptr);
        settings.setDefaultBehaviour(c.v, c.b);
        EXPECT_EQ(settings.getDefaultBehaviour(c.v), ok ? behaviour : nullptr);
        EXPECT_TRUE(settings.reset());
        // Both paths end at 2. Accepted objects go with the reset, and refused ones are not
        // deleted a second time.
        EXPECT_EQ(deaths, 2);
        // After the reset the pools are gone, and look-ups with the old indexes must answer null.
        EXPECT_EQ(settings.getBehaviour(c.v, c.b), nullptr);
        EXPECT_EQ(settings.getDefaultBehaviour(c.v), nullptr);
    }
}

TEST(AISettings, SlotsTakenTwiceAndDefaultsOfEmptySlots) {
    int deaths = 0;
    Filled f(2, 3);
    AssertCapture capture;
    // The slot is still empty, so this asserts, but the choice of behaviour 2 for type 1 is
    // remembered. The default reads null now and gives the behaviour once the slot is filled, so
    // it is looked up by its slot when asked for.
    f.settings.setDefaultBehaviour(1, 2);
    EXPECT_EQ(capture.expressions(), "m_behaviourPool[vehicleTypeId][behaviourId] != 0|;");
    EXPECT_EQ(f.settings.getDefaultBehaviour(1), nullptr);
    auto* first = new CountedBehaviour(deaths);
    auto* second = new CountedBehaviour(deaths);
    f.settings.addBehaviour(1, 2, first);
    // Filling a taken slot asserts and still takes the new behaviour. The first one is deleted, so
    // its pointer must not be used from here on.
    f.settings.addBehaviour(1, 2, second);
    // Looks at the latest assertion, as the one from setDefaultBehaviour is still in the list.
    EXPECT_EQ(capture.get().back().expression, "m_behaviourPool[vehicleTypeId][behaviourId] == 0");
    EXPECT_EQ(capture.get().back().message, "Behaviour 2 for vehicle type 1 has already been set");
    EXPECT_EQ(capture.get().back().path, "AI/AISettings");
    EXPECT_EQ(f.settings.getBehaviour(1, 2), second);
    EXPECT_EQ(deaths, 1);                                  // the one it replaced is owned here and goes
    EXPECT_EQ(f.settings.getDefaultBehaviour(1), second);  // the default set before the behaviour
    f.settings.addGenerator(0, 1, new CountedGenerator(deaths));
    // Generators follow the same rule: the second replaces the first, whose deletion brings the
    // shared counter from 1 to 2.
    f.settings.addGenerator(0, 1, new CountedGenerator(deaths));
    EXPECT_EQ(capture.get().back().message, "Plan generator for behaviour 1 for vehicle type 0 has already been set");
    EXPECT_EQ(deaths, 2);
    // Look-ups outside the pools.
    EXPECT_EQ(f.settings.getBehaviour(2, 0), nullptr);
    EXPECT_EQ(f.settings.getBehaviour(0, 3), nullptr);
    EXPECT_EQ(f.settings.getPlanGenerator(-1, 0), nullptr);
    EXPECT_EQ(f.settings.getDefaultBehaviour(5), nullptr);
    // Setting the counts and filling the other pools makes no interpreter; the next interpreter
    // test shows that adding an entry does.
    EXPECT_EQ(f.settings.getPlanInterpreter(0), nullptr);  // not made yet
}

// A count set again after a pool was made leaves the pool at its size: indexes beyond it are
// refused, never written past the end.
TEST(AISettings, PoolsKeepTheSizeOfTheirMaking) {
    int deaths = 0;
    Filled f(1, 2);
    // The first fill makes the pool, here 1 type by 2 behaviours.
    f.settings.addBehaviour(0, 0, new CountedBehaviour(deaths));
    AssertCapture capture;
    // Asserts because the count was set before, but the new count is taken. That is what lets the
    // next call past the check against the count.
    f.settings.setNVehiclesTypes(3);
    // Type 2 is below the new count of 3 but outside a pool made for one type, so the pool's own
    // size has to stop it. The refused behaviour is deleted, which gives the one death.
    f.settings.addBehaviour(2, 1, new CountedBehaviour(deaths));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(f.settings.getBehaviour(2, 1), nullptr);
    EXPECT_EQ(capture.get().back().message, "Vehicle type 2 or behaviour 1 is outside the pool");
}

// An entry that serves one kind and carries nothing out.
class KindEntry final : public BAPEntry {
public:
    explicit KindEntry(BAPStatementType type) : mType(type) {}
    // Reports success and completion at once without touching the script or the bot, so null
    // pointers would do for both.
    bool execute(BotScript*, Bot*, bool& success, bool& finished) override {
        success = true;
        finished = true;
        return true;
    }
    // Names the statement kind that the entry is filed under, so the tests look it up with the
    // value given to the constructor.
    BAPStatementType getTargetId() const override { return mType; }

private:
    BAPStatementType mType;
};

TEST(AISettings, InterpreterOperationsForwardToTheVehicleTypesInterpreter) {
    Filled f(2, 1);
    // The value has to be a row of the interpreter's table, which has 31 rows.
    const auto type = static_cast<BAPStatementType>(4);
    // A local object registered by address with the interpreters. They must not delete it.
    KindEntry entry(type);
    AssertCapture capture;
    // With two types the ids are 0 and 1, so 2 is refused, and the refusal comes before any
    // interpreter is made.
    f.settings.addInterpreterEntry(2, &entry);
    EXPECT_EQ(capture.expressions(), "vehicleTypeId >= 0 && vehicleTypeId < m_vehicleCount|Bad vehicle type index: 2;");
    EXPECT_EQ(f.settings.getPlanInterpreter(0), nullptr);
    // This first accepted entry creates the interpreters for both types, so type 0 has one too.
    // Given without a level, the entry serves the light, medium and full levels alike.
    f.settings.addInterpreterEntry(1, &entry);
    auto* interpreter = static_cast<BAPInterpreter*>(f.settings.getPlanInterpreter(1));
    ASSERT_NE(interpreter, nullptr);
    ASSERT_NE(f.settings.getPlanInterpreter(0), nullptr);
    EXPECT_EQ(interpreter->getRowCount(), 31);
    EXPECT_EQ(interpreter->getEntry(type, BLLLight), &entry);
    // The default cannot take a slot an entry holds.
    f.settings.activateDefaultInterpreter(1, type, BLLMedium);
    EXPECT_EQ(interpreter->getEntry(type, BLLMedium), &entry);
    // Removing at the medium level clears the light level as well, while the full level keeps its
    // entry. A level here stands for itself and the lighter one below it.
    f.settings.removeInterpreterEntry(1, BLLMedium, &entry);
    EXPECT_EQ(interpreter->getEntry(type, BLLFull), &entry);
    EXPECT_EQ(interpreter->getEntry(type, BLLMedium), nullptr);
    EXPECT_FALSE(interpreter->canInterpret(type, BLLLight));
    // With the slots free, the default takes them. It answers through canInterpret, while getEntry
    // stays null because no entry object is stored for it.
    f.settings.activateDefaultInterpreter(1, type, BLLMedium);
    EXPECT_TRUE(interpreter->canInterpret(type, BLLLight));
    EXPECT_EQ(interpreter->getEntry(type, BLLLight), nullptr);
    // Type 0 has its own table, untouched by the entry of type 1. Adding at the light level does
    // not reach up to medium.
    f.settings.addInterpreterEntry(0, BLLLight, &entry);
    auto* other = static_cast<BAPInterpreter*>(f.settings.getPlanInterpreter(0));
    EXPECT_EQ(other->getEntry(type, BLLMedium), nullptr);
    EXPECT_EQ(other->getEntry(type, BLLLight), &entry);
}

TEST(AISettings, VehicleTypesByIdAndName) {
    AISettings settings;
    AssertCapture capture;
    // Without a vehicle count the name is refused, and id 0 then reads back empty.
    settings.setVehicle(0, "Soldier");
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Error: Number of vehicles must be set first");
    EXPECT_EQ(settings.getVehicle(0), "");
    settings.setNVehiclesTypes(4);
    // Ids are given in rising order here, so both names stay. The ids 4 and -1 fall outside 0 to 3
    // and are refused, and so "C" never becomes a known name.
    settings.setVehicle(1, "B");
    settings.setVehicle(3, "A");
    settings.setVehicle(4, "C");
    settings.setVehicle(-1, "C");
    EXPECT_EQ(settings.getVehicle(3), "A");
    EXPECT_EQ(settings.getVehicle(1), "B");
    EXPECT_EQ(settings.getVehicle("A"), 3);
    // Keeps the output so far, so that the comparison below covers just the three failing
    // look-ups. These give three different warnings: a valid id with no name, an id out of range
    // and an unknown name.
    const std::string before = capture.output();
    EXPECT_EQ(settings.getVehicle(2), "");
    EXPECT_EQ(settings.getVehicle(4), "");
    EXPECT_EQ(settings.getVehicle("C"), -1);
    EXPECT_EQ(capture.output().substr(before.size()),
              "\nSTREAM_WARNING: Vehicle hasn't been set\nSTREAM_WARNING: Error: Illegal vehicle id"
              "\nSTREAM_WARNING: Vehicle C is unknown.");
    settings.setVehicle(0, "A");  // the name now maps to 0; the list is cut to one entry
    EXPECT_EQ(settings.getVehicle("A"), 0);
    // Cutting the list does not touch the names: "B" still leads to 1, though id 1 now reads back
    // empty. Naming types in rising order of id avoids this split.
    EXPECT_EQ(settings.getVehicle("B"), 1);
    EXPECT_EQ(settings.getVehicle(0), "A");
    EXPECT_EQ(settings.getVehicle(3), "");
    EXPECT_EQ(settings.getVehicle(1), "");
    EXPECT_EQ(capture.expressions(), "");
}

TEST(AISettings, VehicleGroups) {
    AISettings settings;
    settings.setNVehiclesTypes(3);
    AssertCapture capture;
    // Each call adds a group, even for a name already in use, so the indexes are 0, 1 and 2. By
    // name "Infantry" finds 0; the second one can be reached by its index 1 alone.
    settings.createVehicleGroup("Infantry");
    settings.createVehicleGroup("Infantry");
    settings.createVehicleGroup("Land");
    EXPECT_EQ(settings.getNumberOfVehicleGroups(), 3);
    EXPECT_EQ(settings.getVehicleGroup("Infantry"), 0);
    EXPECT_EQ(settings.getVehicleGroup("Land"), 2);
    settings.addVehicleToVehicleGroup(1, "Land");
    // Ids run from 0 to 2, so 7 is refused. Bad ids and indexes give no assertion, unlike the
    // unknown group name further down.
    settings.addVehicleToVehicleGroup(7, "Land");
    EXPECT_EQ(settings.getVehicleGroup(1), 2);
    EXPECT_EQ(settings.getVehicleGroup(0), 0);
    EXPECT_EQ(settings.getVehicleGroup(7), -1);
    EXPECT_EQ(settings.getVehicleGroupName(1), "Infantry");
    EXPECT_EQ(settings.getVehicleGroupName(3), "");
    EXPECT_EQ(settings.getVehicleGroupName(-1), "");
    EXPECT_EQ(capture.expressions(), "");
    settings.addVehicleToVehicleGroup(1, "Sea");
    EXPECT_EQ(capture.expressions(), "groupIter != m_namesToVehicleGroups.end()|Sea is an unknown group.;");
    EXPECT_EQ(settings.getVehicleGroup(1), 2);  // an unknown group leaves the type where it was
}

TEST(AISettings, SidesOtherThanOneAndTwoHoldNothing) {
    AISettings settings;
    float weights[2] = {};
    AssertCapture capture;
    EXPECT_TRUE(settings.setStandardPersonality(weights, 2));
    EXPECT_FALSE(settings.setStandardPersonality(weights, 3));
    // The cast serves to pass a pointer that is not null, so that side 0 is the reason for the
    // refusal; it is never used as a BotMoralAdmin.
    EXPECT_FALSE(settings.setStandardMoralAdmin(reinterpret_cast<BotMoralAdmin*>(weights), 0));
    EXPECT_EQ(settings.getStandardPersonality(2), weights);
    EXPECT_EQ(settings.getStandardPersonality(1), nullptr);
    // Reading a bad side answers null without a word: the two warnings expected below both come
    // from the setters.
    EXPECT_EQ(settings.getStandardPersonality(3), nullptr);
    EXPECT_EQ(settings.getStandardMoralAdmin(0), nullptr);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Error: Side must be 1 or 2\nSTREAM_WARNING: Error: Side must be 1 or 2");
    settings.setBasicBotWeights(weights);
    EXPECT_EQ(BotMain::getBasicWeights(), weights);
    // The weights are a local array and BotMain keeps the pointer in a static, so it must be taken
    // back before the array goes out of scope.
    settings.setBasicBotWeights(nullptr);
}

TEST(AISettings, MapSizeIsCheckedAgainstTheEngines) {
    AISettings settings;
    // The engine's size is static and shared by the whole test program, so the value is kept for
    // the end of the test.
    const float engine = vosk::zarn::WorldPref::mWorldMapSizeX;
    vosk::zarn::WorldPref::mWorldMapSizeX = vosk::zarn::WorldPref::mWorldMapSizeZ = 4096.0f;
    const std::string mismatch =
        "\nSTREAM_WARNING: The AI Map size and the Engine map size does not match (one of them could be unitialized)!";
    {
        // Each block has its own capture, so the second starts with an empty record. While no size
        // is set, each getter returns 0, asserts, and also warns, as 0 differs from 4096; that
        // makes two of each.
        AssertCapture capture;
        EXPECT_EQ(settings.getWorldMapSizeX(), 0.0f);
        EXPECT_EQ(settings.getWorldMapSizeZ(), 0.0f);
        EXPECT_EQ(capture.expressions(),
                  "m_worldMapSizeX > 0|Invalied map X size (probably the size hasn't been set yet;"
                  "m_worldMapSizeZ > 0|Invalied map Z size (probably the size hasn't been set yet;");
        EXPECT_EQ(capture.output(), mismatch + mismatch);
    }
    {
        AssertCapture capture;
        settings.setWorldMapSize(4096, 2048);
        EXPECT_EQ(settings.getWorldMapSizeX(), 4096.0f);
        EXPECT_EQ(settings.getWorldMapSizeZ(), 2048.0f);
        EXPECT_EQ(capture.expressions(), "");
        // X is 4096 on both sides and silent. Z is 2048 against 4096, which gives the one warning,
        // and as it is above zero there is no assertion.
        EXPECT_EQ(capture.output(), mismatch);
    }
    vosk::zarn::WorldPref::mWorldMapSizeX = vosk::zarn::WorldPref::mWorldMapSizeZ = engine;
}

// A level-of-detail manager and a bot manager as the AI will have them.
// The manager made with the starting distance, its basic distance moved below it.
class StandInLOD final : public AILODManager {
public:
    // The larger distance goes to the base class as the original distance, and the basic one is
    // lowered afterwards. In the other order there would be no original distance above the basic
    // one to rise back to.
    StandInLOD(float basic, float most) : AILODManager(most, 0.5f) { setBasicLODDistance(basic); }
};

// A bot that counts how often its seat at the controls is asked for.
class StandInBot final : public BotMain {
public:
    explicit StandInBot(bool deactivated)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {
        setAsDeactivated(deactivated);
    }
    // Counts the call and answers null, so the code that asks has to cope with a bot that has no
    // player.
    AIPlayer* getPlayer() override {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

class StandInBots final : public IBotManager {
public:
    unsigned int getBotCount() const override { return unsigned(bots.size()); }
    // Hands out the pointers as they are, null included, and owns none of them.
    Bot* getBot(unsigned int i) const override { return bots[i]; }
    std::vector<Bot*> bots;
};

TEST(AISettings, ViewDistanceReachesTheBotsAndTheLevelOfDetailRings) {
    struct Case {
        float basic, most, d, expected;
        int sets;
    };
    // With an original distance of 400 the expected result is the smaller of the view distance and
    // 400: 100 gives 100, 300 gives 300, and 900 gives 400.
    const Case cases[] = {
        {200, 400, 100, 100, 1},  // below the basic distance: lowered to it
        {200, 400, 300, 300, 1},  // between: raised to it
        {200, 400, 900, 400, 1},  // above the most: raised to the most only
        {200, 400, 200, 200, 0},  // equal: left
        {400, 400, 900, 400, 0},  // already at the most: left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        AISettings settings;
        // Must exist before the view distance is set. The settings are not handed this object and
        // have to find it themselves. It goes at the end of each round, so the next one starts
        // with its own.
        StandInLOD lod(c.basic, c.most);
        settings.setViewDistance(c.d);
        EXPECT_EQ(settings.getViewDistance(), c.d);
        EXPECT_EQ(lod.getBasicLODDistance(), c.expected);
        // Raising and lowering moves the basic distance alone; the original one stays as the limit
        // for later changes.
        EXPECT_EQ(lod.getOriginalLODDistance(), c.most);
    }
    AISettings settings;
    StandInBot active(false), inactive(true);
    StandInBots bots;
    // The null in the middle must be stepped over without ending the walk. The active bot is asked
    // for its player once, and the deactivated one not at all.
    bots.bots = {&active, nullptr, &inactive};
    settings.setViewDistance(50);
    EXPECT_EQ(active.asked, 1);
    EXPECT_EQ(inactive.asked, 0);
}

}  // namespace
