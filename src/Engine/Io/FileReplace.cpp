#include "Engine/Io/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cctype>
#include <mutex>
#include <set>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Secrets.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/PathCheck.h"

namespace vosk::zarn::io {

namespace {

constexpr size_t kSuffixLetters = 6;  // as mkstemp's "XXXXXX"
constexpr int kNameTries = 100;
constexpr char kSuffixAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

FileReplacer gReplacer = nullptr;
thread_local const char* gCommandObject = nullptr;  // each thread its own command
thread_local const char* gCommandMethod = nullptr;

// The temporary files this process has open, by device and file number (however their folder is
// spelled): never taken for leftovers.
std::mutex gLiveMutex;
std::set<std::pair<dev_t, ino_t>> gLive;

bool isSuffixLetter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The folder of the path, ending in a slash ("./" for a bare name), so that a name joins it.
std::string replacedFileFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string replacedFileBase(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The missing folders of the path, owner only as the file layer makes them.
void makeFolders(const std::string& folder) {
    for (size_t i = 1; i < folder.size(); ++i)
        if (folder[i] == '/') ::mkdir(folder.substr(0, i).c_str(), 0700);
}

// A file of ours left from an earlier save of this file: its name is the file's, the mark and six
// letters or digits, and it is a plain file of this user, whatever its mode (a kill after the
// last change of mode leaves the file's own).
bool isLeftover(const std::string& folder, const std::string& base, const char* entry) {
    const size_t length = std::strlen(entry);
    const size_t mark = std::strlen(kTemporaryFileMark);
    if (length != base.size() + mark + kSuffixLetters || std::strncmp(entry, base.c_str(), base.size()) != 0 ||
        std::strncmp(entry + base.size(), kTemporaryFileMark, mark) != 0)
        return false;
    for (size_t i = base.size() + mark; i < length; ++i)
        if (!isSuffixLetter(entry[i])) return false;
    struct stat st {};
    const std::string path = folder + entry;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
        return false;
    std::lock_guard<std::mutex> lock(gLiveMutex);
    return gLive.count({st.st_dev, st.st_ino}) == 0;
}

void removeLeftovers(const std::string& folder, const std::string& base) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const struct dirent* entry = ::readdir(dir))
        if (isLeftover(folder, base, entry->d_name)) ::unlink((folder + entry->d_name).c_str());
    ::closedir(dir);
}

// Makes a fresh temporary file beside the file, with the temporary mode; -1 (errno set) when none
// can be made.
int makeTemporary(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        unsigned char random[kSuffixLetters] = {};
        fillSecureRandom(random, sizeof(random));
        temporary = path + kTemporaryFileMark;
        for (unsigned char r : random) temporary += kSuffixAlphabet[(r + attempt) % (sizeof(kSuffixAlphabet) - 1)];
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kTemporaryFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

CommandScope::CommandScope(const char* object, const char* method)
    : mOuterObject(gCommandObject), mOuterMethod(gCommandMethod) {
    gCommandObject = object;
    gCommandMethod = method;
}

CommandScope::~CommandScope() {
    gCommandObject = mOuterObject;
    gCommandMethod = mOuterMethod;
}

std::string currentCommand() {
    if (gCommandObject == nullptr) return std::string();
    std::string name = gCommandObject;
    if (gCommandMethod != nullptr) name.append(".").append(gCommandMethod);
    return name;
}

void setFileReplacer(FileReplacer replacer) { gReplacer = replacer; }

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::begin(const std::string& pathIn, FileAccessMode access, bool makeMissingFolders) {
    abandon();
    mAsked = pathIn;
    mPath = resolveNameIgnoringCase(pathIn);
    mWriteError = 0;
    // A symbolic link is replaced by the file, as a rename does; a device, a pipe or a folder is never
    // renamed over.
    struct stat old {};
    if (::lstat(mPath.c_str(), &old) == 0 && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        fail("it is not a plain file", 0);
        return false;
    }
    const bool exists = ::stat(mPath.c_str(), &old) == 0;
    const std::string folder = replacedFileFolder(mPath);
    if (makeMissingFolders) makeFolders(folder);
    mMode =
        access == FileAccessMode::Private || !exists ? 0600 : old.st_mode & 07777;  // new: as the file layer makes them
    removeLeftovers(folder, replacedFileBase(mPath));
    mDescriptor = makeTemporary(mPath, mTemporary);
    if (mDescriptor < 0) {
        fail("cannot create a temporary file beside it", errno);
        return false;
    }
    struct stat made {};
    if (::fstat(mDescriptor, &made) == 0) {
        mLive = {made.st_dev, made.st_ino};
        std::lock_guard<std::mutex> lock(gLiveMutex);
        gLive.insert(mLive);
    }
    return true;
}

void FileReplacement::forgetLive() {
    std::lock_guard<std::mutex> lock(gLiveMutex);
    gLive.erase(mLive);
    mLive = {};
}

bool FileReplacement::write(const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (mDescriptor >= 0 && mWriteError == 0 && done < size) {
        const ssize_t n = ::write(mDescriptor, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            noteWriteError(n < 0 ? errno : 0);
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done == size;
}

void FileReplacement::noteWriteError(int error) {
    if (mWriteError == 0) mWriteError = error != 0 ? error : ENOSPC;  // no byte taken: the disk is full
}

bool FileReplacement::commit() {
    if (mDescriptor < 0) return false;
    const char* step = nullptr;
    int error = mWriteError;
    if (error != 0) step = "cannot write the text";
    if (step == nullptr && ::fsync(mDescriptor) != 0) step = "cannot flush it to the disk", error = errno;
    if (step == nullptr && ::fchmod(mDescriptor, mMode) != 0)
        step = "cannot set the permissions of the temporary file", error = errno;
    const int descriptor = mDescriptor;
    mDescriptor = -1;
    if (::close(descriptor) != 0 && step == nullptr) step = "cannot close the temporary file", error = errno;
    if (step == nullptr && ::rename(mTemporary.c_str(), mPath.c_str()) != 0)
        step = "cannot rename the temporary file", error = errno;
    forgetLive();
    if (step != nullptr) {
        ::unlink(mTemporary.c_str());
        fail(step, error);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(replacedFileFolder(mPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void FileReplacement::abandon() {
    if (mDescriptor < 0) return;
    ::close(mDescriptor);
    mDescriptor = -1;
    ::unlink(mTemporary.c_str());
    forgetLive();
}

void FileReplacement::fail(const char* step, int error) {
    const std::string command = currentCommand();
    std::ostream& warning = streamWarning();
    if (!command.empty())
        warning << escapeForLog(command) << ": could not save \"";
    else
        warning << "Could not save \"";
    warning << escapeForLog(mAsked) << "\": " << step;
    if (error != 0) warning << " (" << std::strerror(error) << ")";
    warning << "; the previous file is kept";
}

bool replaceFileContents(const std::string& path, const std::string& text, FileAccessMode access, bool makeFolders) {
    if (gReplacer != nullptr) return gReplacer(path, text, access);
    FileReplacement replacement;
    if (!replacement.begin(path, access, makeFolders)) return false;
    replacement.write(text.data(), text.size());
    return replacement.commit();
}

}  // namespace vosk::zarn::io
