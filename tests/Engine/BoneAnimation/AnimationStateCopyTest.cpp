// Deriving states by name replacement, the speed setters, the speed tweaking scripts written and run
// again, and the file names a remote user may not take outside the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "AnimationMachineFolder.h"
#include "Engine/Io/PathCheck.h"

using vosk::anim::AnimationState;
using vosk::anim::AnimationStateMachine;

namespace animation_state_copy {

using Copy = korrin_test::AnimationMachineFolder;

// The function edits the text in place and returns true just when it changed something. Matching
// text with an equal replacement returns false, as do an empty search or an empty replacement. In
// "aaa" with "a" to "aa", each of the three original letters is replaced once, giving six. A
// search that looked again at its own output would never end.
TEST(ReplaceSubString, ReplacesEveryMatchAndNeverLoops) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        bool replaced;
        const char* after;
    };
    const Case cases[] = {
        {"Lb_Run_Run", "Run", "Walk", true, "Lb_Walk_Walk"},
        {"Lb_Run", "Run", "RunRun", true, "Lb_RunRun"},  // the search goes on after the replacement
        {"aaa", "a", "aa", true, "aaaaaa"},
        {"Lb_Run", "run", "Walk", false, "Lb_Run"},  // case matters
        {"Lb_Run", "Run", "Run", false, "Lb_Run"},
        {"Lb_Run", "", "Walk", false, "Lb_Run"},
        {"Lb_Run", "Run", "", false, "Lb_Run"},
        {"", "Run", "Walk", false, ""},
        {"Lb_Stand", "Run", "Walk", false, "Lb_Stand"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, since the call changes its first argument.
        std::string text = c.text;
        EXPECT_EQ(vosk::anim::replaceSubString(text, c.search, c.replacement), c.replaced) << c.text << " " << c.search;
        EXPECT_EQ(text, c.after) << c.text << " " << c.search;
    }
}

// A source state "Lb_Run" with both slots, references to other states by name and one already
// resolved, and a target state "Lb_Stand".
struct Source {
    explicit Source(AnimationStateMachine& machine) {
        // Created first, so its number is known when the second transition below is pointed at it.
        stand = machine.createState("Lb_Stand")->getStateNr();
        // Created last, which leaves it the active state. The copy commands have no argument for
        // their source and read the active state, so a state created after this one would be
        // copied instead.
        state = machine.createState("Lb_Run");
        EXPECT_TRUE(state->addAnimation("Animations/3P/Lb_Run.anim", 1.25f, true));
        EXPECT_TRUE(state->addAnimation("Animations/1p/Lb_Run.anim", 0.75f, false));
        state->setSpeed(2.0f, 3.0f, 4.0f);
        state->setFlag(0x30);
        state->mSoundTrigger = 4;
        state->mMorphFactor = 9.0f;
        // The -1 together with a name stands for a target not yet looked up. Such names are the
        // ones a copy can rewrite, here "Lb_RunFire" to "Lb_CrouchFire". The second transition is
        // then changed by hand to the resolved form, a number with an empty name.
        state->addTransitionTwo(8, 0.5f, 1.0f, -1, 0, 0, "Lb_RunFire");
        state->addTransitionTwo(9, 0.5f, 1.0f, -1, 0, 0, "Lb_Stand");
        state->mTransitions.back().mState = stand;  // already looked up
        state->mTransitions.back().mStateName.clear();
        state->addIdle("Lb_RunIdle");
        state->returnToState("Lb_RunBack");
        state->mGotoStateWhenDoneName = "Lb_RunEnd", state->mGotoStateWhenDone = -1;
        state->setOtherState(1, "Lb_RunOther");
        state->setCameraShakePitch(1, 2.0f, 3.0f);
    }
    int stand;
    AnimationState* state;
};

TEST_F(Copy, CopyStateDerivesAStateByReplacingTheSearchedText) {
    Source source(*machine);
    machine->setDebugMode(true);
    // Taken before the copy. State numbers count up from 0, so the copy's number must equal this
    // count.
    const int states = machine->getNumStates();
    // Reading the channels also empties them, so the check further down sees just what the copy
    // itself wrote.
    channels();
    // The first "Crouch" replaces "Run" in the state name and in the names of the states it refers
    // to. The second, with 0.5, is for the 3P file in slot 0, and the third, with 0.25, for the 1p
    // file in slot 1. Thus "Animations/1p/Lb_Run.anim" at 0.75 becomes
    // "Animations/1p/Lb_Crouch.anim" at 0.25, while the looping flags stay those of the source.
    machine->copyState("Crouch", "Run", "Crouch", 0.5f, "Crouch", 0.25f);
    EXPECT_EQ(machine->getActiveState(), source.state);  // the source stays active
    const int number = machine->findState("Lb_Crouch", false);
    // An assertion that stops the test, because the number is used to fetch the copy on the next
    // line.
    ASSERT_EQ(number, states);
    const AnimationState* copy = machine->getState(number);
    ASSERT_EQ(copy->mAnimations.size(), 2u);
    EXPECT_EQ(copy->mAnimations[0].mAnimation->mName, "Animations/3P/Lb_Crouch.anim");
    EXPECT_EQ(copy->mAnimations[0].mSpeed, 0.5f);
    EXPECT_TRUE(copy->mAnimations[0].mLooping);
    EXPECT_EQ(copy->mAnimations[1].mAnimation->mName, "Animations/1p/Lb_Crouch.anim");
    EXPECT_EQ(copy->mAnimations[1].mSpeed, 0.25f);
    EXPECT_FALSE(copy->mAnimations[1].mLooping);
    EXPECT_EQ(copy->mTransitions[0].mStateName, "Lb_CrouchFire");
    EXPECT_EQ(copy->mTransitions[1].mState, source.stand);  // resolved numbers are copied as they are
    EXPECT_EQ(copy->mTransitions[1].mStateName, "");
    EXPECT_EQ(copy->mIdles[0].mStateName, "Lb_CrouchIdle");
    EXPECT_EQ(copy->mReturnToStateName, "Lb_CrouchBack");
    EXPECT_EQ(copy->mGotoStateWhenDoneName, "Lb_CrouchEnd");
    EXPECT_EQ(copy->mOtherStateNames[1], "Lb_CrouchOther");
    // Just the name was rewritten. The number stays -1, so the reference is still to be looked up.
    EXPECT_EQ(copy->mOtherStates[1], -1);
    EXPECT_EQ(copy->speedText(), "2/3/4");
    EXPECT_EQ(copy->getFlags(), 0x30);
    EXPECT_EQ(copy->mMorphFactor, 9.0f);
    EXPECT_EQ(copy->mSoundTrigger, -1);  // not copied
    EXPECT_TRUE(copy->mCameraShakes[1].mActive);
    EXPECT_EQ(copy->mCameraShakes[1].mPitch[1], 3.0f);
    EXPECT_EQ(channels().find("STREAM_ERROR"), std::string::npos);

    struct Case {
        const char* what;
        const char* newName;
        const char* search;
        // How much the state count may grow. It is 0 in these rows, also in the last one, where a
        // state is begun and then taken back for want of animations.
        int states;
        std::string messages;
    };
    const Case cases[] = {
        {"search equal to the new name", "Run", "Run", 0, ""},
        {"search not in the name", "Walk", "Swim", 0,
         "\nSTREAM_WARNING: copyState:Lb_Run subStringNotFound:Swim : Walk"},
        {"the copy's name exists", "Crouch", "Run", 0, ""},
        {"no animation file exists for the copy", "Walk", "Run", 0,
         "\nSTREAM_WARNING: Animation not found Animations/3P/Lb_Walk.anim use instead:Animations/3P/Lb_Run.anim"
         "\nSTREAM_WARNING: Animation not found Animations/1p/Lb_Walk.anim use instead:Animations/1p/Lb_Run.anim"
         "\nSTREAM_DEBUG: Lb_Walk No animations in state, remove state!"},
    };
    for (const Case& c : cases) {
        const int before = machine->getNumStates();
        // The new name serves as both file replacements too. For "Walk" and "Run" the copy
        // therefore asks for "Lb_Walk.anim" in both folders, and neither exists in the fixture's
        // folder.
        machine->copyState(c.newName, c.search, c.newName, 1.0f, c.newName, 1.0f);
        EXPECT_EQ(machine->getNumStates(), before + c.states) << c.what;
        EXPECT_EQ(machine->getActiveState(), source.state) << c.what;
        // The loop below cuts each such report from its leading newline through the nine
        // characters of "not found", so that what remains can be compared exactly.
        std::string messages = channels();
        // The store's own report of a file it cannot load is not what this case is about.
        for (size_t at; (at = messages.find("\nSTREAM_WARNING: addAnimation to")) != std::string::npos;)
            messages.erase(at, messages.find("not found", at) + 9 - at);
        EXPECT_EQ(messages, c.messages) << c.what;
    }
    // The last row got as far as making this state, so the lookup shows that its removal also took
    // the name away.
    EXPECT_EQ(machine->findState("Lb_Walk", false), -1);
    // The name of a state taken back is free again, and numbering goes on where it was.
    EXPECT_EQ(machine->createState("Lb_Walk")->getStateNr(), number + 1);

    // An active state belongs to its machine. Although the old machine has one here, the new one
    // from init() starts with none, so both copy commands must warn and do nothing. The pointer
    // has to be fetched again, as it still refers to the old machine.
    machine->setActiveState("Lb_Run");
    AnimationStateMachine::init();
    machine = AnimationStateMachine::getActiveAnimationStateMachine();
    machine->copyState("A", "B", "", 0, "", 0);
    machine->copyState2("A", "B");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: copyState, no active state.\nSTREAM_WARNING: state, no active state.");
}

// With one slot there is a single file to derive, and the new name decides which pair of
// replacement and speed is used. "Ub_" takes the third-person pair, giving Ub_Aim at 0.5. Any
// other start takes the first-person pair, giving Lb_Crouch at 1.5, even though the source file
// lies in the 3P folder.
TEST_F(Copy, AOneSlotSourceIsFirstPersonUnlessTheCopyIsUpperBody) {
    struct Case {
        const char* newName;
        const char* file;
        float speed;
    };
    // The new name's first three letters decide, without regard to case.
    const Case cases[] = {
        {"Ub_Aim", "Animations/3P/Ub_Aim.anim", 0.5f},
        {"uB_Aim", "Animations/3P/Ub_Aim.anim", 0.5f},
        {"Fire", "Animations/3P/Lb_Crouch.anim", 1.5f},
    };
    for (const Case& c : cases) {
        // A new machine for each row makes the source state 0 and the copy state 1, the number
        // fetched below.
        machine = AnimationStateMachine::init();
        AnimationState* source = machine->createState("Wave");
        ASSERT_TRUE(source->addAnimation("Animations/3P/Wave.anim", 1.0f, true));
        machine->copyState(c.newName, "Wave", "Ub_Aim", 0.5f, "Lb_Crouch", 1.5f);
        const AnimationState* copy = machine->getState(1);
        ASSERT_NE(copy, nullptr) << c.newName;
        ASSERT_EQ(copy->mAnimations.size(), 1u) << c.newName;
        EXPECT_EQ(copy->mAnimations[0].mAnimation->mName, c.file) << c.newName;
        EXPECT_EQ(copy->mAnimations[0].mSpeed, c.speed) << c.newName;
    }
}

// This form takes one replacement for the state name and both file names and has no speed
// arguments, so 1.25 and 0.75 must arrive unchanged.
TEST_F(Copy, CopyState2KeepsTheSourceSpeeds) {
    AnimationState* source = machine->createState("Lb_Run");
    source->addAnimation("Animations/3P/Lb_Run.anim", 1.25f, true);
    source->addAnimation("Animations/1p/Lb_Run.anim", 0.75f, true);
    machine->copyState2("Crouch", "Run");
    const AnimationState* copy = machine->getState(machine->findState("Lb_Crouch", false));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->mAnimations.size(), 2u);
    EXPECT_EQ(copy->mAnimations[0].mAnimation->mName, "Animations/3P/Lb_Crouch.anim");
    EXPECT_EQ(copy->mAnimations[0].mSpeed, 1.25f);
    EXPECT_EQ(copy->mAnimations[1].mSpeed, 0.75f);
}

// The speed commands a tweaking script holds, run against the machine.
void runSpeedScript(AnimationStateMachine& machine, const std::string& text) {
    std::istringstream lines(text);
    std::string command, state;
    float speed = 0;
    // Fields are split at white space, three to a command, and the loop ends at the first read
    // that fails. A state name holding a space would put its second word where the speed is
    // expected and end the run early.
    while (lines >> command >> state >> speed) {
        if (command == "AnimationStateMachine.set1pAnimationSpeed")
            machine.set1pAnimationSpeed(state, speed);
        else if (command == "AnimationStateMachine.set3pAnimationSpeed")
            machine.set3pAnimationSpeed(state, speed);
        else
            ADD_FAILURE() << command;
    }
}

// "Lb_Run" with one slot at 1.25 and "Ub_Aim" with slots at 0.5 and 1.5.
void addRunAndAim(AnimationStateMachine& machine) {
    // The order gives Lb_Run number 0 and Ub_Aim number 1, so the next state a test creates is
    // number 2. The speeds have at most two decimals and are exact as floats, so they survive
    // being written as "1.25" and can be compared for equality.
    machine.createState("Lb_Run")->addAnimation("Animations/3P/Lb_Run.anim", 1.25f, true);
    AnimationState* aim = machine.createState("Ub_Aim");
    aim->addAnimation("Animations/3P/Ub_Aim.anim", 0.5f, true);
    aim->addAnimation("Animations/1p/Ub_Aim.anim", 1.5f, true);
}

TEST_F(Copy, SpeedScriptsWriteTheSpeedsBackAndRunningThemRestoresThem) {
    addRunAndAim(*machine);
    machine->createState("Wave")->addAnimation("Animations/3P/Wave.anim", 2.0f, true);
    // A state without animations has no speed to write. The default call goes through the states
    // once for each of its three scripts, so the notice about this one is expected three times.
    machine->createState("Ub_None");
    channels();
    machine->writeAnimationSpeedChanges();
    const std::string firstPerson = korrin_test::readText(mFolder / "Animations/1pAnimationsTweaking.con");
    const std::string thirdPerson = korrin_test::readText(mFolder / "Animations/3pAnimationsTweaking.con");
    const std::string misc = korrin_test::readText(mFolder / "Animations/MiscAnimationsTweaking.con");
    // Slot 1 speeds go here, so the one-slot Lb_Run is absent. Slot 0 speeds of the "Lb_" and
    // "Ub_" states go to the third-person script, and Wave, which has neither prefix, goes to the
    // misc script.
    EXPECT_EQ(firstPerson, "AnimationStateMachine.set1pAnimationSpeed Ub_Aim 1.50\n");
    EXPECT_EQ(thirdPerson,
              "AnimationStateMachine.set3pAnimationSpeed Lb_Run 1.25\n"
              "AnimationStateMachine.set3pAnimationSpeed Ub_Aim 0.50\n");
    EXPECT_EQ(misc, "AnimationStateMachine.set3pAnimationSpeed Wave 2.00\n");
    const std::string skipped = "\nSTREAM_DEBUG: do not write state:Ub_None due to 0 animations.";
    EXPECT_EQ(channels(), skipped + skipped + skipped);
    // Any other path takes first-person lines; one in a folder that does not exist is not written,
    // with a warning.
    machine->writeAnimationSpeedChanges("Animations/Other.con");
    EXPECT_EQ(korrin_test::readText(mFolder / "Animations/Other.con"), firstPerson);
    // The states are gone through before the file is saved, so the notice about Ub_None comes
    // ahead of the warning, and it comes even though nothing is written.
    machine->writeAnimationSpeedChanges("Missing/Other.con");
    EXPECT_FALSE(std::filesystem::exists(mFolder / "Missing"));
    EXPECT_EQ(channels(),
              skipped + skipped +
                  "\nSTREAM_WARNING: Could not save \"Missing/Other.con\": cannot create a temporary file beside it "
                  "(No such file or directory); the previous file is kept");

    // Running the three scripts restores the speeds written.
    for (const char* state : {"Lb_Run", "Ub_Aim", "Wave"}) machine->setAnimationSpeed(state, 9.0f, 9.0f);
    // The four slots were just set to 9, so the speeds found below can only come from these lines.
    for (const std::string& script : {firstPerson, thirdPerson, misc}) runSpeedScript(*machine, script);
    struct Speed {
        const char* state;
        size_t slot;
        float speed;
    };
    for (const Speed& s :
         {Speed{"Lb_Run", 0, 1.25f}, Speed{"Ub_Aim", 0, 0.5f}, Speed{"Ub_Aim", 1, 1.5f}, Speed{"Wave", 0, 2.0f}})
        EXPECT_EQ(machine->getState(machine->findState(s.state, false))->mAnimations[s.slot].mSpeed, s.speed)
            << s.state;
    // Silence shows that the setters found a state for each line of the scripts.
    EXPECT_EQ(channels(), "");

    // A name that the script reader would split or replace is not written, nor one that reads back
    // as an earlier state.
    machine->createState("Lb_Two Words")->addAnimation("Animations/3P/Wave.anim", 1.0f, true);
    machine->createState("c_Lb_Constant")->addAnimation("Animations/3P/Wave.anim", 1.0f, true);
    // State lookup ignores case, so a line for "LB_RUN" would be applied to Lb_Run when read back
    // and turn its 1.25 into 0.25.
    machine->createState("LB_RUN")->addAnimation("Animations/3P/Wave.anim", 0.25f, true);
    channels();
    machine->writeAnimationSpeedChanges(vosk::anim::thirdPersonTweakingScript);
    EXPECT_EQ(korrin_test::readText(mFolder / "Animations/3pAnimationsTweaking.con"), thirdPerson);
    EXPECT_EQ(channels(),
              "\nSTREAM_DEBUG: do not write state:Ub_None due to 0 animations."
              "\nSTREAM_WARNING: do not write state:\"Lb_Two Words\" due to a name that cannot be read back."
              "\nSTREAM_WARNING: do not write state:\"c_Lb_Constant\" due to a name that cannot be read back."
              "\nSTREAM_WARNING: do not write state:\"LB_RUN\" due to a name that an earlier state holds.");

    // saveAll leaves an empty script.
    korrin_test::writeText(mFolder / "Animations/All.con", "old text\n");
    EXPECT_FALSE(machine->makeScript(nullptr));
    // The file holds old text beforehand, so an empty result shows that it was overwritten. The
    // separate check for existence shows that it was emptied and not removed.
    machine->saveAll("Animations/All.con");
    EXPECT_TRUE(std::filesystem::exists(mFolder / "Animations/All.con"));
    EXPECT_EQ(korrin_test::readText(mFolder / "Animations/All.con"), "");
}

TEST_F(Copy, SpeedsAreSetPerSlot) {
    addRunAndAim(*machine);
    // A lone 1p file goes to slot 1 and leaves slot 0 without an animation. That empty slot can
    // still be given a speed, as the second row shows.
    machine->createState("Fire")->addAnimation("Animations/1p/Fire.anim", 1.0f, false);
    channels();
    struct Case {
        const char* what;
        void (*set)(AnimationStateMachine&);
        const char* state;
        // The second value is compared just when the state has a second slot, so the 0 in the
        // Lb_Run row is a filler.
        float speed0, speed1;
        const char* message;
    };
    const Case cases[] = {
        {"first person on a one-slot state", [](AnimationStateMachine& m) { m.set1pAnimationSpeed("Lb_Run", 3.0f); },
         "Lb_Run", 1.25f, 0, ""},
        {"third person on an empty slot 0", [](AnimationStateMachine& m) { m.set3pAnimationSpeed("Fire", 3.0f); },
         "Fire", 3.0f, 1.0f, ""},
        {"4711 leaves a speed", [](AnimationStateMachine& m) { m.setAnimationSpeed("ub_aim", 4711.0f, 0.25f); },
         "Ub_Aim", 0.5f, 0.25f, ""},
        // The speed scripts' setters take any speed: a script holds 4711.00 when a speed was 4711.
        {"4711 through the script setters",
         [](AnimationStateMachine& m) {
             m.set3pAnimationSpeed("Ub_Aim", 4711.0f);
             m.set1pAnimationSpeed("Ub_Aim", 4711.0f);
         },
         "Ub_Aim", 4711.0f, 4711.0f, ""},
        {"both", [](AnimationStateMachine& m) { m.setAnimationSpeed("Ub_Aim", 0.75f, 1.5f); }, "Ub_Aim", 0.75f, 1.5f,
         ""},
        {"an unknown state", [](AnimationStateMachine& m) { m.setAnimationSpeed("Lb_Swim", 1, 1); }, "Ub_Aim", 0.75f,
         1.5f, "\nSTREAM_WARNING: setAnimationSpeed state not found:Lb_Swim"},
    };
    // The rows share one machine and build on each other, so their order matters. Ub_Aim goes from
    // 0.5/1.5 to 0.5/0.25, then 4711/4711, then 0.75/1.5, and the last row expects those values
    // untouched.
    for (const Case& c : cases) {
        c.set(*machine);
        const AnimationState* state = machine->getState(machine->findState(c.state, false));
        EXPECT_EQ(state->mAnimations[0].mSpeed, c.speed0) << c.what;
        if (state->mAnimations.size() > 1) {
            EXPECT_EQ(state->mAnimations[1].mSpeed, c.speed1) << c.what;
        }
        EXPECT_EQ(channels(), c.message) << c.what;
    }
    // Number 2 is Fire, the third state created. These three values belong to the state and are
    // separate from the slot speeds, so the other two states still list 1/1/1 after all the
    // changes above.
    machine->getState(2)->setSpeed(0.5f, 2.0f, 3.0f);
    machine->list();
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: Lb_Run speed:1/1/1\nSTREAM_WARNING: Ub_Aim speed:1/1/1\nSTREAM_WARNING: Fire "
              "speed:0.5/2/3");
}

TEST_F(Copy, ARemoteUserNamesNoFileOutsideTheGameFolder) {
    // A folder beside the game folder, reachable by "..".
    korrin_test::TempDir outside;
    // Makes the game folder the working folder again now that the second temporary folder exists,
    // because relative names, including those with "..", are resolved from there.
    std::filesystem::current_path(mFolder.path());
    const std::string outsideName = std::filesystem::path(outside.path()).filename().string();
    // The outside file gets valid animation content, so a failure to load it in the remote run
    // comes from its path and not from its bytes.
    const std::string animation = korrin_test::readText(mFolder / "Animations/3P/Wave.anim");
    korrin_test::writeText(outside / "Animations/3P/Lb_Run.anim", animation);
    korrin_test::writeText(outside / "Keep.con", "keep\n");
    const std::string up = "../" + outsideName + "/Animations/3P/Lb_Run.anim";

    struct Case {
        const char* what;
        // Returns true when the action got through to the outside folder, so one function serves
        // both the refused and the allowed run.
        bool (*act)(AnimationStateMachine&, const std::string& up, const std::string& outside);
    };
    const Case cases[] = {
        {"addAnimation", [](AnimationStateMachine& m, const std::string& path,
                            const std::string&) { return m.createState("Lb_Added")->addAnimation(path, 1.0f, true); }},
        {"addAnimation by an absolute path",
         [](AnimationStateMachine& m, const std::string&, const std::string& folder) {
             return m.createState("Lb_Absolute")->addAnimation(folder + "/Animations/3P/Lb_Run.anim", 1.0f, true);
         }},
        {"copyState with a replaced file name",
         [](AnimationStateMachine& m, const std::string&, const std::string& folder) {
             AnimationState* source = m.createState("Lb_Wave");
             source->addAnimation("Animations/3P/Wave.anim", 1.0f, true);
             // "Animations/3P/" + three levels up leaves the game folder.
             const std::string name = std::filesystem::path(folder).filename().string();
             // "Run" does not begin with "Ub_", so the one-slot source uses the last replacement
             // and the empty one goes unused. The file becomes "Animations/3P/../../../", the
             // outside folder's name and "/Animations/3P/Lb_Run.anim". Two of the steps up cancel
             // "Animations/3P" and the third leaves the game folder.
             m.copyState("Run", "Wave", "", 1.0f, "../../../" + name + "/Animations/3P/Lb_Run", 1.0f);
             return m.findState("Lb_Run", false) != -1;
         }},
        {"saveAll",
         [](AnimationStateMachine& m, const std::string&, const std::string& folder) {
             m.saveAll(folder + "/Keep.con");
             // The file starts with the text "keep", so it is empty only if saveAll wrote over it.
             return korrin_test::readText(folder + "/Keep.con").empty();
         }},
    };
    for (const Case& c : cases) {
        {
            // Requests count as remote while this object lives, and the inner braces end it before
            // the second run. The remote run has to come first, because the local saveAll empties
            // Keep.con and would make a refused call look as if it had succeeded.
            vosk::zarn::io::RemoteRequestScope remote;
            machine = AnimationStateMachine::init();
            EXPECT_FALSE(c.act(*machine, up, outside.path())) << c.what;
            // The first letter of the label picks out the copyState row, whose source legitimately
            // loads Wave.anim from inside the game folder. The other rows must leave the store
            // empty, so a new label beginning with "c" would change the count expected.
            EXPECT_EQ(machine->getNumAnimations(), c.what[0] == 'c' ? 1 : 0) << c.what;
            const std::string messages = channels();
            EXPECT_NE(messages.find("refused for a remote user"), std::string::npos) << c.what << messages;
            EXPECT_NE(messages.find("AnimationStateMachine."), std::string::npos) << c.what << messages;
        }
        machine = AnimationStateMachine::init();
        // The same call on a new machine, now for a local user, must succeed. This shows that the
        // refusal depends on who asks and that the paths really do reach their files.
        EXPECT_TRUE(c.act(*machine, up, outside.path())) << c.what;
        // Drops the local run's messages, which would otherwise be read as part of the next row's.
        channels();
    }
}

}  // namespace animation_state_copy
