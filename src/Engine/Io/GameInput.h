#pragma once
// One tick of game input (menus, console, chat, pause): a value per game-input action and the
// sets of actions that have a source this tick and of those driven by an analogue axis.
#include <cstdint>

namespace vosk::zarn::io {

// Game-input action numbers; 23 has no name. GINumInput (= GINone) is no action.
enum GameInputMap : int {
    GIMenu = 0,
    GIToggleConsole = 1,
    GIEscape = 2,
    GIUp = 3,
    GIDown = 4,
    GILeft = 5,
    GIRight = 6,
    GIScript1 = 7,
    GIScript2 = 8,
    GIScript3 = 9,
    GIScript4 = 10,
    GIScript5 = 11,
    GIPageUp = 12,
    GIPageDown = 13,
    GIRightShift = 14,
    GILeftShift = 15,
    GILeftCtrl = 16,
    GIRightCtrl = 17,
    GILeftAlt = 18,
    GIRightAlt = 19,
    GIOk = 20,
    GICancel = 21,
    GIScreenShot = 22,
    GIToolTip = 24,
    GITogglePause = 25,
    GIMouseLookX = 26,
    GIMouseLookY = 27,
    GIInGameMenu = 28,
    GISayAll = 29,
    GISayTeam = 30,
    GIMouseWheelUp = 31,
    GIMouseWheelDown = 32,
    GIQuit = 33,
    GITab = 34,
    GIShowScoreBoard = 35,
    GIEnter = 36,
    GIDelete = 37,
    GIBack = 38,
    GINumInput = 39,
    GINone = 39,
};

struct GameInput {
    float mValues[GINumInput] = {};
    uint64_t mMappedSet = 0;    // bit n: action n has a value this tick
    uint64_t mAnalogueSet = 0;  // bit n: the value of action n comes from an analogue axis

    // Stores the value of an action in the mapped set; any other action keeps its value. A number
    // outside 0..38 is reported on the error channel and stores nothing.
    void setInput(int action, float v);
    void setInput(int action, bool on);
};

class IControlMap;

// Fills the record from the map as getPlayerInput does, over the actions 0..38. Without a map the
// record is left as it was, and the answer is still true.
bool getGameInput(GameInput& input, IControlMap* map);

}  // namespace vosk::zarn::io
