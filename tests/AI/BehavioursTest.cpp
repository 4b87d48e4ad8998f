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

#include "AI/AISettings.h"
#include "AI/BotBehaviourManager.h"
#include "AIBot/BotMain.h"
#include "AIBot/UrgencyMerger.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviour/UrgeCurve.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;

namespace {

// A bot with nothing but its id.
class IdBot final : public BotMain {
public:
    // The id goes to the base as unsigned, so IdBot(-1) reaches BotMain as the largest unsigned
    // value, beyond the bots the settings allow; mId keeps the signed number.
    explicit IdBot(int id)
        : BotMain(nullptr, unsigned(id), nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr,
                  nullptr),
          mId(id) {}
    int mId;
};

// Settings for 4 bots and 10 behaviours, and a manager with ids 0 "Idle" and 1 "MoveTo" and the
// curve "One".
struct Vocabulary : ::testing::Test {
    // The limits are set before the first name is given, because ids are checked against them:
    // with 10 behaviours, id 10 is refused. The curve "One" must exist as well, since make() names
    // it by default and a missing curve would print a warning into the captured output.
    Vocabulary() {
        settings.setMaxNBots(4);
        settings.setNBehaviours(10);
        manager.setBehaviourName(0, "Idle");
        manager.setBehaviourName(1, "MoveTo");
        manager.createUCConstant("One", 1.0f);
    }
    // Defaults give a behaviour that create() accepts, so a test spells out just the arguments it
    // is about. A refused creation comes back as an empty pointer with the reason in lastError,
    // which the next call overwrites. The caller owns the result and should drop it while the
    // fixture's manager and inhibitors still exist.
    std::unique_ptr<BotBehaviour> make(const std::string& type, const std::string& generator, int priority = 1,
                                       int mask = 0, const std::string& behaviour = "MoveTo",
                                       const std::string& curve = "One") {
        std::string error;
        BotBehaviour* made = manager.create(behaviour, type, generator, priority, mask, curve, inhibitors, error);
        lastError = error;
        return std::unique_ptr<BotBehaviour>(made);
    }
    AISettings settings;
    BotBehaviourManager manager;
    // One entry for each of the 10 behaviours set above. Behaviours are handed this address and
    // give the same pointer back from getInhibitors(), so the array has to outlive them.
    float inhibitors[10] = {};
    std::string lastError;
};

// Copies the bit list into a vector so that it compares directly with an expected list; the order
// of the bits counts too.
std::vector<int> bitsOf(const BotBehaviour& b) { return {b.getBitList().begin(), b.getBitList().end()}; }

TEST_F(Vocabulary, NamesIdsAndTheirWarnings) {
    AssertCapture capture;
    EXPECT_EQ(manager.getBehaviourId("Fire"), -1);
    // Id 5 is named before id 3 on purpose: naming a lower id afterwards must not cut off or clear
    // the higher one.
    manager.setBehaviourName(5, "Scout");
    manager.setBehaviourName(3, "Fire");
    EXPECT_EQ(manager.getBehaviourId("Fire"), 3);
    EXPECT_EQ(manager.getBehaviourName(3), "Fire");
    EXPECT_EQ(manager.getBehaviourName(5), "Scout");  // kept when a lower id is named later
    // Id 2 was never named but lies below the highest named id, 5, so it reads as empty without a
    // warning. Id 6 further down also reads as empty, but does warn.
    EXPECT_EQ(manager.getBehaviourName(2), "");
    manager.setBehaviourName(3, "Attack");  // the old name still leads to the id
    EXPECT_EQ(manager.getBehaviourName(3), "Attack");
    EXPECT_EQ(manager.getBehaviourId("Fire"), 3);
    EXPECT_EQ(manager.getBehaviourId("Attack"), 3);
    EXPECT_EQ(manager.getBehaviourId("fire"), -1);
    // Up to here nothing may have been printed: looking up an unknown name, or one in the wrong
    // case, answers -1 silently.
    EXPECT_EQ(capture.output(), "");
    manager.setBehaviourName(10, "Ten");
    manager.setBehaviourName(-1, "Minus");
    // Id 6 is within the 10 allowed behaviours, yet reading it warns, because no id that high has
    // been named. Writing is bounded by the settings, reading by the names given so far.
    EXPECT_EQ(manager.getBehaviourName(6), "");
    EXPECT_EQ(manager.getBehaviourName(-1), "");
    // Four warnings for four calls: the refused writes to 10 and -1, then the reads of 6 and -1.
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: Illegal behaviour id\nSTREAM_WARNING: Illegal behaviour id"
                                    "\nSTREAM_WARNING: Illegal behaviour id\nSTREAM_WARNING: Illegal behaviour id");
    // A refused write leaves no trace: the name was not entered for lookup either.
    EXPECT_EQ(manager.getBehaviourId("Ten"), -1);
}

// Every type name builds its class and, from each accepted name, its generator class.
TEST_F(Vocabulary, EveryTypeBuildsItsClassAndGenerators) {
    // The expected behaviour class is a reference because each row has one; the generator class is
    // a pointer so that a row can say there is none. Both refer to type_info objects, which live
    // as long as the program.
    struct Row {
        const char* type;
        const char* generator;
        const std::type_info& behaviour;
        const std::type_info* made;  // null: none
        bool takesBits;
    };
    // Rows of one type must stay next to each other, because the count of types below compares a
    // row with just the one before it. The class built does not always carry the type's name:
    // "BBFireDriver" gives BBFireArtilleryDriver, and "BBPGotoWaypointInfantery" gives
    // BBPGotoWaypointSoldier.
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
        {"BBChangeLandingCraft", "BBPChangeLandingCraft", typeid(BBChangeLandingCraft),
         &typeid(BBPChangeLandingCraft), false},
        {"BBChangeTeleport", "BBPChangeTeleport", typeid(BBChangeTeleport), &typeid(BBPChangeTeleport), false},
    };
    std::vector<std::string> types;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.generator);
        // Adds a type once per run of equal rows, so the 31 rows shrink to 20 names.
        if (types.empty() || types.back() != row.type) types.push_back(row.type);
        AssertCapture capture;
        // Mask 5 is binary 101, so a type that takes bits must list 0 and 2. Priority 7 differs
        // from make()'s default of 1, which shows that the argument really arrives.
        auto made = make(row.type, row.generator, 7, 5);
        ASSERT_NE(made, nullptr);
        // typeid on a reference to a polymorphic object gives the class of the object itself, not
        // BotBehaviour, which is what the row is compared with.
        const BotBehaviour& built = *made;
        EXPECT_EQ(typeid(built), row.behaviour);
        EXPECT_EQ(made->getId(), 1);
        EXPECT_EQ(made->getPriority(), 7);
        // BBMoveToFixed and BBFireUnarmed ignore the generator they are given, and do so without a
        // warning.
        if (row.made == nullptr) {
            EXPECT_EQ(made->getPlanGenerator(), nullptr);
            EXPECT_EQ(made->getUrgeCurve(), nullptr);  // only id and priority count
            EXPECT_EQ(made->getInhibitors(), nullptr);
        } else {
            ASSERT_NE(made->getPlanGenerator(), nullptr);
            const PlanGenerator& generator = *made->getPlanGenerator();
            EXPECT_EQ(typeid(generator), *row.made);
            // The generator gets the behaviour's id, here 1 for "MoveTo". The cast to a reference
            // throws if a generator is not a BBPPattern, which fails the test.
            EXPECT_EQ(dynamic_cast<const BBPPattern&>(generator).getId(), 1);
            EXPECT_EQ(made->getUrgeCurve(), manager.getUrgeCurve("One"));
            EXPECT_EQ(made->getInhibitors(), inhibitors);
        }
        // Types that take no bits must drop the mask silently and keep an empty list, although
        // every row passes mask 5.
        const std::vector<int> expectedBits = row.takesBits ? std::vector<int>{0, 2} : std::vector<int>{};
        EXPECT_EQ(bitsOf(*made), expectedBits);
        EXPECT_EQ(capture.output(), "");
    }
    EXPECT_EQ(types.size(), 20u);
    std::sort(types.begin(), types.end());
    // The manager's list has to match the sorted types of the rows exactly, so a type registered
    // without a row here fails the test.
    EXPECT_EQ(manager.getTypeNames(), types);
    auto largeBore = make("BBFireLargeBore", "BBPFire2d");
    EXPECT_FALSE(static_cast<BBFireLargeBore&>(*largeBore).getFlag());
}

TEST_F(Vocabulary, AnUnknownGeneratorIsWarnedAboutAndLeftOut) {
    // These are the 20 types less BBMoveToFixed and BBFireUnarmed, which look at no generator
    // name. The texts are compared whole: two of the TakeCover ones end without a full stop, and
    // BBFireInfantery speaks of a plan generator, not a pattern.
    const struct {
        const char* type;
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
        // A wrong generator name does not make the creation fail. The behaviour is still built,
        // with a null generator, so whoever uses it has to allow for that.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getPlanGenerator(), nullptr);
        EXPECT_EQ(capture.output(), std::string("\nSTREAM_WARNING: BBPGotoWaypointSoldier") + row.text);
    }
}

TEST_F(Vocabulary, CreateChecksInOrder) {
    {
        AssertCapture capture;  // an unknown behaviour name fails first and prints nothing
        // The curve is unknown here too, yet no warning about it appears, which proves that the
        // behaviour's name is checked before the curve.
        EXPECT_EQ(make("BBIdle", "BBPIdle2d", 1, 0, "Nobody", "NoCurve"), nullptr);
        EXPECT_EQ(lastError, "Error: Behaviour 'Nobody' doesn't exist");
        EXPECT_EQ(capture.output(), "");
    }
    {
        AssertCapture capture;  // an unknown curve is warned about, then the type is checked
        // Type names are case-sensitive, so "bbidle" matches nothing. The curve's warning is still
        // printed, since the curve is looked up before the type.
        EXPECT_EQ(make("bbidle", "BBPIdle2d", 1, 0, "Idle", "NoCurve"), nullptr);
        EXPECT_EQ(lastError, "AIConsole::constructBehaviour, internal error");
        EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: NoCurve is an unknown urgency curve.");
    }
    {
        AssertCapture capture;
        // With a valid name and type, an unknown curve alone does not stop the creation: the
        // behaviour is built with a null curve.
        auto made = make("BBIdle", "BBPIdle2d", 1, 0, "Idle", "NoCurve");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getUrgeCurve(), nullptr);
        EXPECT_EQ(made->getId(), 0);
    }
    // The priority is kept as one byte, so just its remainder by 256 survives: 256 becomes 0, 257
    // becomes 1 and 300 becomes 44. The mask is read as 32 separate bits: 0x80000001 gives bits 0
    // and 31, and -1 gives all of them, so the sign bit counts like the rest.
    const struct {
        int priority, mask;
        unsigned char byte;
        std::vector<int> bits;
    } rows[] = {
        {256, 0, 0, {}},
        {300, 5, 44, {0, 2}},
        {257, int(0x80000001u), 1, {0, 31}},
        {2, -1, 2, [] {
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
    // The line is 2x - 1: at 1 it gives 1, and at 0.25 it would give -0.5, which the curve raises
    // to 0.
    EXPECT_EQ(manager.createUCLinear("Rise", 2.0f, -1.0f), "UCLinear created");
    // The expected values fit 1 / (x + 1) - 0.25: 0.75 at 0, 0.25 at 1 and 0 at 3.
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
    // The behaviour holds a pointer to its curve, not the name, so the replaced curve must stay
    // alive for as long as such behaviours may ask it.
    EXPECT_FLOAT_EQ(before->getUrgeCurve()->calculate(0.0f), 1.0f);
    // Dropped before the manager is reset, so that no behaviour is left holding a curve from
    // before the reset.
    before.reset();

    EXPECT_EQ(BotBehaviourManager::getInstance(), &manager);
    EXPECT_TRUE(manager.reset());
    EXPECT_EQ(manager.getBehaviourId("Idle"), -1);
    EXPECT_EQ(manager.getUrgeCurve("One"), nullptr);
    // A reset forgets names and curves but keeps the 20 types, so behaviours can be built again as
    // soon as names are given.
    EXPECT_EQ(manager.getTypeNames().size(), 20u);
    manager.setBehaviourName(0, "Idle");
    // The curve "One" is gone after the reset, so this behaviour is built without a curve. The
    // capture starts after this line, which keeps the curve's warning out of the count below.
    EXPECT_NE(make("BBIdle", "BBPIdle2d", 1, 0, "Idle"), nullptr);

    AssertCapture capture;
    {
        // The fixture's manager is still alive, so a second one triggers the assertion but takes
        // over as the instance all the same. Its scope ends before the capture is read, so an
        // assertion raised while it is destroyed would be counted too.
        BotBehaviourManager second;
        EXPECT_EQ(BotBehaviourManager::getInstance(), &second);
    }
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "m_instance == 0");
    EXPECT_EQ(capture.get()[0].message, "Singleton can't be initialied more than one time");
    EXPECT_EQ(capture.get()[0].path, "AI/BotBehaviourManager");
}

// The per-bot values live for the bots the settings allow; other ids read 0 and change nothing.
TEST_F(Vocabulary, BehaviourUrgenciesPerBot) {
    auto idle = make("BBIdle", "BBPIdle2d", 1, 0, "Idle");
    // Four bots are allowed, so the ids run from 0 to 3: bot 3 is the last valid one, while 4 and
    // -1 lie just outside on either side.
    IdBot bot(3), outside(4), negative(-1);
    // Before any rating the active urgency is 0.0001, not 0, and the target counts as changed.
    EXPECT_FLOAT_EQ(idle->getActiveUrgency(&bot), 0.0001f);
    EXPECT_TRUE(idle->hasChangedTarget(&bot));
    // The curve "One" rates 1 everywhere, so the factor 0.5 becomes the urgency unchanged. This
    // sets just the current urgency; the active one follows when updateActiveUrgency() copies it
    // over.
    idle->calculateUrgency(&bot, true, 0.5f);
    EXPECT_FLOAT_EQ(idle->getUrgency(&bot), 0.5f);
    EXPECT_FLOAT_EQ(idle->updateActiveUrgency(&bot), 0.5f);
    EXPECT_FLOAT_EQ(idle->getActiveUrgency(&bot), 0.5f);
    // A behaviour is the end of a chain of mergers, so it names itself as the chosen generator.
    EXPECT_EQ(idle->getChosenGenerator(), idle.get());
    for (IdBot* other : {&outside, &negative}) {
        idle->calculateUrgency(other, true, 1.0f);
        EXPECT_EQ(idle->getUrgency(other), 0.0f);
        EXPECT_EQ(idle->updateActiveUrgency(other), 0.0f);
        EXPECT_FALSE(idle->hasChangedTarget(other));
        idle->reset(other);
        // The generator keeps its own state per bot and must refuse ids outside the range as the
        // behaviour does; otherwise this would write past its storage.
        idle->getPlanGenerator()->forceInitiated(other);
        EXPECT_FALSE(idle->getPlanGenerator()->isInitiated(other));
    }
    // The quotient band.
    const struct {
        // The current urgency divided by the active one must stay between 0.87 and 1.15. From 0.5,
        // a move to 0.44 gives 0.88 and is no change, 0.4 gives 0.8 and 0.6 gives 1.2, and both
        // are changes. An active urgency of 0 has no quotient: 0 to 0 is no change, 0 to 0.1 is
        // one.
        float active, current;
        bool changed;
    } rows[] = {{0.0f, 0.0f, false}, {0.0f, 0.1f, true},  {0.5f, 0.0f, true},
                {0.5f, 0.5f, false}, {0.5f, 0.44f, false}, {0.5f, 0.4f, true}, {0.5f, 0.6f, true}};
    for (const auto& row : rows) {
        // The first rating is made active by the update, and the second is left as the current
        // one, so the pair of the row stands side by side when it is compared.
        idle->calculateUrgency(&bot, true, row.active);
        idle->updateActiveUrgency(&bot);
        idle->calculateUrgency(&bot, true, row.current);
        EXPECT_EQ(idle->quotientChanged(&bot, 0.87f, 1.15f), row.changed) << row.active << " " << row.current;
        EXPECT_EQ(idle->hasChanged(&bot, 0.87f, 1.15f), row.changed);
    }
    auto unarmed = make("BBFireUnarmed", "", 1, 0, "Idle");
    unarmed->calculateUrgency(&bot, true, 1.0f);  // no curve: rates 0
    EXPECT_EQ(unarmed->getUrgency(&bot), 0.0f);
    EXPECT_TRUE(unarmed->isAplicable(nullptr));
    // Reset: the generator forgets the bot, urgency 0, active 0.0001, target changed.
    idle->getPlanGenerator()->forceInitiated(&bot);
    EXPECT_TRUE(idle->getPlanGenerator()->isInitiated(&bot));
    idle->reset(&bot);
    EXPECT_FALSE(idle->getPlanGenerator()->isInitiated(&bot));
    EXPECT_EQ(idle->getUrgency(&bot), 0.0f);
    EXPECT_FLOAT_EQ(idle->getActiveUrgency(&bot), 0.0001f);
    EXPECT_TRUE(idle->hasChangedTarget(&bot));
}

// A generator of fixed answers.
class Fixed final : public UrgencyGenerator {
public:
    explicit Fixed(float urgency, bool target = false, bool quotient = false)
        : mUrgency(urgency), mTarget(target), mQuotient(quotient) {}
    float getUrgency(Bot*) override { return mUrgency; }
    float getActiveUrgency(Bot*) override { return mActive; }
    float updateActiveUrgency(Bot*) override {
        // Counted so that a test can see how many of a merger's slots were really asked.
        ++updates;
        return mActive = mUrgency;
    }
    bool hasChangedTarget(Bot*) override { return mTarget; }
    bool quotientChanged(Bot*, float, float) override { return mQuotient; }
    // True just when both flags are set. The merger's rows with a single flag set expect a change
    // nevertheless, so a merger cannot simply be passing this answer on.
    bool hasChanged(Bot*, float, float) override { return mTarget && mQuotient; }
    UrgencyGenerator* getChosenGenerator() override { return this; }
    void reset(Bot*) override { ++resets; }
    float mUrgency, mActive = 0.0f;
    bool mTarget, mQuotient;
    int updates = 0, resets = 0;
};

TEST(UrgencyMerger, MaximumSelection) {
    IdBot bot(0);
    // The two equal urgencies of 0.7 test the tie: the generator in the earlier slot, b, has to
    // win.
    Fixed a(0.3f), b(0.7f), c(0.7f);
    UrgencyGenerator* slots[] = {&a, nullptr, &b, &c};
    // All weights are 0, yet the merger returns the full 0.7 below, so they do not scale the
    // urgencies. The merger keeps the pointer and hands it back.
    float weights[4] = {};
    UrgencyMerger merger(4, weights, slots);
    EXPECT_EQ(merger.getSize(), 4);
    EXPECT_EQ(merger.getWeights(), weights);
    EXPECT_EQ(merger.getUrgency(&bot), 0.0f);
    EXPECT_FLOAT_EQ(merger.updateActiveUrgency(&bot), 0.7f);
    EXPECT_EQ(merger.getChosenGenerator(), &b);
    EXPECT_FLOAT_EQ(merger.getActiveUrgency(&bot), 0.7f);
    // Three updates for four slots: every generator is brought up to date, not just the winner,
    // and the null slot is passed over.
    EXPECT_EQ(a.updates + b.updates + c.updates, 3);
    merger.reset(&bot);
    EXPECT_EQ(a.resets + b.resets + c.resets, 3);
    EXPECT_EQ(merger.getChosenGenerator(), &b);  // the choice stays

    // An urgency of 0 is never chosen. With nothing above 0 the earlier choice is dropped, the
    // assertion is raised and the result is 0.
    a.mUrgency = b.mUrgency = c.mUrgency = 0.0f;
    {
        AssertCapture capture;
        EXPECT_EQ(merger.updateActiveUrgency(&bot), 0.0f);
        EXPECT_EQ(merger.getChosenGenerator(), nullptr);
        EXPECT_EQ(merger.getActiveUrgency(&bot), 0.0f);
        ASSERT_EQ(capture.get().size(), 1u);
        EXPECT_EQ(capture.get()[0].expression, "mpMaxGenerator != __null");
        EXPECT_EQ(capture.get()[0].message, "No valid generator, all NULL.");
        EXPECT_EQ(capture.get()[0].path, "AIBot/UrgencyMerger");
    }
    // The merger is not stuck after a round without a winner: one urgency above 0 is enough for a
    // new choice.
    c.mUrgency = 0.2f;
    EXPECT_FLOAT_EQ(merger.updateActiveUrgency(&bot), 0.2f);
    EXPECT_EQ(merger.getChosenGenerator(), &c);

    // Nested: the chosen generator is the behaviour at the bottom.
    Fixed d(0.9f);
    UrgencyGenerator* inner[] = {&d};
    UrgencyMerger nested(1, nullptr, inner);
    // A merger is itself a generator, so mergers can be stacked. The first gives 0.2 and the
    // nested one 0.9, so the top takes the nested one and reports d, not the merger in between.
    UrgencyGenerator* outer[] = {&merger, &nested};
    UrgencyMerger top(2, nullptr, outer);
    EXPECT_FLOAT_EQ(top.updateActiveUrgency(&bot), 0.9f);
    EXPECT_EQ(top.getChosenGenerator(), &d);
}

TEST(UrgencyMerger, ChangeRules) {
    IdBot bot(0);
    // The target and quotient answers hold when they hold for all generators, so {true, true} with
    // {true, false} gives target but no quotient. With no generators both are true, yet hasChanged
    // is false; in the other rows it is true as soon as one of the two answers is.
    const struct {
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
        // Each list starts with a null slot, so every row also checks that null is skipped, and
        // the first row consists of nothing else.
        std::vector<UrgencyGenerator*> slots{nullptr};
        for (auto [target, quotient] : row.generators) {
            owned.push_back(std::make_unique<Fixed>(0.5f, target, quotient));
            slots.push_back(owned.back().get());
        }
        // The address of the slots is taken after the list is filled, since a growing vector may
        // move its elements.
        UrgencyMerger merger(int(slots.size()), nullptr, slots.data());
        EXPECT_EQ(merger.hasChangedTarget(&bot), row.target);
        EXPECT_EQ(merger.quotientChanged(&bot, 0.87f, 1.15f), row.quotient);
        EXPECT_EQ(merger.hasChanged(&bot, 0.87f, 1.15f), row.changed);
    }
}

TEST(RandomSquareMerger, ChoosesBySquaredUrgency) {
    IdBot bot(0);
    // A fixed seed makes the draws the same on every run, so the counted share cannot fail by
    // chance from one run to the next.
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
            EXPECT_FLOAT_EQ(result, 0.9f);
        }
    }
    // The squares are 0.81 and 0.01, so high should win 0.81 / 0.82, about 98.8 % of the draws.
    // The tolerance of 0.01 rules out both a choice by plain urgency, which would give 90 %, and
    // one that takes high every time.
    EXPECT_NEAR(highs / 10000.0, 0.81 / 0.82, 0.01);

    // 0.05 among a square sum of 1 (share 0.25 %) is never chosen.
    Fixed tiny(0.05f), big(std::sqrt(1.0f - 0.0025f));
    UrgencyGenerator* three[] = {&big, &tiny};
    // A share of 0.25 % would come up about 25 times in 10000 draws, so its absence shows a
    // cut-off, not luck. The low generator above, with about 1.2 %, still had to be chosen now and
    // then.
    RandomSquareMerger small(2, nullptr, three);
    for (int i = 0; i < 10000; ++i) {
        small.updateActiveUrgency(&bot);
        // ASSERT stops at the first wrong choice, where EXPECT could report thousands of them.
        ASSERT_EQ(small.getChosenGenerator(), &big);
    }

    Fixed zero(0.0f);
    UrgencyGenerator* none[] = {&zero, nullptr};
    RandomSquareMerger empty(2, nullptr, none);
    AssertCapture capture;
    // With a square sum of 0 there is nothing to draw from: the result is 0, no generator is
    // chosen, and the assertion is reported under this merger's own path.
    EXPECT_EQ(empty.updateActiveUrgency(&bot), 0.0f);
    EXPECT_EQ(empty.getChosenGenerator(), nullptr);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].path, "AIBot/RandomSquareMerger");
    EXPECT_EQ(capture.get()[0].expression, "mpMaxGenerator != __null");
}

}  // namespace
