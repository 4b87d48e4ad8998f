#pragma once
// Input devices: the kinds of device, the device bits, axes, buttons, hat switches and keys with
// the words scripts write for them, and the interfaces of the device manager and its devices.
// The program itself has only the null device manager, which hands out no device.
#include <cstdint>
#include <iosfwd>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

enum InputDeviceTypes : int32_t {
    IDTUndefined = 0,
    IDTMouse = 1,
    IDTGameController = 2,
    IDTKeyboard = 3,
};

// One bit per device; masks of several devices are formed from them.
enum InputDeviceFlags : uint32_t {
    IDFNone = 0,
    IDFMouse = 1,
    IDFKeyboard = 2,
    IDFGameController_0 = 4,
    IDFGameController_1 = 8,
    IDFGameController_2 = 16,
    IDFGameController_3 = 32,
    IDFGameController_4 = 64,
    IDFGameController_5 = 128,
    IDFGameController_6 = 256,
    IDFGameController_7 = 512,
    IDFAll = 0xFFFFFFFFu,
};

// Axes 0 to 15, named "IDAxis_0" ... "IDAxis_15".
enum InputDeviceAxes : int32_t {};

// One bit per button: 1 << n is named "IDButton_n", n from 0 to 31.
enum InputDeviceButtons : uint32_t {};

enum InputDevicePOVs : int32_t {
    IDPOV_0 = 0,
    IDPOV_1 = 1,
    IDPOV_2 = 2,
};

// Keyboard keys by scan code. A device is asked about a key by its code as an unsigned byte.
enum InputDeviceKeys : int32_t {
    IDKey_Escape = 1,
    IDKey_1 = 2,
    IDKey_2 = 3,
    IDKey_3 = 4,
    IDKey_4 = 5,
    IDKey_5 = 6,
    IDKey_6 = 7,
    IDKey_7 = 8,
    IDKey_8 = 9,
    IDKey_9 = 10,
    IDKey_0 = 11,
    IDKey_Minus = 12,
    IDKey_Equals = 13,
    IDKey_Backspace = 14,
    IDKey_Tab = 15,
    IDKey_Q = 16,
    IDKey_W = 17,
    IDKey_E = 18,
    IDKey_R = 19,
    IDKey_T = 20,
    IDKey_Y = 21,
    IDKey_U = 22,
    IDKey_I = 23,
    IDKey_O = 24,
    IDKey_P = 25,
    IDKey_LeftBracket = 26,
    IDKey_RightBracket = 27,
    IDKey_Enter = 28,
    IDKey_LeftCtrl = 29,
    IDKey_A = 30,
    IDKey_S = 31,
    IDKey_D = 32,
    IDKey_F = 33,
    IDKey_G = 34,
    IDKey_H = 35,
    IDKey_J = 36,
    IDKey_K = 37,
    IDKey_L = 38,
    IDKey_Semicolon = 39,
    IDKey_Apostrophe = 40,
    IDKey_Grave = 41,
    IDKey_LeftShift = 42,
    IDKey_Backslash = 43,
    IDKey_Z = 44,
    IDKey_X = 45,
    IDKey_C = 46,
    IDKey_V = 47,
    IDKey_B = 48,
    IDKey_N = 49,
    IDKey_M = 50,
    IDKey_Comma = 51,
    IDKey_Period = 52,
    IDKey_Slash = 53,
    IDKey_RightShift = 54,
    IDKey_Multiply = 55,
    IDKey_LeftAlt = 56,
    IDKey_Space = 57,
    IDKey_Capital = 58,
    IDKey_F1 = 59,
    IDKey_F2 = 60,
    IDKey_F3 = 61,
    IDKey_F4 = 62,
    IDKey_F5 = 63,
    IDKey_F6 = 64,
    IDKey_F7 = 65,
    IDKey_F8 = 66,
    IDKey_F9 = 67,
    IDKey_F10 = 68,
    IDKey_Numlock = 69,
    IDKey_ScrollLock = 70,
    IDKey_Numpad7 = 71,
    IDKey_Numpad8 = 72,
    IDKey_Numpad9 = 73,
    IDKey_Subtract = 74,
    IDKey_Numpad4 = 75,
    IDKey_Numpad5 = 76,
    IDKey_Numpad6 = 77,
    IDKey_Add = 78,
    IDKey_Numpad1 = 79,
    IDKey_Numpad2 = 80,
    IDKey_Numpad3 = 81,
    IDKey_Numpad0 = 82,
    IDKey_Decimal = 83,
    IDKey_OEM_102 = 86,
    IDKey_F11 = 87,
    IDKey_F12 = 88,
    IDKey_F13 = 100,
    IDKey_F14 = 101,
    IDKey_F15 = 102,
    IDKey_Kana = 112,
    IDKey_Convert = 121,
    IDKey_NoConvert = 123,
    IDKey_Yen = 125,
    IDKey_NumpadEquals = 141,
    IDKey_PrevTrack = 144,
    IDKey_At = 145,
    IDKey_Colon = 146,
    IDKey_Underline = 147,
    IDKey_Kanji = 148,
    IDKey_Stop = 149,
    IDKey_Ax = 150,
    IDKey_Unlabeled = 151,
    IDKey_NextTrack = 153,
    IDKey_NumpadEnter = 156,
    IDKey_RightCtrl = 157,
    IDKey_Mute = 160,
    IDKey_Calculator = 161,
    IDKey_PlayPause = 162,
    IDKey_MediaStop = 164,
    IDKey_VolumeDown = 174,
    IDKey_VolumeUp = 176,
    IDKey_WebHome = 178,
    IDKey_NumpadComma = 179,
    IDKey_Divide = 181,
    IDKey_PrintScreen = 183,
    IDKey_RightAlt = 184,
    IDKey_Pause = 197,
    IDKey_Home = 199,
    IDKey_ArrowUp = 200,
    IDKey_PageUp = 201,
    IDKey_ArrowLeft = 203,
    IDKey_ArrowRight = 205,
    IDKey_End = 207,
    IDKey_ArrowDown = 208,
    IDKey_PageDown = 209,
    IDKey_Insert = 210,
    IDKey_Delete = 211,
    IDKey_LeftWin = 219,
    IDKey_RightWin = 220,
    IDKey_AppMenu = 221,
    IDKey_Power = 222,
    IDKey_Sleep = 223,
    IDKey_Wake = 227,
    IDKey_WebSearch = 229,
    IDKey_WebFavorites = 230,
    IDKey_WebRefresh = 231,
    IDKey_WebStop = 232,
    IDKey_WebForward = 233,
    IDKey_WebBack = 234,
    IDKey_MyComputer = 235,
    IDKey_Mail = 236,
    IDKey_MediaSelect = 237,
    IDKey_Unknown = 255,
};

// Writing gives the member's name alone; a value without a name gives "IDTUndefined" (types),
// "IDFNone" (flags: also any mask of several devices) or "None" (axes, buttons, keys, hat switches).
std::ostream& operator<<(std::ostream& out, InputDeviceTypes value);
std::ostream& operator<<(std::ostream& out, InputDeviceFlags value);
std::ostream& operator<<(std::ostream& out, InputDeviceAxes value);
std::ostream& operator<<(std::ostream& out, InputDeviceButtons value);
std::ostream& operator<<(std::ostream& out, InputDevicePOVs value);
std::ostream& operator<<(std::ostream& out, InputDeviceKeys value);
// Reading takes one word and compares it with the names, case included. Any other word (or none)
// gives 0, or IDKey_Unknown for a key; a key also reads "IDKey_f1" ... "IDKey_f15" as the F keys.
std::istream& operator>>(std::istream& in, InputDeviceTypes& value);
std::istream& operator>>(std::istream& in, InputDeviceFlags& value);
std::istream& operator>>(std::istream& in, InputDeviceAxes& value);
std::istream& operator>>(std::istream& in, InputDeviceButtons& value);
std::istream& operator>>(std::istream& in, InputDevicePOVs& value);
std::istream& operator>>(std::istream& in, InputDeviceKeys& value);

inline constexpr uint32_t IID_IInputDevice = 0xD01CEAFB;
inline constexpr uint32_t IID_IAdvancedInputDevice = 0x5C6228FE;
inline constexpr uint32_t IID_IInputDeviceManager = 0x547701FE;
inline constexpr uint32_t CID_NullInputDeviceManager = 0xB89556FC;
// The device manager of the game's own input hardware; start-up names it for the
// "InputDeviceManager" singleton, and the null manager stands in while no module offers it.
inline constexpr uint32_t CID_DX8InputDeviceManager = 0x072ED200;

class IInputDevice : public IBase {
public:
    virtual InputDeviceTypes getDeviceType() const = 0;
    // Held now; pressed: went down since the device's previous update.
    virtual bool isKeyDown(unsigned char key) const = 0;
    virtual bool isKeyPressed(unsigned char key) const = 0;
    virtual bool isButtonDown(InputDeviceButtons button) const = 0;
    virtual bool isButtonPressed(InputDeviceButtons button) const = 0;
    virtual void setInvertAxis(InputDeviceAxes axis, bool invert) = 0;
    virtual void setAxisScale(InputDeviceAxes axis, float scale) = 0;

protected:
    ~IInputDevice() = default;
};

// A device's axes and hat switches.
class IAdvancedInputDevice : public IBase {
public:
    virtual InputDeviceTypes getDeviceType() const = 0;
    virtual bool isKeyDown(unsigned char key) const = 0;
    virtual bool isButtonDown(InputDeviceButtons button) const = 0;
    // The axis position (the control maps pass true as the second argument).
    virtual float getAxis(InputDeviceAxes axis, bool mode) const = 0;
    // The hat switch's direction in hundredths of a degree, -1 when it is centred.
    virtual int getPOV(InputDevicePOVs pov) const = 0;

protected:
    ~IAdvancedInputDevice() = default;
};

class IInputDeviceManager : public IBase {
public:
    virtual bool initDevices(unsigned int* flags) = 0;
    // The device the flag selects, or null.
    virtual IInputDevice* getInputDevice(InputDeviceFlags flags) const = 0;
    virtual IInputDevice* const* getInputDevices() const = 0;
    virtual bool activateDevices(unsigned int flags) = 0;
    virtual bool deActivateDevices(unsigned int flags) = 0;
    virtual void update(float time) = 0;
    virtual IInputDevice* const* getActiveInputDevices() const = 0;

protected:
    ~IInputDeviceManager() = default;
};

// The "InputDeviceManager" singleton, or null.
extern IInputDeviceManager* inputDeviceManager;

}  // namespace vosk::zarn::io
