// The animation module and its "AnimationStateMachine" commands on the main console: the module's
// interfaces, constants and close; when each command applies; how the arguments are read; what
// each command sets on the active state; the files the commands write, and the paths a remote user
// may not name; the registrations and the active commands against their golden lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AnimationMachineFolder.h"
#include "support/CommandDump.h"
#include "support/ConsoleLine.h"
#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/Io/PathCheck.h"
#include "support/TestPaths.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

using vosk::anim::AnimationState;
using vosk::anim::AnimationStateMachine;
using vosk::zarn::animationTools::animationStateMachineCommands;
using vosk::zarn::animationTools::AnimModule;

namespace animation_commands {

using korrin_test::runLine;

// Reads the whole file as it stands, line ends included. A file that cannot be opened gives an
// empty text rather than an error, so it shows up as a mismatch in the comparison.
std::string golden(const char* name) {
    std::ifstream in(korrin_test::sourceDir() + "/tests/Engine/BoneAnimation/golden/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The module started on the main console, the console's own commands registered, and no machine
// until a script makes one.
struct AsmCommands : korrin_test::AnimationMachineFolder {
    // The order matters: the console's own commands come first, then the module's commands and
    // constants, and only then is any machine of the base fixture closed, so that a test starts
    // with nothing but the init command active.
    AsmCommands() {
        vosk::zarn::io::registerConsoleAndUtilsCommands();
        EXPECT_TRUE(module->init());
        AnimationStateMachine::close();
        // Reading the channels empties them, so messages from the setup do not reach the exact
        // comparisons in the tests.
        channels();
    }
    // The module counts its references, so the fixture closes it and gives up its one reference
    // with release() instead of deleting it.
    ~AsmCommands() override {
        module->close();
        module->release();
    }
    // Runs the lines; the active state afterwards.
    AnimationState& run(const std::string& lines) {
        // The console's reply is dropped here; a test that checks an error text uses runLine
        // instead.
        std::string result;
        vosk::zarn::io::mainConsole->executeLine(lines, result, false, false, false, true, false);
        AnimationState* state = AnimationStateMachine::getActiveAnimationState();
        // The function returns a reference, so it cannot report a missing state by null. The
        // exception fails the test and names the lines that led to it. The reference is good only
        // as long as the machine that owns the state, so it must not be kept over another init.
        if (state == nullptr) throw std::runtime_error("no active state after: " + lines);
        return *state;
    }
    // Made by the member initialiser, before the constructor's body runs and calls init() on it.
    AnimModule* module = new AnimModule();
};

TEST(AnimModule, AnswersItsThreeInterfacesAndListsNothing) {
    auto* module = new AnimModule();
    // The expected pointer is reached by way of IModule, because the answers are compared by
    // address: each of the three ids must lead to the same IBase.
    for (uint32_t iid : {vosk::zarn::IID_IBase, vosk::zarn::IID_IModule, vosk::zarn::IID_IClassServer})
        EXPECT_EQ(module->queryInterface(iid),
                  static_cast<vosk::zarn::IBase*>(static_cast<vosk::zarn::IModule*>(module)))
            << iid;
    EXPECT_EQ(module->queryInterface(40001), nullptr);
    // The count is 2 after the first addRef, so it started at 1 and the queries above added
    // nothing: a caller of queryInterface owns no reference through it.
    EXPECT_EQ(module->addRef(), 2);
    EXPECT_EQ(module->release(), 1);
    // The lists start with one and two entries, so unchanged sizes show that the module neither
    // adds to them nor clears them.
    std::vector<vosk::zarn::ClassRegInfo> classes(1);
    std::vector<vosk::zarn::SingletonRegInfo> singletons(2);
    module->getClassList(classes);
    module->getSingletonList(singletons);
    EXPECT_EQ(classes.size(), 1u);
    EXPECT_EQ(singletons.size(), 2u);
    // The last reference is given up here; the module must not be used afterwards.
    EXPECT_EQ(module->release(), 0);
}

TEST_F(AsmCommands, OnlyInitAppliesWithoutAMachineAndStateCommandsWaitForAState) {
    // A command that does not apply is answered as if it did not exist, and it must not make a
    // machine on the way.
    EXPECT_EQ(runLine("AnimationStateMachine.createState Lb_Idle"), "Unknown object or method!");
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine(), nullptr);
    EXPECT_EQ(runLine("AnimationStateMachine.init"), "");
    ASSERT_NE(AnimationStateMachine::getActiveAnimationStateMachine(), nullptr);
    channels();
    // The activity test asks for the state and is told there is none.
    EXPECT_EQ(runLine("AnimationStateMachine.setSpeed 1 2 3"), "Unknown object or method!");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: No AnimationState active");
    // Object and method names are matched without regard to case, while the state's name keeps its
    // own.
    EXPECT_EQ(runLine("animationstatemachine.CREATESTATE Lb_Idle"), "");
    EXPECT_EQ(runLine("AnimationStateMachine.setSpeed 0.5 2 3"), "");
    // A line refused for too few arguments changes nothing: the list below still shows 0.5/2/3.
    EXPECT_EQ(runLine("AnimationStateMachine.setSpeed 1 2"), "Too few arguments, the min no of arguments is 3!");
    EXPECT_EQ(runLine("AnimationStateMachine.list"), "");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: Lb_Idle speed:0.5/2/3");
    // A second init starts an empty machine: the state commands wait again.
    runLine("AnimationStateMachine.init");
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine()->getNumStates(), 0);
    EXPECT_EQ(runLine("AnimationStateMachine.addIdle Lb_Idle"), "Unknown object or method!");
}

TEST_F(AsmCommands, ArgumentsAreReadAsNumbersTruthValuesAndFirstWords) {
    run("AnimationStateMachine.init\nAnimationStateMachine.createState Lb_Idle\n");
    struct Case {
        const char* text;
        bool on;
    };
    // After constants are replaced by their values, only 1 turns the switch on. The word "true" is
    // off, and so is 2, so this is no test for nonzero.
    for (const Case& c : {Case{"true", false}, Case{"1", true}, Case{"0", false}, Case{"c_True", true},
                          Case{"2", false}, Case{"c_False", false}, Case{"c_AsmLooping", true}}) {
        // The mode is turned on before each case, so an off result shows that the command really
        // changed it.
        run("AnimationStateMachine.debugMode 1\nAnimationStateMachine.debugMode " + std::string(c.text) + "\n");
        EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine()->getDebugMode(), c.on) << c.text;
    }
    // Text that is no number gives 0; a string is its first word.
    AnimationState& s =
        run("AnimationStateMachine.setSpeed x 2 -1.5e1\n"
            "AnimationStateMachine.createState \"Lb_Run now\"\n");
    EXPECT_EQ(s.getName(), "Lb_Run");
    // setSpeed ran before Lb_Run was created, so it went to Lb_Idle, the active state at that
    // moment: x gives 0, and -1.5e1 gives -15. Creating a state makes it the active one.
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine()->getState(0)->nameAndSpeeds(),
              "Lb_Idle speed:0/2/-15");
    // Flags add up over the calls: 1 and then 2 give 3, and "none", read as 0, leaves them alone.
    run("AnimationStateMachine.setFlag 1\nAnimationStateMachine.setFlag 2\nAnimationStateMachine.setFlag none\n");
    EXPECT_EQ(s.getFlags(), 3);
    // A number is read as far as it goes, so 7x gives 7, and a leading point is accepted.
    run("AnimationStateMachine.setSoundTrigger 7x\nAnimationStateMachine.setMorphFactor .25\n");
    EXPECT_EQ(s.mSoundTrigger, 7);
    EXPECT_EQ(s.mMorphFactor, 0.25f);
}

TEST_F(AsmCommands, StateCommandsSetTheActiveState) {
    // Creating Lb_Stand made it active, so setActiveState is needed to bring the lines that follow
    // back to Lb_Run. Their order counts as well: addToLatestTransition extends the transition
    // added last, and setAnimationInfo needs the animation to be there already.
    AnimationState& s =
        run("AnimationStateMachine.init\n"
            "AnimationStateMachine.createState Lb_Run\n"
            "AnimationStateMachine.createState Lb_Stand\n"
            "AnimationStateMachine.setActiveState Lb_Run\n"
            "AnimationStateMachine.addTransitionOne 8 0.5 1 Lb_RunFire\n"
            "AnimationStateMachine.addTransitionOne 9 -1 1 Lb_Stand\n"
            "AnimationStateMachine.addToLatestTransition 3 -1 0\n"
            "AnimationStateMachine.addTransitionWhenDone _POSE_\n"
            "AnimationStateMachine.setOtherState 1 Lb_Stand\n"
            "AnimationStateMachine.setOtherState 2 Lb_Jump\n"
            "AnimationStateMachine.returnToState Lb_Stand\n"
            "AnimationStateMachine.addIdle Lb_Wait\n"
            "AnimationStateMachine.clearAllIdles\n"
            "AnimationStateMachine.addIdle Lb_Stand\n"
            "AnimationStateMachine.addRandomTransition Lb_Stand\n"
            "AnimationStateMachine.addRandomTransition Lb_Wave\n"
            "AnimationStateMachine.resetSkeleton\n"
            "AnimationStateMachine.addTransitionItem\n"
            "AnimationStateMachine.setUseRandomStartTime 1\n"
            "AnimationStateMachine.setAnimationGroup Legs\n"
            "AnimationStateMachine.addAnimation Animations/3P/Lb_Run.anim 1.25 c_AsmLooping\n"
            "AnimationStateMachine.setAnimationGroup Arms\n"
            "AnimationStateMachine.setAnimationInfo 0 2 0\n"
            "AnimationStateMachine.setAnimationInfo 1 3 1\n");
    EXPECT_EQ(s.getName(), "Lb_Run");
    // Asserted, not only expected, because the entries are indexed right below.
    ASSERT_EQ(s.mTransitions.size(), 2u);
    const AnimationState::TransitionInfo& one = s.mTransitions[0];
    EXPECT_EQ(one.mInput[0], 8);
    EXPECT_EQ(one.mInput[1], -1);  // one condition: the second input is -1 with the range 0 to 0
    EXPECT_EQ(one.mRange[0][0], 0.5f);
    EXPECT_EQ(one.mRange[1][0], 0.0f);
    EXPECT_EQ(one.mRange[1][1], 0.0f);
    EXPECT_EQ(one.mStateName, "Lb_RunFire");
    const AnimationState::TransitionInfo& two = s.mTransitions[1];
    EXPECT_EQ(two.mRange[0][0], -999999.0f);  // the whole axis
    EXPECT_EQ(two.mInput[1], 3);
    // In the first condition the pair -1 and 1 was widened to the whole axis; here -1 comes with 0
    // and stays as written.
    EXPECT_EQ(two.mRange[1][0], -1.0f);
    EXPECT_EQ(two.mRange[1][1], 0.0f);
    // A target is kept by name with the number -1 until it is looked up, so a script may name a
    // state that is created later or has a special meaning, as _POSE_ has.
    EXPECT_EQ(s.mGotoStateWhenDoneName, "_POSE_");
    EXPECT_EQ(s.mGotoStateWhenDone, -1);
    // The first argument is the slot itself, counted from 0, so slot 0 stays empty.
    EXPECT_EQ(s.mOtherStateNames[1], "Lb_Stand");
    EXPECT_EQ(s.mOtherStateNames[0], "");
    EXPECT_EQ(s.mReturnToStateName, "Lb_Stand");
    // Lb_Wait was added before clearAllIdles and is gone; only the idle added after it remains.
    ASSERT_EQ(s.mIdles.size(), 1u);
    EXPECT_EQ(s.mIdles[0].mStateName, "Lb_Stand");
    // Names and numbers are two lists of the same length that go together by position. Lb_Wave
    // does not exist as a state and is accepted all the same.
    EXPECT_EQ(s.mRandomTransitionNames, (std::vector<std::string>{"Lb_Stand", "Lb_Wave"}));
    EXPECT_EQ(s.mRandomTransitionStates, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(s.mResetSkeleton);
    EXPECT_TRUE(s.mTransitionItem);
    EXPECT_TRUE(s.mUseRandomStartTime);
    // Groups are numbered in the order in which they are first named, Legs 0 and Arms 1, although
    // the map sorts them by name.
    EXPECT_EQ(s.mAnimationGroups, (std::map<std::string, int>{{"Arms", 1}, {"Legs", 0}}));
    ASSERT_EQ(s.mAnimations.size(), 1u);
    // The speed 1.25 and the looping given with addAnimation are both replaced by
    // setAnimationInfo.
    EXPECT_EQ(s.mAnimations[0].mSpeed, 2.0f);  // slot 1 does not exist: ignored
    EXPECT_FALSE(s.mAnimations[0].mLooping);
    // The other state was not touched.
    const AnimationState* stand = AnimationStateMachine::getActiveAnimationStateMachine()->getState(1);
    EXPECT_TRUE(stand->mTransitions.empty());
    EXPECT_FALSE(stand->mResetSkeleton);
}

TEST_F(AsmCommands, RemovedAxesReachOnlyLaterAnimationsAndShakesOnlySlotsZeroAndOne) {
    AnimationState& s =
        run("AnimationStateMachine.init\n"
            "AnimationStateMachine.createState Lb_Run\n"
            "AnimationStateMachine.addAnimation Animations/3P/Lb_Run.anim 1 1\n"
            "AnimationStateMachine.removeXYZonAnimations 1 0 1\n"
            "AnimationStateMachine.addAnimation Animations/1p/Lb_Run.anim 1 1\n");
    ASSERT_EQ(s.mAnimations.size(), 2u);
    // An animation takes the removed axes at the moment it is added. The first was added before
    // removeXYZonAnimations and keeps 0; the second gets X and Z, 1 + 4 = 5.
    EXPECT_EQ(s.mAnimations[0].mAnimation->mBoneAnimation->removedAxes(), 0);
    EXPECT_EQ(s.mAnimations[1].mAnimation->mBoneAnimation->removedAxes(), 5);
    EXPECT_TRUE(s.mRemoveX && !s.mRemoveY && s.mRemoveZ);

    // The 2 after the name is a place for the slot number, which the loop below fills in.
    const char* const shakes[] = {"Pitch 2 1 2", "Yaw 2 1 2",  "Roll 2 1 2",  "LeftRight 2 1 2", "UpDown 2 1 2",
                                  "InOut 2 1 2", "FadeIn 2 1", "FadeOut 2 1", "MinFactor 2 1"};
    for (const char* slot : {"2", "-1", "7"}) {
        std::string lines;
        // Taken by value, because the text is changed for each slot while the array must keep its
        // placeholder.
        for (std::string shake : shakes) {
            // Replaces the one character after the first blank: with slot -1, "Pitch 2 1 2"
            // becomes "Pitch -1 1 2".
            shake.replace(shake.find(' ') + 1, 1, slot);
            lines += "AnimationStateMachine.setCameraShake" + shake + "\n";
        }
        run(lines);
        for (const auto& shake : s.mCameraShakes) EXPECT_FALSE(shake.mActive) << slot;
    }
    run("AnimationStateMachine.setCameraShakeYaw 1 0.5 4\nAnimationStateMachine.setCameraShakeInOut 1 2 3\n"
        "AnimationStateMachine.setCameraShakeFadeOut 1 0.25\nAnimationStateMachine.setCameraShakeMinFactor 0 0.75\n");
    EXPECT_TRUE(s.mCameraShakes[1].mActive);
    EXPECT_EQ(s.mCameraShakes[1].mYaw[0], 0.5f);
    EXPECT_EQ(s.mCameraShakes[1].mYaw[1], 4.0f);
    EXPECT_EQ(s.mCameraShakes[1].mInOut[1], 3.0f);
    EXPECT_EQ(s.mCameraShakes[1].mFadeOut, 0.25f);
    // Setting a single value is enough to make a slot active; the values not set stay at 0.
    EXPECT_TRUE(s.mCameraShakes[0].mActive);
    EXPECT_EQ(s.mCameraShakes[0].mMinFactor, 0.75f);
    EXPECT_EQ(s.mCameraShakes[0].mYaw[0], 0.0f);
}

TEST_F(AsmCommands, FileCommandsWriteInTheGameFolderAndRefuseRemotePathsOutsideIt) {
    // The speed change is first remembered by set3pAnimationSpeed and reaches the tweaking file
    // only with writeAnimationSpeedChanges.
    run("AnimationStateMachine.init\n"
        "AnimationStateMachine.createState Lb_Run\n"
        "AnimationStateMachine.addAnimation Animations/3P/Lb_Run.anim 0.5 1\n"
        "AnimationStateMachine.saveAnimationCache\n"
        "AnimationStateMachine.saveAll Animations/empty.con\n"
        "AnimationStateMachine.set3pAnimationSpeed Lb_Run 0.75\n"
        "AnimationStateMachine.writeAnimationSpeedChanges\n");
    // The cache: one name, its length and bytes; the folder is made.
    const std::string name = "Animations/3P/Lb_Run.anim";
    // The number of names and the length of each are four bytes with the lowest first, and the 25
    // characters follow without a closing zero. The explicit length 4 is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(korrin_test::readText(mFolder / "cache/animationCache.dat"),
              std::string("\1\0\0\0", 4) + char(name.size()) + std::string(3, '\0') + name);
    // Checked apart from the content, so that an empty file is told from a missing one.
    EXPECT_TRUE(std::filesystem::exists(mFolder / "Animations/empty.con"));
    EXPECT_EQ(korrin_test::readText(mFolder / "Animations/empty.con"), "");
    EXPECT_EQ(korrin_test::readText(mFolder / "Animations/3pAnimationsTweaking.con"),
              "AnimationStateMachine.set3pAnimationSpeed Lb_Run 0.75\n");
    channels();
    {
        // Lines run as those of a remote user for as long as this object lives; the braces end
        // that before the results are checked.
        vosk::zarn::io::RemoteRequestScope remote;
        run("AnimationStateMachine.saveAll ../escape.con\n"
            "AnimationStateMachine.addAnimation /etc/hostname 1 1\n"
            "AnimationStateMachine.copyState Lb_Walk Lb_Run Lb_Walk 1 ../Lb_Walk 1\n");
    }
    const std::string said = channels();
    EXPECT_NE(said.find("AnimationStateMachine.saveAll: path \"../escape.con\" refused for a remote user"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("AnimationStateMachine.addAnimation: path \"/etc/hostname\" refused"), std::string::npos);
    // copyState builds the path from its folder and the given name, and the built path is what is
    // judged. This one is refused although it would lead back to Animations/Lb_Walk.anim, within
    // the game folder.
    EXPECT_NE(said.find("AnimationStateMachine.copyState: path \"Animations/3P/../Lb_Walk.anim\" refused"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(mFolder.path()).parent_path() / "escape.con"));
    // The refused commands left nothing half done: no second animation and no state Lb_Walk.
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationState()->mAnimations.size(), 1u);
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine()->getNumStates(), 1);
}

TEST_F(AsmCommands, ConstantsAlreadyDefinedKeepTheirValues) {
    // Fresh consoles in which an earlier module defined one of the names.
    vosk::zarn::io::OldConsole main, remote;
    // The value differs from the module's own, so it shows whether init() overwrote it.
    main.addConstant("c_AsmLooping", "5");
    auto* savedMain = vosk::zarn::io::mainConsole;
    auto* savedRemote = vosk::zarn::io::remoteConsole;
    // The module reaches the consoles through these global pointers. They must be set back before
    // the two local consoles are destroyed, or whatever runs next would use dead objects.
    vosk::zarn::io::mainConsole = &main;
    vosk::zarn::io::remoteConsole = &remote;
    // The result is kept and checked only after the pointers are restored.
    const bool ok = module->init();
    vosk::zarn::io::mainConsole = savedMain;
    vosk::zarn::io::remoteConsole = savedRemote;
    EXPECT_TRUE(ok);
    const auto& mainConstants = main.getLevel(0).mConstants;
    const auto& remoteConstants = remote.getLevel(0).mConstants;
    EXPECT_EQ(mainConstants.at("c_AsmLooping"), "5");
    // The remote console is given a constant only when the main console took it.
    EXPECT_EQ(remoteConstants.count("c_AsmLooping"), 0u);
    // The names without an earlier definition reach both consoles with the same value.
    for (const auto& [name, value] : {std::pair{"c_True", "1"}, {"c_False", "0"}, {"c_AsmPlayOnce", "0"}}) {
        EXPECT_EQ(mainConstants.at(name), value) << name;
        EXPECT_EQ(remoteConstants.at(name), value) << name;
    }
}

TEST_F(AsmCommands, CloseLeavesTheCommandsAndTheMachine) {
    run("AnimationStateMachine.init\nAnimationStateMachine.createState Lb_Idle\n");
    AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine();
    EXPECT_TRUE(module->close());
    // The same pointer, so close() neither destroyed the machine nor replaced it, and the next
    // line shows that the commands still work on it.
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationStateMachine(), machine);
    run("AnimationStateMachine.createState Lb_Run\n");
    EXPECT_EQ(machine->getNumStates(), 2);
    // Another init (a restart) registers nothing twice.
    const size_t count = vosk::zarn::mainConsoleObjects.getConsoleObjects().size();
    EXPECT_TRUE(module->init());
    // Counted over all console objects, so a second registration under the same name would show
    // too.
    EXPECT_EQ(vosk::zarn::mainConsoleObjects.getConsoleObjects().size(), count);
}

TEST_F(AsmCommands, RegistrationsAndActiveCommandsMatchTheirGoldenLists) {
    EXPECT_EQ(korrin_test::commandDump(animationStateMachineCommands()), golden("asm-commands.txt"));
    // Without a machine, init is the only method that applies.
    EXPECT_EQ(runLine("Console.getActiveMethods AnimationStateMachine"), "init\n");
    // With a machine and a state the activity tests of the other commands pass, which the second
    // golden list needs.
    run("AnimationStateMachine.init\nAnimationStateMachine.createState Lb_Idle\n");
    EXPECT_EQ(runLine("Console.getActiveMethods AnimationStateMachine"), golden("asm-active-methods.txt"));
    for (vosk::zarn::ConsoleObject* command : animationStateMachineCommands()) {
        // A command without a range answers zeros and empty texts instead of failing, so a caller
        // has to ask hasRange() to tell this from a real range of 0 to 0.
        EXPECT_FALSE(command->hasRange());
        EXPECT_EQ(command->getRange(), (std::pair<float, float>{0.0f, 0.0f}));
        EXPECT_EQ(command->getRangeAsString(), (std::pair<std::string, std::string>{}));
    }
}

}  // namespace animation_commands
