// The player-input and game-input records filled from a control map, and their setters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AssertCapture.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/GameInput.h"
#include "Engine/Io/PlayerInput.h"
#include "TestInputDevices.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using korrin_test::AssertCapture;
using korrin_test::ControlMapRig;

namespace {

// Compares the value arrays byte by byte rather than as floats, so 0.0f and -0.0f count as
// different. Both bit sets must agree too.
template <class Record>
bool sameRecord(const Record& a, const Record& b) {
    return std::memcmp(a.mValues, b.mValues, sizeof a.mValues) == 0 && a.mMappedSet == b.mMappedSet &&
           a.mAnalogueSet == b.mAnalogueSet;
}

// Builds a record full of recognisable leftovers: 7.0f in each slot, all 64 mapped bits and the
// even analogue bits below 16. A function that should leave a record alone must keep these, and
// one that fills it must overwrite them.
template <class Record>
Record marked() {
    Record record;
    for (float& v : record.mValues) v = 7.0f;
    record.mMappedSet = ~uint64_t(0);
    record.mAnalogueSet = 0x5555;
    return record;
}

// The cast comes before the shift because action numbers pass 31 (51 is used below), and shifting
// a plain int that far is undefined. n must lie in 0 to 63.
constexpr uint64_t actionBit(int n) { return uint64_t(1) << n; }

TEST(InputRecords, WithoutAMapNothingIsTouched) {
    PlayerInput player = marked<PlayerInput>();
    GameInput game = marked<GameInput>();
    // The return values differ on a null map, false for the player and true for the game, so the
    // result alone does not tell a caller that the game record was filled.
    EXPECT_FALSE(getPlayerInput(player, nullptr));
    EXPECT_TRUE(getGameInput(game, nullptr));
    EXPECT_TRUE(sameRecord(player, marked<PlayerInput>()));
    EXPECT_TRUE(sameRecord(game, marked<GameInput>()));
    EXPECT_EQ(InputHandler::mouse(10, 20, 1), 0);
}

TEST(InputRecords, TriggersAxesAndBothFillTheRecordsFromTheMap) {
    ControlMapRig rig;
    rig.map->setButtonRiseTime(0.1f);
    rig.map->addTriggerMapping(PIFire, IDFMouse, InputDeviceButtons(1), 0.0f, false);   // held: 1
    rig.map->addTriggerMapping(PIReload, IDFKeyboard, IDKey_R, 0.0f, false);            // not held: 0
    rig.map->addAxisMapping(PIThrottle, IDFKeyboard, IDKey_W, IDKey_S, false);          // keys: not analogue
    rig.map->addAxisMapping(PIMouseLookX, IDFMouse, InputDeviceAxes(0), false, false);  // analogue
    // A is held, yet the axis mapped to the same action decides the value: the row for PIYaw
    // expects -0.5 and the analogue bit.
    rig.map->addTriggerMapping(PIYaw, IDFKeyboard, IDKey_A, 0.0f, false);               // trigger and axis
    rig.map->addAxisMapping(PIYaw, IDFMouse, InputDeviceAxes(1), false, false);
    rig.map->addTriggerMapping(GIMenu, IDFKeyboard, IDKey_Escape, 0.0f, false);
    // The true flips the sign: axis 0 stands at 0.25 and this action is expected to read -0.25,
    // while PIMouseLookX takes the same axis unflipped.
    rig.map->addAxisMapping(GIMouseLookY, IDFMouse, InputDeviceAxes(0), true, false);
    rig.mouse.hold(1u);
    rig.mouse.setAxis(0, 0.25f);
    rig.mouse.setAxis(1, -0.5f);
    rig.keyboard.hold(IDKey_W);
    rig.keyboard.hold(IDKey_A);
    rig.keyboard.hold(IDKey_Escape);
    // The step is as long as the rise time set above, so the W key is expected to have brought its
    // axis to the full 1.0 after this single update.
    rig.update(0.1f);

    PlayerInput player = marked<PlayerInput>();
    ASSERT_TRUE(getPlayerInput(player, rig.map));
    const struct {
        int action;
        float value;
        bool mapped, analogue;
    } rows[] = {
        {PIFire, 1.0f, true, false},       {PIReload, 0.0f, true, false},  {PIThrottle, 1.0f, true, false},
        {PIMouseLookX, 0.25f, true, true}, {PIYaw, -0.5f, true, true},     {PIPitch, 0.0f, false, false},
        {PIZoomMap, 0.0f, false, false},   {PIAction, 0.0f, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(player.mValues[row.action], row.value) << row.action;
        EXPECT_EQ((player.mMappedSet & actionBit(row.action)) != 0, row.mapped) << row.action;
        EXPECT_EQ((player.mAnalogueSet & actionBit(row.action)) != 0, row.analogue) << row.action;
    }
    // The map files its entries by number alone, so actions mapped through GI names appear in the
    // player's set as well.
    EXPECT_EQ(player.mMappedSet, actionBit(PIFire) | actionBit(PIReload) | actionBit(PIThrottle) |
                                     actionBit(PIMouseLookX) | actionBit(PIYaw) | actionBit(GIMenu) |
                                     actionBit(GIMouseLookY));

    GameInput game = marked<GameInput>();
    ASSERT_TRUE(getGameInput(game, rig.map));
    // The numbers are shared: action 0's trigger (Escape now) and axis give the axis value.
    EXPECT_FLOAT_EQ(game.mValues[GIMenu], -0.5f);
    EXPECT_FLOAT_EQ(game.mValues[GIMouseLookY], -0.25f);
    EXPECT_EQ(game.mValues[GIQuit], 0.0f);
    // Subtracting 1 from a single bit gives a mask of the bits below it (bit 3 gives binary 111),
    // so actions numbered from GINumInput upwards are absent from the game record.
    EXPECT_EQ(game.mMappedSet, player.mMappedSet & (actionBit(GINumInput) - 1));
    EXPECT_EQ(game.mAnalogueSet, player.mAnalogueSet & (actionBit(GINumInput) - 1));
}

TEST(InputRecords, SettersStoreOnlyMappedActionsInRange) {
    PlayerInput player;
    // 51 and 38 are the last slots of the two records, as 52 and 39 are refused below.
    player.mMappedSet = actionBit(3) | actionBit(51);
    GameInput game;
    game.mMappedSet = actionBit(38);
    AssertCapture capture;
    player.setInput(3, 0.75f);
    // The bool overload stores true as 1.0f.
    player.setInput(51, true);
    player.setInput(4, 0.5f);  // not mapped: keeps its value
    game.setInput(38, 2.5f);
    EXPECT_EQ(capture.output(), "");
    EXPECT_FLOAT_EQ(player.mValues[3], 0.75f);
    EXPECT_FLOAT_EQ(player.mValues[51], 1.0f);
    EXPECT_EQ(player.mValues[4], 0.0f);
    EXPECT_FLOAT_EQ(game.mValues[38], 2.5f);

    const PlayerInput playerBefore = player;
    const GameInput gameBefore = game;
    // The digit after STREAM_ERROR tells the overloads apart: 1 for float, 2 for bool. The maximum
    // printed is one past the highest action accepted.
    player.setInput(52, 1.0f);
    player.setInput(-1, true);
    game.setInput(39, false);
    game.setInput(-2147483647 - 1, 1.0f);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_ERROR: 1 setInput out of range: 52. Max is: 52"
              "\nSTREAM_ERROR: 2 setInput out of range: -1. Max is: 52"
              "\nSTREAM_ERROR: 2 setInput out of range: 39. Max is: 39"
              "\nSTREAM_ERROR: 1 setInput out of range: -2147483648. Max is: 39");
    EXPECT_TRUE(sameRecord(player, playerBefore));
    EXPECT_TRUE(sameRecord(game, gameBefore));
}

}  // namespace
