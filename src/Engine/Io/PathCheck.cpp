/*
 * Decides whether a path given by a remote user stays inside a folder, and finds files whose names
 * differ only in case. A check runs in two stages: the text of the name is tested first, then the
 * path is resolved on disk and compared with the resolved folder. Refusals travel as a reason
 * string, where empty means accepted, and checkRemotePath turns them into a warning and false.
 * Checks apply only while a RemoteRequestScope is open.
 */
#include "Engine/Io/PathCheck.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn::io {

namespace {

// A counter and not a flag, so scopes can nest: with two open, closing the inner one leaves 1 and
// the request still counts as remote.
int gRemoteDepth = 0;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// True when `inner` is `outer` or lies below it (both absolute and normalised).
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the trailing empty part of a path that ends in "/"
        // Whole components are compared, so "/game2" is not within "/game", as a plain text prefix
        // test would have it.
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

}  // namespace

RemoteRequestScope::RemoteRequestScope() { ++gRemoteDepth; }
RemoteRequestScope::~RemoteRequestScope() { --gRemoteDepth; }

bool isRemoteRequest() { return gRemoteDepth > 0; }

std::string resolveNameIgnoringCase(const std::string& nameIn) {
    std::string name = getFixPathDelimiters(nameIn, '/');
    // A name that exists as spelled returns here with its links unresolved, and a relative one
    // stays relative.
    if (exists(name)) return name;
    bool addedDot = name.empty() || name[0] != '/';
    // The prefix gives the first component a folder to search, "./". An empty name becomes "./"
    // and ends up as the working directory.
    std::string work = addedDot ? "./" + name : name;
    size_t start = addedDot ? 2 : 1;
    bool complete = true;
    while (start <= work.size()) {
        size_t end = work.find('/', start);
        if (end == std::string::npos) end = work.size();
        if (end > start && !exists(work.substr(0, end))) {
            std::string folder = work.substr(0, start);
            std::string component = work.substr(start, end - start);
            bool found = false;
            if (DIR* dir = opendir(folder.c_str())) {
                while (struct dirent* entry = readdir(dir)) {
                    // The length test matters for a component with an embedded zero byte, where
                    // strcasecmp stops early. Equal lengths also keep `end` valid after the
                    // replacement. If several entries match, the first one readdir returns wins.
                    if (strcasecmp(entry->d_name, component.c_str()) == 0 &&
                        std::strlen(entry->d_name) == component.size()) {
                        work.replace(start, component.size(), entry->d_name);
                        found = true;
                        break;
                    }
                }
                closedir(dir);
            }
            if (!found) {
                complete = false;
                break;
            }
        }
        start = end + 1;
    }
    if (!complete) {
        if (addedDot) work.erase(0, 2);
        return work;
    }
    char resolved[PATH_MAX];
    if (realpath(work.c_str(), resolved) != nullptr) return resolved;
    return work;
}

std::string nameLeavesFolder(const std::string& path) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return "it holds a control character";
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return "it is an absolute path";
    if (path.size() >= 2 && path[1] == ':') return "it names a drive";
    std::string parts = getFixPathDelimiters(path, '/');
    size_t start = 0;
    while (start <= parts.size()) {
        size_t end = parts.find('/', start);
        if (end == std::string::npos) end = parts.size();
        // Only a whole ".." component is refused: "a..b" passes, while "a/../b" is refused even
        // though it would end up inside.
        if (parts.compare(start, end - start, "..") == 0 && end - start == 2) return "it climbs out with \"..\"";
        start = end + 1;
    }
    return std::string();
}

std::string pathOutsideFolder(const std::string& path, const std::string& folder) {
    // Must come first: joining an absolute path to root below would discard root.
    if (std::string reason = nameLeavesFolder(path); !reason.empty()) return reason;

    // What the file layer would open, with the links of the parts that exist followed.
    std::string parts = getFixPathDelimiters(path, '/');
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return "the folder cannot be resolved";
    // Case is resolved before links are followed; otherwise a link spelled in another case would
    // look like a missing name and its target would go unnoticed.
    fs::path target = fs::weakly_canonical(resolveNameIgnoringCase((root / parts).string()), ec);
    if (ec) return "it cannot be resolved";
    if (!isWithin(target, root)) return "a symbolic link leads out of the folder";
    return std::string();
}

std::string pathOutsideGameFolder(const std::string& path) { return pathOutsideFolder(path, "."); }

bool checkRemotePath(const char* command, const std::string& path) {
    if (!isRemoteRequest()) return true;
    std::string reason = pathOutsideGameFolder(path);
    if (reason.empty()) return true;
    // The path is escaped because a refused one may hold control characters, which would otherwise
    // reach the log.
    streamWarning() << command << ": path \"" << escapeForLog(path) << "\" refused for a remote user: " << reason
                    << "; it must stay inside the game folder";
    return false;
}

}  // namespace vosk::zarn::io
