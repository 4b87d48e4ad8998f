/*
 * Turns the state of a control map into one tick's input record and converts action numbers to and
 * from their script names. The player and game records share two templates: fillInput resets a
 * record and marks the mapped actions, and storeInput accepts values for marked actions only. The
 * name functions all read one table indexed by action number, which the stream operators reach
 * through playerInputBareName. The console key queue is static state shared by all callers.
 */
#include "Engine/Io/PlayerInput.h"

#include <istream>
#include <ostream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/GameInput.h"

namespace vosk::zarn::io {

namespace {

// Every action by number, then the name of 52.
const char* const kPlayerInputConstants[] = {
    "c_PIYaw",
    "c_PIPitch",
    "c_PIRoll",
    "c_PIThrottle",
    "c_PIMouseLookX",
    "c_PIMouseLookY",
    "c_PICameraX",
    "c_PICameraY",
    "c_PIFire",
    "c_PIAction",
    "c_PIUse",
    "c_PIMouseLook",
    "c_PIWalk",
    "c_PIRun",
    "c_PIMenuSelect1",
    "c_PIMenuSelect2",
    "c_PIMenuSelect3",
    "c_PIMenuSelect4",
    "c_PIMenuSelect5",
    "c_PIMenuSelect6",
    "c_PIMenuSelect7",
    "c_PIMenuSelect8",
    "c_PIMenuSelect9",
    "c_PIAltFire",
    "c_PIReload",
    "c_PIDrop",
    "c_PIToggleCameraMode",
    "c_PIToggleCamera",
    "c_PILie",
    "c_PICrouch",
    "c_PICameraMode1",
    "c_PICameraMode2",
    "c_PICameraMode3",
    "c_PICameraMode4",
    "c_PIRadio1",
    "c_PIRadio2",
    "c_PIRadio3",
    "c_PIRadio4",
    "c_PIRadio5",
    "c_PIRadio6",
    "c_PIRadio7",
    "c_PIRadio8",
    "c_PIScreenShot",
    "c_PIToolTip",
    "c_PISayAll",
    "c_PISayTeam",
    "c_PINextItem",
    "c_PIPrevItem",
    "c_PICommunication",
    "c_PIShowScoreBoard",
    "c_PIMap",
    "c_PIZoomMap",
    "c_PINone",
};
// 52 actions and the extra name make 53 entries. This catches a missing or surplus name but not a
// wrong order, which must follow the enum.
static_assert(sizeof kPlayerInputConstants / sizeof *kPlayerInputConstants == PINumInput + 1);

// True for 52 as well, so "PINone" is a bare name too.
bool hasBareName(int input) {
    return input >= 0 && input <= PINone && !(input >= PICameraMode1 && input <= PIToolTip) &&
           input != PIShowScoreBoard;
}

// The setters of both records: form is 1 for the float setter and 2 for the bool one.
template <class Record, int Count>
void storeInput(Record& record, int action, float value, int form) {
    // The cast lets one comparison reject both ends: -1 becomes 4294967295, far above Count.
    if (static_cast<unsigned>(action) >= static_cast<unsigned>(Count)) {
        streamError() << form << " setInput out of range: " << action << ". Max is: " << Count;
        return;
    }
    // A value for an unmapped action is dropped without a message.
    if ((record.mMappedSet >> action & 1u) != 0) record.mValues[action] = value;
}

template <class Record, int Count>
void fillInput(Record& record, IControlMap& map) {
    // Each action needs its own bit in the 64-bit sets.
    static_assert(Count <= 64);
    // Clears the previous tick, so an action that is no longer mapped does not keep its old value.
    record = Record{};
    for (int action = 0; action < Count; ++action) {
        // The 1 must be 64 bits wide, since actions go up to 51 and shifting a 32-bit int that far
        // is undefined.
        const uint64_t bit = uint64_t(1) << action;
        if (map.triggerExists(action)) {
            // The bit has to be set before setInput, which ignores actions that are not marked.
            record.mMappedSet |= bit;
            record.mAnalogueSet &= ~bit;
            record.setInput(action, map.getTriggerState(action));
        }
        // Runs after the trigger so that the axis wins: a trigger state of 1 followed by an axis
        // value of 0.3 leaves 0.3.
        if (map.axisExists(action)) {
            record.mMappedSet |= bit;
            record.setInput(action, map.getAxisValue(action));
            if (map.isAxisValueAnalogue(action))
                record.mAnalogueSet |= bit;
            else
                record.mAnalogueSet &= ~bit;
        }
    }
}

}  // namespace

void PlayerInput::setInput(int control, float v) { storeInput<PlayerInput, PINumInput>(*this, control, v, 1); }
void PlayerInput::setInput(int control, bool on) {
    // On is stored as 1, above the 0.5 that isPressed asks for, and off as 0, below it.
    storeInput<PlayerInput, PINumInput>(*this, control, on ? 1.0f : 0.0f, 2);
}
void GameInput::setInput(int action, float v) { storeInput<GameInput, GINumInput>(*this, action, v, 1); }
void GameInput::setInput(int action, bool on) { storeInput<GameInput, GINumInput>(*this, action, on ? 1.0f : 0.0f, 2); }

bool getPlayerInput(PlayerInput& input, IControlMap* map) {
    if (map == nullptr) return false;
    fillInput<PlayerInput, PINumInput>(input, *map);
    return true;
}

// Unlike getPlayerInput, returns true even without a map, when the record is untouched; the result
// does not tell whether it was filled.
bool getGameInput(GameInput& input, IControlMap* map) {
    if (map != nullptr) fillInput<GameInput, GINumInput>(input, *map);
    return true;
}

int InputHandler::mouse(int, int, unsigned char) { return 0; }

char InputHandler::takeConsoleKey() {
    if (mNumConsoleKeys == 0 && mHead == mTail) return 0;
    // The head may stand at 256 after the last slot was read; it is brought back to 0 here, before
    // it is used as an index.
    if (mHead < 0 || mHead > 255) mHead = 0;
    if (mNumConsoleKeys > 0) --mNumConsoleKeys;
    return mConsoleBuffer[mHead++];
}

const char* playerInputConstantName(int input) {
    return input >= 0 && input <= PINone ? kPlayerInputConstants[input] : nullptr;
}

// Adding 2 skips "c_", so "c_PIFire" gives "PIFire". The result points into the table's literal
// and must not be freed.
const char* playerInputBareName(int input) { return hasBareName(input) ? kPlayerInputConstants[input] + 2 : nullptr; }

std::ostream& operator<<(std::ostream& out, PlayerInputMap input) {
    // The prefix is put back here, so the output is "c_PIFire", whereas the reading operator
    // accepts only "PIFire".
    if (const char* name = playerInputBareName(input)) return out << "c_" << name;
    streamWarning() << "Error: Unknown PlayerInputMap";
    return out;
}

std::istream& operator>>(std::istream& in, PlayerInputMap& input) {
    std::string word;
    in >> word;
    // Includes 52, so "PINone" is read successfully.
    for (int value = 0; value <= PINone; ++value) {
        const char* name = playerInputBareName(value);
        if (name != nullptr && word == name) {
            input = static_cast<PlayerInputMap>(value);
            return in;
        }
    }
    // The stream is not marked as failed for an unknown word, so callers must test for -1. At the
    // end of the input the word is empty, matches no name and also ends here.
    input = static_cast<PlayerInputMap>(-1);
    streamWarning() << "Error: " << word << " is not a known PlayerInputMap";
    return in;
}

}  // namespace vosk::zarn::io
