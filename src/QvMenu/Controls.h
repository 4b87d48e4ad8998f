#pragma once
// The controls page: the 77 lines of the key-binding screens (numbered 0 to 76), each with a
// primary and an alternate binding, their display texts and conflict flags; the four category
// pages; the editor that binds a key to a line and the check that marks bindings which collide.
// On the server the page is filled from the profile's control-settings files at start-up and
// never drawn.
#include <array>
#include <string>

#include "Engine/Io/ControlsInput.h"
#include "Engine/Io/InputDevice.h"
#include "QvMenu/HudPage.h"

namespace vosk::mosk {
class WstringData;
}
namespace vosk::zarn::io {
class File;
}

namespace vosk::qv::menu {

class Controls;

// The category of a line: which key-binding page shows it and where its data is registered.
enum ControlCategory : int {
    CategoryNone = 0,
    CategoryCommon = 1,
    CategoryInfantry = 2,
    CategoryLandSea = 3,
    CategoryAir = 4,
};

// Which device a button or axis name of the control map belongs to.
enum KeyTextSource : int {
    KeySourceDefault = 0,          // keyboard, mouse button, mouse axis
    KeySourceControllerPlus = 1,   // game-controller button, or an axis's positive direction
    KeySourceControllerMinus = 2,  // game-controller button, or an axis's negative direction
};

inline constexpr int kControlSlots = 77;

// The lines each vehicle page shows, the 24 common lines first; searches follow this order.
extern const int infantryPageSlots[44];
extern const int landSeaPageSlots[40];
extern const int airPageSlots[39];

// A category page of the controls page: its owner, the menu system it is given, the category's
// mouse and keyboard settings and its key-binding file in the current profile, which it writes
// and reads back line for line.
class ControlCategoryPage : public IMenuObject {
public:
    // The page's fixed facts: where its names live, its file, and what its file sets.
    struct Kind {
        ControlCategory category;
        const char* directory;    // "Options/Controls/Air"
        const char* fileName;     // "Controls/Air.con"
        const char* name;         // "Air": the menu functions' "SaveAirControls" and so on
        const char* mapName;      // the control map its file creates; null for the common page
        const char* settingName;  // "Air": the "game.setAir..." lines
        const char* dataPrefix;   // "Air": the menu's "AirMouseSensitivity" and so on
        const ControlsInput* table;
        int rows;
        bool hasInvert, hasKeyboard;
        // What a mouse sensitivity setter prints, and whether it also prints a new menu copy.
        const char* sensitivityMessage;
        bool reportsCopy;
    };
    ControlCategoryPage(Controls* controls, const Kind& kind) : m_controls(controls), m_kind(kind) {}
    void init(zarn::menu::ZarnSystem* system) override { m_system = system; }
    // The page's settings under its directory, each bound to its field. A name whose object
    // cannot be made is reported on standard error and left out.
    bool registerMenuData() override;
    // "Save<Name>Controls", "Load...", "Reset...", "Default..." under its directory.
    bool registerMenuFunctions() override;
    void show() override {}
    void hide() override {}
    void update(void*) override {}
    Controls* getControls() const { return m_controls; }
    zarn::menu::ZarnSystem* getSystem() const { return m_system; }
    // The menu's copy takes the effective mouse sensitivity.
    void applyMouseSensitivity() { m_mouseSensitivity = m_mouseSensitivitySaved; }
    float getMenuMouseSensitivity() const { return m_mouseSensitivity; }
    void setMenuMouseSensitivity(float s) { m_mouseSensitivity = s; }

    // The file of the current profile ("Default" is saved as "Custom"), after the profile index
    // that runs the profile's four files; then the page loads it again, and the common page saves
    // the other three. True in every case.
    bool saveCategory();
    // Empties the category's lines, reads the file into them and has the main console run it.
    bool loadCategory();
    // Loads the "Default" profile's file and saves it into the current profile.
    bool defaultCategory();

protected:
    ~ControlCategoryPage() = default;
    // A mouse sensitivity becomes the effective one, and the menu's copy while that is unset.
    void storeMouseSensitivity(float sensitivity);
    // The lines of the file between its control map and the common player block.
    void writeLayout(zarn::io::File& file);
    // The common player block: the common player bindings and the two camera lines.
    void writeCommonPlayerBlock(zarn::io::File& file);
    // The effective mouse sensitivity that a save writes; the menu's copy becomes it.
    float savedMouseSensitivity();
    std::string categoryPath() const;

    zarn::menu::ZarnSystem* m_system = nullptr;
    Controls* m_controls;
    const Kind& m_kind;
    // The category settings that its file sets through the menu commands.
    float m_mouseSensitivitySaved = 0.5f;  // the effective mouse sensitivity
    float m_mouseSensitivity = -1.0f;      // the menu's copy, -1 while unset
    bool m_mouseInvert = false;
    float m_keyboardSensitivity = 0.5f;
};

class CommonControls final : public ControlCategoryPage {
public:
    explicit CommonControls(Controls* controls);
    void setCommonMouseSensitivity(float s) { storeMouseSensitivity(s); }
    float getCommonMouseSensitivity() const { return m_mouseSensitivitySaved; }
    // Saving the common page saves the other three pages after it.
    bool saveCommonControls() { return saveCategory(); }
    bool loadCommonControls() { return loadCategory(); }
    bool resetCommonControls() { return loadCategory(); }
    bool defaultCommonControls() { return defaultCategory(); }
    void saveSharedCommonControls(zarn::io::File& file) { writeCommonPlayerBlock(file); }
};
class AirControls final : public ControlCategoryPage {
public:
    explicit AirControls(Controls* controls);
    void setAirMouseSensitivity(float s) { storeMouseSensitivity(s); }
    float getAirMouseSensitivity() const { return m_mouseSensitivitySaved; }
    void setAirMouseInvert(bool on) { m_mouseInvert = on; }
    bool getAirMouseInvert() const { return m_mouseInvert; }
    void setAirKeyboardSensitivity(float s) { m_keyboardSensitivity = s; }
    float getAirKeyboardSensitivity() const { return m_keyboardSensitivity; }
    bool saveAirControls() { return saveCategory(); }
    bool loadAirControls() { return loadCategory(); }
    bool resetAirControls() { return loadCategory(); }
    bool defaultAirControls() { return defaultCategory(); }
};
class InfantryControls final : public ControlCategoryPage {
public:
    explicit InfantryControls(Controls* controls);
    void setInfMouseSensitivity(float s) { storeMouseSensitivity(s); }
    float getInfMouseSensitivity() const { return m_mouseSensitivitySaved; }
    void setInfMouseInvert(bool on) { m_mouseInvert = on; }
    bool getInfMouseInvert() const { return m_mouseInvert; }
    bool saveInfantryControls() { return saveCategory(); }
    bool loadInfantryControls() { return loadCategory(); }
    bool resetInfantryControls() { return loadCategory(); }
    bool defaultInfantryControls() { return defaultCategory(); }
};
class LandSeaControls final : public ControlCategoryPage {
public:
    explicit LandSeaControls(Controls* controls);
    void setLandSeaMouseSensitivity(float s) { storeMouseSensitivity(s); }
    float getLandSeaMouseSensitivity() const { return m_mouseSensitivitySaved; }
    void setLandSeaMouseInvert(bool on) { m_mouseInvert = on; }
    bool getLandSeaMouseInvert() const { return m_mouseInvert; }
    void setLandSeaKeyboardSensitivity(float s) { m_keyboardSensitivity = s; }
    float getLandSeaKeyboardSensitivity() const { return m_keyboardSensitivity; }
    bool saveLandSeaControls() { return saveCategory(); }
    bool loadLandSeaControls() { return loadCategory(); }
    bool resetLandSeaControls() { return loadCategory(); }
    bool defaultLandSeaControls() { return defaultCategory(); }
};

// The page's device lookup: this system hands the menu's mouse settings to no device.
zarn::io::IInputDevice* getInputDevice(zarn::io::InputDeviceFlags device);
// False without a device; else the device's axis takes the setting.
bool inputDevice_setInvertAxis(zarn::io::InputDeviceFlags device, zarn::io::InputDeviceAxes axis, bool invert);
bool inputDevice_setAxisScale(zarn::io::InputDeviceFlags device, zarn::io::InputDeviceAxes axis, float scale);
// The scale of both mouse axes for a sensitivity.
inline float mouseScale(float sensitivity) { return sensitivity * 5.0f + 0.1f; }

class Controls final : public IMenuObject {
public:
    // The category pages in the order common, air, infantry, land/sea.
    Controls();
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Keeps the system, then the category pages' init in the order common, air, infantry, land/sea.
    void init(zarn::menu::ZarnSystem* system) override;
    // The page's 313 names under "Options/Controls", then the category pages'. A name whose object
    // cannot be made is reported on standard error and left out.
    bool registerMenuData() override;
    // "PrimaryMouseButton", "SaveAllControls", "LoadAllControls", "DefaultAllControls" in
    // "Options/Controls", then the category pages'.
    bool registerMenuFunctions() override;
    void show() override {}
    void hide() override {}
    void update(void*) override {}
    // The page consumes no input.
    bool handleControlsInput() { return false; }

    // ---- A line's binding (the line is 0 to 76) ----
    bool conflictExists() const;
    // The control-map item of the binding: the stored key without its device marker where the
    // control map knows the item by its bare name.
    std::string getKey(int slot, bool primary) const;
    // The same for a stored key: a marked key whose item the control map does not know by its
    // bare name is returned whole.
    static std::string controlMapItem(const std::string& key);
    // The device the binding is written with: "IDFKeyboard", "IDFMouse", "IDFGameController_0",
    // or "MWheel" for a wheel direction.
    std::string getInputDevice(int slot, bool primary) const;
    // "addKeyToTriggerMapping" or "addButtonToTriggerMapping".
    std::string getMapping(int slot, bool primary) const;
    bool hasAlternate(int slot) const { return !mAltText[size_t(slot)].empty(); }
    // The line's category; a number that is no line gets CategoryNone with a debug line.
    static ControlCategory getControl(int slot);
    bool waitingForKey() const { return mWaitForKey; }
    std::u16string getKeyStringFromIndex(int slot) const { return mPrimaryText[size_t(slot)]; }
    std::u16string getToolTipKey() const { return mPrimaryText[65]; }
    std::u16string getToggleCameraKey() const { return mPrimaryText[66]; }

    // ---- Key names ----
    // The display text of a control-map item name: a lexicon text, a fixed text, a letter's key
    // name, or the empty text for a name without one.
    std::u16string getKeyString(const std::string& name, int source) const;
    // The key cap of the player's layout for a scan code; this platform has no layout service, so
    // the default text (the capital letter) is the answer.
    std::u16string getKeyNameText(unsigned scanCode, const std::u16string& defaultText) const;

    // ---- Editing ----
    // Binds the key and its text to line mActiveKey, as its alternate when mAlternate is set and
    // the primary is bound. Replacing an axis key first empties the same binding of the axis's
    // other line; an alternate equal to the primary is emptied. Callers pass inner false. A line
    // outside 0 to 76 binds nothing.
    void setKey(std::u16string text, std::string key, bool inner);
    // The other line of an axis pair (or of next/previous item), 0 for any other line.
    static int getNextAxisIndex(int slot);
    // Empties both bindings of every line of that category.
    void clearControls(int category);
    void clearAllControls();
    // Marks the bindings that share a text with another binding active at the same time, on the
    // groups that mTab chooses, and sets the conflict text.
    void checkKeyCollision();
    // Binds mouse button 0 to the binding being edited and checks the conflicts again.
    bool primaryMouseButton();

    // ---- The control-settings files ----
    // The binding lines of the table's rows from the first row up to the end row, into the open
    // file; the two wheel directions of the table make one line.
    void saveControls(zarn::io::File& file, int endRow, const ControlsInput* table, int firstRow);
    // The binding line of one row, for its primary or its alternate bindings; nothing for a
    // binding the line forms cannot express.
    void saveControlsLine(zarn::io::File& file, int slot, const std::string& action, const std::string& triggerMode,
                          const std::string& item1, const std::string& item2, bool alternate);
    // Reads one binding line into the slots of the first row it names; true when a row was bound.
    // Every line sets mAlternate by its ending first.
    bool loadControls(const char* line, int rowCount, const ControlsInput* table, bool gameInput);
    // "IDKey_A" gives "A"; any other name is returned unchanged.
    static std::u16string getKeyFromLocaleKey(const std::u16string& key);
    // Nothing is saved while bindings conflict; "ShowConfirmText" tells the outcome when no
    // profile page is shown, and the radio page rebuilds its key texts.
    bool saveAllControls();
    // Empties the control maps and loads the four categories: common, infantry, land/sea, air.
    bool loadAllControls();
    // Empties the mappings of the four category maps that exist.
    void resetAllControlMaps();
    // Each category loaded from the profile "Default" and saved into the current one.
    bool defaultAllControls();
    void saveSharedCommonControls(zarn::io::File& file) { mCommonControls->saveSharedCommonControls(file); }
    bool saveCommonControls() { return mCommonControls->saveCommonControls(); }
    bool loadCommonControls() { return mCommonControls->loadCommonControls(); }
    bool resetCommonControls() { return mCommonControls->resetCommonControls(); }
    bool defaultCommonControls() { return mCommonControls->defaultCommonControls(); }
    bool saveInfantryControls() { return mInfantryControls->saveInfantryControls(); }
    bool loadInfantryControls() { return mInfantryControls->loadInfantryControls(); }
    bool resetInfantryControls() { return mInfantryControls->resetInfantryControls(); }
    bool defaultInfantryControls() { return mInfantryControls->defaultInfantryControls(); }
    bool saveLandSeaControls() { return mLandSeaControls->saveLandSeaControls(); }
    bool loadLandSeaControls() { return mLandSeaControls->loadLandSeaControls(); }
    bool resetLandSeaControls() { return mLandSeaControls->resetLandSeaControls(); }
    bool defaultLandSeaControls() { return mLandSeaControls->defaultLandSeaControls(); }
    bool saveAirControls() { return mAirControls->saveAirControls(); }
    bool loadAirControls() { return mAirControls->loadAirControls(); }
    bool resetAirControls() { return mAirControls->resetAirControls(); }
    bool defaultAirControls() { return mAirControls->defaultAirControls(); }

    // ---- The mouse ----
    // Hands the mouse what changed: the vertical axis's inversion, the scale of both axes.
    void setMouse(bool invert, float sensitivity);
    // The scale is handed on again, the inversion only when it changed.
    void forceSetMouse(bool invert, float sensitivity);
    void setMenuMouse() { setMouse(false, getCommonMouseSensitivity()); }
    // The vertical axis not inverted, scale 1 on both; what was handed on last is kept.
    void initMouseScale();
    // Each category's menu copy takes its effective mouse sensitivity.
    void applyMouseSensitivty();

    // ---- State ----
    int getActiveKey() const { return mActiveKey; }
    void setActiveKey(int slot) { mActiveKey = slot; }
    bool getAlternate() const { return mAlternate; }
    void setAlternate(bool alternate) { mAlternate = alternate; }
    int getTab() const { return mTab; }
    void setTab(int tab) { mTab = tab; }
    void setWaitForKey(bool wait) { mWaitForKey = wait; }
    const std::u16string& getConflictText() const { return mConflictText; }
    const std::u16string& getPrimaryText(int slot) const { return mPrimaryText[size_t(slot)]; }
    const std::u16string& getAltText(int slot) const { return mAltText[size_t(slot)]; }
    const std::string& getPrimaryKey(int slot) const { return mPrimaryKey[size_t(slot)]; }
    const std::string& getAltKey(int slot) const { return mAltKey[size_t(slot)]; }
    bool getPrimaryConflict(int slot) const { return mPrimaryConflict[size_t(slot)]; }
    bool getAltConflict(int slot) const { return mAltConflict[size_t(slot)]; }
    bool getPrimaryAxisInvert(int slot) const { return mPrimaryAxisInvert[size_t(slot)]; }
    void setPrimaryAxisInvert(int slot, bool invert) { mPrimaryAxisInvert[size_t(slot)] = invert; }
    bool getAltAxisInvert(int slot) const { return mAltAxisInvert[size_t(slot)]; }
    void setAltAxisInvert(int slot, bool invert) { mAltAxisInvert[size_t(slot)] = invert; }
    // The names the file writer pairs a table's two wheel directions with into one line.
    std::string& wheelUpName(bool alternate) { return alternate ? mAltWheelUpName : mWheelUpName; }
    std::string& wheelDownName(bool alternate) { return alternate ? mAltWheelDownName : mWheelDownName; }
    bool getMouseInvert() const { return mMouseInvert; }
    float getMouseSensitivity() const { return mMouseSensitivity; }

    // ---- The category settings, each passed to its category page ----
    void setCommonMouseSensitivity(float s) { mCommonControls->setCommonMouseSensitivity(s); }
    float getCommonMouseSensitivity() const { return mCommonControls->getCommonMouseSensitivity(); }
    void setInfMouseSensitivity(float s) { mInfantryControls->setInfMouseSensitivity(s); }
    float getInfMouseSensitivity() const { return mInfantryControls->getInfMouseSensitivity(); }
    void setInfMouseInvert(bool on) { mInfantryControls->setInfMouseInvert(on); }
    bool getInfMouseInvert() const { return mInfantryControls->getInfMouseInvert(); }
    void setLandSeaMouseSensitivity(float s) { mLandSeaControls->setLandSeaMouseSensitivity(s); }
    float getLandSeaMouseSensitivity() const { return mLandSeaControls->getLandSeaMouseSensitivity(); }
    void setLandSeaMouseInvert(bool on) { mLandSeaControls->setLandSeaMouseInvert(on); }
    bool getLandSeaMouseInvert() const { return mLandSeaControls->getLandSeaMouseInvert(); }
    void setLandSeaKeyboardSensitivity(float s) { mLandSeaControls->setLandSeaKeyboardSensitivity(s); }
    float getLandSeaKeyboardSensitivity() const { return mLandSeaControls->getLandSeaKeyboardSensitivity(); }
    void setAirMouseSensitivity(float s) { mAirControls->setAirMouseSensitivity(s); }
    float getAirMouseSensitivity() const { return mAirControls->getAirMouseSensitivity(); }
    void setAirKeyboardSensitivity(float s) { mAirControls->setAirKeyboardSensitivity(s); }
    float getAirKeyboardSensitivity() const { return mAirControls->getAirKeyboardSensitivity(); }
    void setAirMouseInvert(bool on) { mAirControls->setAirMouseInvert(on); }
    bool getAirMouseInvert() const { return mAirControls->getAirMouseInvert(); }

    zarn::menu::ZarnSystem* getSystem() const { return mSystem; }
    CommonControls* getCommonControls() { return mCommonControls; }
    AirControls* getAirControls() { return mAirControls; }
    InfantryControls* getInfantryControls() { return mInfantryControls; }
    LandSeaControls* getLandSeaControls() { return mLandSeaControls; }

private:
    using Texts = std::array<std::u16string, kControlSlots>;
    using Keys = std::array<std::string, kControlSlots>;
    using TextData = std::array<mosk::WstringData*, kControlSlots>;
    using Flags = std::array<bool, kControlSlots>;

    // A text's object first (when it was registered), then the page's copy.
    void setText(mosk::WstringData* data, std::u16string& copy, const std::u16string& text);
    void emptySlot(size_t slot);
    // Compares the pairs of one group; true when a conflict was found.
    bool checkGroup(const int* slots, int count, int firsts);

    zarn::menu::ZarnSystem* mSystem = nullptr;
    CommonControls* mCommonControls;
    AirControls* mAirControls;
    InfantryControls* mInfantryControls;
    LandSeaControls* mLandSeaControls;
    bool mWaitForKey = false;
    int mActiveKey = 0;
    bool mAlternate = false;
    int mTab = 1;
    std::u16string mConflictText;
    mosk::WstringData* mConflictTextData = nullptr;
    std::string mWheelUpName;
    std::string mWheelDownName;
    std::string mAltWheelUpName;
    std::string mAltWheelDownName;
    bool mMouseInvert = true;
    float mMouseSensitivity = -1.0f;  // so that the first setting is always applied
    Texts mPrimaryText;
    Keys mPrimaryKey;
    TextData mPrimaryTextData{};
    Texts mAltText;
    Keys mAltKey;
    TextData mAltTextData{};
    Flags mPrimaryAxisInvert{};
    Flags mAltAxisInvert{};
    Flags mPrimaryConflict{};
    Flags mAltConflict{};
};

}  // namespace vosk::qv::menu
