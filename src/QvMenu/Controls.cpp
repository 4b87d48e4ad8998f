/*
 * Keeps the key bindings of the controls menu, a primary and an alternate one per slot, and
 * publishes their texts and conflict marks as menu data under Options/Controls. init must come
 * before the two register methods, which return false while there is no system. An edit goes
 * through setKey, which writes the slot in mActiveKey, and checkKeyCollision then renews the
 * conflict marks for the pages of the current tab. Each binding is held twice, as a stored key
 * with its device prefix and as a display text: device, mapping and axis decisions read the key,
 * while duplicates are found by the text. The slot lists decide which slots share a page and so
 * can conflict.
 */
#include "QvMenu/Controls.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {

// The common lines open each page's list.
constexpr int kCommonCount = 24;

const char* const kBase = "Options/Controls";

// The stored keys of the device axes: both lines of an axis action carry the same one.
bool isAxisKey(const std::string& key) {
    static constexpr std::string_view kAxisKeys[] = {"Mouse_IDAxis_0",    "Mouse_IDAxis_1",    "Joystick_IDAxis_0",
                                                     "Joystick_IDAxis_1", "Joystick_IDAxis_2", "Joystick_IDAxis_3"};
    for (std::string_view axis : kAxisKeys)
        if (key == axis) return true;
    return false;
}

bool startsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares as different, so short and empty keys need no length
    // test first.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// "Mouse_IDButton_0" to "_5", "Mouse_IDAxis_0", "_1", "Joystick_IDButton_0" to "_31" and
// "Joystick_IDAxis_0" to "_3": the number after the prefix, within its bound.
bool isMarkedItem(const std::string& key, const char* prefix, int highest) {
    if (!startsWith(key, prefix)) return false;
    const std::string number = key.substr(std::strlen(prefix));
    // Two digits at most keep the value below 100, so it cannot overflow. A leading zero is
    // refused but a lone zero is not: "0" and "12" pass, "05" does not.
    if (number.empty() || number.size() > 2 || (number.size() == 2 && number[0] == '0')) return false;
    int value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= highest;
}

// The named keys whose text is their own lexicon entry.
const std::string_view kLexiconKeys[] = {
    "IDKey_ArrowLeft", "IDKey_ArrowRight",  "IDKey_ArrowUp",     "IDKey_ArrowDown",   "IDKey_LeftAlt",
    "IDKey_RightAlt",  "IDKey_LeftShift",   "IDKey_RightShift",  "IDKey_LeftCtrl",    "IDKey_RightCtrl",
    "IDKey_Tab",       "IDKey_PageUp",      "IDKey_PageDown",    "IDKey_Insert",      "IDKey_Delete",
    "IDKey_Home",      "IDKey_End",         "IDKey_Numpad0",     "IDKey_Numpad1",     "IDKey_Numpad2",
    "IDKey_Numpad3",   "IDKey_Numpad4",     "IDKey_Numpad5",     "IDKey_Numpad6",     "IDKey_Numpad7",
    "IDKey_Numpad8",   "IDKey_Numpad9",     "IDKey_Multiply",    "IDKey_Add",         "IDKey_Subtract",
    "IDKey_Divide",    "IDKey_NumpadComma", "IDKey_NumpadEnter", "IDKey_Enter",       "IDKey_Space",
    "IDKey_Pause",     "IDKey_Backspace",   "IDKey_PrintScreen", "IDKey_Comma",       "IDKey_Period",
    "IDKey_Slash",     "IDKey_Backslash",   "IDKey_Equals",      "IDKey_LeftBracket", "IDKey_RightBracket",
    "IDKey_Semicolon", "IDKey_Minus",       "IDKey_Apostrophe",  "IDKey_Decimal",     "IDKey_OEM_102",
    "IDKey_Capital",   "IDKey_Numlock",     "IDKey_ScrollLock",  "MWheelUp",          "MWheelDown"};

// The letters' scan codes (set 1), A to Z.
constexpr unsigned kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Copies each char into one UTF-16 unit, which is right for ASCII only; the callers here pass
// single letters, digits and numbers.
std::u16string widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The number 0 to highest written after the prefix, exactly as the control map names it (no
// leading zero, no sign); -1 for anything else.
int itemNumber(const std::string& name, const char* prefix, int highest) {
    // std::stoi would throw on text that is not a number, so it runs only after isMarkedItem has
    // accepted the digits.
    return isMarkedItem(name, prefix, highest) ? std::stoi(name.substr(std::strlen(prefix))) : -1;
}

}  // namespace

// clang-format off
const int infantryPageSlots[44] = {0, 1, 2, 3, 4, 5, 42, 56, 57, 58, 60, 61, 64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                                   6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 59};
// The first 24 entries must be the same in all three lists, because getControl looks for the
// common slots in the infantry list alone. Slots 16 and 17 stand in both this list and the
// infantry list, so a binding on them is checked against both pages.
const int landSeaPageSlots[40] = {0, 1, 2, 3, 4, 5, 42, 56, 57, 58, 60, 61, 64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                                  26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, 40, 62, 16, 17};
const int airPageSlots[39] = {0, 1, 2, 3, 4, 5, 42, 56, 57, 58, 60, 61, 64, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                              43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 63, 67};
// clang-format on

Controls::Controls()
    : mCommonControls(new CommonControls(this)), mAirControls(new AirControls(this)),
      mInfantryControls(new InfantryControls(this)), mLandSeaControls(new LandSeaControls(this)) {}

// The four pages are made with new in the constructor and belong to this object. mSystem is only
// borrowed, so it is not deleted.
Controls::~Controls() {
    delete mCommonControls;
    delete mAirControls;
    delete mInfantryControls;
    delete mLandSeaControls;
}

void Controls::init(zarn::menu::ZarnSystem* system) {
    mSystem = system;
    mCommonControls->init(system);
    mAirControls->init(system);
    mInfantryControls->init(system);
    mLandSeaControls->init(system);
}

bool Controls::registerMenuData() {
    if (mSystem == nullptr) return false;
    const std::string base = kBase;
    const std::string keyDirectory = base + "/Key";
    const std::string conflictDirectory = base + "/Conflict";
    HudDataRegistrar data(mSystem, kBase);
    data.add(&mWaitForKey, "WaitForKey");
    data.setDirectory(keyDirectory.c_str());
    data.add(&mActiveKey, "ActiveKey");
    data.setDirectory(kBase);
    data.add(&mAlternate, "Alternate");
    data.add(&mTab, "Tab");
    data.setDirectory(conflictDirectory.c_str());
    data.addWideText(mConflictTextData, mConflictText, "ConflictText");

    // Indexed by the category's number, so the order here must follow the ControlCategory values.
    // Names count from 1 while slots count from 0: slot 16 is an infantry slot and becomes Key17
    // in Options/Controls/Infantry/Primary. A slot on no page gets a directory without the base
    // path.
    static const char* const kCategoryDirectory[] = {"", "/Common/", "/Infantry/", "/LandSea/", "/Air/"};
    char name[32];
    for (int s = 0; s < kControlSlots; ++s) {
        const ControlCategory category = getControl(s);
        const std::string directory = category == CategoryNone ? std::string() : base + kCategoryDirectory[category];
        const size_t i = size_t(s);
        const std::string primary = directory + "Primary";
        const std::string alternate = directory + "Alternate";
        const std::string primaryConflict = directory + "PrimaryConflict";
        const std::string alternateConflict = directory + "AlternateConflict";
        data.setDirectory(primary.c_str());
        std::snprintf(name, sizeof name, "Key%d", s + 1);
        data.addWideText(mPrimaryTextData[i], mPrimaryText[i], name);
        data.setDirectory(alternate.c_str());
        std::snprintf(name, sizeof name, "AltKey%d", s + 1);
        data.addWideText(mAltTextData[i], mAltText[i], name);
        mPrimaryConflict[i] = false;
        data.setDirectory(primaryConflict.c_str());
        std::snprintf(name, sizeof name, "Conflict%d", s + 1);
        data.add(&mPrimaryConflict[i], name);
        mAltConflict[i] = false;
        data.setDirectory(alternateConflict.c_str());
        std::snprintf(name, sizeof name, "AltConflict%d", s + 1);
        data.add(&mAltConflict[i], name);
    }
    mCommonControls->registerMenuData();
    mAirControls->registerMenuData();
    mInfantryControls->registerMenuData();
    mLandSeaControls->registerMenuData();
    return true;
}

bool Controls::registerMenuFunctions() {
    if (mSystem == nullptr) return false;
    using Call = mosk::MemberFunction<Controls>;
    const struct {
        const char* name;
        bool (Controls::*member)();
    } kFunctions[] = {
        {"PrimaryMouseButton", &Controls::primaryMouseButton},
        {"SaveAllControls", &Controls::saveAllControls},
        {"LoadAllControls", &Controls::loadAllControls},
        {"DefaultAllControls", &Controls::defaultAllControls},
    };
    for (const auto& f : kFunctions) {
        auto* function = new Call(f.name, this, f.member);
        // A null result means the system did not take the function, so it is still ours to delete.
        if (mSystem->registerFunction(function, kBase) == nullptr) delete function;
    }
    mCommonControls->registerMenuFunctions();
    mAirControls->registerMenuFunctions();
    mInfantryControls->registerMenuFunctions();
    mLandSeaControls->registerMenuFunctions();
    return true;
}

// ---- A line's binding ----

bool Controls::conflictExists() const {
    // Compares no bindings itself: it reads the marks that checkKeyCollision last left, across all
    // slots and not just those of the current tab.
    for (size_t s = 0; s < size_t(kControlSlots); ++s)
        if (mPrimaryConflict[s] || mAltConflict[s]) return true;
    return false;
}

std::string Controls::getKey(int slot, bool primary) const {
    return controlMapItem(primary ? mPrimaryKey[size_t(slot)] : mAltKey[size_t(slot)]);
}

std::string Controls::controlMapItem(const std::string& key) {
    // Cuts off the device prefix, 6 characters for "Mouse_" and 9 for "Joystick_":
    // "Mouse_IDButton_3" becomes "IDButton_3". A number beyond its bound, a keyboard key, a wheel
    // key or an empty key comes back unchanged.
    if (isMarkedItem(key, "Mouse_IDButton_", 5) || isMarkedItem(key, "Mouse_IDAxis_", 1)) return key.substr(6);
    if (isMarkedItem(key, "Joystick_IDButton_", 31) || isMarkedItem(key, "Joystick_IDAxis_", 3)) return key.substr(9);
    return key;
}

std::string Controls::getInputDevice(int slot, bool primary) const {
    const std::string& key = primary ? mPrimaryKey[size_t(slot)] : mAltKey[size_t(slot)];
    // An unbound slot has an empty key and so reports the keyboard, as does a key with none of the
    // prefixes below.
    if (key.size() <= 1) return "IDFKeyboard";
    if (startsWith(key, "MWheel")) return "MWheel";
    if (startsWith(key, "Mouse")) return "IDFMouse";
    if (startsWith(key, "Joystick")) return "IDFGameController_0";
    return "IDFKeyboard";
}

std::string Controls::getMapping(int slot, bool primary) const {
    const std::string& key = primary ? mPrimaryKey[size_t(slot)] : mAltKey[size_t(slot)];
    // Wheel keys begin with "MWheel" and not "Mouse", so they are mapped as keys although
    // getInputDevice gives them a device of their own.
    if (key.size() > 1 && (startsWith(key, "Mouse") || startsWith(key, "Joystick"))) return "addButtonToTriggerMapping";
    return "addKeyToTriggerMapping";
}

ControlCategory Controls::getControl(int slot) {
    // The parts are searched in order and the first hit wins, so slots 16 and 17, which are on two
    // pages, count as infantry. The common slots are looked up once, in the infantry list.
    const struct {
        const int* slots;
        int from, to;
        ControlCategory category;
    } kSearch[] = {
        {infantryPageSlots, 0, kCommonCount, CategoryCommon},
        {infantryPageSlots, kCommonCount, int(std::size(infantryPageSlots)), CategoryInfantry},
        {landSeaPageSlots, kCommonCount, int(std::size(landSeaPageSlots)), CategoryLandSea},
        {airPageSlots, kCommonCount, int(std::size(airPageSlots)), CategoryAir},
    };
    for (const auto& part : kSearch)
        for (int i = part.from; i < part.to; ++i)
            if (part.slots[i] == slot) return part.category;
    // These four slots are on no page, so finding no category for them is expected and is not
    // reported.
    if (slot != 12 && slot != 32 && slot != 33 && slot != 41) zarn::streamDebug() << "Couldn't find control: " << slot;
    return CategoryNone;
}

// ---- Key names ----

std::u16string Controls::getKeyString(const std::string& name, int source) const {
    // Takes button and axis names without their device prefix, as controlMapItem returns them;
    // source then tells which device is meant. A name that fits no case gives an empty text.
    for (std::string_view key : kLexiconKeys)
        if (name == key) return zarn::locale.getWideLocale(name);
    if (startsWith(name, "IDKey_")) {
        const std::string rest = name.substr(6);
        // "IDKey_F5" leaves "F5", whose digits are read with an empty prefix and give 5. F0 and
        // F13 fail the range and end in the empty text below. The single letter F is too short for
        // this test and is handled as a letter.
        if (rest.size() >= 2 && rest.size() <= 3 && (rest[0] == 'F' || rest[0] == 'f')) {
            const int number = itemNumber(rest.substr(1), "", 12);
            if (number >= 1) return u"F" + widened(std::to_string(number));
        }
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') return widened(rest);
        // The table is in alphabetical order, so 'C' takes entry 2, code 46. getKeyNameText
        // ignores the code and returns the letter itself.
        if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z')
            return getKeyNameText(kLetterScanCodes[rest[0] - 'A'], widened(rest));
        return u"";
    }
    const int button = itemNumber(name, "IDButton_", 31);
    if (button >= 0) {
        // The name alone does not tell the device: IDButton_3 is a mouse button with the default
        // source but a joystick button with another. Numbers 6 to 31 are joystick buttons whatever
        // the source.
        const char* marker = button <= 5 && source == KeySourceDefault ? "Mouse_" : "Joystick_";
        return zarn::locale.getWideLocale(marker + name);
    }
    const int axis = itemNumber(name, "IDAxis_", 3);
    if (axis >= 0) {
        if (source == KeySourceDefault && axis <= 2) return zarn::locale.getWideLocale("Mouse_" + name);
        // The stored key of an axis does not hold its direction; the sign added to the text is
        // what tells the two lines of a controller axis apart.
        if (source == KeySourceControllerPlus) return zarn::locale.getWideLocale("Joystick_" + name) + u" +";
        if (source == KeySourceControllerMinus) return zarn::locale.getWideLocale("Joystick_" + name) + u" -";
    }
    return u"";
}

std::u16string Controls::getKeyNameText(unsigned, const std::u16string& defaultText) const { return defaultText; }

// ---- Editing ----

void Controls::setText(mosk::WstringData* data, std::u16string& copy, const std::u16string& text) {
    // The copy is updated even when there is no menu data yet, because setKey and checkGroup
    // compare the copies and never read the menu data back.
    if (data != nullptr && mSystem != nullptr) data->set(*mSystem, text.c_str());
    copy = text;
}

void Controls::setKey(std::u16string text, std::string key, bool inner) {
    const int s = mActiveKey;
    // Out of range nothing is stored and mWaitForKey stays as it was.
    if (s < 0 || s >= kControlSlots) return;
    const size_t i = size_t(s);
    if (!inner) {
        // An axis is bound to two slots, one per direction, so replacing one half must also empty
        // the other. If slot 6 holds "Joystick_IDAxis_1" and gets a button, slot 7 is cleared. The
        // inner call works on mActiveKey, which is therefore switched and put back; its inner flag
        // stops it from coming back to this slot and from ending the wait.
        const std::string& replaced = mAlternate ? mAltKey[i] : mPrimaryKey[i];
        const size_t axis = replaced.find("_IDAxis_");
        const int partner = getNextAxisIndex(s);
        if (axis != std::string::npos && axis > 0 && partner != 0) {
            mActiveKey = partner;
            setKey(u"", "", true);
            mActiveKey = s;
        }
    }
    // An alternate is stored as the primary while the primary is empty, so a line's first binding
    // lands in the primary column.
    if (!mAlternate || mPrimaryText[i].empty()) {
        setText(mPrimaryTextData[i], mPrimaryText[i], text);
        mPrimaryKey[i] = key;
    } else {
        mAltKey[i] = key;
        setText(mAltTextData[i], mAltText[i], text);
    }
    // One line never keeps the same text twice. With K as alternate, setting K as primary leaves
    // only the primary.
    if (mAltText[i] == mPrimaryText[i]) {
        mAltKey[i].clear();
        setText(mAltTextData[i], mAltText[i], u"");
    }
    if (!inner) mWaitForKey = false;
}

int Controls::getNextAxisIndex(int slot) {
    // The partner lookup works both ways. 0 can mean "no partner" because slot 0 is in no pair.
    // Both slots of a pair must also stay next to each other in the page lists, since checkGroup
    // recognises an axis by that.
    static const int kPairs[][2] = {{6, 7},   {8, 9},   {16, 17}, {26, 27}, {28, 29},
                                    {30, 31}, {43, 44}, {45, 46}, {47, 48}, {49, 50}};
    for (const auto& pair : kPairs) {
        if (slot == pair[0]) return pair[1];
        if (slot == pair[1]) return pair[0];
    }
    return 0;
}

void Controls::emptySlot(size_t slot) {
    setText(mPrimaryTextData[slot], mPrimaryText[slot], u"");
    setText(mAltTextData[slot], mAltText[slot], u"");
    mPrimaryKey[slot].clear();
    mAltKey[slot].clear();
}

void Controls::clearControls(int category) {
    // Goes by getControl, so the shared slots 16 and 17 are emptied with infantry and not with
    // land and sea. The conflict marks stay until the next checkKeyCollision.
    for (int s = 0; s < kControlSlots; ++s)
        if (getControl(s) == category) emptySlot(size_t(s));
}

void Controls::clearAllControls() {
    for (size_t s = 0; s < size_t(kControlSlots); ++s) emptySlot(s);
}

bool Controls::checkGroup(const int* slots, int count, int firsts) {
    // Each text's hash, so that most pairs differ at one comparison of two numbers.
    std::array<size_t, kControlSlots> primaryHash{}, altHash{};
    const std::hash<std::u16string> hash;
    for (int k = 0; k < count; ++k) {
        // The hashes are stored by position in the list, not by slot number, so count may not
        // exceed kControlSlots.
        const size_t s = size_t(slots[k]);
        primaryHash[size_t(k)] = hash(mPrimaryText[s]);
        altHash[size_t(k)] = hash(mAltText[s]);
    }
    bool found = false;
    for (int i = 0; i < firsts; ++i) {
        const size_t a = size_t(slots[i]);
        const size_t ha = primaryHash[size_t(i)], hAltA = altHash[size_t(i)];
        // Compares the first firsts entries with the whole list, so a pair with both entries among
        // them is met twice, which only sets the same marks again. Marks are only set here, never
        // cleared; the caller clears them beforehand.
        for (int j = 0; j < count; ++j) {
            if (j == i) continue;
            const size_t b = size_t(slots[j]);
            const size_t hb = primaryHash[size_t(j)], hAltB = altHash[size_t(j)];
            // Neighbours are next to each other in the list, whatever their slot numbers.
            const bool neighbours = j == i + 1 || i == j + 1;
            const bool samePrimary = ha == hb && mPrimaryText[a] == mPrimaryText[b];
            // The two directions of one axis carry the same key and text.
            if (neighbours && samePrimary && (isAxisKey(mPrimaryKey[a]) || isAxisKey(mPrimaryKey[b]))) continue;
            // Empty texts are equal too, but unbound lines must not count as a conflict.
            if (!mPrimaryText[a].empty()) {
                if (samePrimary) {
                    mPrimaryConflict[a] = mPrimaryConflict[b] = true;
                    found = true;
                } else if (ha == hAltB && mPrimaryText[a] == mAltText[b]) {
                    mPrimaryConflict[a] = mAltConflict[b] = true;
                    found = true;
                }
            }
            if (mAltText[a].empty()) continue;
            const bool sameAlt = hAltA == hAltB && mAltText[a] == mAltText[b];
            if (neighbours && sameAlt && (isAxisKey(mAltKey[a]) || isAxisKey(mAltKey[b]))) continue;
            if (sameAlt) {
                mAltConflict[a] = mAltConflict[b] = true;
                found = true;
            } else if (hAltA == hb && mAltText[a] == mPrimaryText[b]) {
                // This crosswise case is needed as well as the one above: when the second entry
                // lies beyond firsts, the pair is met only once, from this side.
                mAltConflict[a] = mPrimaryConflict[b] = true;
                found = true;
            }
        }
    }
    return found;
}

void Controls::checkKeyCollision() {
    struct Group {
        const int* slots;
        int count;
    };
    const Group infantry{infantryPageSlots, int(std::size(infantryPageSlots))};
    const Group landSea{landSeaPageSlots, int(std::size(landSeaPageSlots))};
    const Group air{airPageSlots, int(std::size(airPageSlots))};
    Group groups[3];
    int groupCount = 0;
    bool commonFirsts = false;
    switch (mTab) {
        // A common line is on all three pages, so it is checked against each of them. Only common
        // lines are compared with the rest here: two infantry lines that both use K are not marked
        // from this tab.
        case CategoryCommon:
            groups[0] = infantry;
            groups[1] = landSea;
            groups[2] = air;
            groupCount = 3;
            commonFirsts = true;
            break;
        case CategoryInfantry: groups[groupCount++] = infantry; break;
        case CategoryLandSea: groups[groupCount++] = landSea; break;
        case CategoryAir: groups[groupCount++] = air; break;
        default: break;
    }
    // All marks are cleared before the first check. The common slots are in every list, so
    // clearing group by group would wipe out what an earlier group had found.
    for (int g = 0; g < groupCount; ++g)
        for (int k = 0; k < groups[g].count; ++k) {
            const size_t s = size_t(groups[g].slots[k]);
            mPrimaryConflict[s] = mAltConflict[s] = false;
        }
    bool found = false;
    // checkGroup must run for every group even after a hit, because it also sets the marks; |=
    // does not skip the call as || would.
    for (int g = 0; g < groupCount; ++g)
        found |= checkGroup(groups[g].slots, groups[g].count, commonFirsts ? kCommonCount : groups[g].count);
    setText(mConflictTextData, mConflictText,
            found ? zarn::locale.getWideLocale("CONTROLS_CONFLICT_DETECTED") : std::u16string());
}

bool Controls::primaryMouseButton() {
    // The text is looked up by the name without its prefix, while the stored key needs "Mouse_"
    // for getInputDevice and getMapping to see a mouse button.
    setKey(getKeyString("IDButton_0", KeySourceDefault), "Mouse_IDButton_0", false);
    // setKey returns early when no valid slot is active, so the wait is ended here in that case
    // too.
    mWaitForKey = false;
    checkKeyCollision();
    return true;
}

}  // namespace vosk::qv::menu
