#pragma once
// One tick of a player's input: a value per player-input control, the set of controls that have
// a value this tick and the set of those driven by an analogue axis. A control counts as pressed
// when it is present and its value is above 0.5; a control that is not present counts as 0.
#include <cstdint>
#include <iosfwd>

namespace vosk::zarn::io {

// Player-input control numbers (the script constants "c_PI..." of the input module).
enum PlayerInputMap : int {
    PIYaw = 0,
    PIPitch = 1,
    PIRoll = 2,
    PIThrottle = 3,
    PIMouseLookX = 4,
    PIMouseLookY = 5,
    PICameraX = 6,
    PICameraY = 7,
    PIFire = 8,
    PIAction = 9,
    PIUse = 10,
    PIMouseLook = 11,
    PIWalk = 12,
    PIRun = 13,
    PIMenuSelect1 = 14,
    PIMenuSelect2 = 15,
    PIMenuSelect3 = 16,
    PIMenuSelect4 = 17,
    PIMenuSelect5 = 18,
    PIMenuSelect6 = 19,
    PIMenuSelect7 = 20,
    PIMenuSelect8 = 21,
    PIMenuSelect9 = 22,
    PIAltFire = 23,
    PIReload = 24,
    PIDrop = 25,
    PIToggleCameraMode = 26,
    PIToggleCamera = 27,
    PILie = 28,
    PICrouch = 29,
    PICameraMode1 = 30,
    PICameraMode2 = 31,
    PICameraMode3 = 32,
    PICameraMode4 = 33,
    PIRadio1 = 34,
    PIRadio2 = 35,
    PIRadio3 = 36,
    PIRadio4 = 37,
    PIRadio5 = 38,
    PIRadio6 = 39,
    PIRadio7 = 40,
    PIRadio8 = 41,
    PIScreenShot = 42,
    PIToolTip = 43,
    PISayAll = 44,
    PISayTeam = 45,
    PINextItem = 46,
    PIPrevItem = 47,
    PICommunication = 48,
    PIShowScoreBoard = 49,
    PIMap = 50,
    PIZoomMap = 51,
    PINumInput = 52,
    PINone = 52,
};

// The script constant of an action, "c_PIYaw" ... "c_PIZoomMap", and "c_PINone" for 52; null
// for any other number.
const char* playerInputConstantName(int input);
// The bare name, the constant without its "c_" ("PIFire"); null for the actions without one
// (the camera modes, radio messages, screen shot, tool tip and score board: 30 to 43 and 49).
const char* playerInputBareName(int input);
// Writes the script constant of an action that has a bare name; any other value writes nothing
// and warns.
std::ostream& operator<<(std::ostream& out, PlayerInputMap input);
// Reads one word, a bare name compared with case; any other word gives -1 and a warning.
std::istream& operator>>(std::istream& in, PlayerInputMap& input);

struct PlayerInput {
    float mValues[PINumInput] = {};
    uint64_t mMappedSet = 0;    // bit n: control n has a value this tick
    uint64_t mAnalogueSet = 0;  // bit n: the value of control n comes from an analogue axis

    bool isPresent(int control) const {
        return control >= 0 && control < PINumInput && (mMappedSet >> control & 1u) != 0;
    }
    // The control's value, 0 when it is not present.
    float value(int control) const { return isPresent(control) ? mValues[control] : 0.0f; }
    bool isPressed(int control) const { return isPresent(control) && mValues[control] > 0.5f; }
    // Stores the value of a control in the mapped set; any other control keeps its value. A number
    // outside 0..51 is reported on the error channel and stores nothing.
    void setInput(int control, float v);
    void setInput(int control, bool on);
    // The network's decoder: gives the control a value and marks it present; numbers outside
    // 0..51 are ignored.
    void set(int control, float v) {
        if (control < 0 || control >= PINumInput) return;
        mValues[control] = v;
        mMappedSet |= uint64_t(1) << control;
    }
};

class IControlMap;

// Fills the record from the map's trigger and axis entries, every action of 0..51 in ascending
// order (an axis entry wins over a trigger entry of the same action). Without a map: false, and
// the record is left as it was.
bool getPlayerInput(PlayerInput& input, IControlMap* map);

// The input handler of the program's window. The server has no window: a mouse event changes
// nothing.
class InputHandler {
public:
    static int mouse(int x, int y, unsigned char buttons);

    // The console key queue: characters typed for the console and the tools, taken one at a time
    // from the head. Nothing fills it on the server.
    static inline char mConsoleBuffer[256] = {};
    static inline int mHead = 0;
    static inline int mTail = 0;
    static inline int mNumConsoleKeys = 0;
    // The key at the head (the head then advances, restarting at 0 past the buffer's end), or 0 when
    // the count is 0 and the head has reached the tail.
    static char takeConsoleKey();
};

}  // namespace vosk::zarn::io
