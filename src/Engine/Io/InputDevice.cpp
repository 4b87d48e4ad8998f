/*
 * Translates device types, device flags, axes, buttons, hat switches and keys to the words used in
 * scripts and back. Types, flags, hat switches and keys go through constant tables searched from
 * the top, while axes and buttons have numbered words that are built and parsed. Each reading
 * operator takes one word, starts from a default and replaces it only when the word is recognised,
 * so an unknown word yields the default and does not itself mark the stream as failed. The device
 * manager pointer is also defined here.
 */
#include "Engine/Io/InputDevice.h"

#include <istream>
#include <ostream>
#include <string>

namespace vosk::zarn::io {

// Null until a manager is stored here, so users have to test it before calling through it.
IInputDeviceManager* inputDeviceManager = nullptr;

namespace {

// Values are held as uint32_t so that enums with signed and unsigned underlying types can share
// the same two search templates.
struct DeviceWord {
    uint32_t value;
    const char* name;
};

const DeviceWord kDeviceTypeWords[] = {
    {IDTUndefined, "IDTUndefined"},
    {IDTMouse, "IDTMouse"},
    {IDTGameController, "IDTGameController"},
    {IDTKeyboard, "IDTKeyboard"},
};

// A row matches a whole mask and not single bits. Mouse and keyboard together make 1 | 2 = 3,
// which has no row and is therefore written as IDFNone, while IDFAll has a row of its own.
const DeviceWord kDeviceFlagWords[] = {
    {IDFNone, "IDFNone"},
    {IDFMouse, "IDFMouse"},
    {IDFKeyboard, "IDFKeyboard"},
    {IDFGameController_0, "IDFGameController_0"},
    {IDFGameController_1, "IDFGameController_1"},
    {IDFGameController_2, "IDFGameController_2"},
    {IDFGameController_3, "IDFGameController_3"},
    {IDFGameController_4, "IDFGameController_4"},
    {IDFGameController_5, "IDFGameController_5"},
    {IDFGameController_6, "IDFGameController_6"},
    {IDFGameController_7, "IDFGameController_7"},
    {IDFAll, "IDFAll"},
};

const DeviceWord kPovWords[] = {
    {IDPOV_0, "IDPOV_0"},
    {IDPOV_1, "IDPOV_1"},
    {IDPOV_2, "IDPOV_2"},
};

// The value is the key's code and not its digit or position: IDKey_1 has code 2 and IDKey_0 has
// code 11. Codes have gaps, for example between 83 and 86, so the table is searched by value and
// must not be indexed by code.
const DeviceWord kKeyWords[] = {
    {IDKey_Escape, "IDKey_Escape"},
    {IDKey_1, "IDKey_1"},
    {IDKey_2, "IDKey_2"},
    {IDKey_3, "IDKey_3"},
    {IDKey_4, "IDKey_4"},
    {IDKey_5, "IDKey_5"},
    {IDKey_6, "IDKey_6"},
    {IDKey_7, "IDKey_7"},
    {IDKey_8, "IDKey_8"},
    {IDKey_9, "IDKey_9"},
    {IDKey_0, "IDKey_0"},
    {IDKey_Minus, "IDKey_Minus"},
    {IDKey_Equals, "IDKey_Equals"},
    {IDKey_Backspace, "IDKey_Backspace"},
    {IDKey_Tab, "IDKey_Tab"},
    {IDKey_Q, "IDKey_Q"},
    {IDKey_W, "IDKey_W"},
    {IDKey_E, "IDKey_E"},
    {IDKey_R, "IDKey_R"},
    {IDKey_T, "IDKey_T"},
    {IDKey_Y, "IDKey_Y"},
    {IDKey_U, "IDKey_U"},
    {IDKey_I, "IDKey_I"},
    {IDKey_O, "IDKey_O"},
    {IDKey_P, "IDKey_P"},
    {IDKey_LeftBracket, "IDKey_LeftBracket"},
    {IDKey_RightBracket, "IDKey_RightBracket"},
    {IDKey_Enter, "IDKey_Enter"},
    {IDKey_LeftCtrl, "IDKey_LeftCtrl"},
    {IDKey_A, "IDKey_A"},
    {IDKey_S, "IDKey_S"},
    {IDKey_D, "IDKey_D"},
    {IDKey_F, "IDKey_F"},
    {IDKey_G, "IDKey_G"},
    {IDKey_H, "IDKey_H"},
    {IDKey_J, "IDKey_J"},
    {IDKey_K, "IDKey_K"},
    {IDKey_L, "IDKey_L"},
    {IDKey_Semicolon, "IDKey_Semicolon"},
    {IDKey_Apostrophe, "IDKey_Apostrophe"},
    {IDKey_Grave, "IDKey_Grave"},
    {IDKey_LeftShift, "IDKey_LeftShift"},
    {IDKey_Backslash, "IDKey_Backslash"},
    {IDKey_Z, "IDKey_Z"},
    {IDKey_X, "IDKey_X"},
    {IDKey_C, "IDKey_C"},
    {IDKey_V, "IDKey_V"},
    {IDKey_B, "IDKey_B"},
    {IDKey_N, "IDKey_N"},
    {IDKey_M, "IDKey_M"},
    {IDKey_Comma, "IDKey_Comma"},
    {IDKey_Period, "IDKey_Period"},
    {IDKey_Slash, "IDKey_Slash"},
    {IDKey_RightShift, "IDKey_RightShift"},
    {IDKey_Multiply, "IDKey_Multiply"},
    {IDKey_LeftAlt, "IDKey_LeftAlt"},
    {IDKey_Space, "IDKey_Space"},
    {IDKey_Capital, "IDKey_Capital"},
    {IDKey_F1, "IDKey_F1"},
    {IDKey_F2, "IDKey_F2"},
    {IDKey_F3, "IDKey_F3"},
    {IDKey_F4, "IDKey_F4"},
    {IDKey_F5, "IDKey_F5"},
    {IDKey_F6, "IDKey_F6"},
    {IDKey_F7, "IDKey_F7"},
    {IDKey_F8, "IDKey_F8"},
    {IDKey_F9, "IDKey_F9"},
    {IDKey_F10, "IDKey_F10"},
    {IDKey_Numlock, "IDKey_Numlock"},
    {IDKey_ScrollLock, "IDKey_ScrollLock"},
    {IDKey_Numpad7, "IDKey_Numpad7"},
    {IDKey_Numpad8, "IDKey_Numpad8"},
    {IDKey_Numpad9, "IDKey_Numpad9"},
    {IDKey_Subtract, "IDKey_Subtract"},
    {IDKey_Numpad4, "IDKey_Numpad4"},
    {IDKey_Numpad5, "IDKey_Numpad5"},
    {IDKey_Numpad6, "IDKey_Numpad6"},
    {IDKey_Add, "IDKey_Add"},
    {IDKey_Numpad1, "IDKey_Numpad1"},
    {IDKey_Numpad2, "IDKey_Numpad2"},
    {IDKey_Numpad3, "IDKey_Numpad3"},
    {IDKey_Numpad0, "IDKey_Numpad0"},
    {IDKey_Decimal, "IDKey_Decimal"},
    {IDKey_OEM_102, "IDKey_OEM_102"},
    {IDKey_F11, "IDKey_F11"},
    {IDKey_F12, "IDKey_F12"},
    {IDKey_F13, "IDKey_F13"},
    {IDKey_F14, "IDKey_F14"},
    {IDKey_F15, "IDKey_F15"},
    {IDKey_Kana, "IDKey_Kana"},
    {IDKey_Convert, "IDKey_Convert"},
    {IDKey_NoConvert, "IDKey_NoConvert"},
    {IDKey_Yen, "IDKey_Yen"},
    {IDKey_NumpadEquals, "IDKey_NumpadEquals"},
    {IDKey_PrevTrack, "IDKey_PrevTrack"},
    {IDKey_At, "IDKey_At"},
    {IDKey_Colon, "IDKey_Colon"},
    {IDKey_Underline, "IDKey_Underline"},
    {IDKey_Kanji, "IDKey_Kanji"},
    {IDKey_Stop, "IDKey_Stop"},
    {IDKey_Ax, "IDKey_Ax"},
    {IDKey_Unlabeled, "IDKey_Unlabeled"},
    {IDKey_NextTrack, "IDKey_NextTrack"},
    {IDKey_NumpadEnter, "IDKey_NumpadEnter"},
    {IDKey_RightCtrl, "IDKey_RightCtrl"},
    {IDKey_Mute, "IDKey_Mute"},
    {IDKey_Calculator, "IDKey_Calculator"},
    {IDKey_PlayPause, "IDKey_PlayPause"},
    {IDKey_MediaStop, "IDKey_MediaStop"},
    {IDKey_VolumeDown, "IDKey_VolumeDown"},
    {IDKey_VolumeUp, "IDKey_VolumeUp"},
    {IDKey_WebHome, "IDKey_WebHome"},
    {IDKey_NumpadComma, "IDKey_NumpadComma"},
    {IDKey_Divide, "IDKey_Divide"},
    {IDKey_PrintScreen, "IDKey_PrintScreen"},
    {IDKey_RightAlt, "IDKey_RightAlt"},
    {IDKey_Pause, "IDKey_Pause"},
    {IDKey_Home, "IDKey_Home"},
    {IDKey_ArrowUp, "IDKey_ArrowUp"},
    {IDKey_PageUp, "IDKey_PageUp"},
    {IDKey_ArrowLeft, "IDKey_ArrowLeft"},
    {IDKey_ArrowRight, "IDKey_ArrowRight"},
    {IDKey_End, "IDKey_End"},
    {IDKey_ArrowDown, "IDKey_ArrowDown"},
    {IDKey_PageDown, "IDKey_PageDown"},
    {IDKey_Insert, "IDKey_Insert"},
    {IDKey_Delete, "IDKey_Delete"},
    {IDKey_LeftWin, "IDKey_LeftWin"},
    {IDKey_RightWin, "IDKey_RightWin"},
    {IDKey_AppMenu, "IDKey_AppMenu"},
    {IDKey_Power, "IDKey_Power"},
    {IDKey_Sleep, "IDKey_Sleep"},
    {IDKey_Wake, "IDKey_Wake"},
    {IDKey_WebSearch, "IDKey_WebSearch"},
    {IDKey_WebFavorites, "IDKey_WebFavorites"},
    {IDKey_WebRefresh, "IDKey_WebRefresh"},
    {IDKey_WebStop, "IDKey_WebStop"},
    {IDKey_WebForward, "IDKey_WebForward"},
    {IDKey_WebBack, "IDKey_WebBack"},
    {IDKey_MyComputer, "IDKey_MyComputer"},
    {IDKey_Mail, "IDKey_Mail"},
    {IDKey_MediaSelect, "IDKey_MediaSelect"},
    {IDKey_Unknown, "IDKey_Unknown"},
};
// The enum has 143 named keys, so a key added there needs a row here and a higher count. The check
// catches a missing or surplus row, but not a row that pairs a code with the wrong word.
static_assert(sizeof kKeyWords / sizeof *kKeyWords == 143);

// The array is taken by reference so that N is deduced from the table, and adding a row needs no
// change at the callers. Should two rows share a value, the earlier one would supply the name.
template <size_t N>
const char* nameOf(const DeviceWord (&words)[N], uint32_t value, const char* fallback) {
    for (const DeviceWord& word : words)
        if (word.value == value) return word.name;
    return fallback;
}

// One word of the stream, empty when there is none.
std::string readWord(std::istream& in) {
    // Extraction skips leading white space and stops at the next. At the end of the input the word
    // stays empty and the stream's fail bit is set, which is how a caller of the reading operators
    // can tell a missing word from an unknown one.
    std::string word;
    in >> word;
    return word;
}

// The reverse of nameOf. On no match the value is left untouched; the reading operators depend on
// this, as they preset their default and ignore the result.
template <size_t N>
bool valueOf(const DeviceWord (&words)[N], const std::string& word, uint32_t& value) {
    for (const DeviceWord& entry : words) {
        if (word == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// The n of "<prefix>n" with n in decimal, written as it is written back (no sign, no leading zero),
// and below the limit.
bool numberAfter(const std::string& word, const char* prefix, uint32_t limit, uint32_t& n) {
    const std::string start(prefix);
    // A word that consists of the prefix alone is refused here, so at least one character remains
    // to be checked as a digit.
    if (word.size() <= start.size() || word.compare(0, start.size(), start) != 0) return false;
    const std::string digits = word.substr(start.size());
    // Two digits are enough for the limits in use, 16 and 32, and keep the number below 100 so it
    // cannot overflow. A limit above 100 would need this test widened. "IDAxis_7" passes, while
    // "IDAxis_07" is refused because writing would never produce it.
    if (digits.size() > 2 || (digits.size() > 1 && digits[0] == '0')) return false;
    uint32_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        // For "IDAxis_12" the number goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        number = number * 10 + uint32_t(c - '0');
    }
    // The limit itself is excluded: with 16, "IDAxis_15" is accepted and "IDAxis_16" is not. The
    // output is assigned only after this last test, so a refused word leaves the caller's default
    // in place.
    if (number >= limit) return false;
    n = number;
    return true;
}

// The button number of a single-bit mask, or -1.
int singleButton(uint32_t mask) {
    // Subtracting one and masking clears the lowest set bit, so anything left means several
    // buttons: 6 & 5 = 4 is refused, 8 & 7 = 0 is accepted. Zero has to be refused as well,
    // because the loop below ends only when a bit is found. For 8 it stops at n = 3.
    if (mask == 0 || (mask & (mask - 1)) != 0) return -1;
    int n = 0;
    while ((mask >> n) != 1u) ++n;
    return n;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, InputDeviceTypes value) {
    return out << nameOf(kDeviceTypeWords, uint32_t(value), "IDTUndefined");
}

std::ostream& operator<<(std::ostream& out, InputDeviceFlags value) {
    return out << nameOf(kDeviceFlagWords, uint32_t(value), "IDFNone");
}

std::ostream& operator<<(std::ostream& out, InputDeviceAxes value) {
    // The enum has no enumerators but a fixed underlying type, so it can hold any int32_t; the
    // range has to be tested before a name is formed.
    if (value < 0 || value > 15) return out << "None";
    // The cast to int is needed: inserting the enum value itself would select this same operator
    // again and recurse.
    return out << "IDAxis_" << int(value);
}

std::ostream& operator<<(std::ostream& out, InputDeviceButtons value) {
    const int n = singleButton(uint32_t(value));
    // Both an empty mask and a mask of several buttons end up here, since neither has a single
    // button number.
    if (n < 0) return out << "None";
    return out << "IDButton_" << n;
}

std::ostream& operator<<(std::ostream& out, InputDevicePOVs value) {
    return out << nameOf(kPovWords, uint32_t(value), "None");
}

std::ostream& operator<<(std::ostream& out, InputDeviceKeys value) {
    return out << nameOf(kKeyWords, uint32_t(value), "None");
}

std::istream& operator>>(std::istream& in, InputDeviceTypes& value) {
    // The default is set before the search because valueOf writes nothing for an unknown word.
    uint32_t read = IDTUndefined;
    valueOf(kDeviceTypeWords, readWord(in), read);
    value = static_cast<InputDeviceTypes>(read);
    return in;
}

std::istream& operator>>(std::istream& in, InputDeviceFlags& value) {
    uint32_t read = IDFNone;
    valueOf(kDeviceFlagWords, readWord(in), read);
    value = static_cast<InputDeviceFlags>(read);
    return in;
}

std::istream& operator>>(std::istream& in, InputDeviceAxes& value) {
    uint32_t n = 0;
    // An unrecognised word leaves n at 0, so it reads as axis 0, the same result as "IDAxis_0".
    numberAfter(readWord(in), "IDAxis_", 16, n);
    value = static_cast<InputDeviceAxes>(n);
    return in;
}

std::istream& operator>>(std::istream& in, InputDeviceButtons& value) {
    uint32_t n = 0;
    // The result must be kept, because n is 0 both for "IDButton_0" and for an unknown word. The
    // first gives the mask 1 << 0 = 1, the second the mask 0. The limit of 32 also keeps the shift
    // within the width of the type.
    const bool named = numberAfter(readWord(in), "IDButton_", 32, n);
    value = static_cast<InputDeviceButtons>(named ? 1u << n : 0u);
    return in;
}

std::istream& operator>>(std::istream& in, InputDevicePOVs& value) {
    uint32_t read = IDPOV_0;
    valueOf(kPovWords, readWord(in), read);
    value = static_cast<InputDevicePOVs>(read);
    return in;
}

std::istream& operator>>(std::istream& in, InputDeviceKeys& value) {
    std::string word = readWord(in);
    // The function keys are also written with a small f.
    uint32_t f = 0;
    // Only the small-f spelling has this prefix; "IDKey_F5" goes straight to the table. "IDKey_f5"
    // becomes "IDKey_F5" and reads as code 63. "IDKey_f0" and "IDKey_f16" are not rewritten, find
    // no row and give IDKey_Unknown.
    if (numberAfter(word, "IDKey_f", 16, f) && f >= 1) word = "IDKey_F" + std::to_string(f);
    uint32_t read = IDKey_Unknown;
    valueOf(kKeyWords, word, read);
    value = static_cast<InputDeviceKeys>(read);
    return in;
}

}  // namespace vosk::zarn::io
