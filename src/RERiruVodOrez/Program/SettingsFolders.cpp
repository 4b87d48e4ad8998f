// The settings folders: where every settings file is read from and written to, the restricted
// user's own folder, and the standard profiles and per-user files that every start makes sure of.
//
// Paths are the settings path and a name side by side: a settings path without its final "/" runs
// into the name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <vector>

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

// The folder of `path` (all but its last part), opened without following a link in any part below
// the settings folder (the first part named "Settings"); the parts up to it are followed, so a game
// or settings folder that is itself a link still serves. -1 when a part cannot be opened so.
int openFolderOf(const std::string& path) {
    const size_t last = path.rfind('/');
    if (last == std::string::npos) return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> parts;
    for (size_t from = 0; from <= last;) {
        const size_t slash = path.find('/', from);
        parts.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    // The parts opened as any path is: those up to the settings folder (the root of an absolute path).
    size_t followed = parts.front().empty() ? 1 : 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (zarn::compareIgnoreCase(parts[i], "Settings") == 0) {
            followed = i + 1;
            break;
        }
    std::string head;
    for (size_t i = 0; i < followed; ++i) head += parts[i] + "/";
    int folder = ::open(head.empty() ? "." : head.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = followed; i < parts.size() && folder >= 0; ++i) {
        if (parts[i].empty() || parts[i] == ".") continue;
        const int inner = ::openat(folder, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = inner;
    }
    return folder;
}

}  // namespace

// A link is left alone, and so is what a link inside the settings folder leads to: only the
// folder's own files and folders get the owner's rights.
void removeWriteProtection(std::string path) {
    std::string real = zarn::io::resolveNameIgnoringCase(path);
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    const int folder = openFolderOf(real);
    if (folder < 0) return;
    const size_t slash = real.rfind('/');
    const std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
    struct stat st;
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode)) {
        const mode_t mode = (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
        // The system refuses a link that took the entry's place since; where it cannot change a
        // mode so at all (no /proc), the entry is opened without following a link instead.
        if (fchmodat(folder, name.c_str(), mode, AT_SYMLINK_NOFOLLOW) != 0 && errno == EOPNOTSUPP)
            for (const int access : {O_RDONLY, O_WRONLY}) {
                const int entry =
                    ::openat(folder, name.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
                if (entry < 0) continue;
                fchmod(entry, mode);
                ::close(entry);
                break;
            }
    }
    ::close(folder);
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
