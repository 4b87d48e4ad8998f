// The profile page: its menu data and functions, the profile list, the current profile with its
// choice file and pointer scripts, the start-up load and a profile's player name.
#include "QvMenu/Profile.h"

#include <cstdio>
#include <list>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileManager.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/OptionFiles.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "menuframework/Data.h"

namespace vosk::qv::menu {

namespace {

// Written by writeProfileFiles and run by loadProfile; the game.setProfile line in it is how the
// chosen profile's name gets from one run of the program to the next.
const char* const kProfileChoiceFile = "Settings/Profile.con";
// The pointer scripts of "Settings/" beside the choice file, in the order they are written.
const char* const kPointedFiles[] = {"Sound.con", "Video.con", "GeneralOptions.con"};
// These four are run from the single script "Settings/Controls.con", while each name in
// kPointedFiles gets a pointer script of its own.
const char* const kControlFiles[] = {"Controls/Common.con", "Controls/Infantry.con", "Controls/Land.con",
                                     "Controls/Air.con"};

// The list's cells: white and opaque.
void addProfileCell(mosk::QvListBoxData& list, int column, const std::string& text) {
    list.addCellData(column, text, 1.0f, 1.0f, 1.0f, 1.0f);
}

std::string localisedText(const char* key) { return zarn::locale.getAnsiLocale(key); }

// Without a menu nothing counts as busy, so the page functions can then still be called.
bool menuBusy() { return qvMenu != nullptr && qvMenu->getMenuSoundBlocked(); }

// Empty without settings folders, which leaves a path put behind it as it was.
std::string restrictedUserPrefix() {
    return settingsFolders != nullptr ? settingsFolders->getRestrcitedUserPrefix() : std::string();
}

}  // namespace

// The menu system was given the address of a member, so the list must leave its name tree before
// the member is destroyed. A list that was never registered is not removed.
Profile::~Profile() {
    if (mListRegistered && mSystem != nullptr) mSystem->removeNamedObject(&mProfileList);
}

// Hands out the addresses of this page's members, so the page must stay where it is while the menu
// uses them. Without a menu system there is nothing to register, and that counts as success.
bool Profile::registerMenuData() {
    if (mSystem == nullptr) return true;
    HudDataRegistrar options(mSystem, "Options");
    options.addText(mProfileData, mProfile, "Profile");
    HudDataRegistrar profile(mSystem, "Profile");
    profile.addText(mProfileNameData, mProfileName, "ProfileName");
    profile.add(&mShowProfileError, "ShowProfileError");
    profile.add(&mShowProfile, "ShowProfile");
    profile.add(&mShowMainProfile, "ShowMainProfile");
    // Guards against a second call: the list is registered and its column added once, while a
    // failed registration leaves the flag false so that a later call tries again.
    if (!mListRegistered) {
        mListRegistered = mSystem->registerData(&mProfileList, "Profile") != nullptr;
        if (!mListRegistered) {
            profile.reportFailure("ProfileList");
            return false;
        }
        // Column 0, the player name, is 250 wide; the profile's column runs 400 from there.
        mProfileList.addColumn(250);
    }
    return true;
}

bool Profile::registerMenuFunctions() {
    using M = Profile;
    static const PageFunction<M> kFunctions[] = {
        {"Profile", "InitProfile", &M::initProfile},
        {"Profile", "NewProfile", &M::newProfile},
        {"Profile", "UseProfile", &M::useProfile},
        {"Profile", "SelectProfile", &M::selectProfile},
        {"Profile", "DeleteProfile", &M::deleteProfile},
        {"Profile", "ScrollUpProfileList", &M::scrollUpProfileList},
        {"Profile", "ScrollDownProfileList", &M::scrollDownProfileList},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

void Profile::setProfileName(std::string name) { setPageText(mSystem, mProfileNameData, mProfileName, name); }

// ---- The list ----

bool Profile::initProfile() {
    // Rows are appended below, so a refill without this would list every profile twice and the row
    // numbers counted here would no longer match the list.
    mProfileList.clearAll();
    std::list<zarn::io::FileInfo> entries;
    if (zarn::io::fileManager != nullptr)
        zarn::io::fileManager->findFiles(restrictedUserPrefix() + kProfilesFolder, false, entries);
    // Counts listed rows, not folder entries, because setFocusIndex needs a row number. With the
    // folders Ann, Default and Bob, Bob gets row 1, since Default is skipped before the count goes
    // up.
    int row = 0;
    for (const zarn::io::FileInfo& entry : entries) {
        if (!entry.isDirectory) continue;
        const std::string& folder = entry.name;
        std::string shown = folder;
        if (zarn::compareIgnoreCase(folder, "Custom") == 0)
            shown = localisedText("Custom");
        else if (zarn::compareIgnoreCase(folder, "Default") == 0)
            continue;
        const std::string player = getPlayerName(folder);
        addProfileCell(mProfileList, 0, player);
        addProfileCell(mProfileList, 1, shown);
        // Compared by folder name and not by the shown text, as "Custom" is listed under its
        // lexicon text.
        if (folder == mProfile) {
            mProfileList.setFocusIndex(row);
            GeneralOptions::current().setPlayerName(player);
        }
        ++row;
    }
    // From here on the next saveProfile takes fresh values. A caller that still wants the held
    // ones must give them back before it fills the list, as useProfile does.
    mHeldSoundDetail = mHeldSoundQuality = mHeldLightmaps = mHeldDetailTexture = -1;
    return true;
}

bool Profile::newProfile() {
    if (menuBusy()) return true;
    setProfileName(std::string());
    GeneralOptions::current().clearPlayerName();
    return true;
}

// Both cells are taken as shown, so the profile name may be the lexicon's text for "Custom";
// saveProfile turns it back into the folder's name before it switches.
bool Profile::selectProfile() {
    if (menuBusy()) return true;
    GeneralOptions::current().setPlayerName(mProfileList.getActiveCellData(0));
    mProfileName = mProfileList.getActiveCellData(1);
    const int row = mProfileList.getActiveRow();
    zarn::streamDebug() << "Selecting profile: " << mProfileName << " FocusIndex. " << row;
    const int rows = mProfileList.getNumberOfRows();
    // Only a focus on an existing row switches profiles. With 3 rows and a focus of 5, the focus
    // moves to row 2 and nothing is saved; an empty list is left alone.
    if (row >= 0 && row < rows) {
        saveProfile();
        if (qvMenu != nullptr) qvMenu->playMenuHighLight();
    } else if (rows > 0) {
        mProfileList.setFocusIndex(rows - 1);
    }
    return true;
}

// ---- The profile files ----

std::string Profile::getValidSaveProfileName(std::string name) {
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

std::string Profile::getValidLoadProfileName(std::string name) {
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

// Accepts either spelling of a name: blanks are restored first and then replaced, so "John Doe"
// and "John_Doe" both give the folder "John_Doe" and the display name "John Doe". "Custom" and
// "Default" keep their fixed folder names and are only displayed in the menu's language.
void Profile::makeCurrent(const std::string& folderName) {
    setPageText(mSystem, mProfileData, mProfile, getValidSaveProfileName(getValidLoadProfileName(folderName)));
    const std::string shown = mProfile == "Custom"    ? localisedText("Custom")
                              : mProfile == "Default" ? localisedText("Default")
                                                      : mProfile;
    setProfileName(getValidLoadProfileName(shown));
}

void Profile::setProfile(std::string name) {
    // The name becomes a folder name in paths and a quoted word of the choice file.
    if (!zarn::isSettingsName(name)) {
        zarn::streamWarning() << "game.setProfile: the profile \"" << zarn::escapeForLog(name)
                              << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength
                              << " characters; nothing changed";
        return;
    }
    const std::string path = settingsLoadPath(std::string(kProfilesFolder) + "/" + name);
    zarn::streamDebug() << "profilepath: " << path;
    // An empty path means that no load path was found and counts as a missing profile.
    const bool exists = !path.empty() && zarn::io::fileManager != nullptr && zarn::io::fileManager->fileExists(path);
    if (exists) {
        makeCurrent(name);
        return;
    }
    // Only the start-up replaces a missing profile, once, and never by a missing "Custom": on a
    // running program a mistyped name must not rewrite the settings and restart it.
    if (mProfileLoaded || mFellBack || name == "Custom") {
        zarn::streamWarning() << "game.setProfile: the profile \"" << name << "\" has no folder " << path
                              << "; nothing changed";
        return;
    }
    // Set before the save because saveProfile calls setProfile again. That inner call asks for
    // "Custom", which the check above turns away when its folder is missing too, so the fallback
    // cannot call itself endlessly.
    mFellBack = true;
    // Must come before the save, which takes the profile to switch to from the display name set
    // here.
    makeCurrent("Custom");
    saveProfile();
    if (gameServerHost != nullptr) gameServerHost->restart(std::string(), std::string());
}

// For the profile "Ann", Controls.con gets four lines from "run Profiles/Ann/Controls/Common.con"
// on, and Sound.con the one line "run Profiles/Ann/Sound.con", each script headed by a rem line.
// The paths start at "Profiles/", without "Settings/".
void Profile::writeProfileFiles() const {
    const std::string& f = mProfile;
    std::string controls = "rem ** " + f + " **\n";
    for (const char* file : kControlFiles) controls += "run Profiles/" + f + "/" + file + "\n";
    // The choice file ends right after the closing quote.
    writeSettingsFile(kProfileChoiceFile, "rem ** " + f + " **\n" + "game.setProfile \"" + f + "\"");
    writeSettingsFile("Settings/Controls.con", controls);
    for (const char* file : kPointedFiles)
        writeSettingsFile(std::string("Settings/") + file,
                          "rem ** " + f + " **\n" + "run " + "Profiles/" + f + "/" + file + "\n");
}

// Switches in a fixed order: the name is made current, the scripts are aimed at it, the pages
// load, and the player name is put back and saved. When setProfile turns the name down, the same
// steps run for the profile that was already current.
bool Profile::saveProfile() {
    const std::string custom = localisedText("Custom"), defaults = localisedText("Default");
    // The folders are called "Custom" and "Default" in every language, so a name in the menu's
    // language is translated before it is used as a folder.
    if (zarn::compareIgnoreCase(mProfileName, custom) == 0)
        mProfileName = "Custom";
    else if (zarn::compareIgnoreCase(mProfileName, defaults) == 0)
        mProfileName = "Default";
    GeneralOptions& general = GeneralOptions::current();
    // Kept aside because loading the general options further down can replace it; it is set again
    // just before the options are saved.
    const std::string player = general.getPlayerName();
    setProfile(mProfileName);
    general.setPlayerName(player);
    // The default settings must not be overwritten, so choosing them ends in "Custom" before any
    // file is written.
    if (zarn::compareIgnoreCase(mProfile, "Default") == 0) setProfile("Custom");
    // Has to precede the loads below, so that whatever is read through the pointer scripts comes
    // from the new profile.
    writeProfileFiles();
    general.loadGeneralOptions();
    if (menuManager != nullptr) {
        SoundOptions& sound = *menuManager->getSoundOptions();
        VideoOptions& video = *menuManager->getVideoOptions();
        // Read before the pages load the new profile. Only a value of -1 is filled, so several
        // switches in a row keep the values of the first one until initProfile drops them.
        if (mHeldSoundQuality == -1) mHeldSoundQuality = sound.getOldQuality();
        if (mHeldSoundDetail == -1) mHeldSoundDetail = sound.getOldSoundDetail();
        if (mHeldLightmaps == -1) mHeldLightmaps = video.getOldLightmaps() ? 1 : 0;
        if (mHeldDetailTexture == -1) mHeldDetailTexture = video.getOldDetailTexture();
        sound.loadSoundOptions();
        sound.applySoundOptions();
        video.loadVideoOptions();
        video.applyVideoOptions();
        menuManager->getControls()->loadAllControls();
    }
    // Back to the text the player sees, the reverse of the translation at the top.
    if (zarn::compareIgnoreCase(mProfileName, "Custom") == 0)
        mProfileName = custom;
    else if (zarn::compareIgnoreCase(mProfileName, "Default") == 0)
        mProfileName = defaults;
    general.setPlayerName(player);
    GeneralOptions::saveGeneralOptionsFromCode();
    if (menuManager != nullptr) menuManager->getControls()->applyMouseSensitivty();
    return true;
}

// Returns at once after the first run. If the choice file cannot be run, the menu is asked to
// exit, but the remaining steps still take place and the load counts as done.
bool Profile::loadProfile() {
    if (mProfileLoaded) return true;
    ++mLoads;
    if (!runSettingsFile(kProfileChoiceFile)) {
        zarn::streamError() << "Failed to load profile";
        if (qvMenu != nullptr) qvMenu->exit();
    }
    if (menuManager != nullptr) {
        Controls& controls = *menuManager->getControls();
        controls.loadCommonControls();
        controls.loadInfantryControls();
        controls.loadLandSeaControls();
        controls.loadAirControls();
        menuManager->getVideoOptions()->resetVideoOptions();
    }
    // Set only after the choice file ran, because setProfile allows its fallback to "Custom" while
    // this is still false.
    mProfileLoaded = true;
    // Comes after the choice file so that the row of the profile it made current gets the focus.
    initProfile();
    return true;
}

// Knows two line forms. A "PlayerName=" line is remembered while the search goes on, so a later
// one replaces it; a game.setPlayerName command ends the search and wins over both.
std::string Profile::getPlayerName(const std::string& folderName) const {
    std::string text;
    if (!readSettingsFile(std::string(kProfilesFolder) + "/" + folderName + "/" + "GeneralOptions.con", text))
        return std::string();
    static const std::string kNameLine = "PlayerName=", kNameCommand = "game.setPlayerName ";
    std::string name;
    std::size_t start = 0;
    while (start < text.size()) {
        // Either character ends a line, so a "\r\n" pair yields an extra empty line, which matches
        // neither form.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > kNameLine.size() && line.compare(0, kNameLine.size(), kNameLine) == 0) {
            name = line.substr(kNameLine.size());
        } else if (line.size() > kNameCommand.size() && line.compare(0, kNameCommand.size(), kNameCommand) == 0) {
            // Between its quotes.
            const std::string quoted = line.substr(kNameCommand.size());
            // For the line game.setPlayerName "Ann" the rest is 5 characters long with its quotes,
            // and 3 are taken from position 1. A bare pair of quotes gives an empty name and so
            // the lexicon's default.
            name = quoted.size() > 2 ? quoted.substr(1, quoted.size() - 2) : std::string();
            break;
        }
    }
    // Drops the first quote mark unless the name begins with it: PlayerName=Ann" gives Ann.
    const std::size_t quote = name.find('"');
    if (quote != std::string::npos && quote != 0) name.erase(quote, 1);
    return name.empty() ? localisedText("DEFAULT_PLAYER_NAME") : name;
}

}  // namespace vosk::qv::menu
