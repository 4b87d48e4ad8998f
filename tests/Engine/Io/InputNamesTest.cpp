/*
 * Checks the text forms of the input device enumerations, the names of the player's actions and
 * the menu's key binding tables against values written out here. The device tests go through the
 * stream operators: one helper writes a value to text, the other reads text back as a number, and
 * lists of names and codes say what each must give. Words and values without a match are tested as
 * well, since they fall back to a default instead of failing. The table tests look rows up by the
 * constant name of their action and compare the menu lines they hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Engine/Io/ControlsInput.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/Io/PlayerInput.h"

using namespace vosk::zarn::io;
using vosk::qv::menu::ControlsInput;

namespace {

// The text that operator<< makes of a value. Callers also cast in numbers that have no enumerator,
// to see the fallback text.
template <class E>
std::string written(E value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads one word through operator>> and returns the result as an unsigned number, so that values
// of different enumerations, IDFAll's 0xFFFFFFFF included, compare alike.
template <class E>
uint32_t readAs(const std::string& text) {
    std::istringstream in(text);
    // A start value that none of the tests expects: an operator that left its target alone would
    // return 23130 and not pass for a default of 0 or 255.
    E value = static_cast<E>(0x5A5A);
    in >> value;
    return static_cast<uint32_t>(value);
}

// Every key name after "IDKey_" with its code, as the keyboard's scan codes number them.
const char* const kKeyList =
    "Escape 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 0 11 Minus 12 Equals 13 Backspace 14 Tab 15 Q 16 W 17 "
    "E 18 R 19 T 20 Y 21 U 22 I 23 O 24 P 25 LeftBracket 26 RightBracket 27 Enter 28 LeftCtrl 29 A 30 "
    "S 31 D 32 F 33 G 34 H 35 J 36 K 37 L 38 Semicolon 39 Apostrophe 40 Grave 41 LeftShift 42 "
    "Backslash 43 Z 44 X 45 C 46 V 47 B 48 N 49 M 50 Comma 51 Period 52 Slash 53 RightShift 54 "
    "Multiply 55 LeftAlt 56 Space 57 Capital 58 F1 59 F2 60 F3 61 F4 62 F5 63 F6 64 F7 65 F8 66 F9 67 "
    "F10 68 Numlock 69 ScrollLock 70 Numpad7 71 Numpad8 72 Numpad9 73 Subtract 74 Numpad4 75 Numpad5 76 "
    "Numpad6 77 Add 78 Numpad1 79 Numpad2 80 Numpad3 81 Numpad0 82 Decimal 83 OEM_102 86 F11 87 F12 88 "
    "F13 100 F14 101 F15 102 Kana 112 Convert 121 NoConvert 123 Yen 125 NumpadEquals 141 PrevTrack 144 "
    "At 145 Colon 146 Underline 147 Kanji 148 Stop 149 Ax 150 Unlabeled 151 NextTrack 153 "
    "NumpadEnter 156 RightCtrl 157 Mute 160 Calculator 161 PlayPause 162 MediaStop 164 VolumeDown 174 "
    "VolumeUp 176 WebHome 178 NumpadComma 179 Divide 181 PrintScreen 183 RightAlt 184 Pause 197 Home 199 "
    "ArrowUp 200 PageUp 201 ArrowLeft 203 ArrowRight 205 End 207 ArrowDown 208 PageDown 209 Insert 210 "
    "Delete 211 LeftWin 219 RightWin 220 AppMenu 221 Power 222 Sleep 223 Wake 227 WebSearch 229 "
    "WebFavorites 230 WebRefresh 231 WebStop 232 WebForward 233 WebBack 234 MyComputer 235 Mail 236 "
    "MediaSelect 237 Unknown 255 ";
;

// Takes the list as pairs of a name and a code, checks both directions for each pair, then checks
// that the codes between and beyond them have no name.
TEST(InputDeviceNames, EveryKeyReadsAsItsCodeAndWritesAsItsName) {
    std::map<uint32_t, std::string> byCode;
    std::istringstream list(kKeyList);
    std::string name;
    uint32_t code = 0;
    // The name is read as a string, so the digit keys work too: "1 2" is IDKey_1 with code 2, and
    // "0 11" is IDKey_0 with code 11.
    while (list >> name >> code) {
        const std::string word = "IDKey_" + name;
        EXPECT_EQ(readAs<InputDeviceKeys>(word), code) << word;
        EXPECT_EQ(written(static_cast<InputDeviceKeys>(code)), word);
        // emplace refuses a code that is already there, so two names for one code fail here.
        EXPECT_TRUE(byCode.emplace(code, word).second) << word;
    }
    // The loop stops without a word at a pair it cannot parse; the count shows that it reached the
    // end of the list.
    EXPECT_EQ(byCode.size(), 143u);
    // Every other code writes the fallback, and the fallback reads as the unknown key.
    for (uint32_t other = 0; other < 300; ++other) {
        // Code 84, for example, lies in a gap of the list, and 256 to 299 lie above its last code,
        // 255.
        if (byCode.count(other) == 0) {
            EXPECT_EQ(written(static_cast<InputDeviceKeys>(other)), "None") << other;
        }
    }
    // The fallback does not lead back to the code that wrote it: 84 writes "None", which reads as
    // 255, and 255 writes "IDKey_Unknown".
    EXPECT_EQ(readAs<InputDeviceKeys>("None"), 255u);
}

// An unknown word reads as 255 for keys and as 0 for the other kinds. For axes that 0 is also the
// value of IDAxis_0, so a bad word cannot be told from the first axis. The function keys are an
// exception to the case rule: IDKey_f5 reads as F5, though idkey_F5 does not. Numbers must be
// spelled exactly, so IDButton_01 is unknown.
TEST(InputDeviceNames, WordsReadCaseSensitivelyWithTheirDefaults) {
    const struct {
        const char* kind;
        const char* word;
        uint32_t value;
    } cases[] = {
        {"flags", "IDFAll", 0xFFFFFFFFu},
        {"flags", "IDFKeyboard", 2},
        {"flags", "IDFGameController_7", 512},
        {"flags", "idfkeyboard", 0},
        {"flags", "IDFNone", 0},
        {"flags", "", 0},
        {"buttons", "IDButton_31", 0x80000000u},
        {"buttons", "IDButton_0", 1},
        {"buttons", "IDButton_15", 0x8000},
        {"buttons", "IDButton_32", 0},
        {"buttons", "IDButton_01", 0},
        {"buttons", "None", 0},
        {"keys", "IDKey_f5", 63},
        {"keys", "IDKey_F5", 63},
        {"keys", "IDKey_f1", 59},
        {"keys", "IDKey_f11", 87},
        {"keys", "IDKey_f15", 102},
        {"keys", "IDKey_f16", 255},
        {"keys", "IDKey_f0", 255},
        {"keys", "idkey_F5", 255},
        {"keys", "IDKey_space", 255},
        {"keys", "", 255},
        {"axes", "IDAxis_15", 15},
        {"axes", "IDAxis_16", 0},
        {"axes", "idaxis_1", 0},
        {"axes", "IDAxis_-1", 0},
        {"axes", "None", 0},
        {"povs", "IDPOV_2", 2},
        {"povs", "IDPOV_3", 0},
        {"povs", "None", 0},
        {"types", "IDTKeyboard", 3},
        {"types", "IDTkeyboard", 0},
    };
    for (const auto& c : cases) {
        // Made a std::string so that the comparisons below compare the text and not two pointers.
        const std::string kind = c.kind;
        // The word ends at white space; what follows is left in the stream. An empty case is an
        // empty stream.
        const std::string text = *c.word ? std::string("  ") + c.word + " IDKey_A" : "";
        // For the word IDKey_f5 the stream holds "  IDKey_f5 IDKey_A": the leading blanks must be
        // skipped, and the second key must not affect the result. The last branch takes the types.
        const uint32_t read = kind == "flags"     ? readAs<InputDeviceFlags>(text)
                              : kind == "buttons" ? readAs<InputDeviceButtons>(text)
                              : kind == "keys"    ? readAs<InputDeviceKeys>(text)
                              : kind == "axes"    ? readAs<InputDeviceAxes>(text)
                              : kind == "povs"    ? readAs<InputDevicePOVs>(text)
                                                  : readAs<InputDeviceTypes>(text);
        EXPECT_EQ(read, c.value) << kind << " '" << c.word << "'";
    }
}

// Only single named values have a text. A combination such as flags 3 or buttons 3 writes the
// fallback, not a list of its parts.
TEST(InputDeviceNames, ValuesWriteTheirNamesOrTheFallbacks) {
    EXPECT_EQ(written(static_cast<InputDeviceTypes>(0)), "IDTUndefined");
    EXPECT_EQ(written(static_cast<InputDeviceTypes>(4)), "IDTUndefined");
    EXPECT_EQ(written(IDTGameController), "IDTGameController");
    EXPECT_EQ(written(static_cast<InputDeviceFlags>(3)), "IDFNone");
    EXPECT_EQ(written(IDFAll), "IDFAll");
    EXPECT_EQ(written(static_cast<InputDeviceAxes>(16)), "None");
    EXPECT_EQ(written(static_cast<InputDeviceAxes>(-1)), "None");
    EXPECT_EQ(written(static_cast<InputDeviceButtons>(3)), "None");
    EXPECT_EQ(written(static_cast<InputDeviceButtons>(0)), "None");
    EXPECT_EQ(written(static_cast<InputDevicePOVs>(3)), "None");
    EXPECT_EQ(written(static_cast<InputDeviceKeys>(0)), "None");
    EXPECT_EQ(written(static_cast<InputDeviceKeys>(84)), "None");

    // Each named value reads back from what it writes.
    for (uint32_t n = 0; n < 16; ++n) {
        const std::string word = written(static_cast<InputDeviceAxes>(n));
        EXPECT_EQ(word, "IDAxis_" + std::to_string(n));
        EXPECT_EQ(readAs<InputDeviceAxes>(word), n);
    }
    for (uint32_t n = 0; n < 32; ++n) {
        // The shift is unsigned because button 31 needs the top bit, 0x80000000.
        const std::string word = written(static_cast<InputDeviceButtons>(1u << n));
        EXPECT_EQ(word, "IDButton_" + std::to_string(n));
        EXPECT_EQ(readAs<InputDeviceButtons>(word), 1u << n);
    }
    // The flags are single bits up to 512, plus none and all. Zero survives the round trip because
    // its text, IDFNone, reads as 0.
    for (uint32_t flag : {0u, 1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u, 256u, 512u, 0xFFFFFFFFu})
        EXPECT_EQ(readAs<InputDeviceFlags>(written(static_cast<InputDeviceFlags>(flag))), flag);
    for (uint32_t type = 0; type < 4; ++type)
        EXPECT_EQ(readAs<InputDeviceTypes>(written(static_cast<InputDeviceTypes>(type))), type);
    for (uint32_t pov = 0; pov < 3; ++pov)
        EXPECT_EQ(written(static_cast<InputDevicePOVs>(pov)), "IDPOV_" + std::to_string(pov));
}

// An action without a bare name gives a null pointer. Where there is one, the constant name is the
// same with "c_" in front, as PIFire and c_PIFire.
TEST(PlayerInputNames, BareNamesExistForTheActionsScriptsName) {
    EXPECT_STREQ(playerInputBareName(PIFire), "PIFire");
    EXPECT_STREQ(playerInputBareName(PINone), "PINone");
    EXPECT_STREQ(playerInputConstantName(PINone), "c_PINone");
    EXPECT_STREQ(playerInputConstantName(PICameraMode1), "c_PICameraMode1");
    std::string missing;
    for (int input = -1; input <= 53; ++input) {
        // Null is sorted out first, because the comparison below builds strings from the name. The
        // numbers collected here are checked as one list after the loop.
        if (playerInputBareName(input) == nullptr) {
            missing += std::to_string(input) + " ";
            continue;
        }
        EXPECT_EQ(std::string("c_") + playerInputBareName(input), playerInputConstantName(input));
    }
    EXPECT_EQ(missing, "-1 30 31 32 33 34 35 36 37 38 39 40 41 42 43 49 53 ");
}

// Points to rows it does not own. The count travels along because a pointer no longer knows the
// size of its array.
struct Table {
    const char* name;
    const ControlsInput* rows;
    int count;
};
// The tests pick tables by position, so the order matters: 0 game, 1 common player, 2 infantry, 3
// land and sea, 4 air.
const Table kTables[] = {
    {"commonGameInputs", vosk::qv::menu::commonGameInputs, int(std::size(vosk::qv::menu::commonGameInputs))},
    {"commonPlayerInputs", vosk::qv::menu::commonPlayerInputs, int(std::size(vosk::qv::menu::commonPlayerInputs))},
    {"infantryInputs", vosk::qv::menu::infantryInputs, int(std::size(vosk::qv::menu::infantryInputs))},
    {"landSeaInputs", vosk::qv::menu::landSeaInputs, int(std::size(vosk::qv::menu::landSeaInputs))},
    {"airInputs", vosk::qv::menu::airInputs, int(std::size(vosk::qv::menu::airInputs))},
};

// Gives -1 when the table has no row for the name; 0 would not do, as it is within the range
// allowed for lines.
int lineOf(const Table& table, const char* inputName) {
    const ControlsInput* row = vosk::qv::menu::findControlsInput(table.rows, table.count, inputName);
    return row ? row->controlIndex : -1;
}

TEST(KeyBindingTables, RowsNameTheirActionsTimingsAndLines) {
    EXPECT_EQ(kTables[0].count, 7);
    EXPECT_EQ(kTables[1].count, 22);
    EXPECT_EQ(kTables[2].count, 18);
    EXPECT_EQ(kTables[3].count, 13);
    EXPECT_EQ(kTables[4].count, 10);

    // One action may have a row in several tables, each with its own line: fire is on 13, 62 and
    // 63.
    EXPECT_EQ(lineOf(kTables[2], "c_PIFire"), 13);
    EXPECT_EQ(lineOf(kTables[3], "c_PIFire"), 62);
    EXPECT_EQ(lineOf(kTables[4], "c_PIFire"), 63);
    EXPECT_EQ(lineOf(kTables[2], "c_pifire"), -1);
    EXPECT_EQ(lineOf(kTables[0], "c_PIFire"), -1);
    EXPECT_EQ(lineOf(kTables[1], "c_PIRadio3"), 71);
    EXPECT_EQ(lineOf(kTables[1], "c_PIRadio8"), 76);
    EXPECT_EQ(lineOf(kTables[2], "c_PIMenuSelect6"), 23);

    // Say to all and to team, score board, tool tip and screen shot share a line between the game
    // and the player inputs.
    std::set<int> shared;
    for (int i = 0; i < kTables[0].count; ++i) {
        const ControlsInput& game = kTables[0].rows[i];
        // Has to stop the test on failure: the substr(4) below throws for a name shorter than four
        // characters.
        ASSERT_EQ(game.inputName.rfind("c_GI", 0), 0u) << game.inputName;
        // Swaps the "c_GI" in front for "c_PI" and looks for that name among the common player
        // inputs. If there is no such row, lineOf gives -1, which matches no line from 0 up.
        if (lineOf(kTables[1], ("c_PI" + game.inputName.substr(4)).c_str()) == game.controlIndex)
            shared.insert(game.controlIndex);
    }
    EXPECT_EQ(shared, (std::set<int>{2, 3, 58, 65, 68}));

    // Only the throttle, yaw, pitch and roll are axes, each on two lines; every other row has a
    // timing; no row uses lines 12, 32, 33, 41 or 52, and every line is one of the pages' 77.
    const std::set<std::string> axes{"c_PIThrottle", "c_PIYaw", "c_PIPitch", "c_PIRoll"};
    for (const Table& table : kTables) {
        for (int i = 0; i < table.count; ++i) {
            const ControlsInput& row = table.rows[i];
            // An empty mode name is what marks a row as an axis; the next check holds that against
            // the four names above.
            const bool axis = row.modeName.empty();
            EXPECT_EQ(axis, axes.count(row.inputName) == 1) << table.name << " " << row.inputName;
            if (!axis) {
                EXPECT_TRUE(row.modeName == "c_CMNonRepetive" || row.modeName == "c_CMPushAndHold");
            }
            // An axis row covers its own line and the next, so one at 75 would still fit and one
            // at 76 would fail. Other rows are checked for their single line.
            for (int line = row.controlIndex; line <= row.controlIndex + (axis ? 1 : 0); ++line) {
                EXPECT_GE(line, 0);
                EXPECT_LE(line, 76);
                EXPECT_EQ(std::set<int>({12, 32, 33, 41, 52}).count(line), 0u) << table.name << " " << row.inputName;
            }
        }
    }
}

}  // namespace
