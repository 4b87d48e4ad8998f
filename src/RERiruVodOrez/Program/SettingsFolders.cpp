// The settings folders: where every settings file is read from and written to, the restricted
// user's own folder, and the standard profiles and per-user files that every start makes sure of.
//
// Paths are the settings path and a name side by side: a settings path without its final "/" runs
// into the name.
#include <sys/stat.h>

#include <list>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {

// The longest name, relative to the settings path, that a load or save is given a path for.
constexpr size_t kMaxSettingsFileName = 255;

const char* const kKeyBindingFiles[] = {"Air.con", "Land.con", "Common.con", "Infantry.con"};
// The files a preset level fills, and their sources at levels 1, 2 and 3.
const char* const kPresetFiles[] = {"Video.con", "VideoCustom.con", "Sound.con", "GeneralOptions.con"};
const char* const kPresetSources[3][4] = {
    {"VideoLow.con", "VideoLow.con", "SoundLow.con", "GeneralOptionsLow.con"},
    {"VideoMedium.con", "VideoMedium.con", "SoundMedium.con", "GeneralOptionsMedium.con"},
    {"VideoHigh.con", "VideoHigh.con", "SoundHigh.con", "GeneralOptionsHigh.con"},
};
const char* const kPerUserFiles[] = {"Controls.con", "Profile.con", "Video.con", "Sound.con", "GeneralOptions.con"};

// A profile counts as complete with more entries than this in its recursive listing (its ten
// files and the "Controls" folder).
constexpr int kIncompleteProfileEntries = 10;

// The name's plain path, or with a warning the empty path when the name could lead out of the
// settings folder.
std::string settingsFilePath(const std::string& settingsPath, const std::string& name) {
    std::string reason = zarn::io::nameLeavesFolder(name);
    if (reason.empty() && name.size() > kMaxSettingsFileName)
        reason = "it is longer than " + std::to_string(kMaxSettingsFileName) + " characters";
    if (reason.empty()) return settingsPath + name;
    zarn::streamWarning() << "Settings file \"" << zarn::escapeForLog(name) << "\" refused: " << reason
                          << "; it must stay inside the settings folder";
    return std::string();
}

// Whether the path can be written: an existing file is opened for writing, and only when that
// fails is it created (with its missing folders); a file so created stays. A probe, not a save: made
// where it lies, and a failure is the answer, not a warning.
bool passesWriteTest(const std::string& path) {
    zarn::io::File file;
    if (!file.open(path, zarn::io::Open, zarn::io::Write, 0) &&
        !file.open(path, zarn::io::Create, zarn::io::Write, zarn::io::OpenWritesInPlace))
        return false;
    file.close();
    return true;
}

// The restricted-user test: whether "Settings/TempFileName" can be written under the settings
// path; the file is removed after a passed test, also one that was there before.
bool canWriteSettings(const std::string& settingsPath) {
    const std::string probe = settingsPath + "Settings/TempFileName";
    if (!passesWriteTest(probe)) return false;
    if (zarn::io::fileManager != nullptr) zarn::io::fileManager->deleteFile(probe);
    return true;
}

// Creates one folder (0700) under the existing spelling of its parents; an existing one stays.
void makeFolder(const std::string& path) { mkdir(zarn::io::resolveNameIgnoringCase(path).c_str(), 0700); }

// Creates the folder and each of its missing parents (0700).
void makeFolders(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') makeFolder(path.substr(0, i));
    makeFolder(path);
}

// The profile copy with the choice whether a file already in the profile is replaced.
void fillProfile(const std::string& source, const std::string& destination, int level, bool failIfExists) {
    auto copy = [failIfExists](const std::string& from, const std::string& to) {
        if (zarn::io::fileManager != nullptr) zarn::io::fileManager->copyFile(from, to, failIfExists);
    };
    for (const char* file : kKeyBindingFiles)
        copy(source + "Controls" + "/" + file, destination + "Controls" + "/" + file);
    for (const char* file : kKeyBindingFiles) removeWriteProtection(destination + "Controls" + "/" + file);
    // The user's own control-map lines, which the common file runs: a profile gets them once and
    // keeps what the user wrote there.
    if (zarn::io::fileManager != nullptr)
        zarn::io::fileManager->copyFile(source + "Controls/User.con", destination + "Controls/User.con", true);
    removeWriteProtection(destination + "Controls/User.con");
    if (level >= 1 && level <= 3)
        for (int i = 0; i < 4; ++i) copy(source + kPresetSources[level - 1][i], destination + kPresetFiles[i]);
    for (const char* file : kPresetFiles) removeWriteProtection(destination + file);
    copy(source + "SinglePlayerSettings.con", destination + "SinglePlayerSettings.con");
    removeWriteProtection(destination + "SinglePlayerSettings.con");
}

}  // namespace

void removeWriteProtection(std::string path) {
    const std::string real = zarn::io::resolveNameIgnoringCase(path);
    struct stat st;
    if (stat(real.c_str(), &st) != 0) return;
    chmod(real.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

std::string Setup::getValidLoadSettingsDir(const std::string& relativeName) const {
    return settingsFilePath(mSettingsPath, relativeName);
}

std::string Setup::getValidSaveSettingsDir(const std::string& relativeName) const {
    std::string path = settingsFilePath(mSettingsPath, relativeName);
    // A failed test changes nothing: the caller's own write fails there and says so.
    if (!path.empty()) passesWriteTest(path);
    return path;
}

// The game folder: a restricted user's files stay inside it.
std::string Setup::getMyDocumentsFolder() const { return "."; }

bool Setup::isRestrictedUser() const { return !canWriteSettings(mSettingsPath); }

std::string Setup::getRestrcitedUserPrefix() const {
    if (canWriteSettings(mSettingsPath)) return mSettingsPath;
    return getMyDocumentsFolder() + "/Fendral/" + "/" + mSettingsPath + "/";
}

void Setup::checkSettingsFiles(const std::string& folder) {
    if (zarn::io::fileManager == nullptr) return;
    std::list<zarn::io::FileInfo> entries;
    zarn::io::fileManager->findFiles(folder, false, entries);
    for (const zarn::io::FileInfo& entry : entries)
        if (!entry.isDirectory) removeWriteProtection(folder + entry.name);
}

void Setup::copyProfile(std::string source, std::string destination, int level) {
    fillProfile(source, destination, level, false);
}

void Setup::checkDefaultProfile() {
    zarn::io::IFileManager* fm = zarn::io::fileManager;
    if (fm == nullptr) return;
    const std::string settingsPath = mSettingsPath;
    std::string writeRoot = settingsPath;
    bool needDefault = true, needCustom = true, fileMissing = false;
    std::list<zarn::io::FileInfo> entries;

    if (!fm->fileExists(settingsPath + "Settings/Profiles")) makeFolder(settingsPath + "Settings/Profiles");
    if (isRestrictedUser()) {
        // The user's own folder inside the game folder, which never exists beforehand.
        writeRoot = getMyDocumentsFolder() + "/Fendral/" + settingsPath;
        makeFolders(writeRoot);
        makeFolder(writeRoot + "/Settings");
    }
    const std::string profiles = writeRoot + "Settings/Profiles";
    if (!fm->fileExists(profiles)) makeFolder(profiles);

    const std::string defaultProfile = profiles + "/" + "Default", customProfile = profiles + "/" + "Custom";
    if (fm->findFiles(defaultProfile, true, entries) > kIncompleteProfileEntries) needDefault = false;
    if (fm->findFiles(customProfile, true, entries) > kIncompleteProfileEntries) needCustom = false;
    if (needDefault || needCustom) {
        for (const std::string& folder :
             {defaultProfile, defaultProfile + "/" + "Controls", customProfile, customProfile + "/" + "Controls"})
            makeFolder(folder);
        // An incomplete profile gets its missing files only: what the user changed stays.
        const std::string source = settingsPath + "Settings/Default" + "/";
        if (needDefault) {
            fillProfile(source, defaultProfile + "/", 1, true);
            removeWriteProtection(defaultProfile + "/");
        }
        if (needCustom) {
            fillProfile(source, customProfile + "/", 1, true);
            removeWriteProtection(customProfile + "/");
        }
    }

    for (const char* file : kPerUserFiles)
        if (!fm->fileExists(settingsPath + "Settings/" + file)) fileMissing = true;
    if (fileMissing) {
        // Only the missing ones are filled: a present file keeps what the user set.
        for (const char* file : kPerUserFiles)
            fm->copyFile(settingsPath + "Settings/Default" + "/" + file, writeRoot + "Settings/" + file, true);
        for (const char* file : kPerUserFiles) removeWriteProtection(writeRoot + "Settings/" + file);
    }
}

}  // namespace vosk::qv
