#include "Engine/IoFile/UnixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/LoadStat.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/PathCheck.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kUnixFileSystemSource = "Engine/IoFile/UnixFileSystem";

class UnixFileAsyncResult : public CompletedAsyncResult {
public:
    bool wait(int) override { return false; }
};

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string parentOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}
}  // namespace

IBase* UnixFileSystem::create(uint32_t iid, IBase* outer) { return createInstanceOf<UnixFileSystem>(iid, outer); }

IBase* UnixFileSystem::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IFileSystem)
        return const_cast<IFileSystem*>(static_cast<const IFileSystem*>(this));
    if (iid == IID_IDirectoryChangeNotifier)
        return const_cast<IDirectoryChangeNotifier*>(static_cast<const IDirectoryChangeNotifier*>(this));
    return nullptr;
}

// Each component that is missing as written is looked up in its folder ignoring ASCII case, so a
// file about to be created lands in the real folders that do exist.
std::string UnixFileSystem::fixFileName(const std::string& name) { return resolveNameIgnoringCase(name); }

std::string UnixFileSystem::fixPath(const std::string& folder) {
    std::string p = fixFileName(folder);
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

void UnixFileSystem::createDirectory(const std::string& folder) {
    std::string p = fixPath(folder);
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i] == '/') mkdir(p.substr(0, i).c_str(), 0700);
}

FileInfo UnixFileSystem::convertInfo(const std::string& name, const struct stat& st) {
    FileInfo info;
    info.name = getFixPathDelimiters(name, '/');
    info.isDirectory = S_ISDIR(st.st_mode);
    info.size = static_cast<uint32_t>(st.st_size);
    info.creationTime = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(st.st_ctime)));
    info.lastAccessTime = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(st.st_atime)));
    info.lastWriteTime = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(st.st_mtime)));
    return info;
}

IStream* UnixFileSystem::open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) {
    auto* stream = new UnixFileStream(this);
    if (!stream->open(name, mode, access, flags)) {
        stream->release();
        return nullptr;
    }
    if (mode == Open && access == Read && (flags & 3) == 0) {
        auto* buffered = classManager ? static_cast<IBufferedStream*>(classManager->createInstance(
                                            CID_BufferedStream, IID_IBufferedStream, nullptr))
                                      : nullptr;
        if (buffered == nullptr) {
            Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "bufferedStream != __null");
            return static_cast<INonlinearStream*>(stream);
        }
        buffered->setStream(static_cast<INonlinearStream*>(stream));
        stream->release();
        auto* nonlinear = static_cast<INonlinearStream*>(buffered->queryInterface(IID_INonlinearStream));
        return nonlinear;  // the buffered stream's single reference goes to the caller
    }
    return static_cast<INonlinearStream*>(stream);
}

bool UnixFileSystem::fileExists(const std::string& name) {
    if (loadStat) loadStat->setCurrentFile(name);
    return exists(fixFileName(name));
}

bool UnixFileSystem::deleteFile(const std::string& name) { return unlink(fixFileName(name).c_str()) == 0; }

bool UnixFileSystem::moveFile(const std::string& from, const std::string& to) {
    return rename(fixFileName(from).c_str(), fixFileName(to).c_str()) == 0;
}

bool UnixFileSystem::copyFile(const std::string& fromIn, const std::string& toIn, bool failIfExists) {
    const std::string from = fixFileName(fromIn), to = fixFileName(toIn);
    int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0) {
        ::close(in);
        return false;
    }
    // The copy replaces the destination whole (see FileReplace.h), in a folder that exists.
    FileReplacement out;
    if ((failIfExists && exists(to)) || !exists(parentOf(to).empty() ? "." : parentOf(to)) ||
        !out.begin(to, FileAccessMode::Keep, false)) {
        ::close(in);
        return false;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    uint64_t copied = 0;
    int emptyReads = 0;
    char chunk[4096];
    while (copied < size) {
        ssize_t n = ::read(in, chunk, sizeof(chunk));
        if (n < 0) break;
        if (n == 0) {
            if (++emptyReads >= 5) break;
            continue;
        }
        emptyReads = 0;
        copied += static_cast<uint64_t>(n);
        if (!out.write(chunk, static_cast<size_t>(n))) break;
    }
    ::close(in);
    if (out.writeError() == 0 && copied != size) {  // the source could not be read whole
        out.abandon();
        return false;
    }
    return out.commit();  // false, with the warning, after a failed write
}

bool UnixFileSystem::readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) {
    bytesRead = 0;
    auto* stream = new UnixFileStream(this);
    bool ok = stream->open(name, Open, Read, 0);
    if (ok) {
        uint32_t n = std::min(bufferSize, stream->getSize());
        bytesRead = n == 0 ? 0 : stream->read(buffer, n);
    }
    stream->release();
    return ok;
}

bool UnixFileSystem::writeFile(const std::string& nameIn, const void* data, uint32_t size, bool truncate) {
    if (truncate) {
        // As before, a file made empty counts as nothing written.
        FileReplacement replacement;
        if (!replacement.begin(nameIn)) return false;
        replacement.write(data, size);  // a failed write makes the commit fail with its warning
        return replacement.commit() && size > 0;
    }
    std::string name = fixFileName(nameIn);
    std::string parent = parentOf(name);
    if (!parent.empty()) createDirectory(parent);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ssize_t n = size == 0 ? 0 : ::write(fd, data, size);
    bool closed = ::close(fd) == 0;
    return closed && size > 0 && n == static_cast<ssize_t>(size);
}

namespace {
using InfoMap = std::map<std::string, FileInfo, LessIgnoreCase>;

// The folders being walked, by device and inode: a symbolic link back to one of them is listed
// but not entered again.
using Trail = std::vector<std::pair<dev_t, ino_t>>;

void collect(const std::string& folder, bool recursive, const std::string& prefix, InfoMap& map, Trail& trail) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    struct stat self;
    bool onTrail = stat(folder.c_str(), &self) == 0;
    if (onTrail) trail.emplace_back(self.st_dev, self.st_ino);
    while (struct dirent* entry = readdir(dir)) {
        std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        std::string path = folder + "/" + entryName;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        FileInfo info = UnixFileSystem::convertInfo(prefix + entryName, st);
        map.emplace(info.name, info);
        bool walked = std::find(trail.begin(), trail.end(), std::make_pair(st.st_dev, st.st_ino)) != trail.end();
        if (recursive && info.isDirectory && !walked) collect(path, true, prefix + entryName + "/", map, trail);
    }
    closedir(dir);
    if (onTrail) trail.pop_back();
}
}  // namespace

int UnixFileSystem::findFiles(const std::string& folderIn, bool recursive, std::list<FileInfo>& out) {
    std::string folder = fixPath(folderIn);
    if (folder.empty() || folder[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof(cwd) - 1) == nullptr) return 0;
        folder = std::string(cwd) + "/" + (folder == "/" ? std::string() : folder);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return 0;
    closedir(dir);
    InfoMap map;
    Trail trail;
    collect(folder, recursive, "", map, trail);
    for (auto& [key, info] : map) out.push_back(info);
    return static_cast<int>(out.size());
}

bool UnixFileSystem::getFileInfo(const std::string& name, FileInfo& info) {
    std::string fixed = fixFileName(name);
    struct stat st;
    if (stat(fixed.c_str(), &st) != 0) {
        info = FileInfo();
        return false;
    }
    info = convertInfo(fixed, st);
    return true;
}

bool UnixFileSystem::getFullFileName(std::string& name) {
    char resolved[PATH_MAX];
    if (realpath(fixFileName(name).c_str(), resolved) == nullptr) return false;
    name = resolved;
    return true;
}

// ---- UnixFileStream -------------------------------------------------------------------------

UnixFileStream::UnixFileStream(UnixFileSystem* owner) : mOwner(owner) {
    if (mOwner) mOwner->addRef();
}

UnixFileStream::~UnixFileStream() {
    close();
    if (mOwner) mOwner->release();
}

IBase* UnixFileStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream)
        return const_cast<INonlinearStream*>(static_cast<const INonlinearStream*>(this));
    if (iid == IID_IAsyncStream) return const_cast<IAsyncStream*>(static_cast<const IAsyncStream*>(this));
    if (iid == IID_IWriteErrorStream)
        return const_cast<IWriteErrorStream*>(static_cast<const IWriteErrorStream*>(this));
    return nullptr;
}

namespace {
// Times a file open while profiling is on.
class OpenTimer {
public:
    OpenTimer() : mTimed(profiler != nullptr && profiler->isEnabled()) {
        if (mTimed) profiler->startTimer(sTimer, "UnixFileSystem_open");
    }
    ~OpenTimer() {
        if (mTimed && profiler != nullptr) profiler->stopTimer(sTimer);
    }

private:
    static unsigned int sTimer;
    bool mTimed;
};
unsigned int OpenTimer::sTimer = Profiler::NoTimer;
}  // namespace

bool UnixFileStream::open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) {
    OpenTimer timer;
    close();
    mFileName = UnixFileSystem::fixFileName(name);
    if (loadStat) {
        ++loadStat->mFilesOpened;
        loadStat->setCurrentFile(mFileName);
    }
    mAccess = access;
    mFlags = flags;
    int oflags;
    switch (mode) {
        case Create: oflags = O_CREAT | O_TRUNC; break;
        case CreateNew: oflags = O_CREAT | O_EXCL; break;
        case Open: oflags = 0; break;
        case OpenOrCreate: oflags = O_CREAT; break;
        default: return false;
    }
    switch (access) {
        case Read: oflags |= O_RDONLY; break;
        case ReadWrite: oflags |= O_RDWR; break;
        case Write: oflags |= O_WRONLY; break;
        default: return false;
    }
    if (mode == Create && access == Write && (flags & OpenWritesInPlace) == 0) {
        // A created file replaces the old one whole when the writing ends.
        mReplacement = std::make_unique<FileReplacement>();
        mDescriptor = mReplacement->begin(mFileName) ? mReplacement->descriptor() : -1;
        if (mDescriptor == -1) mReplacement.reset();
        mPosition = mDescriptor != -1 ? 0 : -1;
        return mDescriptor != -1;
    }
    if (mode == Create || mode == CreateNew) {
        std::string parent = parentOf(mFileName);
        if (!parent.empty()) UnixFileSystem::createDirectory(parent);
    }
    mDescriptor = ::open(mFileName.c_str(), oflags | O_CLOEXEC, 0600);
    mPosition = mDescriptor != -1 ? 0 : -1;
    return mDescriptor != -1;
}

bool UnixFileStream::finishWriting() {
    bool whole = mWriteError == 0;
    if (mReplacement != nullptr) {
        if (mWriteError != 0) mReplacement->noteWriteError(mWriteError);
        whole = mReplacement->commit();
        mReplacement.reset();
        mDescriptor = -1;  // closed with the replacement
    }
    if (mDescriptor != -1) {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
    mPosition = -1;
    return whole;
}

void UnixFileStream::close() { finishWriting(); }

uint32_t UnixFileStream::read(void* buffer, uint32_t size) {
    if (size == 0) return 0;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "buffer != __null");
        return 0;
    }
    if (mAccess == Write) return 0;
    ssize_t n = ::read(mDescriptor, buffer, size);
    if (n <= 0) return 0;
    if (mPosition >= 0) mPosition += n;
    if (loadStat) {
        loadStat->mBytesRead += static_cast<uint32_t>(n);
        if (loadStat->mLoadCallback) loadStat->mLoadCallback();
    }
    return static_cast<uint32_t>(n);
}

uint32_t UnixFileStream::write(const void* buffer, uint32_t size) {
    if (size == 0) return 0;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "buffer != __null");
        return 0;
    }
    if (mAccess == Read) return 0;
    // A regular file takes a write in parts only when the disk fills or a signal comes between:
    // the rest is written on, and what does not go through is remembered for the closing writer.
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < size) {
        ssize_t n = ::write(mDescriptor, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            noteWriteError(n < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<uint32_t>(n);
    }
    if (mPosition >= 0) mPosition += done;
    return done;
}

bool UnixFileStream::seek(SeekOrigin origin, int offset) {
    // Reading the entries of an archive one after another mostly asks for the place the file
    // already is at; that costs no system call.
    if (origin == Begin && offset >= 0 && offset == mPosition) return true;
    int whence = origin == Begin ? SEEK_SET : origin == End ? SEEK_END : SEEK_CUR;
    off_t p = lseek(mDescriptor, offset, whence);
    if (p == static_cast<off_t>(-1)) return false;
    mPosition = p;
    return true;
}

uint32_t UnixFileStream::getPosition() {
    if (mPosition >= 0) return static_cast<uint32_t>(mPosition);
    off_t p = lseek(mDescriptor, 0, SEEK_CUR);
    return p < 0 ? 0 : static_cast<uint32_t>(p);
}

uint32_t UnixFileStream::getSize() {
    struct stat st;
    if (fstat(mDescriptor, &st) != 0) return 0;
    return static_cast<uint32_t>(st.st_size);
}

uint32_t UnixFileStream::getAvailableBytes() {
    uint32_t size = getSize();
    uint32_t pos = getPosition();
    return size > pos ? size - pos : 0;
}

IStream* UnixFileStream::clone() {
    auto* copy = new UnixFileStream(mOwner);
    // A file being replaced is read on where it is written.
    copy->open(mReplacement != nullptr ? mReplacement->temporaryName() : mFileName, Open, mAccess, mFlags);
    return static_cast<INonlinearStream*>(copy);
}

IAsyncResult* UnixFileStream::beginRead(void* buffer, uint32_t position, uint32_t size) {
    if (size == 0) return nullptr;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "buffer != __null");
        return nullptr;
    }
    if (mAccess == Write) return nullptr;
    ssize_t n = pread(mDescriptor, buffer, size, position);
    return n > 0 ? new UnixFileAsyncResult() : nullptr;
}

IAsyncResult* UnixFileStream::beginWrite(const void* buffer, uint32_t position, uint32_t size) {
    if (size == 0) return nullptr;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "buffer != __null");
        return nullptr;
    }
    if (mAccess == Read) return nullptr;
    ssize_t n = pwrite(mDescriptor, buffer, size, position);
    if (n < 0 || static_cast<size_t>(n) < size) noteWriteError(n < 0 ? errno : ENOSPC);
    return n > 0 ? new UnixFileAsyncResult() : nullptr;
}

uint32_t UnixFileStream::endRead(IAsyncResult* result) {
    if (result == nullptr) Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "result != __null");
    return 0;
}

uint32_t UnixFileStream::endWrite(IAsyncResult* result) {
    if (result == nullptr) Debug::constdebug(DTAssert, kUnixFileSystemSource, __LINE__, "result != __null");
    return 0;
}

}  // namespace vosk::zarn::io
