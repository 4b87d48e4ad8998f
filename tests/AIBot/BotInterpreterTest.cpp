// A bot's plan run through its vehicle type's interpreter at its level of detail: held triggers, the
// interpreter table in the order of its commands, the default entry, the plan debugger, and the pose
// keys of a soldier (the fixture: BotDecisionFixture.h).
#include <gtest/gtest.h>

#include "BotDecisionFixture.h"

namespace decision_test {

// A statement of any kind that counts its own runs and stays running until told.
struct Kind final : ai::BAPStatement {
    Kind(int type, bool own) : type(type), own(own) {}
    bool execute(ai::Bot*, bool& success, bool& finished) override {
        ++runs;
        success = true;
        finished = done;
        return true;
    }
    ai::BAPStatementType getId() const override { return static_cast<ai::BAPStatementType>(type); }
    bool hasDefault() const override { return own; }
    int type;
    bool own;
    bool done = false;
    int runs = 0;
};

TEST_F(World, TheInterpreterRunsTheEntryOfThePlansKindAtTheBotsLevel) {
    ai::BotMain& b = makeBot();
    ai::BAPInterpreter interpreter(ai::kBAPStatementTypeCount);
    interpreter.addEntry(&trigger);
    interpreter.activateEntry(ai::BAPSTTrigger, ai::BLLFull);
    auto run = [&](ai::BotScript* plan) {
        bool success = true, finished = false;
        interpreter.execute(plan, &b, success, finished);
        return std::string(success ? "s" : "-") + (finished ? "f" : "-");
    };
    // A trigger presses its button for one step once its start condition holds, then ends; the
    // entry added at full detail serves the lighter levels too.
    b.setLodLevel(ai::BLLLight);
    ai::BAPATrigger press(io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 1u << io::PIFire, -1);
    EXPECT_EQ(run(&press), "s-");
    EXPECT_EQ(input(io::PIFire), 1.0f);
    EXPECT_EQ(run(&press), "sf");
    EXPECT_EQ(input(io::PIFire), 0.0f);
    // Its abort condition ends it at once; a start condition that never holds waits.
    ai::BAPATrigger aborted(io::PIUse, new ai::BAPConTrue, new ai::BAPConTrue, 0, -1);
    fillInputs(1.0f);
    EXPECT_EQ(run(&aborted), "sf");
    EXPECT_EQ(input(io::PIUse), 0.0f);
    ai::BAPATrigger waiting(io::PIUse, new ai::BAPConFalse, new ai::BAPConFalse, 0, -1);
    EXPECT_EQ(run(&waiting), "s-");
    // A kind nobody interprets, a kind outside the table, and no plan at all fail and end at once.
    ai::BAPAResetControls release(true, true, true, 0);
    EXPECT_EQ(run(&release), "-f");
    EXPECT_EQ(input(io::PIFire), 1.0f);
    Kind outside(31, false);
    EXPECT_EQ(run(&outside), "-f");
    EXPECT_EQ(run(nullptr), "-f");
    // The soldier's reset keeps the pose keys; a reset of one input releases only it.
    interpreter.addEntry(&reset);
    interpreter.activateEntry(ai::BAPSTResetControls, ai::BLLFull);
    EXPECT_EQ(run(&release), "sf");
    EXPECT_EQ(input(io::PIFire), 0.0f);
    EXPECT_EQ(input(io::PIThrottle), 0.0f);
    EXPECT_EQ(input(io::PICrouch), 1.0f);
    EXPECT_EQ(input(io::PIMenuSelect4), 1.0f);
    fillInputs(1.0f);
    ai::BAPAResetControls one(io::PIReload, 0);
    EXPECT_EQ(one.getControls(), 1ull << io::PIReload);
    EXPECT_EQ(run(&one), "sf");
    EXPECT_EQ(input(io::PIReload), 0.0f);
    EXPECT_EQ(input(io::PIFire), 1.0f);
    // Removed at medium, the light bot's trigger goes uninterpreted; the full one still runs.
    interpreter.removeEntry(ai::BLLMedium, &trigger);
    ai::BAPATrigger again(io::PIFire, new ai::BAPConTrue, new ai::BAPConFalse, 0, -1);
    EXPECT_EQ(run(&again), "-f");
    b.setLodLevel(ai::BLLFull);
    EXPECT_EQ(run(&again), "s-");
}

// A condition the test switches on and off.
class Switch final : public ai::BAPCondition {
public:
    explicit Switch(const bool& on) : mOn(on) {}
    bool evaluate(ai::Bot*) override { return mOn; }
    int getConditionType() const override { return 35; }

private:
    const bool& mOn;
};

// A held trigger presses while its start condition holds and, with a stop condition, from its
// first press until the stop holds; only its abort ends it, leaving the button as it is.
TEST_F(World, AHeldTriggerPressesFromItsStartUntilItsStopAndEndsOnlyWhenAborted) {
    ai::BotMain& b = makeBot();
    ai::EntryTriggerContinously held;
    bool start = false, stop = false, abort = false;
    auto run = [&](ai::BAPATriggerContinously& trigger) {
        bool success = false, finished = false;
        EXPECT_TRUE(held.execute(&trigger, &b, success, finished));
        return std::string(success ? "s" : "-") + (finished ? "f" : "-") + (input(io::PIAltFire) == 1.0f ? "1" : "0");
    };
    // Without a stop: pressed exactly while the start holds.
    ai::BAPATriggerContinously plain(io::PIAltFire, new Switch(start), nullptr, new Switch(abort),
                                     1ull << io::PIAltFire, -1);
    const struct {
        bool start, abort;
        const char* step;
    } plainSteps[] = {{false, false, "s-0"}, {true, false, "s-1"}, {true, false, "s-1"}, {false, false, "s-0"}};
    for (const auto& c : plainSteps) {
        start = c.start, abort = c.abort;
        EXPECT_EQ(run(plain), c.step);
    }
    // With a stop: held on after the start until the stop holds; the abort keeps the button.
    ai::BAPATriggerContinously latched(io::PIAltFire, new Switch(start), new Switch(stop), new Switch(abort),
                                       1ull << io::PIAltFire, -1);
    const struct {
        bool start, stop, abort;
        const char* step;
    } latchedSteps[] = {
        {false, false, false, "s-0"}, {true, false, false, "s-1"}, {false, false, false, "s-1"},
        {false, true, false, "s-0"},  {true, true, false, "s-1"},  {false, false, true, "sf1"},
    };
    for (const auto& c : latchedSteps) {
        start = c.start, stop = c.stop, abort = c.abort;
        EXPECT_EQ(run(latched), c.step);
    }
    EXPECT_EQ(held.getTargetId(), ai::BAPSTTriggerContinously);
}

// The table of one interpreter: adds fill a level and the coarser ones up to the first taken
// slot, removals take the very entry from the level on, the default switches a kind on where no
// entry sits; levels outside full to light and kinds outside the rows change nothing.
TEST_F(World, TheInterpreterTableFollowsTheOrderOfItsCommands) {
    ai::EntryTrigger other;
    const std::string f = "F", m = "M", l = "L";
    auto cells = [&](const ai::BAPInterpreter& table, int type) {
        std::string out;
        for (int level = 0; level < 3; ++level) {
            const ai::BAPEntry* entry = table.getEntry(type, level);
            out += entry == &trigger ? "t" : entry == &other ? "o" : entry == nullptr ? "-" : "?";
            out += table.canInterpret(type, level) ? "+" : ".";
        }
        return out;
    };
    using Op = std::function<bool(ai::BAPInterpreter&)>;
    const struct {
        const char* what;
        std::vector<Op> ops;
        std::string cells;
    } cases[] = {
        {"full fills all three", {[&](auto& t) { return t.addEntry(&trigger); }}, "t+t+t+"},
        {"medium first, then full",
         {[&](auto& t) { return t.addEntry(ai::BLLMedium, &other); }, [&](auto& t) { return t.addEntry(&trigger); }},
         "t+o+o+"},
        {"full first: the medium add is refused",
         {[&](auto& t) { return t.addEntry(&trigger); }, [&](auto& t) { return !t.addEntry(ai::BLLMedium, &other); }},
         "t+t+t+"},
        {"removal from medium on",
         {[&](auto& t) { return t.addEntry(&trigger); },
          [&](auto& t) { return t.removeEntry(ai::BLLMedium, &trigger); }},
         "t+-.-."},
        {"removal of another entry changes nothing",
         {[&](auto& t) { return t.addEntry(&trigger); }, [&](auto& t) { return t.removeEntry(ai::BLLFull, &other); }},
         "t+t+t+"},
        {"the default where no entry sits",
         {[&](auto& t) { return t.activateEntry(ai::BAPSTTrigger, ai::BLLFull); }},
         "-+-+-+"},
        {"the default up to the first entry",
         {[&](auto& t) { return t.addEntry(ai::BLLLight, &other); },
          [&](auto& t) { return t.activateEntry(ai::BAPSTTrigger, ai::BLLFull); }},
         "-+-+o+"},
        {"the default refused where an entry sits",
         {[&](auto& t) { return t.addEntry(&trigger); },
          [&](auto& t) { return !t.activateEntry(ai::BAPSTTrigger, ai::BLLMedium); }},
         "t+t+t+"},
        {"level None and kind 31 change nothing",
         {[&](auto& t) { return !t.addEntry(ai::BLLNone, &trigger); },
          [&](auto& t) { return !t.activateEntry(ai::BAPSTTrigger, ai::BLLNone); },
          [&](auto& t) { return !t.activateEntry(static_cast<ai::BAPStatementType>(31), ai::BLLFull); },
          [&](auto& t) { return !t.activateEntry(static_cast<ai::BAPStatementType>(-1), ai::BLLFull); },
          [&](auto& t) { return !t.removeEntry(static_cast<ai::BotLodLevel>(-1), &trigger); }},
         "-.-.-."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ai::BAPInterpreter table(ai::kBAPStatementTypeCount);
        for (const Op& op : c.ops) EXPECT_TRUE(op(table));
        EXPECT_EQ(cells(table, ai::BAPSTTrigger), c.cells);
        EXPECT_EQ(table.getLevelMask(3), 0u);
    }
}

// How a step runs: nothing while the bot is just spawned; the kind's own execute where the default
// is on; a kind the level cannot run names the bot, its level and the kind; a bot at level None
// takes that path too.
TEST_F(World, TheInterpreterRunsTheDefaultAndNamesWhatItCannotRun) {
    ai::BotMain& b = makeBot();
    ai::BAPInterpreter table(ai::kBAPStatementTypeCount);
    table.activateEntry(ai::BAPSTWhile, ai::BLLMedium);
    Kind loop(ai::BAPSTWhile, true);
    auto run = [&](ai::BotScript* plan) {
        bool success = true, finished = false;
        const bool result = table.execute(plan, &b, success, finished);
        return std::string(success ? "s" : "-") + (finished ? "f" : "-") + (result ? "r" : "-");
    };
    korrin_test::AssertCapture capture;
    b.setLodLevel(ai::BLLMedium);
    EXPECT_EQ(run(&loop), "s-r");
    EXPECT_EQ(loop.runs, 1);
    // Dead: the plan is left as it is.
    player.setIsAlive(false);
    EXPECT_EQ(run(&loop), "s-r");
    player.setIsAlive(true);
    EXPECT_EQ(run(&loop), "s-r");  // the first step alive again
    EXPECT_EQ(loop.runs, 1);
    EXPECT_TRUE(capture.get().empty());
    b.setLodLevel(ai::BLLFull);
    EXPECT_EQ(run(&loop), "-f-");
    b.setLodLevel(ai::BLLNone);
    EXPECT_EQ(run(&loop), "-f-");
    EXPECT_EQ(loop.runs, 1);
    ASSERT_EQ(capture.get().size(), 2u);
    const std::string name = b.getName() + " " + std::to_string(b.getBotId());
    EXPECT_EQ(capture.get()[0].message, name + " lod level BLLFull cannot interpret \n (BAPSTWhile) BAPSTWhile.");
    EXPECT_EQ(capture.get()[0].line, 144);
    EXPECT_EQ(capture.get()[0].path, "AIPlanInterpreter/BAPInterpreter");
    EXPECT_EQ(capture.get()[1].message, name + " lod level BLLNone cannot interpret \n (BAPSTWhile) BAPSTWhile.");
}

// The plan debugger keeps the path being run: a running statement stays on its stack once however
// many steps it runs, a finished one leaves; registered statements print at the smallest level,
// for their bot only.
TEST_F(World, ThePlanDebuggerKeepsThePathAndPrintsWhatIsRegistered) {
    ai::BotMain& b = makeBot();
    ai::BAPInterpreter table(ai::kBAPStatementTypeCount);
    for (int type : {ai::BAPSTSerial, ai::BAPSTParallel, ai::BAPSTWhile})
        table.activateEntry(static_cast<ai::BAPStatementType>(type), ai::BLLFull);
    b.enableBotScriptDebugger(true);
    auto* debugger = dynamic_cast<ai::BAPDebugger*>(b.getDebugger());
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(debugger->getDebugLevel(), ai::BotScriptDebugger::DLAssert);
    // Three levels of a plan that runs on: each level runs its child through the interpreter.
    struct Nest final : ai::BAPStatement {
        Nest(int type, ai::BAPInterpreter& table, ai::BAPStatement* child) : type(type), table(table), child(child) {}
        bool execute(ai::Bot* bot, bool& success, bool& finished) override {
            if (child != nullptr) return table.execute(child, bot, success, finished);
            success = true;
            finished = false;
            return true;
        }
        ai::BAPStatementType getId() const override { return static_cast<ai::BAPStatementType>(type); }
        bool hasDefault() const override { return true; }
        int type;
        ai::BAPInterpreter& table;
        ai::BAPStatement* child;
    };
    Nest inner(ai::BAPSTWhile, table, nullptr), middle(ai::BAPSTParallel, table, &inner),
        outer(ai::BAPSTSerial, table, &middle);
    for (int step = 0; step < 1000; ++step) {
        bool success = true, finished = false;
        table.execute(&outer, &b, success, finished);
    }
    EXPECT_EQ(debugger->getStack(), (std::list<ai::BAPStatement*>{&outer, &middle, &inner}));
    // Popping a statement takes what stands above it; a statement not on the stack is refused.
    EXPECT_TRUE(debugger->popStatement(&middle));
    EXPECT_EQ(debugger->getStack(), std::list<ai::BAPStatement*>{&outer});
    EXPECT_FALSE(debugger->popStatement(&inner));
    debugger->clearStack();
    // A finished statement leaves the stack.
    Kind once(ai::BAPSTWhile, true);
    once.done = true;
    bool success = true, finished = false;
    table.execute(&once, &b, success, finished);
    EXPECT_TRUE(debugger->getStack().empty());

    korrin_test::AssertCapture capture;
    const int id = int(b.getBotId());
    const struct {
        ai::BotScriptDebugger::DebugLevel registered, ceiling;
        int bot;
        int place;
        std::string printed;
    } cases[] = {
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLAssert, -1, 0, "\nSTREAM_DEBUG: Standard debug."},
        {ai::BotScriptDebugger::DLError, ai::BotScriptDebugger::DLAssert, id, 1, "\nSTREAM_ERROR: Standard debug."},
        {ai::BotScriptDebugger::DLError, ai::BotScriptDebugger::DLDebug, id, 0, "\nSTREAM_DEBUG: Standard debug."},
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLSilent, -1, 0, ""},
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLAssert, id + 2, 0, ""},
        {ai::BotScriptDebugger::DLDebug, ai::BotScriptDebugger::DLAssert, -1, 2,
         "\nSTREAM_DEBUG: Unknown debug place."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        const size_t before = capture.output().size();
        debugger->clearDebugStatement();
        debugger->setDebugLevel(c.ceiling);
        debugger->addDebugStatement(c.registered, &once, static_cast<ai::BotScriptDebugger::DebugPlace>(c.place),
                                    c.bot);
        table.execute(&once, &b, success, finished);
        EXPECT_EQ(capture.output().substr(before), c.printed);
    }
    // Registering again replaces the level and the bot; the assertion level reports the text.
    debugger->setDebugLevel(ai::BotScriptDebugger::DLAssert);
    debugger->addDebugStatement(ai::BotScriptDebugger::DLDebug, &once, ai::BotScriptDebugger::DPAfter, id + 1);
    debugger->addDebugStatement(ai::BotScriptDebugger::DLAssert, &once, ai::BotScriptDebugger::DPAfter, id);
    table.execute(&once, &b, success, finished);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].message, "Standard debug.");
    EXPECT_EQ(capture.get()[0].line, 253);
    b.enableBotScriptDebugger(false);
}

// A soldier whose lower body stands, crouches or lies as the test says.
struct PoseWorld : World {
    simple_world::SimpleWorld world;
    PoseWorld() {
        auto* machine = vosk::anim::AnimationStateMachine::init();
        machine->createState("Lb_Stand");
        machine->createState("Lb_Crouch")->setFlag(0x20);
        machine->createState("Lb_Lie")->setFlag(0x40);
        soldierTemplate = new vosk::zarn::world::QVSoldierTemplate();
        soldier = dynamic_cast<vosk::zarn::world::QVSoldier*>(soldierTemplate->createObject());
        stand(ai::SPStanding);
        auto aiTemplate = std::make_shared<ai::AITemplate>("Soldier");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->basicTemp = 1.0f;
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(kSide, soldier));
        soldier->mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        makeBot();
        player.control(soldier);
        bot->updateBotVehicle(nullptr);
    }
    ~PoseWorld() override {
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        objects.clear();
        soldier->mAIObjectComp = nullptr;
        soldier->release();
        soldierTemplate->release();
        vosk::anim::AnimationStateMachine::close();
    }
    void stand(ai::SoldierPose pose) { soldier->getLowerBody().reset(int(pose) - 1); }
    // The pose keys as the bot leaves them: c for crouch held, l for lie pressed, - for none.
    std::string keys() const {
        std::string text;
        text += input(io::PICrouch) == 1.0f ? 'c' : '-';
        text += input(io::PILie) == 1.0f ? 'l' : '-';
        return text;
    }
    vosk::zarn::world::QVSoldierTemplate* soldierTemplate = nullptr;
    vosk::zarn::world::QVSoldier* soldier = nullptr;
};

TEST_F(PoseWorld, ThePoseKeysFollowTheTable) {
    ASSERT_EQ(soldier->getAIObject()->getSoldierPose(), ai::SPStanding);
    struct Case {
        ai::SoldierPose current, requested;
        const char* keys;
        bool pending;
    };
    const Case cases[] = {
        {ai::SPStanding, ai::SPStanding, "--", false},   {ai::SPStanding, ai::SPCrouching, "c-", true},
        {ai::SPStanding, ai::SPLying, "-l", true},       {ai::SPCrouching, ai::SPStanding, "--", true},
        {ai::SPCrouching, ai::SPCrouching, "c-", false}, {ai::SPCrouching, ai::SPLying, "-l", true},
        {ai::SPLying, ai::SPStanding, "-l", true},       {ai::SPLying, ai::SPCrouching, "c-", true},
        {ai::SPLying, ai::SPLying, "--", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.requested);
        bot = nullptr;
        makeBot();
        bot->updateBotVehicle(nullptr);
        stand(c.current);
        fillInputs(0.5f);
        bot->requestSoldierPose(c.requested);
        bot->pollRequestedSoldierPose();
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(bot->getPosePending(), c.pending);
        EXPECT_EQ(bot->getLastPoseCommandTime(), c.pending ? 100.0f : -FLT_MAX);
    }
}

TEST_F(PoseWorld, LyingDownIsTakenAtOnceAndOtherChangesWaitTenSeconds) {
    // Crouching is commanded and reached.
    bot->requestSoldierPose(ai::SPCrouching);
    bot->pollRequestedSoldierPose();
    EXPECT_TRUE(bot->getPosePending());
    // A second request while pending is ignored.
    bot->requestSoldierPose(ai::SPLying);
    EXPECT_EQ(bot->getRequestedPose(), ai::SPCrouching);
    stand(ai::SPCrouching);
    clock.game = 101.0f;
    bot->pollRequestedSoldierPose();
    EXPECT_FALSE(bot->getPosePending());
    EXPECT_EQ(keys(), "c-");
    // Standing up within 10 s of the command only releases lie.
    bot->requestSoldierPose(ai::SPStanding);
    bot->getPlayerInput()->mValues[io::PILie] = 1.0f;
    clock.game = 109.0f;
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "c-");
    EXPECT_FALSE(bot->getPosePending());
    // Lying down is pressed at once.
    bot->requestSoldierPose(ai::SPLying);
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "-l");
    EXPECT_TRUE(bot->getPosePending());
    EXPECT_EQ(bot->getLastPoseCommandTime(), 109.0f);
    // Once it lies, any other change waits for 10 s after that command.
    stand(ai::SPLying);
    bot->pollRequestedSoldierPose();
    EXPECT_FALSE(bot->getPosePending());
    bot->requestSoldierPose(ai::SPCrouching);
    clock.game = 118.9f;
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "--");
    clock.game = 119.0f;
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(keys(), "c-");
    EXPECT_TRUE(bot->getPosePending());
    // An unknown pose is reported; off foot the request returns to standing.
    bot = nullptr;
    makeBot();
    bot->updateBotVehicle(nullptr);
    bot->requestSoldierPose(static_cast<ai::SoldierPose>(7));
    stand(ai::SPCrouching);
    // The small world takes the channels over.
    korrin_test::takeChannelText(world.channel);
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(korrin_test::takeChannelText(world.channel), "\nSTREAM_ERROR: Internal error, unknown pose.");
    stand(ai::SPStanding);
    {
        korrin_test::AssertCapture capture;
        bot->pollRequestedSoldierPose();
        EXPECT_EQ(capture.expressions(), "false|Internal error, unknown pose.;");
    }
    Thing car;
    give(car, ai::ITNaval, Pos3(0.0f, 0.0f, 0.0f));
    player.control(&car);
    bot->updateBotVehicle(nullptr);
    bot->pollRequestedSoldierPose();
    EXPECT_EQ(bot->getRequestedPose(), ai::SPStanding);
}

}  // namespace decision_test
