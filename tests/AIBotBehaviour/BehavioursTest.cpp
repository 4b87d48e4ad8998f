// The behaviour vocabulary: behaviour names, urgency curves, behaviours built by type name with
// their plan generators, the behaviour base's per-bot urgencies, and the mergers that choose a
// bot's behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/UrgencyMerger.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWait.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIBotBehaviourPattern/BBPFire3d.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;

namespace {

// A bot with nothing but its id.
class IdBot final : public BotMain {
public:
    // The base gets the id as unsigned, so -1 wraps to a huge value there, while mId keeps the
    // signed number for the table lookups in the tests.
    explicit IdBot(int id)
        : BotMain(nullptr, unsigned(id), nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr,
                  nullptr),
          mId(id) {}
    // Whether the plan the bot holds is valid, as the test says.
    bool hasPlan() override { return valid; }
    int mId;
    // Set to false, it makes the idle generator treat the held plan as invalid and build another.
    bool valid = true;
};

// Settings for 4 bots and 10 behaviours, and a manager with ids 0 "Idle" and 1 "MoveTo" and the
// curve "One".
struct Vocabulary : ::testing::Test {
    // The sizes are set before any behaviour is made. They fix the ranges the tests probe: bot ids
    // 0 to 3 and behaviour ids 0 to 9.
    Vocabulary() {
        settings.setMaxNBots(4);
        settings.setNBehaviours(10);
        manager.setBehaviourName(0, "Idle");
        manager.setBehaviourName(1, "MoveTo");
        manager.createUCConstant("One", 1.0f);
    }
    // Shortens BotBehaviourManager::create() to the arguments a test varies and takes ownership of
    // the result. A refusal gives a null pointer, with the reason in lastError, which each call
    // overwrites.
    std::unique_ptr<BotBehaviour> make(const std::string& type, const std::string& generator, int priority = 1,
                                       int mask = 0, const std::string& behaviour = "MoveTo",
                                       const std::string& curve = "One") {
        std::string error;
        BotBehaviour* made = manager.create(behaviour, type, generator, priority, mask, curve, inhibitors, error);
        lastError = error;
        return std::unique_ptr<BotBehaviour>(made);
    }
    // Declared before the manager, so the settings are built first and destroyed last.
    AISettings settings;
    BotBehaviourManager manager;
    // One value for each of the 10 behaviours. A behaviour hands back this very pointer, so the
    // array is shared and not copied.
    float inhibitors[10] = {};
    std::string lastError;
};

// Copies the bit list into a vector so that it can be compared with a literal list, order
// included.
std::vector<int> bitsOf(const BotBehaviour& b) { return {b.getBitList().begin(), b.getBitList().end()}; }

TEST_F(Vocabulary, NamesIdsAndTheirWarnings) {
    AssertCapture capture;
    // Asking for an unknown name is an ordinary question: it answers -1 without a warning.
    EXPECT_EQ(manager.getBehaviourId("Fire"), -1);
    manager.setBehaviourName(5, "Scout");
    manager.setBehaviourName(3, "Fire");
    EXPECT_EQ(manager.getBehaviourId("Fire"), 3);
    EXPECT_EQ(manager.getBehaviourName(3), "Fire");
    EXPECT_EQ(manager.getBehaviourName(5), "Scout");  // kept when a lower id is named later
    // Id 2 was never named but lies below the highest named id, 5, so it gives an empty name
    // quietly. Id 6, asked for further down, lies above it and is warned about.
    EXPECT_EQ(manager.getBehaviourName(2), "");
    manager.setBehaviourName(3, "Attack");  // the old name still leads to the id
    EXPECT_EQ(manager.getBehaviourName(3), "Attack");
    EXPECT_EQ(manager.getBehaviourId("Fire"), 3);
    EXPECT_EQ(manager.getBehaviourId("Attack"), 3);
    EXPECT_EQ(manager.getBehaviourId("fire"), -1);
    EXPECT_EQ(capture.output(), "");
    // Ids run from 0 to 9, so 10 is the first one refused. The four expected warnings belong to
    // the two setters here and the two getters after them.
    manager.setBehaviourName(10, "Ten");
    manager.setBehaviourName(-1, "Minus");
    EXPECT_EQ(manager.getBehaviourName(6), "");
    EXPECT_EQ(manager.getBehaviourName(-1), "");
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Illegal behaviour id\nSTREAM_WARNING: Illegal behaviour id"
              "\nSTREAM_WARNING: Illegal behaviour id\nSTREAM_WARNING: Illegal behaviour id");
    // A refused id leaves no trace: its name was not registered either.
    EXPECT_EQ(manager.getBehaviourId("Ten"), -1);
}

// Every type name builds its class and, from each accepted name, its generator class.
TEST_F(Vocabulary, EveryTypeBuildsItsClassAndGenerators) {
    struct Row {
        const char* type;
        const char* generator;
        const std::type_info& behaviour;
        // Points to the expected generator class. Null marks a type that builds no generator even
        // when given a name other types accept.
        const std::type_info* made;  // null: none
        bool takesBits;
    };
    // The names are a vocabulary of their own and need not equal the class names:
    // "BBPGotoWaypointInfantery" makes a BBPGotoWaypointSoldier, and "BBFireDriver" makes a
    // BBFireArtilleryDriver.
    const Row rows[] = {
        {"BBAvoid", "BBPAvoidCollision2d", typeid(BBAvoid), &typeid(BBPAvoidCollision2d), true},
        {"BBAvoid", "BBPAvoidCollision3d", typeid(BBAvoid), &typeid(BBPAvoidCollision3d), true},
        {"BBAvoid", "BBPAvoidCollisionInfantery", typeid(BBAvoid), &typeid(BBPAvoidCollisionInfantery), true},
        {"BBMoveTo", "BBPGotoWaypoint2d", typeid(BBMoveTo), &typeid(BBPGotoWaypoint2d), true},
        {"BBMoveTo", "BBPGotoWaypointBoat", typeid(BBMoveTo), &typeid(BBPGotoWaypointBoat), true},
        {"BBMoveTo", "BBPGotoWaypoint3d", typeid(BBMoveTo), &typeid(BBPGotoWaypoint3d), true},
        {"BBMoveTo", "BBPGotoWaypointInfantery", typeid(BBMoveTo), &typeid(BBPGotoWaypointSoldier), true},
        {"BBMoveToFixed", "BBPGotoWaypoint2d", typeid(BBMoveToFixed), nullptr, false},
        {"BBMedicAssist", "BBPMedicAssist", typeid(BBMedicAssist), &typeid(BBPMedicAssist), false},
        {"BBIdle", "BBPIdle2d", typeid(BBIdle), &typeid(BBPIdle2d), false},
        {"BBIdle", "BBPIdle3d", typeid(BBIdle), &typeid(BBPIdle3d), false},
        {"BBIdle", "BBPIdleInfantery", typeid(BBIdle), &typeid(BBPIdleInfantery), false},
        {"BBScout", "BBPScout", typeid(BBScout), &typeid(BBPScout), true},
        {"BBScout", "BBPScoutInfantery", typeid(BBScout), &typeid(BBPScoutInfantery), true},
        {"BBFire", "BBPFire2d", typeid(BBFire), &typeid(BBPFire2d), true},
        {"BBFire", "BBPFireInfantery", typeid(BBFire), &typeid(BBPFireInfantery), true},
        {"BBFire3d", "BBPFire3d", typeid(BBFire3d), &typeid(BBPFire3d), true},
        {"BBFireInfantery", "BBPFireInfantery", typeid(BBFireInfantery), &typeid(BBPFireInfantery), true},
        {"BBFireUnarmed", "BBPFire2d", typeid(BBFireUnarmed), nullptr, false},
        {"BBFireLargeBore", "BBPFire2d", typeid(BBFireLargeBore), &typeid(BBPFire2d), true},
        {"BBFireLargeBore", "BBPFireInfantery", typeid(BBFireLargeBore), &typeid(BBPFireInfantery), true},
        {"BBFireDriver", "BBPFire2dDriver", typeid(BBFireArtilleryDriver), &typeid(BBPFire2dDriver), true},
        {"BBRoam", "BBPRoam2d", typeid(BBRoam), &typeid(BBPRoam2d), true},
        {"BBRoam", "BBPRoam3d", typeid(BBRoam), &typeid(BBPRoam3d), true},
        {"BBTakeCover", "BBPTakeCover", typeid(BBTakeCover), &typeid(BBPTakeCover), true},
        {"BBTakeCoverInfantry", "BBPTakeCoverInfantry", typeid(BBTakeCoverInfantry), &typeid(BBPTakeCoverInfantry),
         true},
        {"BBTakeCover3d", "BBPTakeCover3d", typeid(BBTakeCover3d), &typeid(BBPTakeCover3d), true},
        {"BBBailOut", "BBPBailOut", typeid(BBBailOut), &typeid(BBPBailOut), false},
        {"BBChange", "BBPChange", typeid(BBChange), &typeid(BBPChange), false},
        {"BBChangeLandingCraft", "BBPChangeLandingCraft", typeid(BBChangeLandingCraft), &typeid(BBPChangeLandingCraft),
         false},
        {"BBChangeTeleport", "BBPChangeTeleport", typeid(BBChangeTeleport), &typeid(BBPChangeTeleport), false},
    };
    std::vector<std::string> types;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.generator);
        // Rows of one type stand together, so comparing with the last entry is enough to collect
        // each type once. A row added away from its group would put its type in twice and break
        // the count below.
        if (types.empty() || types.back() != row.type) types.push_back(row.type);
        AssertCapture capture;
        auto made = make(row.type, row.generator, 7, 5);
        ASSERT_NE(made, nullptr);
        // typeid gives the dynamic class only for an object of a polymorphic type; applied to the
        // pointer it would name the declared type.
        const BotBehaviour& built = *made;
        EXPECT_EQ(typeid(built), row.behaviour);
        EXPECT_EQ(made->getId(), 1);
        EXPECT_EQ(made->getPriority(), 7);
        if (row.made == nullptr) {
            EXPECT_EQ(made->getPlanGenerator(), nullptr);
            EXPECT_EQ(made->getUrgeCurve(), nullptr);  // only id and priority count
            EXPECT_EQ(made->getInhibitors(), nullptr);
        } else {
            ASSERT_NE(made->getPlanGenerator(), nullptr);
            const PlanGenerator& generator = *made->getPlanGenerator();
            EXPECT_EQ(typeid(generator), *row.made);
            // The generator carries the behaviour's id, here 1 for "MoveTo", and later stamps it
            // on its plans as their creator id.
            EXPECT_EQ(dynamic_cast<const BBPPattern&>(generator).getId(), 1);
            EXPECT_EQ(made->getUrgeCurve(), manager.getUrgeCurve("One"));
            EXPECT_EQ(made->getInhibitors(), inhibitors);
        }
        // The mask 5 is binary 101, so the list holds bits 0 and 2. Types that take no bits must
        // come out with an empty list although the mask was passed.
        const std::vector<int> expectedBits = row.takesBits ? std::vector<int>{0, 2} : std::vector<int>{};
        EXPECT_EQ(bitsOf(*made), expectedBits);
        EXPECT_EQ(capture.output(), "");
    }
    EXPECT_EQ(types.size(), 20u);
    // getTypeNames() answers in sorted order while the rows follow their own, so the collected
    // names are sorted before the comparison.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(manager.getTypeNames(), types);
    auto largeBore = make("BBFireLargeBore", "BBPFire2d");
    // The flag starts out false when the behaviour is built through the manager.
    EXPECT_FALSE(static_cast<BBFireLargeBore&>(*largeBore).getFlag());
}

TEST_F(Vocabulary, AnUnknownGeneratorIsWarnedAboutAndLeftOut) {
    const struct {
        const char* type;
        // The rest of the warning after the generator name, compared exactly. The wording differs
        // by type, and the two plain TakeCover texts have no full stop.
        const char* text;
    } rows[] = {
        {"BBAvoid", " is not a valid Avoid pattern."},
        {"BBMoveTo", " is not a valid MoveTo pattern."},
        {"BBMedicAssist", " is not a valid MedicAssist pattern."},
        {"BBIdle", " is not a valid Idle pattern."},
        {"BBScout", " is not a valid Scout pattern."},
        {"BBFire", " is not a valid Fire pattern."},
        {"BBFire3d", " is not a valid Fire pattern."},
        {"BBFireInfantery", " is not a valid FireInfantery plan generator."},
        {"BBFireLargeBore", " is not a valid Fire pattern."},
        {"BBFireDriver", " is not a valid Fire pattern."},
        {"BBRoam", " is not a valid Roam pattern."},
        {"BBTakeCover", " is not a valid TakeCover pattern"},
        {"BBTakeCoverInfantry", " is not a valid TakeCover pattern"},
        {"BBTakeCover3d", " is not a valid TakeCover3d pattern."},
        {"BBBailOut", " is not a valid BailOut pattern."},
        {"BBChange", " is not a valid Change pattern."},
        {"BBChangeLandingCraft", " is not a valid ChangeLandingCraft pattern."},
        {"BBChangeTeleport", " is not a valid ChangeTeleport pattern."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        AssertCapture capture;
        // The class's own name is no accepted generator name.
        auto made = make(row.type, "BBPGotoWaypointSoldier");
        // A bad generator name does not stop the build: the behaviour exists, has no generator,
        // and one warning is printed. BBMoveToFixed and BBFireUnarmed are not in the list because
        // they build no generator from any name in these tests.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getPlanGenerator(), nullptr);
        EXPECT_EQ(capture.output(), std::string("\nSTREAM_WARNING: BBPGotoWaypointSoldier") + row.text);
    }
}

TEST_F(Vocabulary, CreateChecksInOrder) {
    {
        AssertCapture capture;  // an unknown behaviour name fails first and prints nothing
        // The curve is wrong as well, yet no curve warning appears, which shows that the behaviour
        // name is checked first and ends the call.
        EXPECT_EQ(make("BBIdle", "BBPIdle2d", 1, 0, "Nobody", "NoCurve"), nullptr);
        EXPECT_EQ(lastError, "Error: Behaviour 'Nobody' doesn't exist");
        EXPECT_EQ(capture.output(), "");
    }
    {
        AssertCapture capture;  // an unknown curve is warned about, then the type is checked
        // Type names are matched with their case, so "bbidle" is unknown. The curve warning is
        // already out by then, and the null result comes from the type.
        EXPECT_EQ(make("bbidle", "BBPIdle2d", 1, 0, "Idle", "NoCurve"), nullptr);
        EXPECT_EQ(lastError, "AIConsole::constructBehaviour, internal error");
        EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: NoCurve is an unknown urgency curve.");
    }
    {
        AssertCapture capture;
        // An unknown curve alone is not fatal: the behaviour is built with a null curve, which its
        // users must expect.
        auto made = make("BBIdle", "BBPIdle2d", 1, 0, "Idle", "NoCurve");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getUrgeCurve(), nullptr);
        EXPECT_EQ(made->getId(), 0);
    }
    const struct {
        int priority, mask;
        // The priority is stored in one byte, so it wraps modulo 256: 256 becomes 0, 300 becomes
        // 44 and 257 becomes 1.
        unsigned char byte;
        std::vector<int> bits;
    } rows[] = {
        {256, 0, 0, {}},
        {300, 5, 44, {0, 2}},
        {257, int(0x80000001u), 1, {0, 31}},
        {2, -1, 2,
         [] {
             std::vector<int> all;
             for (int k = 0; k < 32; ++k) all.push_back(k);
             return all;
         }()},
    };
    for (const auto& row : rows) {
        auto made = make("BBFire", "BBPFire2d", row.priority, row.mask);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getPriority(), row.byte);
        EXPECT_EQ(bitsOf(*made), row.bits);
    }
}

TEST_F(Vocabulary, CurvesAndTheManagersLife) {
    // The linear curve is 2x - 1 with a floor at 0: x = 1 gives 1, and x = 0.25 gives -0.5, which
    // is raised to 0.
    EXPECT_EQ(manager.createUCLinear("Rise", 2.0f, -1.0f), "UCLinear created");
    // With these numbers the curve is 1 / (x + 1) - 0.25: x = 0 gives 0.75, x = 1 gives 0.25 and x
    // = 3 gives exactly 0.
    EXPECT_EQ(manager.createUCXInverse("Fall", 1.0f, 1.0f, 1.0f, -0.25f), "UCXInverse created");
    const struct {
        const char* curve;
        float x, y;
    } rows[] = {{"One", 7.0f, 1.0f},   {"Rise", 1.0f, 1.0f}, {"Rise", 0.25f, 0.0f},
                {"Fall", 0.0f, 0.75f}, {"Fall", 3.0f, 0.0f}, {"Fall", 1.0f, 0.25f}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(manager.getUrgeCurve(row.curve)->calculate(row.x), row.y) << row.curve;
    // A name defined again points at the new curve; behaviours built before keep the old one.
    auto before = make("BBIdle", "BBPIdle2d", 1, 0, "Idle");
    EXPECT_EQ(manager.createUCConstant("One", 0.5f), "UCConstant created");
    EXPECT_FLOAT_EQ(manager.getUrgeCurve("One")->calculate(0.0f), 0.5f);
    // Redefining a name must not free the earlier curve, because behaviours hold a plain pointer
    // to it and not its name.
    EXPECT_FLOAT_EQ(before->getUrgeCurve()->calculate(0.0f), 1.0f);
    // The behaviour goes before manager.reset() is called, so none is left pointing at a curve
    // that the manager drops.
    before.reset();

    EXPECT_EQ(BotBehaviourManager::getInstance(), &manager);
    // A reset forgets the behaviour names and curves but keeps the registered types, so new
    // behaviours can be made once their names are set again.
    EXPECT_TRUE(manager.reset());
    EXPECT_EQ(manager.getBehaviourId("Idle"), -1);
    EXPECT_EQ(manager.getUrgeCurve("One"), nullptr);
    EXPECT_EQ(manager.getTypeNames().size(), 20u);
    manager.setBehaviourName(0, "Idle");
    // The curve "One" went with the reset, so this behaviour is built without one. As with any
    // unknown curve name, that is no reason to refuse it.
    EXPECT_NE(make("BBIdle", "BBPIdle2d", 1, 0, "Idle"), nullptr);

    AssertCapture capture;
    {
        BotBehaviourManager second;
        // A second manager is reported but still becomes the current instance, in place of the
        // first, which is alive all along.
        EXPECT_EQ(BotBehaviourManager::getInstance(), &second);
    }
    // Counted after the second manager is gone, so neither its destruction nor anything else in
    // its life adds a report to the one from its construction.
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "m_instance == 0");
    EXPECT_EQ(capture.get()[0].message, "Singleton can't be initialied more than one time");
    EXPECT_EQ(capture.get()[0].path, "AI/BotBehaviourManager");
}

// A behaviour whose stored values the test sets, counting its quotient checks; it tracks objects.
class Probe final : public BotBehaviour {
public:
    // Builds a behaviour with priority 0, no bits and no curve. allocateObjects() is what gives it
    // an object table; without one getObject() answers 0xFFFFFFFF, as the plain behaviour in a
    // later test shows.
    explicit Probe(unsigned char id, PlanGenerator* generator = nullptr, float* inhibitors = nullptr)
        : BotBehaviour(id, 0, generator, {}, nullptr, inhibitors) {
        allocateObjects();
    }
    ~Probe() override = default;
    // Sets active and current urgency separately. The active value can only be reached by copying
    // the current one, so the order matters: set(bot, 0.5, 0.7) stores 0.5, copies it to active,
    // then overwrites the current value with 0.7.
    void set(Bot* bot, float active, float urgency, bool changed = true) {
        setUrgency(bot, active);
        updateActiveUrgency(bot);
        setUrgency(bot, urgency);
        setChangedTarget(bot, changed);
    }
    void target(Bot* bot, unsigned object) { setObject(bot, object); }
    // Counts and then defers to the base. hasChanged() in the base reaches this through the
    // virtual call, so the count tells whether it looked at the quotient at all.
    bool quotientChanged(Bot* bot, float low, float high) override {
        ++quotientChecks;
        return BotBehaviour::quotientChanged(bot, low, high);
    }
    int quotientChecks = 0;
};

// A generator that answers as told and records how it was called.
class Scripted final : public BBPPattern {
public:
    // Reuse hands back the bot's held plan, Nothing answers null, and Fresh builds a new plan.
    enum Answer { Reuse, Nothing, Fresh };
    explicit Scripted(int id) : BBPPattern(id) {}
    BotScript* createPlan(Bot* bot) override {
        ++calls;
        // Notes the plan's owner before answering, because the behaviour takes the plan back as
        // soon as this call returns and the loan could no longer be seen.
        ownerOnEntry = bot->getPlan() != nullptr ? bot->getPlan()->getOwner() : nullptr;
        if (answer == Reuse) return bot->getPlan();
        if (answer == Nothing) return nullptr;
        // The new plan is stamped with this generator's id, which is how the test tells it from
        // the plan the bot already holds.
        return adopt(new BAPAResetControls(true, true, true, getId()));
    }
    Answer answer = Fresh;
    int calls = 0;
    const void* ownerOnEntry = nullptr;
};

TEST(UrgeCurves, ValuesAndTheirFloor) {
    const float nan = std::nanf("");
    // The linear curve is 1 - 0.1x, so x = 5 gives 0.5 and x = 20 gives -1, raised to 0. The
    // broken curve has a NaN as its offset.
    UCLinear linear(-0.1f, 1.0f), flat(0.0f, 0.0f), broken(1.0f, nan);
    // 1 / (x + 1) with nothing subtracted: 1 at x = 0 and 0.5 at x = 1.
    UCXInverse inverse(1.0f, 1.0f, 1.0f, 0.0f);
    UCConstant constant(0.3f);
    const struct {
        UrgeCurve* curve;
        float x, y;
    } rows[] = {{&linear, 0.0f, 1.0f},  {&linear, 5.0f, 0.5f},    {&linear, 20.0f, 0.0f},  {&inverse, 0.0f, 1.0f},
                {&inverse, 1.0f, 0.5f}, {&constant, -7.0f, 0.3f}, {&constant, 1e6f, 0.3f}, {&flat, 3.0f, 0.0f}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(row.curve->calculate(row.x), row.y) << row.x;
    // The value comparison above treats -0 and +0 as equal, so the sign of the floor is checked by
    // itself.
    EXPECT_FALSE(std::signbit(flat.calculate(3.0f)));
    // A NaN must come through the floor as it is. Raising it to 0 would turn a broken curve into
    // an ordinary lack of urgency.
    EXPECT_TRUE(std::isnan(broken.calculate(1.0f)));  // no number passes as it is
}

// Start and reset values, the quotient band, and the order of the change checks.
TEST_F(Vocabulary, BehaviourBaseValues) {
    Probe probe(2);
    IdBot bots[] = {IdBot(0), IdBot(1), IdBot(2), IdBot(3)};
    for (IdBot& bot : bots) {
        EXPECT_TRUE(probe.hasChangedTarget(&bot));
        // The starting active urgency is 0.00001, ten times smaller than the 0.0001 that reset()
        // leaves, so a fresh behaviour and a reset one can be told apart.
        EXPECT_FLOAT_EQ(probe.getActiveUrgency(&bot), 0.00001f);
        EXPECT_EQ(probe.getUrgency(&bot), 0.0f);
        EXPECT_EQ(probe.getObject(bot.mId), 0xFFFFFFFFu);
    }
    EXPECT_FALSE(probe.isParallel(0));
    // The base applies to whatever it is asked about and does not look at the bot, so null is
    // enough here.
    EXPECT_TRUE(probe.isAplicable(nullptr));
    // A behaviour is the end of a chain of mergers, so the generator it reports as chosen is
    // itself.
    EXPECT_EQ(probe.getChosenGenerator(), &probe);
    BotBehaviour plain(1, 0);
    EXPECT_EQ(plain.getObject(0), 0xFFFFFFFFu);  // no objects table

    IdBot& bot = bots[1];
    const float nan = std::nanf("");
    // The quotient is current over active urgency, and both ends of the band count as unchanged:
    // with active 1, 0.87 and 1.15 are no change while 0.86 and 1.16 are. Two zeros are no change,
    // a zero on one side is, and a NaN on either side never is.
    const struct {
        float active, urgency;
        bool changed;
    } rows[] = {{0.0f, 0.0f, false},  {0.0f, 0.5f, true},   {1.0f, 0.0f, true},
                {1.0f, 0.87f, false}, {1.0f, 1.15f, false}, {1.0f, 0.86f, true},
                {1.0f, 1.16f, true},  {1.0f, nan, false},   {nan, 1.0f, false}};
    for (const auto& row : rows) {
        // The target counts as changed by default here, so hasChanged() is decided by the quotient
        // and must agree with quotientChanged().
        probe.set(&bot, row.active, row.urgency);
        EXPECT_EQ(probe.quotientChanged(&bot, 0.87f, 1.15f), row.changed) << row.active << " " << row.urgency;
        EXPECT_EQ(probe.hasChanged(&bot, 0.87f, 1.15f), row.changed);
    }
    // An unchanged target answers no change without looking at the quotient.
    probe.set(&bot, 1.0f, 2.0f, false);
    // Cleared because the rows above have already counted their own checks.
    probe.quotientChecks = 0;
    EXPECT_FALSE(probe.hasChanged(&bot, 0.87f, 1.15f));
    EXPECT_EQ(probe.quotientChecks, 0);
    // The quotient 2 / 1 lies well above 1.15, so the false answer before came from the unchanged
    // target alone.
    EXPECT_TRUE(probe.quotientChanged(&bot, 0.87f, 1.15f));

    // Reset: urgency 0, active 0.0001, target changed, no object; other bots keep theirs.
    probe.set(&bot, 0.5f, 0.7f, false);
    // Objects are kept per bot: bot 1 gets 7 and bot 2 gets 9, so that the reset of bot 1 can be
    // seen to spare its neighbour.
    probe.target(&bot, 7);
    probe.target(&bots[2], 9);
    probe.reset(&bot);
    EXPECT_EQ(probe.getUrgency(&bot), 0.0f);
    EXPECT_FLOAT_EQ(probe.getActiveUrgency(&bot), 0.0001f);
    EXPECT_TRUE(probe.hasChangedTarget(&bot));
    EXPECT_EQ(probe.getObject(1), 0xFFFFFFFFu);
    EXPECT_EQ(probe.getObject(2), 9u);
}

// Bot ids outside the tables: reported once per object, answered neutrally, nothing written.
TEST_F(Vocabulary, BotsOutsideTheTablesAreReportedOnceAndChangeNothing) {
    auto* generator = new BBPIdle2d(2);
    Probe probe(2, generator);
    // The tables hold 4 bots, so 3 is the last valid id, 4 the first beyond the end, and -1 tries
    // the lower side.
    IdBot inside(3), outside(4), negative(-1);
    AssertCapture capture;
    // Initiates a valid bot first; at the end its flag must have survived the calls with ids
    // outside the table.
    generator->forceInitiated(&inside);
    // The second round repeats each call, to show that the warnings are not printed again.
    for (int round = 0; round < 2; ++round) {
        for (IdBot* bot : {&outside, &negative}) {
            EXPECT_EQ(probe.calculateUrgency(bot, true, 1.0f), 0.0f);
            // Nothing can be stored for such a bot, so the reads that follow must give neutral
            // answers: 0, false or no object, and never the 1.0 and 2.0 passed in.
            probe.set(bot, 1.0f, 2.0f);
            EXPECT_EQ(probe.getUrgency(bot), 0.0f);
            EXPECT_EQ(probe.getActiveUrgency(bot), 0.0f);
            EXPECT_EQ(probe.updateActiveUrgency(bot), 0.0f);
            EXPECT_FALSE(probe.hasChangedTarget(bot));
            EXPECT_FALSE(probe.quotientChanged(bot, 0.87f, 1.15f));
            probe.reset(bot);
            EXPECT_EQ(probe.generatePlan(bot), nullptr);
            EXPECT_EQ(probe.getObject(bot->mId), 0xFFFFFFFFu);
        }
        generator->forceInitiated(&outside);
        // The request to initiate was dropped, so the flag still reads false.
        EXPECT_FALSE(generator->isInitiated(&outside));
    }
    EXPECT_TRUE(generator->isInitiated(&inside));
    // The behaviour and its generator each print one warning, for bot 4, which came first. Bot -1
    // stays silent because each object has used up its single report by then.
    EXPECT_EQ(capture.output(),
              "\nSTREAM_WARNING: Bot id 4 is outside the 4 bots of behaviour 2"
              "\nSTREAM_WARNING: Bot id 4 is outside the 4 bots of plan generator 2");
}

// The plan's way from the behaviour to the generator and back.
TEST_F(Vocabulary, GeneratePlanHandsThePlanOverAndBack) {
    auto* generator = new Scripted(5);
    Probe probe(5, generator);
    IdBot bot(3);
    AssertCapture capture;
    // Gives the bot a plan as a running behaviour would: owned by the behaviour and held by the
    // bot. Its creator id is 9, so it cannot be mistaken for one from generator 5.
    const auto holdPlan = [&] {
        auto* plan = new BAPAResetControls(true, false, false, 9);
        plan->setOwner(&probe);
        bot.setPlan(plan);
        return plan;
    };
    // Without this flag generatePlan() would destroy the held plan and return null, which is the
    // case at the end of this test.
    generator->forceInitiated(&bot);
    // The plan lock keeps the held plan and asks the generator nothing.
    BotScript* held = holdPlan();
    bot.setPlanLock(true);
    EXPECT_EQ(probe.generatePlan(&bot), held);
    EXPECT_EQ(generator->calls, 0);
    bot.setPlanLock(false);
    // Reused: lent to the generator, back with the behaviour.
    generator->answer = Scripted::Reuse;
    EXPECT_EQ(probe.generatePlan(&bot), held);
    // The generator owned the held plan while it was asked, which lets it destroy the plan if it
    // has to. The behaviour takes it back afterwards whatever the answer was.
    EXPECT_EQ(generator->ownerOnEntry, generator);
    EXPECT_EQ(held->getOwner(), &probe);
    // No plan: the held one is the behaviour's again.
    generator->answer = Scripted::Nothing;
    EXPECT_EQ(probe.generatePlan(&bot), nullptr);
    EXPECT_EQ(held->getOwner(), &probe);
    // A new plan: both are the behaviour's.
    generator->answer = Scripted::Fresh;
    // generatePlan() returns the new plan but does not install it: the bot still holds the old
    // one, so two plans exist until somebody destroys one.
    BotScript* fresh = probe.generatePlan(&bot);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->getOwner(), &probe);
    EXPECT_EQ(held->getOwner(), &probe);
    EXPECT_EQ(dynamic_cast<BAPStatement*>(fresh)->getCreatorId(), 5);
    // The bot never got this plan, so the test frees it, naming the behaviour as its current
    // owner.
    fresh->destroyByOwner(&probe);
    EXPECT_EQ(capture.output(), "");
    EXPECT_TRUE(capture.get().empty());
    // Not initiated: the warning with id and name, the held plan destroyed.
    const unsigned freeResets = BAPAResetControls::s_pool.countFree();
    generator->unInit(&bot);
    // Kept to show that a generator that is not initiated is not even asked for a plan.
    const int calls = generator->calls;
    EXPECT_EQ(probe.generatePlan(&bot), nullptr);
    EXPECT_EQ(generator->calls, calls);
    EXPECT_EQ(bot.getPlan(), nullptr);
    EXPECT_EQ(BAPAResetControls::s_pool.countFree(), freeResets + 1);
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Plan generator is not initiated: 5 " + bot.getName());
    EXPECT_TRUE(capture.get().empty());
    // A behaviour without a generator stays inert.
    Probe inert(6);
    holdPlan();
    // The right old owner is named, so the switch causes no report, and the inert behaviour then
    // owns the plan as in normal running.
    bot.getPlan()->switchOwner(&probe, &inert);
    EXPECT_EQ(inert.calculateUrgency(&bot, true, 2.0f), 0.0f);
    EXPECT_EQ(inert.generatePlan(&bot), nullptr);
    // Without a generator the held plan is left alone, so the test destroys it and then clears the
    // bot's pointer, which would otherwise dangle.
    bot.getPlan()->destroyByOwner(&inert);
    bot.setPlan(nullptr);
}

// The generators' flags per bot, their kinds, and the idle generator's steps.
TEST_F(Vocabulary, GeneratorFlagsKindsAndBuildingSteps) {
    BBPIdleInfantery idle(4);
    IdBot bots[] = {IdBot(0), IdBot(1), IdBot(2), IdBot(3)};
    for (IdBot& bot : bots) EXPECT_FALSE(idle.isInitiated(&bot));
    for (IdBot& bot : bots) idle.forceInitiated(&bot);
    // Only the last bot's flag is cleared, set and cleared again. The other three must keep
    // theirs, which shows that one bot's change does not reach its neighbours.
    idle.unInit(&bots[3]);
    idle.forceInitiated(&bots[3]);
    idle.unInit(&bots[3]);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(idle.isInitiated(&bots[i]));
    EXPECT_FALSE(idle.isInitiated(&bots[3]));
    EXPECT_EQ(BBPIdle2d(0).getType(), 1);
    EXPECT_EQ(BBPIdle3d(0).getType(), 2);
    EXPECT_EQ(idle.getType(), 3);
    EXPECT_EQ(BBPRoam2d(0).getRoamType(), 1);
    EXPECT_EQ(BBPRoam3d(0).getRoamType(), 2);

    IdBot& bot = bots[3];
    AssertCapture capture;
    // Not initiated while the bot holds a plan: the plan goes, no plan comes.
    auto* held = new BAPAResetControls(true, true, true, 4);
    // createPlan() is called directly here, with no behaviour to lend the plan, so the generator
    // has to own it beforehand in order to destroy it.
    held->setOwner(&idle);
    bot.setPlan(held);
    const unsigned freeResets = BAPAResetControls::s_pool.countFree();
    EXPECT_EQ(idle.createPlan(&bot), nullptr);
    // The bot's pointer is cleared along with the destroy, so nobody can reach the freed plan
    // through the bot.
    EXPECT_EQ(bot.getPlan(), nullptr);
    EXPECT_EQ(BAPAResetControls::s_pool.countFree(), freeResets + 1);
    // Initiated: a plan stamped with its id and owned by it; kept while valid, rebuilt when not.
    idle.forceInitiated(&bot);
    BotScript* plan = idle.createPlan(&bot);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(dynamic_cast<BAPStatement*>(plan)->getCreatorId(), 4);
    EXPECT_EQ(plan->getOwner(), &idle);
    // createPlan() does not install its result, so the test hands the plan to the bot before
    // asking again.
    bot.setPlan(plan);
    // While hasPlan() answers true the generator returns the very same plan instead of building a
    // second one.
    EXPECT_EQ(idle.createPlan(&bot), plan);
    bot.valid = false;
    BotScript* rebuilt = idle.createPlan(&bot);
    // The address is not compared with the old plan's, which is already freed: the pool may well
    // give the same block out again.
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(bot.getPlan(), nullptr);  // the invalid plan was destroyed
    EXPECT_EQ(rebuilt->getOwner(), &idle);
    // The rebuilt plan was never given to the bot, so the test frees it; the plan before it is
    // already gone.
    rebuilt->destroyByOwner(&idle);
    EXPECT_TRUE(capture.get().empty());
    EXPECT_EQ(capture.output(), "");
}

// One line per node: its class, what it was made with, and its creator id; children indented.
// A node is a statement or a condition.
struct PlanNode {
    const BAPStatement* statement = nullptr;
    const BAPCondition* condition = nullptr;
};
// The overload is chosen by the pointer's declared type, so a null of either type is accepted and
// becomes an empty node.
PlanNode node(const BAPStatement* s) { return {s, nullptr}; }
PlanNode node(const BAPCondition* c) { return {nullptr, c}; }

// Writes a node's own line and then its children, depth first, two spaces further in per level. A
// dynamic_cast of a null pointer gives null, so a condition node falls through the statement cases
// until its own, and an unknown class prints "?".
void listPlan(PlanNode at, int depth, std::string& out) {
    std::string line(size_t(depth) * 2, ' ');
    const auto b = [](bool v) { return v ? "true" : "false"; };
    std::vector<PlanNode> children;
    const BAPStatement* statement = at.statement;
    const BAPCondition* condition = at.condition;
    if (statement == nullptr && condition == nullptr) {
        line += "null";
    } else if (auto* n = dynamic_cast<const BAPIWMoveTo*>(statement)) {
        // Coordinates are cut to whole numbers, which keeps the expected text free of float
        // formatting; 12.0 prints as 12.
        line +=
            "BAPIWMoveTo(" + std::to_string(int(n->getTargetPos().x)) + ") info " + std::to_string(n->getInfoType());
        children = {node(n->getStatement())};
    } else if (auto* n = dynamic_cast<const BAPCombinerSerial*>(statement)) {
        line += "BAPCombinerSerial";
        for (const BAPStatement* child : n->getStatements()) children.push_back(node(child));
    } else if (auto* n = dynamic_cast<const BAPCombinerParallel*>(statement)) {
        line += std::string("BAPCombinerParallel(") + b(n->getWaitForAll()) + ")";
        for (const BAPStatement* child : n->getStatements()) children.push_back(node(child));
    } else if (auto* n = dynamic_cast<const BAPFlowCWhile*>(statement)) {
        line += std::string("BAPFlowCWhile(") + b(n->getTestBetweenIterations()) + ")";
        children = {node(n->getCondition()), node(n->getLoopStatement())};
    } else if (auto* n = dynamic_cast<const BAPFlowCIf*>(statement)) {
        line += std::string("BAPFlowCIf(") + b(n->getReevaluate()) + ")";
        // The order is condition, true branch, false branch. A missing branch is still listed, as
        // "null", so the position tells which one it is.
        children = {node(n->getCondition()), node(n->getTrueStatement()), node(n->getFalseStatement())};
    } else if (auto* n = dynamic_cast<const BAPFlowCWait*>(statement)) {
        line += "BAPFlowCWait";
        children = {node(n->getCondition())};
    } else if (auto* n = dynamic_cast<const BAPAResetControls*>(statement)) {
        line += std::string("BAPAResetControls(") + b(n->resetMove()) + "," + b(n->resetLook()) + "," +
                b(n->resetTrigger()) + ")";
    } else if (auto* n = dynamic_cast<const BAPAMoveToDirect*>(statement)) {
        // Prints the z coordinate, both speeds, the control mask in decimal and the emergency
        // flag: z = 5 with 0x400 gives "5,4,2,1024,true".
        line += "BAPAMoveToDirect(" + std::to_string(int(n->getCoordinate()->z)) + "," +
                std::to_string(int(n->getMaxSpeed())) + "," + std::to_string(int(n->getMaxArriveSpeed())) + "," +
                std::to_string(n->getControls()) + "," + b(n->getIsEmergencyMove()) + ")";
        children = {node(n->getBreakCondition())};
    } else if (auto* n = dynamic_cast<const BAPASoldierPose*>(statement)) {
        line += "BAPASoldierPose(" + std::to_string(int(n->getNormalPose())) + ")";
        children = {node(n->getRunCondition())};
    } else if (dynamic_cast<const BAPAUpdateVehicle*>(statement) != nullptr) {
        line += "BAPAUpdateVehicle";
    } else if (auto* n = dynamic_cast<const BAPBoleanOp*>(condition)) {
        // evaluate() is not const, so the const of the listing is cast away for this one call.
        auto* c = const_cast<BAPBoleanOp*>(n);
        // An operator that is neither And nor Or is printed as BAPConNot, so a further kind of
        // operator needs a case here.
        const char* kind = dynamic_cast<const BAPConAnd*>(n)  ? "BAPConAnd"
                           : dynamic_cast<const BAPConOr*>(n) ? "BAPConOr"
                                                              : "BAPConNot";
        // The operator is evaluated without a bot. That works because the leaves in this tree are
        // the constant conditions BAPConTrue and BAPConFalse, or there are none.
        line += std::string(kind) + " = " + b(c->evaluate(nullptr));
        for (const BAPCondition* child : n->getConditions()) children.push_back(node(child));
    } else if (dynamic_cast<const BAPConTrue*>(condition) != nullptr) {
        line += "BAPConTrue";
    } else if (dynamic_cast<const BAPConFalse*>(condition) != nullptr) {
        line += "BAPConFalse";
    } else {
        line += "?";
    }
    // A creator id of -1 is not printed, and conditions have no creator id to print.
    if (statement != nullptr && statement->getCreatorId() != -1)
        line += " #" + std::to_string(statement->getCreatorId());
    out += line + "\n";
    for (PlanNode child : children) listPlan(child, depth + 1, out);
}

// A plan tree keeps what it was built with, stamps the creator id on statements only, and goes
// back to its pools whole when its owner destroys it.
TEST(PlanNodes, ATreeKeepsItsArgumentsAndFreesItsChildren) {
    int owner = 0;
    const auto build = [&owner] {
        // The first step goes in through the constructor's list and later ones through
        // addStatement(), so both ways of filling a combiner are covered.
        std::list<BAPStatement*> steps = {new BAPAResetControls(true, false, true, 7)};
        auto* serial = new BAPCombinerSerial(steps, 7);
        // True and not false, so the listing must show true for both the And and the Not.
        auto* both = new BAPConAnd;
        both->addCondition(new BAPConTrue);
        both->addCondition(new BAPConNot(new BAPConFalse));
        serial->addStatement(new BAPFlowCWhile(both, new BAPAUpdateVehicle(7), 7));
        auto* parallel = new BAPCombinerParallel(7, false);
        // An Or with no conditions holds nothing that could be true, so it evaluates to false.
        parallel->addStatement(new BAPFlowCWait(new BAPConOr, 7));
        parallel->addStatement(new BAPASoldierPose(SPCrouching, new BAPConTrue, 7));
        parallel->addStatement(new BAPAMoveToDirect(nullptr, vosk::zarn::Pos3(1.0f, 0.0f, 5.0f), 4.0f, 2.0f,
                                                    new BAPConFalse, 0x400, 7, true));
        // The true branch is the parallel combiner and the false branch is null, which the tree
        // has to carry without trouble.
        serial->addStatement(new BAPFlowCIf(new BAPConOr, parallel, nullptr, 7, true));
        BotScript* plan = new BAPIWMoveTo(vosk::zarn::Pos3(12.0f, 0.0f, 3.0f), serial, 7);
        // Only the root gets an outside owner; the nodes below it belong to their parents.
        plan->setOwner(&owner);
        return plan;
    };
    // A pool's free count grows when it takes a new chunk, so one full build and destroy comes
    // first. Without it the counts before and after the checked run could differ though nothing
    // had leaked.
    build()->destroyByOwner(&owner);  // the pools have their chunks now
    // One entry for each pooled class in the tree. A class newly added to the tree needs its pool
    // here too, or a leak of it would go unseen.
    const auto freeBlocks = [] {
        return std::vector<unsigned>{BAPIWMoveTo::s_pool.countFree(),         BAPCombinerSerial::s_pool.countFree(),
                                     BAPCombinerParallel::s_pool.countFree(), BAPFlowCWhile::s_pool.countFree(),
                                     BAPFlowCIf::s_pool.countFree(),          BAPFlowCWait::s_pool.countFree(),
                                     BAPAUpdateVehicle::s_pool.countFree(),   BAPAResetControls::s_pool.countFree(),
                                     BAPConAnd::s_pool.countFree(),           BAPConOr::s_pool.countFree(),
                                     BAPConNot::s_pool.countFree(),           BAPConTrue::s_pool.countFree(),
                                     BAPConFalse::s_pool.countFree(),         BAPASoldierPose::s_pool.countFree(),
                                     BAPAMoveToDirect::s_pool.countFree()};
    };
    const std::vector<unsigned> before = freeBlocks();
    auto* plan = static_cast<BAPStatement*>(build());
    // Shows that building draws on the pools, without which the equality at the end would prove
    // nothing.
    EXPECT_NE(freeBlocks(), before);
    EXPECT_EQ(plan->getId(), BAPSTInfoWrapper);
    std::string listed;
    listPlan(node(plan), 0, listed);
    EXPECT_EQ(listed,
              "BAPIWMoveTo(12) info 1 #7\n"
              "  BAPCombinerSerial #7\n"
              "    BAPAResetControls(true,false,true) #7\n"
              "    BAPFlowCWhile(true) #7\n"
              "      BAPConAnd = true\n"
              "        BAPConTrue\n"
              "        BAPConNot = true\n"
              "          BAPConFalse\n"
              "      BAPAUpdateVehicle #7\n"
              "    BAPFlowCIf(true) #7\n"
              "      BAPConOr = false\n"
              "      BAPCombinerParallel(false) #7\n"
              "        BAPFlowCWait #7\n"
              "          BAPConOr = false\n"
              "        BAPASoldierPose(2) #7\n"
              "          BAPConTrue\n"
              "        BAPAMoveToDirect(5,4,2,1024,true) #7\n"
              "          BAPConFalse\n"
              "      null\n");
    AssertCapture capture;
    plan->destroyByOwner(&owner);
    EXPECT_TRUE(capture.get().empty());
    // Equal counts in each pool mean that the one destroy at the root gave back the nodes at every
    // depth.
    EXPECT_EQ(freeBlocks(), before);
}

// A factory refuses an id a byte cannot hold, for every kind of factory.
TEST_F(Vocabulary, FactoriesRefuseIdsBeyondAByte) {
    // One kind with a generator and no bits, one with neither, and one with both, so that the
    // different ways to build a behaviour each meet the check.
    for (const char* kind : {"BBIdle", "BBMoveToFixed", "BBFire"}) {
        BBCreateFunction* factory = manager.getCreateFunction(kind);
        ASSERT_NE(factory, nullptr);
        // Cut to a byte these would become 44, 0 and 255 and pass for other behaviours, so they
        // are refused rather than wrapped.
        for (int id : {300, 256, -1}) {
            AssertCapture capture;
            std::string pattern = "BBPIdle2d";
            // The factory is called directly, past the name lookup in create(), so the range check
            // has to be its own.
            EXPECT_EQ((*factory)(id, pattern, 1, {}, nullptr, inhibitors), nullptr);
            EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Behaviour id " + std::to_string(id) +
                                            " is outside 0 to 255: no behaviour made");
        }
    }
    std::string pattern = "BBPIdle2d";
    // 255 is the largest id that fits. The priority 300 is treated differently: it wraps to 44
    // instead of being refused.
    std::unique_ptr<BotBehaviour> edge((*manager.getCreateFunction("BBIdle"))(255, pattern, 300, {}, nullptr, nullptr));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getId(), 255);
    EXPECT_EQ(edge->getPriority(), 300 - 256);  // the priority keeps its byte
}

// A generator of fixed answers.
class Fixed final : public UrgencyGenerator {
public:
    explicit Fixed(float urgency, bool target = false, bool quotient = false)
        : mUrgency(urgency), mTarget(target), mQuotient(quotient) {}
    float getUrgency(Bot*) override { return mUrgency; }
    float getActiveUrgency(Bot*) override { return mActive; }
    // Makes the current urgency the active one, as a behaviour does, and counts the calls so that
    // a test can see whether a merger reached each generator.
    float updateActiveUrgency(Bot*) override {
        ++updates;
        return mActive = mUrgency;
    }
    bool hasChangedTarget(Bot*) override { return mTarget; }
    bool quotientChanged(Bot*, float, float) override { return mQuotient; }
    // Both must hold here, just as for a behaviour, while a merger combines its generators'
    // answers by a rule of its own.
    bool hasChanged(Bot*, float, float) override { return mTarget && mQuotient; }
    UrgencyGenerator* getChosenGenerator() override { return this; }
    // Only counts; the fixed answers are left as they are.
    void reset(Bot*) override { ++resets; }
    float mUrgency, mActive = 0.0f;
    bool mTarget, mQuotient;
    int updates = 0, resets = 0;
};

TEST(UrgencyMerger, MaximumSelection) {
    IdBot bot(0);
    Fixed a(0.3f), b(0.7f), c(0.7f);
    // The null slot must be skipped, and b and c tie at 0.7 to show which of two equals is taken.
    UrgencyGenerator* slots[] = {&a, nullptr, &b, &c};
    float weights[4] = {};
    UrgencyMerger merger(4, weights, slots);
    EXPECT_EQ(merger.getSize(), 4);
    // The merger keeps the caller's array and does not copy it, so the array has to live as long
    // as the merger.
    EXPECT_EQ(merger.getWeights(), weights);
    // Before the first decision nothing is chosen, so the urgency is 0 whatever the generators
    // would answer.
    EXPECT_EQ(merger.getUrgency(&bot), 0.0f);
    EXPECT_FLOAT_EQ(merger.updateActiveUrgency(&bot), 0.7f);
    // On a tie the earlier slot wins, so a later generator needs a strictly higher urgency to take
    // over.
    EXPECT_EQ(merger.getChosenGenerator(), &b);
    EXPECT_FLOAT_EQ(merger.getActiveUrgency(&bot), 0.7f);
    // Each generator was updated once, the losers included, so their active urgencies stay current
    // as well.
    EXPECT_EQ(a.updates + b.updates + c.updates, 3);
    merger.reset(&bot);
    EXPECT_EQ(a.resets + b.resets + c.resets, 3);
    EXPECT_EQ(merger.getChosenGenerator(), &b);  // the choice stays

    // No choice: reported at the first such decision only, however many follow, also after the
    // bot had a choice again in between (a bot beyond its behaviours' tables has none at every
    // decision).
    a.mUrgency = b.mUrgency = c.mUrgency = 0.0f;
    {
        AssertCapture capture;
        for (int decision = 0; decision < 3; ++decision) {
            EXPECT_EQ(merger.updateActiveUrgency(&bot), 0.0f);
            EXPECT_EQ(merger.getChosenGenerator(), nullptr);
            EXPECT_EQ(merger.getActiveUrgency(&bot), 0.0f);
        }
        // Three decisions, one report: the merger remembers that it has already spoken.
        ASSERT_EQ(capture.get().size(), 1u);
        EXPECT_EQ(capture.get()[0].expression, "mpMaxGenerator != __null");
        EXPECT_EQ(capture.get()[0].message, "No valid generator, all NULL.");
        EXPECT_EQ(capture.get()[0].path, "AIBot/UrgencyMerger");
    }
    c.mUrgency = 0.2f;
    EXPECT_FLOAT_EQ(merger.updateActiveUrgency(&bot), 0.2f);
    EXPECT_EQ(merger.getChosenGenerator(), &c);
    {
        AssertCapture capture;
        c.mUrgency = 0.0f;
        EXPECT_EQ(merger.updateActiveUrgency(&bot), 0.0f);
        EXPECT_EQ(merger.getChosenGenerator(), nullptr);
        // The choice in between did not re-arm the report, so this second loss is silent.
        EXPECT_TRUE(capture.get().empty());
        // Makes c eligible again, so that the first merger brings a real candidate, 0.2, to the
        // nested case.
        c.mUrgency = 0.2f;
    }
    EXPECT_FLOAT_EQ(merger.updateActiveUrgency(&bot), 0.2f);

    // Nested: the chosen generator is the behaviour at the bottom.
    Fixed d(0.9f);
    UrgencyGenerator* inner[] = {&d};
    UrgencyMerger nested(1, nullptr, inner);
    // Mergers are generators themselves and can fill another merger's slots. Here 0.2 from the
    // first meets 0.9 from the second.
    UrgencyGenerator* outer[] = {&merger, &nested};
    UrgencyMerger top(2, nullptr, outer);
    EXPECT_FLOAT_EQ(top.updateActiveUrgency(&bot), 0.9f);
    // The answer is &d and not &nested: the question is passed down until a generator names
    // itself.
    EXPECT_EQ(top.getChosenGenerator(), &d);
}

TEST(UrgencyMerger, ChangeRules) {
    IdBot bot(0);
    const struct {
        // With several generators each answer is true only if all of them say so. Any target or
        // quotient change then counts as a change, so {true, false} gives changed although that
        // generator's own hasChanged() is false. With no generators both answers are true, yet
        // nothing has changed.
        std::vector<std::pair<bool, bool>> generators;  // (target, quotient)
        bool target, quotient, changed;
    } rows[] = {
        {{}, true, true, false},
        {{{true, false}}, true, false, true},
        {{{false, true}}, false, true, true},
        {{{false, false}}, false, false, false},
        {{{true, true}, {true, false}}, true, false, true},
        {{{true, true}, {false, true}}, false, true, true},
    };
    for (const auto& row : rows) {
        std::vector<std::unique_ptr<Fixed>> owned;
        // Each list starts with a null slot, so the row without generators still has size 1 and
        // the skipping of nulls is tested throughout.
        std::vector<UrgencyGenerator*> slots{nullptr};
        for (auto [target, quotient] : row.generators) {
            // Held by pointer, so the addresses stored in the slots stay valid when the vector
            // grows.
            owned.push_back(std::make_unique<Fixed>(0.5f, target, quotient));
            slots.push_back(owned.back().get());
        }
        UrgencyMerger merger(int(slots.size()), nullptr, slots.data());
        EXPECT_EQ(merger.hasChangedTarget(&bot), row.target);
        EXPECT_EQ(merger.quotientChanged(&bot, 0.87f, 1.15f), row.quotient);
        EXPECT_EQ(merger.hasChanged(&bot, 0.87f, 1.15f), row.changed);
    }
}

TEST(RandomSquareMerger, ChoosesBySquaredUrgency) {
    IdBot bot(0);
    // A fixed seed repeats the same sequence of draws, so the share measured below does not vary
    // between runs.
    vosk::zarn::Rand.setSeed(12345u);
    Fixed low(0.1f), high(0.9f);
    UrgencyGenerator* pair[] = {&low, nullptr, &high};
    RandomSquareMerger merger(3, nullptr, pair);
    int highs = 0;
    for (int i = 0; i < 10000; ++i) {
        const float result = merger.updateActiveUrgency(&bot);
        ASSERT_NE(merger.getChosenGenerator(), nullptr);
        if (merger.getChosenGenerator() == &high) {
            ++highs;
            // The result is the chosen generator's plain urgency, 0.9, and not its square, which
            // serves as the weight in the draw.
            EXPECT_FLOAT_EQ(result, 0.9f);
        }
    }
    // The squares are 0.01 and 0.81, so the high one should win 0.81 / 0.82, about 98.8 % of the
    // draws. A choice by plain urgency would give 0.9 / 1.0 = 90 % and fail.
    EXPECT_NEAR(highs / 10000.0, 0.81 / 0.82, 0.01);

    // 0.05 among a square sum of 1 (share 0.25 %) is never chosen.
    Fixed tiny(0.05f), big(std::sqrt(1.0f - 0.0025f));
    UrgencyGenerator* three[] = {&big, &tiny};
    RandomSquareMerger small(2, nullptr, three);
    for (int i = 0; i < 10000; ++i) {
        small.updateActiveUrgency(&bot);
        ASSERT_EQ(small.getChosenGenerator(), &big);
    }

    Fixed zero(0.0f);
    // A zero urgency and an empty slot leave a square sum of 0 with nothing to draw from, so the
    // choice is null and the urgency 0.
    UrgencyGenerator* none[] = {&zero, nullptr};
    RandomSquareMerger empty(2, nullptr, none);
    AssertCapture capture;
    for (int decision = 0; decision < 3; ++decision) {
        EXPECT_EQ(empty.updateActiveUrgency(&bot), 0.0f);
        EXPECT_EQ(empty.getChosenGenerator(), nullptr);
    }
    ASSERT_EQ(capture.get().size(), 1u);  // the first decision's alone
    // The expression matches the plain merger's but the path is this merger's own, so the report
    // tells which kind found no choice.
    EXPECT_EQ(capture.get()[0].path, "AIBot/RandomSquareMerger");
    EXPECT_EQ(capture.get()[0].expression, "mpMaxGenerator != __null");
}

}  // namespace
