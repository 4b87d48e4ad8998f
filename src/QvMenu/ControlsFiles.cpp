// The control-settings files: the binding lines the controls page writes for its tables and reads
// back into its lines, the four category pages' files and the profile index, and the mouse
// settings handed on from the menu.
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/File.h"
#include "Engine/IoResource/IoModule.h"
#include "QvMenu/Controls.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/Radio.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "engine/console/Console.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {

// Both saveCategory and defaultCategory write this file anew before they touch a category's own
// file, and both stop there if it cannot be opened.
const char* const kIndexFile = "Settings/Controls.con";
const char* const kProfilesFolder = "Settings/Profiles";
// The Kind constants take their file names from here by position, and saveCategory writes one
// "run" line per entry in this order.
const char* const kCategoryFiles[] = {"Controls/Common.con", "Controls/Infantry.con", "Controls/Land.con",
                                      "Controls/Air.con"};
// The longest field the line reader takes out of a line.
constexpr size_t kFieldLimit = 255;

void writeText(zarn::io::File& file, const std::string& text) { file.write(text); }

// Without a game server host the path stays as given, relative to the working directory.
std::string savePath(const std::string& relative) {
    return gameServerHost != nullptr ? gameServerHost->getValidSaveSettingsDir(relative) : relative;
}
// Kept apart from savePath because the host resolves reading and writing separately, so the two
// may give different locations for one relative name.
std::string loadPath(const std::string& relative) {
    return gameServerHost != nullptr ? gameServerHost->getValidLoadSettingsDir(relative) : relative;
}

// ---- Reading a binding line ----

// One field taken by a line pattern.
struct Fields {
    // Field 0 is the action's name after "c_PI" or "c_GI". The longest patterns, those that mix a
    // key and a button, take four texts, so a pattern with a fifth "%s" would write past this
    // array.
    std::string text[4];
    // Holds just 0 or 1: whether the number that was read differs from zero.
    int digit = 0;
    int texts = 0;
};

// The C locale's white space.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Matches the start of the line against a scan pattern: literal text exactly, a blank any run of
// blanks, "%s" a run of non-blanks of at most kFieldLimit characters, "%d" a decimal integer.
// Text after the last field is not looked at.
bool scanLine(std::string_view line, std::string_view pattern, Fields& out) {
    // The texts themselves are not emptied, so after a failed pattern old strings can remain. A
    // caller may read the fields that belong to the matched form and no others.
    size_t at = 0;
    out.texts = 0;
    out.digit = 0;
    for (const char *p = pattern.data(), *end = p + pattern.size(); p != end; ++p) {
        // The run may also be empty, so a blank in the pattern does not insist on one in the line.
        if (*p == ' ') {
            while (at < line.size() && isBlank(line[at])) ++at;
            continue;
        }
        if (p[0] == '%' && p + 1 != end && (p[1] == 's' || p[1] == 'd')) {
            while (at < line.size() && isBlank(line[at])) ++at;
            const size_t from = at;
            if (p[1] == 's') {
                while (at < line.size() && !isBlank(line[at])) ++at;
                // A field of more than 255 characters makes the whole pattern fail; it is not cut
                // short.
                if (at == from || at - from > kFieldLimit) return false;
                out.text[out.texts++] = std::string(line.substr(from, at - from));
            } else {
                if (at < line.size() && (line[at] == '-' || line[at] == '+')) ++at;
                const size_t digits = at;
                // Noting whether a non-zero digit was seen, without building the number, means a
                // long run of digits cannot overflow: "000" and "-0" give 0, "12" gives 1.
                bool nonZero = false;
                while (at < line.size() && line[at] >= '0' && line[at] <= '9') nonZero |= line[at++] != '0';
                if (at == digits || at - from > kFieldLimit) return false;
                out.digit = nonZero ? 1 : 0;
            }
            // Steps onto the conversion letter; the loop's own increment then steps past it.
            ++p;
            continue;
        }
        if (at >= line.size() || line[at] != *p) return false;
        ++at;
    }
    // What follows the pattern is accepted unread, which lets a trigger line keep its mode name
    // and an alternate line its closing " 1". The latter is judged by alternateLine.
    return true;
}

// The form tells loadControls which numbered field holds what, where s is field 1. For example
// "c_PIx IDFKeyboard IDKey_W IDFMouse IDButton_0" read as KeyAndButton gives the fields "x",
// "IDKey_W", "IDFMouse" and "IDButton_0".
enum class LineForm {
    Key,               // s: the item, source 0
    WheelPair,         // two trigger actions on the wheel
    MouseButton,       // s: "Mouse_" + button
    ControllerButton,  // s: "Joystick_" + button, source 1
    Keys,              // s, s + 1: the two items
    MouseAxis,
    MouseButtons,
    ControllerButtons,
    ControllerAxis,
    KeyAndButton,  // s: the item; s + 1: the button of the named device
    ButtonAndKey,  // s: the button of the named device; s + 1: the item
};

struct LinePattern {
    std::string_view pattern;
    LineForm form;
};

// Game input is read back for the keyboard alone. A game line for the mouse, such as the one for
// c_GIOk, matches neither pattern and binds nothing.
const LinePattern kGamePatterns[] = {
    {"ControlMap.addKeyToTriggerMapping c_GI%s IDFKeyboard %s", LineForm::Key},
    {"ControlMap.addButtonToTriggerMapping c_GI%s IDFKeyboard %s", LineForm::Key},
};
// The device name is literal text in most of these patterns, so it separates lines that share a
// command. "c_PI" is literal as well and therefore missing from field 0; loadControls puts it back
// before it searches the table.
const LinePattern kPlayerPatterns[] = {
    {"ControlMap.addKeyToTriggerMapping c_PI%s IDFKeyboard %s", LineForm::Key},
    {"ControlMap.addAxisToTriggerMapping c_PI%s c_PI%s IDFMouse IDAxis_2", LineForm::WheelPair},
    {"ControlMap.addButtonToTriggerMapping c_PI%s IDFMouse %s", LineForm::MouseButton},
    {"ControlMap.addButtonToTriggerMapping c_PI%s IDFGameController_0 %s", LineForm::ControllerButton},
    {"ControlMap.addKeysToAxisMapping c_PI%s IDFKeyboard %s %s", LineForm::Keys},
    {"ControlMap.addAxisToAxisMapping c_PI%s IDFMouse %s %d", LineForm::MouseAxis},
    {"ControlMap.addButtonsToAxisMapping c_PI%s IDFMouse %s %s", LineForm::MouseButtons},
    {"ControlMap.addButtonsToAxisMapping c_PI%s IDFGameController_0 %s %s", LineForm::ControllerButtons},
    {"ControlMap.addAxisToAxisMapping c_PI%s IDFGameController_0 %s %d", LineForm::ControllerAxis},
    {"ControlMap.addKeyAndButtonToAxisMapping c_PI%s IDFKeyboard %s %s %s", LineForm::KeyAndButton},
    {"ControlMap.addButtonAndKeyToAxisMapping c_PI%s %s %s IDFKeyboard %s", LineForm::ButtonAndKey},
};

// Whether the line binds an alternate: " 1" after its last field, or after an axis line's
// inversion digit; one further character (a carriage return) may follow on other lines.
bool alternateLine(std::string_view line) {
    // The length test keeps the look-back of up to four characters inside the line.
    const size_t n = line.size();
    if (n < 11) return false;
    // On an axis line a closing " 1" may be the inversion digit, so a separate digit must stand
    // before it. "IDAxis_0 0 1" is an alternate, while "IDAxis_0 1" is an inverted primary,
    // because the 0 there follows an underscore and not a blank.
    if (line.find("IDAxis") != std::string_view::npos)
        return line[n - 1] == '1' && line[n - 2] == ' ' && (line[n - 3] == '0' || line[n - 3] == '1') &&
               line[n - 4] == ' ';
    return (line[n - 1] == '1' && line[n - 2] == ' ') || (line[n - 2] == '1' && line[n - 3] == ' ');
}

// The lengths are compared first, so the loop cannot run past the end of b. The casts are needed
// because std::tolower is undefined for negative character values.
bool sameIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Every device name other than "IDFMouse" gets the controller marker. loadControls uses this both
// to test an item and to build the stored key, so the two agree on the name.
const char* buttonMarker(const std::string& device) { return device == "IDFMouse" ? "Mouse_" : "Joystick_"; }

}  // namespace

// ---- Writing the binding lines ----

void Controls::saveControls(zarn::io::File& file, int endRow, const ControlsInput* table, int firstRow) {
    // Wheel directions are paired within one call, so names left from an earlier table must not
    // complete a pair in this one.
    mWheelUpName.clear();
    mWheelDownName.clear();
    mAltWheelUpName.clear();
    mAltWheelDownName.clear();
    // Counts the wheel directions met: 1 means the first waits for its partner, 2 that this row
    // completes the pair. It is set to 3 once the pair has been dealt with, so later directions
    // cannot start another one.
    int wheels = 0;
    bool alternateKind = false;
    int wheelDigit = 0;
    // The alternate line of the row where the first primary wheel direction was met: it follows
    // the pair's line, so that a reader finds the row's primary binding before its alternate.
    int deferredRow = -1;
    // Writes the postponed line if there is one and clears the mark, so a second call does
    // nothing. The keys are fetched again because the loop has moved on to another row by then.
    auto deferredLine = [&] {
        if (deferredRow < 0) return;
        const ControlsInput& row = table[deferredRow];
        const int s = row.controlIndex;
        const std::string a2 = s + 1 < kControlSlots ? getKey(s + 1, false) : std::string();
        saveControlsLine(file, s, row.inputName, row.modeName, getKey(s, false), a2, true);
        deferredRow = -1;
    };
    for (int r = firstRow; r < endRow; ++r) {
        const ControlsInput& row = table[r];
        const int s = row.controlIndex;
        if (s < 0 || s >= kControlSlots) continue;
        // An empty mode name marks an axis row. Its two directions are the lines s and s + 1,
        // while for a trigger row the next line is an unrelated action.
        const bool axisRow = row.modeName.empty();
        const bool hasNext = s + 1 < kControlSlots;
        const std::string p1 = getKey(s, true), a1 = getKey(s, false);
        const std::string p2 = hasNext ? getKey(s + 1, true) : std::string();
        const std::string a2 = hasNext ? getKey(s + 1, false) : std::string();

        // Separates a row that meets a wheel direction from later rows that merely find the
        // counter still at 1.
        bool metHere = false;
        auto hit = [&](std::string& field, bool alternate, bool up) {
            field = row.inputName;
            ++wheels;
            alternateKind = alternate;
            metHere = true;
            // The digit records which direction came first. With wheel down on line s and wheel up
            // on s + 1, up is met second and the digit becomes 1; loadControls reads 1 as down on
            // s and up on s + 1. Up first leaves 0.
            if (up && wheels == 2) wheelDigit = 1;
        };
        if (p1 == "MWheelUp")
            hit(mWheelUpName, false, true);
        else if (p1 == "MWheelDown")
            hit(mWheelDownName, false, false);
        if (a1 == "MWheelUp")
            hit(mAltWheelUpName, true, true);
        else if (a1 == "MWheelDown")
            hit(mAltWheelDownName, true, false);
        // Both directions of an axis can be met in this one row, which takes the counter from 0 to
        // 2 at once. The partner line's primary is looked at before its alternate.
        if (axisRow) {
            if (p2 == "MWheelUp")
                hit(mWheelUpName, false, true);
            else if (p2 == "MWheelDown")
                hit(mWheelDownName, false, false);
            else if (a2 == "MWheelUp")
                hit(mAltWheelUpName, true, true);
            else if (a2 == "MWheelDown")
                hit(mAltWheelDownName, true, false);
        }

        auto primaryLine = [&] { saveControlsLine(file, s, row.inputName, row.modeName, p1, p2, false); };
        // The test is on the display text of line s, not on its key, so an alternate without a
        // text is not written.
        auto alternateLine = [&] {
            if (hasAlternate(s)) saveControlsLine(file, s, row.inputName, row.modeName, a1, a2, true);
        };
        // Both names must be of the same kind. If one direction is a primary and the other an
        // alternate, each kind has one empty name and no pair line is written. An axis row names
        // its single action once and adds the digit; trigger rows name the action for up, then the
        // one for down.
        auto pairLine = [&](bool alternate) {
            const std::string& up = alternate ? mAltWheelUpName : mWheelUpName;
            const std::string& down = alternate ? mAltWheelDownName : mWheelDownName;
            if (up.empty() || down.empty()) return;
            std::string line =
                axisRow ? "ControlMap.addAxisToAxisMapping " + up + " IDFMouse IDAxis_2 " + std::to_string(wheelDigit)
                        : "ControlMap.addAxisToTriggerMapping " + up + " " + down + " IDFMouse IDAxis_2";
            if (alternate) line += " 1";
            writeText(file, line + "\n");
        };
        // setKey binds an alternate only beside a bound primary, so a row's primary line has to
        // come earlier in the file. If the waiting direction is an alternate, the primary can be
        // written at once; if it is the primary, the row's alternate must wait for the pair.
        if (metHere && wheels == 1) {
            // The first wheel direction: its line waits for the second.
            if (alternateKind)
                primaryLine();
            else if (hasAlternate(s))
                deferredRow = r;
        } else if (metHere && wheels == 2) {
            // The pair line holds the primaries of both rows, so the first row's postponed
            // alternate and this row's alternate both come after it.
            if (!alternateKind) {
                pairLine(false);
                deferredLine();
                alternateLine();
            } else {
                // Here the pair holds alternates, so this row's primary goes ahead of it.
                primaryLine();
                pairLine(true);
                deferredLine();
            }
            wheels = 3;
        } else {
            // Rows with a wheel direction beyond the pair also come here; saveControlsLine leaves
            // the wheel binding out and writes the other one.
            primaryLine();
            alternateLine();
        }
    }
    // When no second direction turned up, the first row's alternate is still waiting and is
    // written now.
    deferredLine();
}

// The order of the tests picks the command: a trigger mode first, then two different devices, two
// keys, one axis, and last two buttons. For a trigger row item2 belongs to another action, so it
// is not looked at, not even for a wheel name.
void Controls::saveControlsLine(zarn::io::File& file, int slot, const std::string& action,
                                const std::string& triggerMode, const std::string& item1, const std::string& item2,
                                bool alternate) {
    if (slot < 0 || slot >= kControlSlots) return;
    // A wheel direction is written only in the line of its pair.
    if (item1.compare(0, 6, "MWheel") == 0 || (triggerMode.empty() && item2.compare(0, 6, "MWheel") == 0)) return;
    const bool primary = !alternate;
    // The devices are taken from the same kind of binding as the items, since a line's primary and
    // alternate may be on different devices.
    const std::string d1 = getInputDevice(slot, primary);
    const std::string d2 = slot + 1 < kControlSlots ? getInputDevice(slot + 1, primary) : std::string();
    std::string line;
    if (!triggerMode.empty()) {
        if (item1.empty()) return;
        line = "ControlMap." + getMapping(slot, primary) + " " + action + " " + d1 + " " + item1 + " " + triggerMode;
    } else if (d1 != d2 && !item1.empty() && !item2.empty()) {
        // The first item's device chooses the command, and each item follows its own device name:
        // a key on line s and a mouse button on s + 1 give "IDFKeyboard IDKey_W IDFMouse
        // IDButton_0".
        line = std::string(d1 == "IDFKeyboard" ? "ControlMap.addKeyAndButtonToAxisMapping "
                                               : "ControlMap.addButtonAndKeyToAxisMapping ") +
               action + " " + d1 + " " + item1 + " " + d2 + " " + item2;
    } else if (d1 == "IDFKeyboard") {
        // A key axis needs both directions; with one of them unbound no line is written.
        if (item1.empty() || item2.empty()) return;
        line = "ControlMap.addKeysToAxisMapping " + action + " " + d1 + " " + item1 + " " + item2;
    } else if (item1.empty()) {
        return;
    } else if (item1.compare(0, 6, "IDAxis") == 0) {
        // One axis serves both directions, so item2 is not needed and the inversion flag of line s
        // alone decides the digit. A mouse axis is written with 0 whatever its flag says.
        const bool invert =
            d1 == "IDFGameController_0" && (primary ? mPrimaryAxisInvert[size_t(slot)] : mAltAxisInvert[size_t(slot)]);
        line = "ControlMap.addAxisToAxisMapping " + action + " " + d1 + " " + item1 + (invert ? " 1" : " 0");
    } else {
        if (item2.empty()) return;
        line = "ControlMap.addButtonsToAxisMapping " + action + " " + d1 + " " + item1 + " " + item2;
    }
    // This must stay the very last field, because alternateLine recognises an alternate by the
    // line's ending. On an axis line it follows the inversion digit, as in "IDAxis_0 1 1".
    if (alternate) line += " 1";
    writeText(file, line + "\n");
}

// ---- Reading a binding line ----

bool Controls::loadControls(const char* line, int rowCount, const ControlsInput* table, bool gameInput) {
    const std::string_view text(line);
    // Must be set before the first binding, because setKey reads it to choose between primary and
    // alternate.
    mAlternate = alternateLine(text);
    const char* prefix = gameInput ? "c_GI" : "c_PI";
    const LinePattern* patterns = gameInput ? kGamePatterns : kPlayerPatterns;
    const size_t patternCount = gameInput ? std::size(kGamePatterns) : std::size(kPlayerPatterns);
    Fields f;
    const LinePattern* matched = nullptr;
    // Only the patterns of the line's command can match.
    size_t commandEnd = 0;
    while (commandEnd < text.size() && !isBlank(text[commandEnd])) ++commandEnd;
    const std::string_view command = text.substr(0, commandEnd);
    for (size_t i = 0; i < patternCount && matched == nullptr; ++i) {
        const std::string_view pattern = patterns[i].pattern;
        // The command is compared whole before any scan, so a longer command that merely begins
        // like another is not tried against that one's pattern.
        if (pattern.substr(0, pattern.find(' ')) == command && scanLine(text, pattern, f)) matched = &patterns[i];
    }
    if (matched == nullptr) return false;

    // setKey takes its target from mActiveKey, not from an argument.
    auto bindText = [this](int slot, const std::u16string& shown, const std::string& key) {
        mActiveKey = slot;
        setKey(shown, key, false);
    };
    // The bare item gives the display text, while the key is what gets stored. Mouse button 0 is
    // shown from "IDButton_0" and stored as "Mouse_IDButton_0", so its device can be told later.
    auto bind = [&](int slot, const std::string& item, const std::string& key, int source) {
        bindText(slot, getKeyString(item, source), key);
    };
    // Wheel directions are stored under these bare names, which are the ones saveControls looks
    // for when it builds a pair.
    auto wheel = [&](int slot, bool up) {
        const char* name = up ? "MWheelUp" : "MWheelDown";
        bindText(slot, zarn::locale.getWideLocale(name), name);
    };

    // Unlike the other forms, this one names two actions and binds every row that carries either
    // name. It returns false even when it has bound them; loadCategory does not use the result of
    // a call with a player table, the kind this form belongs to.
    if (matched->form == LineForm::WheelPair) {
        const std::string up = prefix + f.text[0], down = prefix + f.text[1];
        if (up.size() > kFieldLimit || down.size() > kFieldLimit) return false;
        for (int r = 0; r < rowCount; ++r) {
            if (table[r].inputName == up) wheel(table[r].controlIndex, true);
            if (table[r].inputName == down) wheel(table[r].controlIndex, false);
        }
        return false;
    }
    const std::string action = prefix + f.text[0];
    // The limit applies to the joined name, so at most 251 characters may follow the four of the
    // prefix.
    if (action.size() > kFieldLimit) return false;
    const ControlsInput* row = findControlsInput(table, rowCount, action);
    if (row == nullptr) return false;
    const int s = row->controlIndex;
    if (s < 0 || s >= kControlSlots) return false;
    // The last line has no successor, so next stays on it and the array accesses below remain in
    // range.
    const int next = s + 1 < kControlSlots ? s + 1 : s;
    // A device's button or axis that the writer could not give back by its bare name binds nothing.
    auto known = [](const char* marker, const std::string& item) { return controlMapItem(marker + item) == item; };
    bool itemsKnown = true;
    // Tested before anything is bound, so a line with one unknown item out of two does not leave
    // half an axis behind. Plain keyboard items are not tested, as they carry no marker to strip.
    switch (matched->form) {
        case LineForm::MouseButton: itemsKnown = known("Mouse_", f.text[1]); break;
        case LineForm::ControllerButton:
        case LineForm::ControllerAxis: itemsKnown = known("Joystick_", f.text[1]); break;
        // The wheel axis is exempt because it is stored under the two wheel names and not as
        // "Mouse_IDAxis_2".
        case LineForm::MouseAxis: itemsKnown = f.text[1] == "IDAxis_2" || known("Mouse_", f.text[1]); break;
        case LineForm::MouseButtons: itemsKnown = known("Mouse_", f.text[1]) && known("Mouse_", f.text[2]); break;
        case LineForm::ControllerButtons:
            itemsKnown = known("Joystick_", f.text[1]) && known("Joystick_", f.text[2]);
            break;
        case LineForm::KeyAndButton: itemsKnown = known(buttonMarker(f.text[2]), f.text[3]); break;
        case LineForm::ButtonAndKey: itemsKnown = known(buttonMarker(f.text[1]), f.text[2]); break;
        default: break;
    }
    if (!itemsKnown) return false;
    // The kind the bindings go to: the editor binds an alternate only beside a primary.
    Flags& invert = mAlternate && !mPrimaryText[size_t(s)].empty() ? mAltAxisInvert : mPrimaryAxisInvert;
    // The flags were chosen before the first binding for a reason: bind(s) fills the primary text.
    // An alternate line without a primary is bound as the primary, and testing afterwards would
    // pick the alternate's flags for it.
    switch (matched->form) {
        case LineForm::Key: bind(s, f.text[1], f.text[1], KeySourceDefault); break;
        case LineForm::MouseButton: bind(s, f.text[1], "Mouse_" + f.text[1], KeySourceDefault); break;
        case LineForm::ControllerButton: bind(s, f.text[1], "Joystick_" + f.text[1], KeySourceControllerPlus); break;
        case LineForm::Keys:
            bind(s, f.text[1], f.text[1], KeySourceDefault);
            bind(next, f.text[2], f.text[2], KeySourceDefault);
            break;
        case LineForm::MouseAxis:
            // Digit 0 puts wheel up on line s and wheel down on the next one, any other number the
            // reverse, which mirrors the digit saveControls writes.
            if (f.text[1] == "IDAxis_2") {
                wheel(s, f.digit == 0);
                wheel(next, f.digit != 0);
            } else {
                // Both directions store the same axis key. The digit of such a line is not kept.
                bind(s, f.text[1], "Mouse_" + f.text[1], KeySourceDefault);
                invert[size_t(s)] = false;
                bind(next, f.text[1], "Mouse_" + f.text[1], KeySourceDefault);
            }
            break;
        case LineForm::MouseButtons:
            bind(s, f.text[1], "Mouse_" + f.text[1], KeySourceDefault);
            bind(next, f.text[2], "Mouse_" + f.text[2], KeySourceDefault);
            break;
        case LineForm::ControllerButtons:
            bind(s, f.text[1], "Joystick_" + f.text[1], KeySourceControllerPlus);
            bind(next, f.text[2], "Joystick_" + f.text[2], KeySourceControllerPlus);
            break;
        case LineForm::ControllerAxis: {
            // The text source says which direction each line shows. For IDAxis_1 and IDAxis_2
            // digit 0 makes line s the negative direction and 1 the positive one; for any other
            // axis it is the reverse, so IDAxis_0 with 0 shows positive on s.
            const bool named = sameIgnoringCase(f.text[1], "IDAxis_1") || sameIgnoringCase(f.text[1], "IDAxis_2");
            const bool plusFirst = named == (f.digit != 0);
            const int first = plusFirst ? KeySourceControllerPlus : KeySourceControllerMinus;
            const int second = plusFirst ? KeySourceControllerMinus : KeySourceControllerPlus;
            const std::string key = "Joystick_" + f.text[1];
            bind(s, f.text[1], key, first);
            // Line s keeps the digit itself and the next line its opposite. saveControlsLine
            // writes the flag of s, so the same digit returns to the file.
            invert[size_t(s)] = f.digit != 0;
            invert[size_t(next)] = f.digit == 0;
            bind(next, f.text[1], key, second);
            break;
        }
        case LineForm::KeyAndButton:
            bind(s, f.text[1], f.text[1], KeySourceDefault);
            bind(next, f.text[3], buttonMarker(f.text[2]) + f.text[3], KeySourceDefault);
            break;
        case LineForm::ButtonAndKey:
            bind(s, f.text[2], buttonMarker(f.text[1]) + f.text[2], KeySourceDefault);
            bind(next, f.text[3], f.text[3], KeySourceDefault);
            break;
        case LineForm::WheelPair: break;
    }
    return true;
}

std::u16string Controls::getKeyFromLocaleKey(const std::u16string& key) {
    // Six characters of prefix plus exactly one more: "IDKey_F1" has eight characters and is
    // returned whole.
    if (key.size() == 7 && key.compare(0, 6, u"IDKey_") == 0) return key.substr(6);
    return key;
}

// ---- All four categories ----

bool Controls::saveAllControls() {
    // The flags must be fresh, because conflictExists decides below whether anything is written.
    checkKeyCollision();
    const bool conflict = conflictExists();
    bool saved = false;
    if (!conflict) {
        // Each save ends by having the console run the file it wrote, so the maps are emptied
        // first and filled again from the files.
        resetAllControlMaps();
        // saveCommonControls already saves the other three pages after its own; the calls that
        // follow save them once more. saveCategory returns true on every path, so in practice a
        // conflict is what leaves saved false.
        saved = saveCommonControls() && saveInfantryControls() && saveLandSeaControls() && saveAirControls();
    }
    const bool profileShown =
        menuManager != nullptr && (menuManager->getShowProfile() != 0 || menuManager->getShowMainProfile() != 0);
    // The text is chosen by number: 5 for a conflict, 1 for saved, 2 for not saved.
    if (!profileShown && qvMenu != nullptr) qvMenu->setShowConfirmText(conflict ? 5 : saved ? 1 : 2);
    if (hudManager != nullptr && hudManager->getRadio() != nullptr) hudManager->getRadio()->setSetRadioKeys(true);
    // The result is true even when a conflict prevented the save, so a caller that needs the
    // outcome has to ask conflictExists.
    return true;
}

// The lines need no clearing here, since loadCategory empties its own category before reading.
bool Controls::loadAllControls() {
    resetAllControlMaps();
    loadCommonControls();
    loadInfantryControls();
    loadLandSeaControls();
    loadAirControls();
    return true;
}

void Controls::resetAllControlMaps() {
    if (zarn::io::controlMapManager == nullptr) return;
    for (const char* name : {"defaultPlayerInputControlMap", "AirPlayerInputControlMap", "defaultGameControlMap",
                             "LandSeaPlayerInputControlMap", "defaultPlayerInputControlMap"})
        if (zarn::io::IControlMap* map = zarn::io::controlMapManager->getControlMap(name)) map->reset();
}

// The common page must go first. Its save also writes the other three pages from their lines,
// which are empty at this point, and their own defaults then replace those files. If the current
// profile is "Default", that first save also moves on to "Custom".
bool Controls::defaultAllControls() {
    resetAllControlMaps();
    clearAllControls();
    defaultCommonControls();
    defaultInfantryControls();
    defaultLandSeaControls();
    defaultAirControls();
    return true;
}

// ---- The mouse ----

zarn::io::IInputDevice* getInputDevice(zarn::io::InputDeviceFlags) { return nullptr; }

bool inputDevice_setInvertAxis(zarn::io::InputDeviceFlags device, zarn::io::InputDeviceAxes axis, bool invert) {
    zarn::io::IInputDevice* found = menu::getInputDevice(device);
    if (found == nullptr) return false;
    found->setInvertAxis(axis, invert);
    return true;
}

bool inputDevice_setAxisScale(zarn::io::InputDeviceFlags device, zarn::io::InputDeviceAxes axis, float scale) {
    zarn::io::IInputDevice* found = menu::getInputDevice(device);
    if (found == nullptr) return false;
    found->setAxisScale(axis, scale);
    return true;
}

// Hands on just what differs from the last call and remembers it whether or not a device took it.
// The starting values, inverted and -1, make a first call with false and a real sensitivity hand
// on both.
void Controls::setMouse(bool invert, float sensitivity) {
    const auto horizontal = static_cast<zarn::io::InputDeviceAxes>(0);
    const auto vertical = static_cast<zarn::io::InputDeviceAxes>(1);
    if (invert != mMouseInvert) {
        menu::inputDevice_setInvertAxis(zarn::io::IDFMouse, vertical, invert);
        mMouseInvert = invert;
    }
    if (sensitivity == mMouseSensitivity) return;
    // A sensitivity of 0.2 gives a scale of 1.1 and 0.5 gives 2.6; even 0 leaves 0.1, so the mouse
    // still moves.
    const float scale = mouseScale(sensitivity);
    menu::inputDevice_setAxisScale(zarn::io::IDFMouse, horizontal, scale);
    menu::inputDevice_setAxisScale(zarn::io::IDFMouse, vertical, scale);
    mMouseSensitivity = sensitivity;
}

void Controls::forceSetMouse(bool invert, float sensitivity) {
    // -1 stands for "nothing handed on yet" and differs from any real setting. Passing -1 itself
    // would count as unchanged.
    mMouseSensitivity = -1.0f;
    setMouse(invert, sensitivity);
}

// The remembered values are left alone, so a later setMouse with the same settings as before hands
// nothing on; forceSetMouse brings the scale back.
void Controls::initMouseScale() {
    const auto horizontal = static_cast<zarn::io::InputDeviceAxes>(0);
    const auto vertical = static_cast<zarn::io::InputDeviceAxes>(1);
    menu::inputDevice_setInvertAxis(zarn::io::IDFMouse, vertical, false);
    menu::inputDevice_setAxisScale(zarn::io::IDFMouse, horizontal, 1.0f);
    menu::inputDevice_setAxisScale(zarn::io::IDFMouse, vertical, 1.0f);
}

void Controls::applyMouseSensitivty() {
    mCommonControls->applyMouseSensitivity();
    mAirControls->applyMouseSensitivity();
    mInfantryControls->applyMouseSensitivity();
    mLandSeaControls->applyMouseSensitivity();
}

// ---- The category pages ----

namespace {

// The values follow the order of Kind's fields. The page keeps a reference to its Kind, so these
// objects must outlive it, which static storage ensures. The map name is null because writeLayout
// names the common file's two maps itself.
const ControlCategoryPage::Kind kCommonKind{CategoryCommon,
                                            "Options/Controls/Common",
                                            kCategoryFiles[0],
                                            "Common",
                                            nullptr,
                                            "Common",
                                            "Menu",
                                            commonPlayerInputs,
                                            int(std::size(commonPlayerInputs)),
                                            false,
                                            false,
                                            "setCommonMouseSensitivity: ",
                                            false};
// The full name forms the menu functions, as in "SaveInfantryControls", while the short one forms
// the settings and data, as in "game.setInfMouseSensitivity" and "InfMouseSensitivity".
const ControlCategoryPage::Kind kInfantryKind{CategoryInfantry,
                                              "Options/Controls/Infantry",
                                              kCategoryFiles[1],
                                              "Infantry",
                                              "defaultPlayerInputControlMap",
                                              "Inf",
                                              "Inf",
                                              infantryInputs,
                                              int(std::size(infantryInputs)),
                                              true,
                                              false,
                                              "m_mouseSensitivitySaved: ",
                                              true};
// With both flags set, this page registers and saves an inversion and a keyboard sensitivity
// besides the mouse sensitivity.
const ControlCategoryPage::Kind kLandSeaKind{CategoryLandSea,
                                             "Options/Controls/LandSea",
                                             kCategoryFiles[2],
                                             "LandSea",
                                             "LandSeaPlayerInputControlMap",
                                             "LandSea",
                                             "LandSea",
                                             landSeaInputs,
                                             int(std::size(landSeaInputs)),
                                             true,
                                             true,
                                             "setLandSeaMouseSensitivity: ",
                                             true};
const ControlCategoryPage::Kind kAirKind{CategoryAir,
                                         "Options/Controls/Air",
                                         kCategoryFiles[3],
                                         "Air",
                                         "AirPlayerInputControlMap",
                                         "Air",
                                         "Air",
                                         airInputs,
                                         int(std::size(airInputs)),
                                         true,
                                         true,
                                         "setAirMouseSensitivity: ",
                                         true};

// The game-input bindings of the common file that the controls page does not edit.
const char* const kFixedGameLines[] = {
    "addAxisToAxisMapping c_GIMouseLookX IDFMouse IDAxis_0 0",
    "addAxisToAxisMapping c_GIMouseLookY IDFMouse IDAxis_1 0",
    "addButtonToTriggerMapping c_GIOk IDFMouse IDButton_0 c_CMPushAndHold",
    "addKeyToTriggerMapping c_GIEscape IDFKeyboard IDKey_Escape c_CMNonRepetive",
    "addKeyToTriggerMapping c_GITab IDFKeyboard IDKey_Tab c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIEnter IDFKeyboard IDKey_Enter c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIDelete IDFKeyboard IDKey_Delete c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIUp IDFKeyboard IDKey_ArrowUp c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIDown IDFKeyboard IDKey_ArrowDown c_CMNonRepetive",
    "addKeyToTriggerMapping c_GILeft IDFKeyboard IDKey_ArrowLeft c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIRight IDFKeyboard IDKey_ArrowRight c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIBack IDFKeyboard IDKey_Backspace c_CMNonRepetive",
    "addAxisToTriggerMapping c_GIMouseWheelUp c_GIMouseWheelDown IDFMouse IDAxis_2",
    "addKeyToTriggerMapping c_GIMenu IDFKeyboard IDKey_Escape c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIToggleConsole IDFKeyboard IDKey_Grave c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIScript1 IDFKeyboard IDKey_F1 c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIScript2 IDFKeyboard IDKey_F2 c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIScript3 IDFKeyboard IDKey_F3 c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIScript4 IDFKeyboard IDKey_F4 c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIPageUp IDFKeyboard IDKey_PageUp c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIPageDown IDFKeyboard IDKey_PageDown c_CMNonRepetive",
    "addKeyToTriggerMapping c_GIRightShift IDFKeyboard IDKey_RightShift c_CMPushAndHold",
    "addKeyToTriggerMapping c_GILeftShift IDFKeyboard IDKey_LeftShift c_CMPushAndHold",
    "addKeyToTriggerMapping c_GIRightCtrl IDFKeyboard IDKey_RightCtrl c_CMNonRepetive",
    "addKeyToTriggerMapping c_GILeftCtrl IDFKeyboard IDKey_LeftCtrl c_CMPushAndHold",
    "addKeyToTriggerMapping c_GIRightAlt IDFKeyboard IDKey_RightAlt c_CMPushAndHold",
    "addKeyToTriggerMapping c_GILeftAlt IDFKeyboard IDKey_LeftAlt c_CMPushAndHold",
};

// "%f": six decimals.
std::string sixDecimals(float value) { return zarn::formatString("%f", double(value)); }

}  // namespace

CommonControls::CommonControls(Controls* controls) : ControlCategoryPage(controls, kCommonKind) {
    // Replaces the 0.5 that the other pages start with; the menu's copy stays unset.
    m_mouseSensitivitySaved = 0.2f;
}
AirControls::AirControls(Controls* controls) : ControlCategoryPage(controls, kAirKind) {}
InfantryControls::InfantryControls(Controls* controls) : ControlCategoryPage(controls, kInfantryKind) {}
LandSeaControls::LandSeaControls(Controls* controls) : ControlCategoryPage(controls, kLandSeaKind) {}

// Needs init first, as without a system nothing is registered. The menu is given its own copy of
// the mouse sensitivity, so a change there becomes effective on a save and can be undone with
// applyMouseSensitivity.
bool ControlCategoryPage::registerMenuData() {
    if (m_system == nullptr) return false;
    HudDataRegistrar data(m_system, m_kind.directory);
    const std::string prefix = m_kind.dataPrefix;
    data.add(&m_mouseSensitivity, (prefix + "MouseSensitivity").c_str());
    if (m_kind.hasInvert) data.add(&m_mouseInvert, (prefix + "MouseInvert").c_str());
    if (m_kind.hasKeyboard) data.add(&m_keyboardSensitivity, (prefix + "KeyboardSensitivity").c_str());
    return true;
}

// "Reset" is the same call as "Load": it returns to what the profile's file holds.
bool ControlCategoryPage::registerMenuFunctions() {
    if (m_system == nullptr) return false;
    using Call = mosk::MemberFunction<ControlCategoryPage>;
    const struct {
        const char* verb;
        bool (ControlCategoryPage::*member)();
    } kFunctions[] = {
        {"Save", &ControlCategoryPage::saveCategory},
        {"Load", &ControlCategoryPage::loadCategory},
        {"Reset", &ControlCategoryPage::loadCategory},
        {"Default", &ControlCategoryPage::defaultCategory},
    };
    for (const auto& f : kFunctions) {
        const std::string name = std::string(f.verb) + m_kind.name + "Controls";
        auto* function = new Call(name.c_str(), this, f.member);
        // A null result means the menu system did not take the function, so it is still owned here
        // and must be deleted.
        if (m_system->registerFunction(function, m_kind.directory) == nullptr) delete function;
    }
    return true;
}

void ControlCategoryPage::storeMouseSensitivity(float sensitivity) {
    zarn::streamDebug() << m_kind.sensitivityMessage << sensitivity;
    m_mouseSensitivitySaved = sensitivity;
    // The exact comparison works because the unset value is assigned as this same constant. Once
    // the menu has a value of its own, a newly loaded setting changes the effective one alone.
    if (m_mouseSensitivity == -1.0f) {
        m_mouseSensitivity = sensitivity;
        if (m_kind.reportsCopy) zarn::streamDebug() << "m_mouseSensitivity: " << m_mouseSensitivity;
    }
}

// Changes state as well as returning a value: with a menu copy of 0.7 and an effective 0.5, both
// are 0.7 afterwards and 0.7 goes into the file.
float ControlCategoryPage::savedMouseSensitivity() {
    // A menu copy still unset takes the effective value, which stays what it is.
    if (m_mouseSensitivity == -1.0f)
        m_mouseSensitivity = m_mouseSensitivitySaved;
    else
        storeMouseSensitivity(m_mouseSensitivity);
    return m_mouseSensitivitySaved;
}

// Depends on the profile set at the moment of the call, for example
// "Settings/Profiles/Custom/Controls/Air.con". menuManager must exist, which the callers check
// first.
std::string ControlCategoryPage::categoryPath() const {
    return std::string(kProfilesFolder) + "/" + menuManager->getProfile() + "/" + m_kind.fileName;
}

// Works from the common table and not from this page's Kind, because the block goes into every
// category's file. The two camera lines are fixed text.
void ControlCategoryPage::writeCommonPlayerBlock(zarn::io::File& file) {
    m_controls->saveControls(file, int(std::size(commonPlayerInputs)), commonPlayerInputs, 0);
    writeText(file, "ControlMap.addKeysToAxisMapping c_PICameraX IDFKeyboard IDKey_Numpad6 IDKey_Numpad4\n");
    writeText(file, "ControlMap.addKeysToAxisMapping c_PICameraY IDFKeyboard IDKey_Numpad8 IDKey_Numpad2\n");
}

// The binding lines do not name a map, so each "ControlMap.create" line has to stand before the
// bindings meant for it. The common file creates two maps, one for game input and one for player
// input.
void ControlCategoryPage::writeLayout(zarn::io::File& file) {
    writeText(file, "rem *** Controlmaps ***\n\n");
    if (m_kind.category == CategoryCommon) {
        writeText(file, "rem *** Game Input ***\n");
        writeText(file, "ControlMap.create defaultGameControlMap\n");
        m_controls->saveControls(file, int(std::size(commonGameInputs)), commonGameInputs, 0);
        for (const char* line : kFixedGameLines) writeText(file, std::string("ControlMap.") + line + "\n");
        writeText(file, "\nrem *** Additional variables***\n");
        writeText(file, "game.setCommonMouseSensitivity " + sixDecimals(savedMouseSensitivity()) + "\n");
        writeText(file, "\nrem *** Common Player Input ***\n");
        writeText(file, "ControlMap.create defaultPlayerInputControlMap\n");
        writeCommonPlayerBlock(file);
        writeText(file, "\nrem *** Run User defined control map file ***\n");
        writeText(file, "run User.con\n");
        return;
    }
    const std::string setting = std::string("game.set") + m_kind.settingName;
    writeText(file, "rem *** Player Input ***\n");
    writeText(file, std::string("ControlMap.create ") + m_kind.mapName + "\n");
    // The category's table and the common block are written by separate saveControls calls, so the
    // two wheel directions make a pair only when both lie in the same table.
    m_controls->saveControls(file, m_kind.rows, m_kind.table, 0);
    writeText(file, "ControlMap.addAxisToAxisMapping c_PIMouseLookX IDFMouse IDAxis_0 0\n");
    writeText(file, "ControlMap.addAxisToAxisMapping c_PIMouseLookY IDFMouse IDAxis_1 0\n");
    if (m_kind.category == CategoryInfantry) {
        writeText(file, "rem *** For free camera ***\n");
        writeText(file, "ControlMap.addKeyToTriggerMapping c_PIRun IDFKeyboard IDKey_LeftCtrl c_CMPushAndHold\n");
    }
    writeText(file, "\nrem *** Additional variables***\n");
    if (m_kind.hasKeyboard)
        writeText(file, setting + "KeyboardSensitivity " + sixDecimals(m_keyboardSensitivity) + "\n");
    // The call also makes the menu's value the effective one, so writing the file is the moment a
    // change in the menu is accepted.
    writeText(file, setting + "MouseSensitivity " + sixDecimals(savedMouseSensitivity()) + "\n");
    writeText(file, setting + "MouseInvert " + (m_mouseInvert ? "1" : "0") + "\n");
    writeText(file, "\nrem *** Common Player Input ***\n");
    m_controls->saveSharedCommonControls(file);
}

bool ControlCategoryPage::saveCategory() {
    const bool common = m_kind.category == CategoryCommon;
    zarn::streamDebug() << "save" << m_kind.name << "Controls";
    if (menuManager == nullptr) return true;
    // The profile "Default" is where defaultCategory reads from, so a save must not overwrite it.
    // The switch comes before any path is built and remains in force afterwards.
    if (menuManager->getProfile() == "Default") menuManager->setProfile("Custom");
    const std::string profile = menuManager->getProfile();
    {
        zarn::io::File index;
        // A file that cannot be opened ends the save with true, here and below, so the result does
        // not tell whether anything was written.
        if (!index.open(savePath(kIndexFile), zarn::io::Create, zarn::io::Write, 0)) return true;
        if (common) zarn::streamDebug() << "Writing to: " << kIndexFile;
        writeText(index, "rem ** " + profile + " **\n");
        // All four categories are listed whichever page is saved, for example "run
        // Profiles/Custom/Controls/Air.con".
        for (const char* category : kCategoryFiles) writeText(index, "run Profiles/" + profile + "/" + category + "\n");
    }
    const std::string relative = categoryPath();
    const std::string resolved = savePath(relative);
    {
        // The inner scope ends the File object before loadCategory opens the category's file
        // again.
        zarn::io::File file;
        if (!file.open(resolved, zarn::io::Create, zarn::io::Write, 0)) return true;
        if (common) zarn::streamDebug() << "Opening: " << relative;
        if (m_kind.category == CategoryAir) zarn::streamDebug() << "Opening: " << resolved;
        writeLayout(file);
    }
    // Reading the file back makes the lines show what was really written: a binding that has no
    // line form disappears from the page. It also lets the console apply the new file.
    loadCategory();
    // The other three files contain the common player block too, so a change to a common binding
    // has to be written into them as well. They are not common pages, so the chain ends there.
    if (common) {
        m_controls->saveInfantryControls();
        m_controls->saveLandSeaControls();
        m_controls->saveAirControls();
    }
    return true;
}

bool ControlCategoryPage::loadCategory() {
    const bool air = m_kind.category == CategoryAir;
    if (air) zarn::streamDebug() << "loadAirControls";
    // Comes before any check, so without a menu manager or a readable file the category's lines
    // end up empty.
    m_controls->clearControls(m_kind.category);
    if (menuManager == nullptr) return true;
    const std::string relative = categoryPath();
    // Read from where the console runs it: a load creates no file.
    const std::string path = loadPath(relative);
    zarn::io::File file;
    const bool opened = file.open(path, zarn::io::Open, zarn::io::Read, 0);
    if (opened) {
        if (air) zarn::streamDebug() << "Opening: " << relative;
        const int32_t size = file.getSize();
        // One byte more than the file leaves room for the closing zero; an empty file or a
        // negative size still gives a buffer of one byte.
        std::vector<char> buffer(size > 0 ? size_t(size) + 1 : 1, '\0');
        const uint32_t got = size > 0 ? file.read(buffer.data(), uint32_t(size)) : 0;
        buffer[got] = '\0';
        const std::string_view text(buffer.data(), got);
        size_t from = 0;
        while (from < text.size()) {
            // Lines are split at the line feed alone, so a carriage return stays at the end of the
            // line; alternateLine allows for that one extra character on lines without an axis.
            size_t end = text.find('\n', from);
            if (end == std::string_view::npos) end = text.size();
            if (end > from) {
                // The copy is needed because loadControls takes a zero-terminated string, while
                // the view runs on into the following lines.
                const std::string line(text.substr(from, end - from));
                if (m_kind.category == CategoryCommon) {
                    // The common file mixes both kinds of input, so a line that binds no game row
                    // is tried again with the player table.
                    if (!m_controls->loadControls(line.c_str(), int(std::size(commonGameInputs)), commonGameInputs,
                                                  true))
                        m_controls->loadControls(line.c_str(), m_kind.rows, m_kind.table, false);
                } else {
                    m_controls->loadControls(line.c_str(), m_kind.rows, m_kind.table, false);
                }
            }
            from = end + 1;
        }
        // Run once after all the lines, since a conflict can be judged only when every binding is
        // in place.
        m_controls->checkKeyCollision();
        file.close();
    }
    // Just the air page stops when its file could not be opened; for the others the console is
    // still given the path.
    if (!opened && air) return true;
    if (zarn::io::mainConsole != nullptr) {
        const std::string none;
        std::string result;
        // loadControls has filled the page's lines from the binding commands alone. Running the
        // file is what carries out the rest, such as the "game.set..." lines that bring the
        // sensitivities back.
        zarn::io::mainConsole->run(path, none, none, none, none, none, none, none, none, result);
    }
    return true;
}

bool ControlCategoryPage::defaultCategory() {
    zarn::streamDebug() << "default" << m_kind.name << "Controls";
    // With the copy unset, the sensitivity in the default file becomes both the effective value
    // and the menu's. Otherwise the save below would take the old menu value and write it over the
    // default.
    m_mouseSensitivity = -1.0f;
    if (menuManager == nullptr) return true;
    {
        zarn::io::File index;
        if (!index.open(savePath(kIndexFile), zarn::io::Create, zarn::io::Write, 0)) return true;
        writeText(index, "rem ** Default **\n");
        // For the moment the index names this one file; saveCategory below writes it again with
        // all four files of the profile.
        writeText(index, std::string("run Profiles/Default/") + m_kind.fileName + "\n");
    }
    const std::string remembered = menuManager->getProfile();
    // loadCategory builds its path from the current profile, so the profile is switched just for
    // the load.
    menuManager->setProfile("Default");
    loadCategory();
    // Must precede the save, or the bindings would not go to the player's own profile. If that
    // profile was "Default" itself, saveCategory changes it to "Custom".
    menuManager->setProfile(remembered);
    saveCategory();
    return true;
}

}  // namespace vosk::qv::menu
