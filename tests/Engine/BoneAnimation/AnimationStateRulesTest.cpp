// The animation state machine built in a game folder of animation files made by the skeleton file
// tool: numbering and look-ups, animation slots, the transition rules with their lazily resolved
// references, speak symbols, camera shakes and other-state links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AnimationMachineFolder.h"
#include "Engine/Io/PlayerInput.h"
#include "engine/console/Console.h"

using vosk::anim::AnimationState;
using vosk::anim::AnimationStateMachine;
using vosk::zarn::io::PlayerInput;

namespace animation_state_rules {

using Rules = korrin_test::AnimationMachineFolder;

// A name look-up answers the first state of a duplicated name, while creation makes the newest
// state the active one. The two therefore differ once Lb_Run exists twice: findState gives 0 and
// the active state is 1.
TEST_F(Rules, StatesAreNumberedInCreationOrderAndLookedUpAsTheirCallersRelyOn) {
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationState(), nullptr);
    // channels() hands over the text written since its previous call, so an exact comparison sees
    // just the messages of the lines in between. A call added or removed here shifts messages into
    // the next check.
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: No AnimationState active");
    AnimationState* first = machine->createState("Lb_Run");
    // A duplicate name is reported as an error, yet a second state is still made, gets its own
    // number and becomes active.
    AnimationState* second = machine->createState("Lb_Run");
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: createState. State already exists:Lb_Run");
    EXPECT_EQ(first->getStateNr(), 0);
    EXPECT_EQ(second->getStateNr(), 1);
    EXPECT_EQ(AnimationStateMachine::getActiveAnimationState(), second);
    EXPECT_EQ(machine->findState("LB_RUN", true), 0);
    machine->createState("Ub_Aim");
    EXPECT_EQ(machine->getState(2)->getName(), "Ub_Aim");
    EXPECT_EQ(machine->getState(3), nullptr);
    EXPECT_EQ(machine->getState(-1), nullptr);

    // setActiveState compares byte for byte; findState does not.
    struct Case {
        const char* name;
        const char* workingPath;
        int active;
        const char* message;
    };
    // The rows run in order on one machine, and a failed look-up leaves the active state as it
    // was. The start is 2 (Ub_Aim, the newest). Lb_Run moves it to 0, ub_aim fails and leaves 0,
    // Ub_Aim moves it to 2, lb_run fails and leaves 2. With an empty working path a miss is an
    // info message; otherwise it is an error that begins with the path.
    const Case cases[] = {
        {"Lb_Run", "", 0, ""},
        {"ub_aim", "", 0, "\nSTREAM_INFO: state not found: ub_aim"},
        {"Ub_Aim", "", 2, ""},
        {"lb_run", "Korrin/Levels/Dunes/", 2, "\nSTREAM_ERROR: Korrin/Levels/Dunes/ state not found: lb_run"},
    };
    // The console is shared beyond this test, so its working path is saved here and put back after
    // the loop. The loop uses EXPECT and not ASSERT, since an ASSERT that failed would leave the
    // function before the path is restored.
    vosk::zarn::io::Console* console = vosk::zarn::io::mainConsole;
    const std::string workingPath = console->getWorkingPath();
    for (const Case& c : cases) {
        console->setWorkingPath(c.workingPath);
        machine->setActiveState(c.name);
        EXPECT_EQ(machine->getActiveState()->getStateNr(), c.active) << c.name;
        EXPECT_EQ(channels(), c.message) << c.name;
    }
    console->setWorkingPath(workingPath);
    EXPECT_EQ(machine->findState("ub_aim", false), 2);
    // A miss warns only when asked to and in debug mode.
    EXPECT_EQ(machine->findState("Lb_Swim", true), -1);
    EXPECT_EQ(channels(), "");
    machine->setDebugMode(true);
    // This call must stay silent even in debug mode. The exact comparison below allows one
    // warning, the one from the next call.
    EXPECT_EQ(machine->findState("Lb_Swim", false), -1);
    EXPECT_EQ(machine->findState("Lb_Swim", true), -1);
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: findState fails. couldn't find state: \"Lb_Swim\"");

    // init destroys the old machine with its states and the animations its store loaded.
    EXPECT_TRUE(first->addAnimation("Animations/3P/Lb_Run.anim", 1.0f, true));
    EXPECT_EQ(machine->getNumAnimations(), 1);
    // The pointers first and second are dead after this call, and so is the old value of machine,
    // which is why the result has to be assigned.
    machine = AnimationStateMachine::init();
    EXPECT_EQ(machine->getNumStates(), 0);
    EXPECT_EQ(machine->getNumAnimations(), 0);
}

// Each row builds a new machine with a single state S, adds the row's paths in order, and then
// compares the answers, the messages, the store's count and the slots.
TEST_F(Rules, AnimationsFillTheThirdPersonSlotThenTheFirstPersonSlot) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        // One answer for each path, in the same order. The loop indexes this list by the path's
        // position, so it must not be shorter than paths.
        std::vector<bool> answers;
        const char* slot0;  // null for an empty slot
        const char* slot1;  // null when there is no slot 1
        // Counts the animations in the machine's store, not the calls that answered true. In the
        // first row three calls answer true but the count is 2: with both slots filled, the third
        // path is accepted without being loaded.
        int loaded;
        std::string messages;
    };
    // This is a std::string so that + can join it to the literals below. The group number in the
    // message need not be the slot where the animation ends up: Fire.anim is reported for group 0
    // and is then found in slot 1.
    const std::string loaded = "\nSTREAM_WARNING: LoadedAnimationFile:";
    const Case cases[] = {
        {"third person, first person, then no more",
         {"Animations/3P/Lb_Run.anim", "Animations/1p/Lb_Run.anim", "Animations/3P/Wave.anim"},
         {true, true, true},
         "Animations/3P/Lb_Run.anim",
         "Animations/1p/Lb_Run.anim",
         2,
         loaded + "Animations/3P/Lb_Run.anim for group:0" + loaded + "Animations/1p/Lb_Run.anim for group:1"},
        {"a first-person file first leaves slot 0 empty",
         {"Animations/1p/Fire.anim", "Animations/3P/Wave.anim"},
         {true, true},
         nullptr,
         "Animations/1p/Fire.anim",
         1,
         loaded + "Animations/1p/Fire.anim for group:0" +
             "\nSTREAM_WARNING: 3P animations not found, use 1P instead:Animations/1p/Fire.anim"},
        {"a missing file",
         {"Animations/3P/Missing.anim"},
         {false},
         nullptr,
         nullptr,
         0,
         "\nSTREAM_WARNING: addAnimation to S = Animations/3P/Missing.anim animation file not found"},
        {"a third-person file in the first-person slot stays, with an error",
         {"Animations/3P/Wave.anim", "Animations/3P/Lb_Run.anim"},
         {true, true},
         "Animations/3P/Wave.anim",
         "Animations/3P/Lb_Run.anim",
         2,
         loaded + "Animations/3P/Wave.anim for group:0" + loaded + "Animations/3P/Lb_Run.anim for group:1" +
             "\nSTREAM_ERROR: 3P animation used on 1P animation group error. path:Animations/3P/Lb_Run.anim "
             "state:S"},
    };
    for (const Case& c : cases) {
        // A new machine starts with no states, an empty store and debug mode off, so debug mode
        // has to be switched on again for each row.
        machine = AnimationStateMachine::init();
        machine->setDebugMode(true);
        AnimationState* state = machine->createState("S");
        for (size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(state->addAnimation(c.paths[i], 0.5f, true), c.answers[i]) << c.what << ": " << c.paths[i];
        // The text is taken once and kept, because a second call to channels() would come back
        // without it. The search wants the row's messages as one unbroken run but allows other
        // text around them.
        const std::string messages = channels();
        EXPECT_NE(messages.find(c.messages), std::string::npos) << c.what << "\n" << messages;
        EXPECT_EQ(machine->getNumAnimations(), c.loaded) << c.what;
        // An expected slot 1 means two slots even if slot 0 is empty: the Fire.anim row has one
        // loaded animation but two slots. Without a slot 1, one loaded animation means one slot,
        // and the missing file means none.
        const size_t slots = c.slot1 != nullptr ? 2 : c.loaded > 0 ? 1 : 0;
        // ASSERT ends the test on a wrong size, which keeps the indexing below inside the list.
        ASSERT_EQ(state->mAnimations.size(), slots) << c.what;
        if (slots == 0) continue;
        const vosk::anim::NamedAnimation* zero = state->mAnimations[0].mAnimation;
        EXPECT_EQ(zero == nullptr, c.slot0 == nullptr) << c.what;
        // A failed EXPECT does not stop the test, so both pointers are checked again before the
        // names are compared.
        if (zero != nullptr && c.slot0 != nullptr) {
            EXPECT_EQ(zero->mName, c.slot0) << c.what;
        }
        if (c.slot1 != nullptr) {
            EXPECT_EQ(state->mAnimations[1].mAnimation->mName, c.slot1) << c.what;
        }
        // The speed is stored in the empty slot 0 of the Fire.anim row too.
        for (const auto& slot : state->mAnimations) EXPECT_EQ(slot.mSpeed, 0.5f) << c.what;
    }
    // Without debug mode a missing file answers false silently; slot settings take only existing slots.
    machine = AnimationStateMachine::init();
    AnimationState* state = machine->createState("Quiet");
    EXPECT_FALSE(state->addAnimation("Animations/3P/Missing.anim", 1.0f, false));
    EXPECT_EQ(channels().find("STREAM_WARNING"), std::string::npos);
    EXPECT_TRUE(state->addAnimation("Animations/3P/Wave.anim", 1.0f, false));
    // Slot 1 does not exist here, so this call must neither create it nor touch slot 0; the size
    // is still 1 below.
    state->setAnimationInfo(1, 9.0f, true);
    state->setAnimationInfo(0, 2.0f, true);
    // The change is added to the speed already set: 2.0 + 0.5 = 2.5. The second value, 7.0, leaves
    // no trace with a single slot.
    state->changeAnimationSpeed(0.5f, 7.0f);
    ASSERT_EQ(state->mAnimations.size(), 1u);
    EXPECT_EQ(state->mAnimations[0].mSpeed, 2.5f);
    EXPECT_TRUE(state->mAnimations[0].mLooping);
}

TEST_F(Rules, TheFirstRangeOfATransitionWidensAnExactFullAxis) {
    struct Case {
        float min1, max1, min2, max2;
        float stored[4];
    };
    // A bound of exactly 1.0 or -1.0 in the first range is stored as 999999 with the same sign,
    // and the second range is stored as given. Each bound is judged by its own value, so the third
    // row widens a minimum of 1.0 upwards. The last row shows that values close to 1 are left
    // alone.
    const Case cases[] = {
        {-1.0f, 1.0f, -1.0f, 1.0f, {-999999.0f, 999999.0f, -1.0f, 1.0f}},
        {-0.5f, 1.0f, 0.0f, 0.0f, {-0.5f, 999999.0f, 0.0f, 0.0f}},
        {1.0f, -1.0f, 0.0f, 0.0f, {999999.0f, -999999.0f, 0.0f, 0.0f}},
        {-1.001f, 0.999f, 0.0f, 0.0f, {-1.001f, 0.999f, 0.0f, 0.0f}},
    };
    AnimationState* state = machine->createState("S");
    state->addToLatestTransition(9, -1.0f, 1.0f);  // no transition yet: nothing
    EXPECT_TRUE(state->mTransitions.empty());
    // The transitions pile up in one state, and back() is the one just added. The reference is
    // taken afresh in each pass because adding another may move the stored ones.
    for (const Case& c : cases) {
        state->addTransitionTwo(8, c.min1, c.max1, 9, c.min2, c.max2, "T");
        const AnimationState::TransitionInfo& t = state->mTransitions.back();
        EXPECT_EQ(t.mRange[0][0], c.stored[0]) << c.min1;
        EXPECT_EQ(t.mRange[0][1], c.stored[1]) << c.max1;
        EXPECT_EQ(t.mRange[1][0], c.stored[2]);
        EXPECT_EQ(t.mRange[1][1], c.stored[3]);
        // Adding a transition stores the target's name with -1 as its number. No state T exists,
        // and none is needed until the transition is tested.
        EXPECT_EQ(t.mState, -1);
        EXPECT_EQ(t.mStateName, "T");
    }
    // This replaces the second condition of the last row, input 9 with range 0 to 0, and does not
    // widen the new range.
    state->addToLatestTransition(10, -1.0f, 1.0f);
    EXPECT_EQ(state->mTransitions.back().mInput[1], 10);
    EXPECT_EQ(state->mTransitions.back().mRange[1][0], -1.0f);
    EXPECT_EQ(state->mTransitions.back().mRange[1][1], 1.0f);
}

TEST_F(Rules, InputTransitionsTestTheirConditionsInOrderAndTheFirstMatchWins) {
    const int stand = machine->createState("Lb_Stand")->getStateNr();
    const int fire = machine->createState("Lb_Fire")->getStateNr();
    const int use = machine->createState("Lb_Use")->getStateNr();
    const int idle = machine->createState("Lb_Idle")->getStateNr();
    AnimationState* state = machine->getState(stand);
    // checkTransitions copies these speeds to its three output arguments whatever it answers, the
    // -2 of the first row included.
    state->setSpeed(0.5f, 2.0f, 3.0f);
    machine->setDebugMode(true);
    // The order of these four calls is the order of testing. A second input of -1 means that the
    // transition has one condition. The Lb_Idle condition holds for every input, so it must come
    // last or it would hide the others.
    state->addTransitionTwo(8, 0.5f, 1.0f, -1, 0.0f, 0.0f, "Lb_Fire");
    state->addTransitionTwo(8, 0.25f, 0.25f, -1, 0.0f, 0.0f, "Lb_Missing");
    state->addTransitionTwo(10, 0.0f, 0.5f, 9, 0.5f, 0.5f, "Lb_Use");
    state->addTransitionTwo(52, 0.0f, 0.0f, -1, 0.0f, 0.0f, "Lb_Idle");  // an action of 52 or more reads 0.0

    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> present;
        int answer;
    };
    // In order: the same state's pass after pass.
    const Case cases[] = {
        {"a target not found answers -2 in the pass that looked it up", {{8, 0.25f}}, -2},
        {"and is skipped from then on", {{8, 0.25f}}, idle},
        {"nothing present: only the action 52 condition holds", {}, idle},
        {"fire at the range's maximum", {{8, 1.0f}}, fire},
        {"fire at the range's minimum", {{8, 0.5f}}, fire},
        {"both conditions of a two-input transition", {{10, 0.5f}, {9, 0.5f}}, use},
        {"the second condition fails", {{10, 0.5f}, {9, 0.75f}}, idle},
    };
    // The second row repeats the input of the first. By then the failed look-up is remembered, so
    // Lb_Missing is passed over; Lb_Use fails because action 9 reads 0.0 and not 0.5, and the
    // action 52 condition answers Lb_Idle.
    for (const Case& c : cases) {
        // A new input for each row keeps the actions of earlier rows from counting. set() stores
        // the value and also marks the action as present.
        PlayerInput input;
        for (const auto& [action, value] : c.present) input.set(action, value);
        float a = 0, b = 0, s = 0;
        EXPECT_EQ(state->checkTransitions(input, a, b, s, 1.0f), c.answer) << c.what;
        EXPECT_EQ(a, 0.5f);
        EXPECT_EQ(s, 3.0f);
    }
    const std::string messages = channels();
    EXPECT_NE(messages.find("\nSTREAM_WARNING: transitionTo \"Lb_Missing\" not found in state \"Lb_Stand\""),
              std::string::npos);
    // This relies on the rows above having reached all four targets: Lb_Missing in the first row,
    // Lb_Idle in the second, Lb_Fire in the fourth and Lb_Use in the sixth. The name that was not
    // found is emptied as well.
    for (const auto& t : state->mTransitions) EXPECT_EQ(t.mStateName, "");  // emptied once looked up
    // A value that is not marked present counts as 0.0.
    PlayerInput unmarked;
    // Writing the value directly skips the mark that set() makes. If this 1.0 counted, the answer
    // would be Lb_Fire.
    unmarked.mValues[8] = 1.0f;
    float a = 0, b = 0, s = 0;
    EXPECT_EQ(state->checkTransitions(unmarked, a, b, s, 1.0f), idle);

    // A transition whose first input is -1 never matches: the return-to rule answers.
    AnimationState* quiet = machine->getState(use);
    // This state has no return-to name, so with no match it answers its own number.
    quiet->addTransitionTwo(-1, -1.0f, 1.0f, -1, 0.0f, 0.0f, "Lb_Fire");
    EXPECT_EQ(quiet->checkTransitions(PlayerInput{}, a, b, s, 1.0f), use);

    struct Has {
        int input;
        bool has;
    };
    // Both inputs of a transition count, as 9 and 10 show. Input 11 does not, because it stands
    // behind a first input of -1. The target x does not exist, which makes no difference to this
    // query.
    AnimationState* any = machine->getState(idle);
    any->addTransitionTwo(8, 0, 1, -1, 0, 0, "x");
    any->addTransitionTwo(9, 0, 1, 10, 0, 1, "x");
    any->addTransitionTwo(-1, 0, 1, 11, 0, 1, "x");
    for (const Has& h : {Has{8, true}, Has{9, true}, Has{10, true}, Has{11, false}, Has{12, false}})
        EXPECT_EQ(any->hasInputTransition(h.input), h.has) << h.input;
}

TEST_F(Rules, UpdateLeadsOnWhenDoneByItemOrAtRandom) {
    const int jump = machine->createState("Lb_Jump")->getStateNr();
    const int land = machine->createState("Lb_Land")->getStateNr();
    const int rifle = machine->createState("Ub_AimRifle")->getStateNr();
    AnimationState* aim = machine->createState("Ub_Aim");
    // An item state looks for the state called by its own name plus the suffix: Ub_Aim and Rifle
    // give Ub_AimRifle. It does so at time 0.5, without waiting for the animation to end.
    aim->mTransitionItem = true;
    AnimationState* jumping = machine->getState(jump);
    // The fields are set directly: the name with -1 as its number means not looked up yet. The
    // lower-case name still finds Lb_Land.
    jumping->mGotoStateWhenDoneName = "lb_land", jumping->mGotoStateWhenDone = -1;
    machine->setDebugMode(true);

    struct Case {
        const char* what;
        AnimationState* state;
        // The position in the animation, from 0 to 1 with both ends counted as inside. Anything
        // outside counts as done, below 0 as well as above 1.
        float time;
        const char* suffix;
        int answer;
    };
    const Case cases[] = {
        {"when done, inside the animation", jumping, 1.0f, "", -1},
        {"when done, at the start", jumping, 0.0f, "", -1},
        {"when done, past the end", jumping, 1.0001f, "", land},
        {"when done, before the start", jumping, -0.0001f, "", land},
        {"an item with its state", aim, 0.5f, "Rifle", rifle},
        {"an item without its state", aim, 0.5f, "Knife", -2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.state->update(c.time, c.suffix), c.answer) << c.what;
    const std::string messages = channels();
    EXPECT_NE(messages.find("\nSTREAM_WARNING: Lb_Jump speed:1/1/1 gotoStateWhenDone:Lb_Land speed:1/1/1"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("\nSTREAM_WARNING: ItemTransitionNotFoundState:Ub_AimKnife"), std::string::npos);

    AnimationState* pose = machine->createState("Lb_Pose");
    // The name _POSE_ is not looked up as a state. Once the animation is done it answers 0xffff,
    // which is the number of no state here, and until then -1 like the others.
    pose->mGotoStateWhenDoneName = "_POSE_", pose->mGotoStateWhenDone = -1;
    EXPECT_EQ(pose->update(0.5f, ""), -1);
    EXPECT_EQ(pose->update(1.5f, ""), 0xffff);
    AnimationState* lost = machine->createState("Lb_Lost");
    lost->mGotoStateWhenDoneName = "Lb_Nowhere", lost->mGotoStateWhenDone = -1;
    // The caller gets -1, the same answer as for an animation still running. The failed look-up
    // shows in the field, which changes from -1 to -2.
    EXPECT_EQ(lost->update(1.5f, ""), -1);
    EXPECT_EQ(lost->mGotoStateWhenDone, -2);
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Lb_Lost speed:1/1/1 return to Lb_Nowhere not found"),
              std::string::npos);

    // Random successors: an unresolved name answers -1 and is tried again.
    AnimationState* random = machine->createState("Lb_Random");
    // The two lists run in parallel, one number for each name, with -1 for a name not yet looked
    // up. They must be kept at the same length.
    random->mRandomTransitionNames = {"Lb_Land", "Lb_Later"};
    random->mRandomTransitionStates = {-1, -1};
    // The fixed seed makes the run repeatable with a given library. With two equally likely
    // successors, the chance that 64 draws miss one of them is about 2 in 2 to the power 64.
    std::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) seen.insert(random->update(0.5f, ""));
    EXPECT_EQ(seen, (std::set<int>{-1, land}));
    // Creating the state between the two loops is the point: the name that answered -1 before now
    // gives a number, so -1 must be gone from the second set.
    const int later = machine->createState("Lb_Later")->getStateNr();
    seen.clear();
    for (int i = 0; i < 64; ++i) seen.insert(random->update(0.5f, ""));
    EXPECT_EQ(seen, (std::set<int>{land, later}));
}

TEST_F(Rules, ReturnToAndIdlesResolveOnTheFirstCheck) {
    const int stand = machine->createState("Lb_Stand")->getStateNr();
    const int idle1 = machine->createState("Lb_Idle1")->getStateNr();
    const int idle2 = machine->createState("Lb_Idle2")->getStateNr();
    AnimationState* plain = machine->createState("Lb_Plain");
    AnimationState* idling = machine->createState("Lb_Idling");
    // The names that do not exist stand in the middle and at the end, so erasing them must neither
    // skip a neighbour nor run past the end of the list.
    for (const char* name : {"Lb_Idle1", "Lb_Gone", "Lb_Idle2", "Lb_Gone2"}) idling->addIdle(name);
    AnimationState* returning = machine->createState("Lb_Returning");
    returning->returnToState("lb_stand");
    AnimationState* lost = machine->createState("Lb_Lost");
    lost->returnToState("Lb_Later");
    AnimationState* item = machine->createState("Lb_Item");
    // The item flag outranks the return-to name: Lb_Stand exists, but the state answers its own
    // number.
    item->mTransitionItem = true;
    item->returnToState("Lb_Stand");

    struct Case {
        const char* what;
        AnimationState* state;
        float timeToIdle;
        // Each answer must be in this set, but not all members have to turn up, since the idle is
        // picked at random.
        std::set<int> answers;
    };
    const Case cases[] = {
        {"no return-to name, no idles", plain, 1.0f, {plain->getStateNr()}},
        {"no return-to name, no idles, countdown over", plain, -1.0f, {plain->getStateNr()}},
        {"idles before the countdown is over", idling, 1.0f, {idling->getStateNr()}},
        {"idles when the countdown is over", idling, -1.0f, {idle1, idle2}},
        {"a return-to name", returning, -1.0f, {stand}},
        {"an item state returns to itself", item, 1.0f, {item->getStateNr()}},
    };
    std::srand(3);
    for (const Case& c : cases)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(c.answers.count(c.state->checkTransitions(c.timeToIdle)), 1u) << c.what;
    // Four names were added and two do not exist. The size is asserted because index 1 is read
    // next, and that entry shows that the remaining idles keep their order.
    ASSERT_EQ(idling->mIdles.size(), 2u);  // the idles not found are erased
    EXPECT_EQ(idling->mIdles[1].mStateName, "Lb_Idle2");
    // Throws away the messages of the rows above, so that the exact comparison below sees those of
    // the next two checks alone.
    channels();
    // An unresolved return-to state is looked up, and reported, at every check until it exists.
    EXPECT_EQ(lost->checkTransitions(1.0f), -1);
    EXPECT_EQ(lost->checkTransitions(1.0f), -1);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: return to Lb_Later not found\nSTREAM_ERROR: return to Lb_Later not found");
    const int later = machine->createState("Lb_Later")->getStateNr();
    EXPECT_EQ(lost->checkTransitions(1.0f), later);
    EXPECT_EQ(channels(), "");
}

TEST_F(Rules, SpeakSymbolsRecordTheNewestState) {
    machine->addSpeakConnectionSymbol("a");  // no state yet: -1, silently
    EXPECT_EQ(channels(), "");
    machine->createState("Zero");
    machine->addSpeakConnectionSymbol("b");
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: addSpeakConnectionSymbol no active state for symbol:b");
    machine->createState("One");
    machine->addSpeakConnectionSymbol("cough");
    machine->addSpeakConnectionSymbol("");  // the terminating zero
    // A hex escape takes in all hex digits that follow it. The letter t is not one, so this is
    // three bytes; a letter from a to f in its place would become part of the first escape.
    machine->addSpeakConnectionSymbol("\xe9t\xe9");
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: addSpeakConnectionSymbol not found:\xe9t\xe9");
    // A symbol is filed under its first byte, so cough answers at 'c' and the empty string at 0.
    // An index from 0 to 255 without a symbol answers -1. An index outside that range answers 0,
    // which is also the number of the state Zero.
    struct Case {
        int index;
        int state;
    };
    for (const Case& c : {Case{'a', -1}, Case{'b', 0}, Case{'c', 1}, Case{0, 1}, Case{'d', -1}, Case{0xe9, -1},
                          Case{255, -1}, Case{256, 0}, Case{-1, 0}})
        EXPECT_EQ(machine->getSpeakConnectionState(c.index), c.state) << c.index;
}

TEST_F(Rules, CameraShakesAndOtherStatesTakeSlotsZeroAndOne) {
    AnimationState* state = machine->createState("S");
    using Shake = vosk::anim::CameraShakeInfo;
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so one loop can drive all
        // nine setters.
        void (*set)(AnimationState&, int);
        // Brings each setting down to one number, 6 in all rows: the paired setters store 2 and 3,
        // whose product is 6, and the single ones are given 6 directly.
        float (*read)(const Shake&);
    };
    const Case cases[] = {
        {"pitch", [](AnimationState& s, int slot) { s.setCameraShakePitch(slot, 2, 3); },
         [](const Shake& k) { return k.mPitch[0] * k.mPitch[1]; }},
        {"yaw", [](AnimationState& s, int slot) { s.setCameraShakeYaw(slot, 2, 3); },
         [](const Shake& k) { return k.mYaw[0] * k.mYaw[1]; }},
        {"roll", [](AnimationState& s, int slot) { s.setCameraShakeRoll(slot, 2, 3); },
         [](const Shake& k) { return k.mRoll[0] * k.mRoll[1]; }},
        {"up-down", [](AnimationState& s, int slot) { s.setCameraShakeUpDown(slot, 2, 3); },
         [](const Shake& k) { return k.mUpDown[0] * k.mUpDown[1]; }},
        {"left-right", [](AnimationState& s, int slot) { s.setCameraShakeLeftRight(slot, 2, 3); },
         [](const Shake& k) { return k.mLeftRight[0] * k.mLeftRight[1]; }},
        {"in-out", [](AnimationState& s, int slot) { s.setCameraShakeInOut(slot, 2, 3); },
         [](const Shake& k) { return k.mInOut[0] * k.mInOut[1]; }},
        {"fade in", [](AnimationState& s, int slot) { s.setCameraShakeFadeIn(slot, 6); },
         [](const Shake& k) { return k.mFadeIn; }},
        {"fade out", [](AnimationState& s, int slot) { s.setCameraShakeFadeOut(slot, 6); },
         [](const Shake& k) { return k.mFadeOut; }},
        {"least factor", [](AnimationState& s, int slot) { s.setCameraShakeMinFactor(slot, 6); },
         [](const Shake& k) { return k.mMinFactor; }},
    };
    for (const Case& c : cases) {
        // All rows share one state, so both slots are cleared first. Otherwise an active mark left
        // by the row before would fail the check after the out-of-range calls.
        state->mCameraShakes[0] = state->mCameraShakes[1] = Shake{};
        // Slots 2 and -1 lie outside the two that exist, and setting them must leave both slots
        // inactive.
        c.set(*state, 2);
        c.set(*state, -1);
        EXPECT_FALSE(state->mCameraShakes[0].mActive || state->mCameraShakes[1].mActive) << c.what;
        c.set(*state, 1);
        EXPECT_FALSE(state->mCameraShakes[0].mActive) << c.what;
        EXPECT_TRUE(state->mCameraShakes[1].mActive) << c.what;
        EXPECT_EQ(c.read(state->mCameraShakes[1]), 6.0f) << c.what;
    }

    const int target = machine->createState("Target")->getStateNr();
    state->setOtherState(0, "target");
    state->setOtherState(1, "Nowhere");
    state->setOtherState(2, "Target");
    machine->setDebugMode(true);
    struct Other {
        int slot;
        int state;
    };
    // The answer -2 stands for a name not found (slot 1) as well as for a slot that does not exist
    // (2 and -1). Slot 1 is read twice to show that the answer stays the same after the failed
    // look-up.
    for (const Other& o : {Other{0, target}, Other{1, -2}, Other{2, -2}, Other{-1, -2}, Other{1, -2}})
        EXPECT_EQ(state->getOtherState(o.slot), o.state) << o.slot;
    EXPECT_NE(channels().find("\nSTREAM_WARNING: S speed:1/1/1 otherState Nowhere not found"), std::string::npos);
    EXPECT_EQ(machine->getState(target)->getOtherState(0), -2);  // never set
}

}  // namespace animation_state_rules
