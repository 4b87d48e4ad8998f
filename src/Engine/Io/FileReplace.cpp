#include "Engine/Io/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/PathCheck.h"

namespace vosk::zarn::io {

namespace {

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

FileReplacer gReplacer = nullptr;

}  // namespace

void setFileReplacer(FileReplacer replacer) { gReplacer = replacer; }

bool replaceFileContents(const std::string& pathIn, const std::string& text, FileAccessMode access) {
    if (gReplacer != nullptr) return gReplacer(pathIn, text, access);
    const std::string path = resolveNameIgnoringCase(pathIn);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string temporary = path + ".XXXXXX";

    const char* step = "cannot create a temporary file beside it";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);  // as the file layer creates folders
    int fd = ::mkstemp(temporary.data());
    bool ok = fd >= 0;
    if (ok) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        struct stat old {};
        mode_t mode = 0;
        if (access == FileAccessMode::Private) {
            mode = 0600;
        } else if (::stat(path.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode = 0600;  // as the file layer creates files
        }
        if (ok && ::fchmod(fd, mode) != 0) ok = false, step = "cannot set the permissions of the temporary file";
        if (ok && !writeAll(fd, text)) ok = false, step = "cannot write the text";
        if (ok && ::fsync(fd) != 0) ok = false, step = "cannot flush the text to the disk";
        if (::close(fd) != 0 && ok) ok = false, step = "cannot close the temporary file";
        if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false, step = "cannot rename the temporary file";
    }
    const int error = errno;
    if (!ok) {
        if (fd >= 0) ::unlink(temporary.c_str());
        streamWarning() << "Could not save \"" << escapeForLog(pathIn) << "\": " << step << " ("
                        << std::strerror(error) << "); the previous file is kept";
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace vosk::zarn::io
