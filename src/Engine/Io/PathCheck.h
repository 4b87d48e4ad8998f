#pragma once
// Paths named by remote users. Lines that arrive over the remote console or through the game's
// remote admin run inside a RemoteRequestScope; while one is open, every command that reads,
// writes, copies, moves or deletes a file it was given checks the path with checkRemotePath, so a
// remote user stays inside the game folder (the working directory). Standard input and the
// scripts the server runs itself are not checked.
#include <string>

namespace vosk::zarn::io {

class RemoteRequestScope {
public:
    RemoteRequestScope();
    ~RemoteRequestScope();
    RemoteRequestScope(const RemoteRequestScope&) = delete;
    RemoteRequestScope& operator=(const RemoteRequestScope&) = delete;
};

// True while a line from a remote user is being executed.
bool isRemoteRequest();

// The name with each component that is missing as written replaced by the entry of its folder
// that matches ignoring ASCII case. Resolution stops at the first component that exists in no
// spelling; it and the ones after it keep the caller's spelling. A name that resolves completely
// is returned with its symbolic links resolved.
std::string resolveNameIgnoringCase(const std::string& name);

// Empty when the name alone keeps a path inside the folder it is taken relative to; otherwise why
// it does not: an absolute path, a drive letter, a ".." part (with either separator) or a control
// character. Nothing on disk is looked at.
std::string nameLeavesFolder(const std::string& path);

// Empty when the path stays inside the game folder; otherwise why it does not: an absolute path,
// a drive letter, a ".." part (with either separator), a control character, or a symbolic link
// that leads out.
std::string pathOutsideGameFolder(const std::string& path);
// The same for a path taken relative to `folder` (which need not exist yet) instead of the game
// folder.
std::string pathOutsideFolder(const std::string& path, const std::string& folder);

// For a command that names a file: outside a remote request, or for a path that stays inside
// the game folder, true. Otherwise a warning names the command, the path and the reason, and the
// answer is false: the command must then touch nothing.
bool checkRemotePath(const char* command, const std::string& path);

}  // namespace vosk::zarn::io
