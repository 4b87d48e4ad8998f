// Taking a profile into use (made from the current profile's files when it has no folder yet) and
// deleting one: the folder work of the profile page.
#include <sys/stat.h>
#include <unistd.h>

#include <list>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/Profile.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "menuframework/Data.h"

namespace vosk::qv::menu {

namespace {

// The characters a typed profile name may not hold, in the order they are looked for.
const char kForbiddenProfileCharacters[] = {'/', '\\', '.', '*', '?', '"', ':', '<', '>', '|', '\'', ';', '!'};

// Returns a finished list, so callers can create or delete files while they walk through it.
// Without a file manager it is empty.
std::list<zarn::io::FileInfo> folderEntries(const std::string& folder) {
    std::list<zarn::io::FileInfo> entries;
    if (zarn::io::fileManager != nullptr) zarn::io::fileManager->findFiles(folder, false, entries);
    return entries;
}

// Whether a file can be made at the path (with its missing folders): the file made is deleted again.
bool profileProbeOpens(const std::string& path) {
    // The probe file must be gone again before a folder of the same name is made, since mkdir
    // fails on a name already in use. The file manager must exist here; both the page functions
    // check it before they get this far.
    zarn::io::File probe;
    if (!probe.open(path, zarn::io::Create, zarn::io::Write, zarn::io::OpenWritesInPlace)) return false;  // a probe
    probe.close();
    zarn::io::fileManager->deleteFile(path);
    return true;
}

// mkdir makes one level only, so the parent folder has to exist. The result is ignored, which lets
// callers name folders that may already be there; 0700 gives access to the owner alone.
void makeProfileFolder(const std::string& path) { mkdir(zarn::io::resolveNameIgnoringCase(path).c_str(), 0700); }

// rmdir removes empty folders only, so the files inside have to be deleted first.
bool removeProfileFolder(const std::string& path) {
    return rmdir(zarn::io::resolveNameIgnoringCase(path).c_str()) == 0;
}

// One file copied into the new profile: its destination made empty first, then the copy.
void copyProfileFile(const std::string& from, const std::string& relativeTo) {
    // The copy is attempted even when this open fails. The file is closed first, so the copy does
    // not run against an open handle.
    zarn::io::File destination;
    if (destination.open(settingsFolders->getValidSaveSettingsDir(relativeTo), zarn::io::Create, zarn::io::Write, 0))
        destination.close();
    zarn::io::fileManager->copyFile(from, settingsFolders->getValidSaveSettingsDir(relativeTo), false);
}

// A failure is only logged and the deletion goes on; the folder that still holds the file then
// cannot be removed either.
void deleteProfileFile(const std::string& path) {
    if (zarn::io::fileManager->deleteFile(path))
        zarn::streamDebug() << "Deleted file: " << path;
    else
        zarn::streamDebug() << "Failed to delete file: " << path;
}

void removeProfileFolderReported(const std::string& path) {
    zarn::streamDebug() << "Trying to remove dir: " << path;
    if (removeProfileFolder(path))
        zarn::streamDebug() << "Removed dir: " << path;
    else
        zarn::streamDebug() << "Failed to remove dir: " << path;
}

// An entry of a profile being deleted that leads out of its folder through a symbolic link is
// left alone: only what lies inside the profile's folder is removed.
bool staysInProfile(const std::string& name, const std::string& folder) {
    const std::string reason = zarn::io::pathOutsideFolder(name, folder);
    if (reason.empty()) return true;
    zarn::streamWarning() << "Profile entry " << folder << "/" << zarn::escapeForLog(name)
                          << " not removed: " << reason;
    return false;
}

}  // namespace

void reloadCampaignPage(CampaignMenu& page) {
    page.initCampaign();
    page.selectCampaign();
}

// Finds the current profile's folder, makes the new one and copies the files across. The caller
// must have checked the settings folders and the file manager, as both are used here without a
// test.
void Profile::createProfileFolder(const std::string& name) const {
    const std::string settings = settingsFolders->getSettingsPath();
    const std::string documents = settingsFolders->getMyDocumentsFolder() + "/Fendral/";
    const std::string profiles = std::string(kProfilesFolder) + "/";
    std::string root = settings;
    // The settings path is preferred; when no file can be made there, the same path below the
    // documents folder is used. The parts are joined without a separator, so a settings path that
    // is not empty has to end in a slash.
    if (!profileProbeOpens(settings + profiles + name)) root = documents + settings;
    std::string source;
    // A current profile found under the settings path decides the root, whatever the probe said,
    // so the new profile is looked for beside it. Otherwise the source is taken from the root
    // chosen above.
    if (zarn::io::fileManager->fileExists(settings + profiles + mProfile)) {
        root = settings;
        source = settings + profiles + mProfile;
    } else {
        source = root + profiles + mProfile;
    }
    const std::string target = root + profiles + name;
    // An existing profile is only switched to.
    if (zarn::io::fileManager->fileExists(target)) return;
    const std::list<zarn::io::FileInfo> entries = folderEntries(source);
    if (profileProbeOpens(target)) {
        makeProfileFolder(target + "/");
    } else {
        // Listed from the outermost folder inwards, because each mkdir needs its parent. Folders
        // that already exist are passed over, and doubled slashes in these paths count as one.
        for (const std::string& folder :
             {documents, documents + "/Mods/", documents + "/" + settings, documents + "/" + settings + "/Settings/",
              documents + "/" + settings + "/Settings/Profiles/",
              documents + "/" + settings + "Settings/Profiles/" + name})
            makeProfileFolder(folder);
    }
    // Relative on purpose: copyProfileFile has the settings folders turn it into the place where
    // the file is saved.
    const std::string relativeTarget = "Settings/Profiles/" + name + "/";
    for (const zarn::io::FileInfo& entry : entries) {
        if (!entry.isDirectory) {
            copyProfileFile(source + "/" + entry.name, relativeTarget + entry.name);
            continue;
        }
        // One level of sub-folders ("Controls"); a folder inside one is not copied.
        const std::string folder = source + "/" + entry.name;
        zarn::streamDebug() << "Looking for files in: " << folder;
        if (profileProbeOpens(target + "/" + entry.name))
            makeProfileFolder(target + "/" + entry.name);
        else
            makeProfileFolder(documents + settings + "Settings/Profiles/" + name + "/" + entry.name);
        for (const zarn::io::FileInfo& inner : folderEntries(folder))
            if (!inner.isDirectory)
                copyProfileFile(folder + "/" + inner.name, relativeTarget + entry.name + "/" + inner.name);
    }
}

// The second half of what saveProfile began: the values it held from before the switch go back to
// the pages that have since loaded the new profile. A value of -1 was never held and leaves the
// page's own in place.
void Profile::giveBackHeldValues() const {
    if (menuManager == nullptr) return;
    SoundOptions& sound = *menuManager->getSoundOptions();
    VideoOptions& video = *menuManager->getVideoOptions();
    if (mHeldSoundQuality != -1) sound.setOldQuality(mHeldSoundQuality);
    if (mHeldSoundDetail != -1) sound.setOldSoundDetail(mHeldSoundDetail);
    if (mHeldLightmaps != -1) video.setOldLightmaps(mHeldLightmaps != 0);
    if (mHeldDetailTexture != -1) video.setOldDetailTexture(mHeldDetailTexture);
}

// Checks the typed name, makes its folder if needed, switches to it and then refreshes the pages
// that depend on the profile. A refused name stops before any file or folder is touched.
bool Profile::useProfile() {
    if (qvMenu != nullptr && qvMenu->getMenuSoundBlocked()) return true;
    GeneralOptions::current().convertPlayerName();
    if (mProfileNameData != nullptr && mSystem != nullptr) {
        // One byte more than the longest name, for the terminating zero. Without a menu item the
        // name already stored is cut to the same length.
        char typed[kMaxTypedName + 1] = "";
        mProfileNameData->stringCopy(*mSystem, typed, sizeof typed);
        mProfileName = typed;
    } else if (mProfileName.size() > kMaxTypedName) {
        mProfileName.resize(kMaxTypedName);
    }
    const std::string custom = zarn::locale.getAnsiLocale("Custom");
    std::string name = mProfileName;
    // The lexicon's text for "Custom" skips the conversion and the checks, since it may hold
    // characters that a folder name may not; it is replaced by the plain folder name further down.
    // A typed "John Doe" becomes "John_Doe" before it is checked.
    if (name != custom) name = getValidSaveProfileName(name);
    bool refused = name.empty();
    if (name != custom) {
        for (char c : kForbiddenProfileCharacters)
            if (name.find(c) != std::string::npos) refused = true;
        // Also what no profile folder may be called: a control character, more than 64 characters.
        if (!zarn::isSettingsName(name)) refused = true;
    }
    // The name goes back to the page with its blanks already replaced, the error is shown and the
    // current profile stays in use.
    if (refused) {
        mProfileName = name;
        mShowProfileError = 1;
        return true;
    }
    if (zarn::compareIgnoreCase(name, custom) == 0)
        name = "Custom";
    else if (zarn::compareIgnoreCase(name, zarn::locale.getAnsiLocale("Default")) == 0)
        name = "Default";
    mProfileName = name;

    // Has to run before the switch, because setProfile turns down a name that has no folder.
    if (settingsFolders != nullptr && zarn::io::fileManager != nullptr) createProfileFolder(name);
    saveProfile();
    // Between the save, which loaded the new profile's values, and the list refill, which drops
    // the held ones. The page saves further down then write the values given back here.
    giveBackHeldValues();
    initProfile();
    mShowProfile = false;
    if (menuManager != nullptr) {
        menuManager->getSoundOptions()->saveSoundOptionsFromCode();
        menuManager->getVideoOptions()->saveVideoOptionsFromCode();
    }
    mShowMainProfile = 0;
    if (menuManager != nullptr) reloadCampaignPage(*menuManager->getSingleplayerMenu()->getCampaignMenu());
    if (qvMenu != nullptr) qvMenu->playMenuOk();
    return true;
}

// Works from the inside out: files, then sub-folders, then the profile's folder, as a folder has
// to be empty to be removed. Failures along the way are logged and do not stop the rest, and the
// row leaves the list in any case.
bool Profile::deleteProfile() {
    if (qvMenu != nullptr && qvMenu->getMenuSoundBlocked()) return true;
    const std::string shown = mProfileList.getActiveCellData(1);
    // Both spellings are checked, so the profile is protected by its folder name as well as by its
    // lexicon text.
    if (shown == "Custom" || shown == zarn::locale.getAnsiLocale("Custom")) {
        if (qvMenu != nullptr) {
            qvMenu->showErrorDialog("ERROR_DELETE_CUSTOM_PROFILE");
            qvMenu->playMenuInvalid();
            qvMenu->playMenuCancel();
        }
        return true;
    }
    // Only one profile's folder is ever emptied: no row (an empty name would name the profiles
    // folder itself), a name that is no plain folder name or a folder that leads elsewhere
    // deletes nothing.
    if (settingsFolders == nullptr || zarn::io::fileManager == nullptr || !zarn::isSettingsName(shown)) return true;
    const std::string profiles = settingsFolders->getRestrcitedUserPrefix() + kProfilesFolder;
    if (!staysInProfile(shown, profiles)) return true;
    const std::string folder = profiles + "/" + shown;
    const std::list<zarn::io::FileInfo> entries = folderEntries(folder);
    zarn::streamDebug() << "profilepath: " << folder;
    for (const zarn::io::FileInfo& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        zarn::streamDebug() << "fileInfo.name: " << entry.name;
        zarn::streamDebug() << "fullFileName: " << path;
        // An entry left alone here keeps the profile's folder from being empty, so that folder
        // stays too.
        if (!staysInProfile(entry.name, folder)) continue;
        if (!entry.isDirectory) {
            deleteProfileFile(path);
            continue;
        }
        // One level deep, as in the copy. A folder inside a sub-folder is not entered, and the
        // sub-folder holding it then cannot be removed.
        const std::list<zarn::io::FileInfo> inner = folderEntries(path);
        zarn::streamDebug() << "directory second level: " << path;
        for (const zarn::io::FileInfo& file : inner) {
            const std::string innerPath = path + "/" + file.name;
            zarn::streamDebug() << "secondFullFileName: " << innerPath;
            if (!file.isDirectory && staysInProfile(file.name, path)) deleteProfileFile(innerPath);
        }
        removeProfileFolderReported(path);
    }
    zarn::streamDebug() << "directory: " << folder;
    removeProfileFolderReported(folder);

    // Read before the row goes. The focus moves to the row above, for instance from 3 to 2; from
    // row 0 it stays at 0, where the next profile has moved up.
    const int row = mProfileList.getActiveRow();
    mProfileList.removeRow(row);
    mProfileList.setFocusIndex(row > 0 ? row - 1 : row);
    if (shown == mProfileName) {
        // useProfile changes both flags as if the player had just confirmed a name, so they are
        // put back and the page keeps the state it had before the deletion.
        const bool showProfile = mShowProfile;
        const int showMainProfile = mShowMainProfile;
        selectProfile();
        useProfile();
        mShowProfile = showProfile;
        mShowMainProfile = showMainProfile;
    }
    if (qvMenu != nullptr) qvMenu->playMenuCancel();
    return true;
}

}  // namespace vosk::qv::menu
