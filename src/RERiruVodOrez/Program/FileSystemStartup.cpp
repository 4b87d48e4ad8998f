// File system start-up, mod paths, archives and the server's log files.
#include <netdb.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "RERiruVodOrez/Program/EngineHooks.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

namespace {

// The archives mounted from every mod path, in mount order.
const char* const kBaseArchives[] = {"shaders.zpk",  "objects.zpk",          "animations.zpk",   "font.zpk",
                                     "treeMesh.zpk", "texture_001.zpk",      "texture.zpk",      "sound_001.zpk",
                                     "sound.zpk",    "standardMesh_001.zpk", "standardMesh.zpk", "ai.zpk",
                                     "aiMeshes.zpk", "menu_001.zpk",         "Korrin/game.zpk"};

using FileSystemPtr = zarn::SmartItf<zarn::io::IFileSystem, &zarn::io::IID_IFileSystem>;
using ArchiveHandlerPtr = zarn::SmartItf<zarn::io::IArchiveHandler, &zarn::io::IID_IArchiveHandler>;

// Returns the resolver's name for this machine. The buffer is static and starts zeroed, so a
// failed first call returns an empty string and a later failed call returns the name found before;
// ok is what tells success from failure.
std::string lookUpHostName(bool& ok) {
    static char buffer[4096];
    ok = false;
    char name[4096] = {};
    // The limit of 4095 leaves the last byte for the terminator, which gethostname need not write
    // when it cuts a name short.
    if (gethostname(name, 4095) == 0) {
        name[4095] = '\0';
        // gethostbyname answers with storage that its next call may overwrite, hence the copy into
        // the buffer.
        if (struct hostent* entry = gethostbyname(name); entry != nullptr && entry->h_name != nullptr) {
            std::strncpy(buffer, entry->h_name, 4095);
            buffer[4095] = '\0';
            ok = true;
        }
    }
    return buffer;
}

}  // namespace

// The script lies directly in the current mod's folder. A mod path that ends in a slash gives a
// double one, so "Mods/abc/" first becomes "Mods/abc//init.con" and leaves as "Mods/abc/init.con".
std::string Setup::getModInitScriptPath() const {
    std::string path = zarn::formatString("%s/init.con", mCurrentModPath.c_str());
    // Searching from the start after each replacement also reduces longer runs: "a///b" becomes
    // "a//b", then "a/b". Each pass shortens the path by one character, so the loop ends.
    for (size_t pos = path.find("//"); pos != std::string::npos; pos = path.find("//")) path.replace(pos, 2, "/");
    return path;
}

// The order matters: file system and archive handler first, then the logs, then the init script,
// and the mod paths last. Only a missing file manager returns false; a missing init script ends
// the process instead.
bool Setup::initFileSystem() {
    zarn::io::IFileManager* fm = zarn::io::fileManager;
    if (fm == nullptr) {
        zarn::streamError() << "No file manager";
        return false;
    }
    {
        FileSystemPtr fs;
        if (fs.create(zarn::io::CID_UnixFileSystem)) fm->setBaseSystem(fs.get());
        ArchiveHandlerPtr handler;
        if (handler.create(zarn::io::CID_FlatArchiveHandler)) fm->addArchiveHandler(handler.get());
    }

    bool ok = false;
    // A failed lookup is reported but does not stop the start. The name is needed before the logs
    // open because both file names contain it.
    mHostName = lookUpHostName(ok);
    if (!ok) zarn::streamError() << "Unable to retrive computername";

    mDebugLogName = "Debug_" + mHostName + ".log";
    // The logs grow while the server runs: written where they lie.
    mDebugLog->open(mCurrentModPath + "Logs/" + mDebugLogName, zarn::io::Create, zarn::io::Write,
                    zarn::io::OpenWritesInPlace);
    mQvLogName = "QvLog_" + mHostName + ".log";
    mQvLog->open(mCurrentModPath + "Logs/" + mQvLogName, zarn::io::Create, zarn::io::Write,
                 zarn::io::OpenWritesInPlace);

    // These lines follow the opening of the logs because addLogEntry and addPureLogEntry drop text
    // while their file is closed.
    zarn::streamDebug() << qvVersion;
    zarn::streamDebug() << "Running on computer " << mHostName;
    zarn::streamLog() << "Version " << Game::getVersionNumber() << " " << qvVersion;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 103 and 8 print as 2003/09.
    zarn::formatLog("Log created %04d/%02d/%02d:%02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min);
    zarn::streamLog() << "--------------------------\n";

    std::string initScript = getModInitScriptPath();
    if (!fm->fileExists(initScript)) {
        zarn::streamError() << "Couldn't find: " << initScript << " - Please check your working directory!";
        // Flushed before the exit so that the reason is written out before the process ends.
        zarn::flushOutput();
        std::exit(kExitNotServing);
    }
    runScript(initScript);

    // Comes after the script run, so that paths the script adds through addModPath are in the list
    // handed over.
    fm->setModPaths(std::list<std::string>(mModPaths.begin(), mModPaths.end()));
    return true;
}

// While custom games are being collected, a path only goes into the record being filled, and
// neither the active mod paths nor the locale change. Otherwise it becomes active and its lexicon
// is loaded at once. The path must end in a slash, as file names are appended directly:
// "Mods/abc/" gives "Mods/abc/lexiconAll.dat".
void Setup::addModPath(const std::string& path) {
    if (mCollectingCustomGames) {
        mCustomGame.modPaths.push_back(path);
        return;
    }
    mModPaths.push_back(path);
    loadModLexicon(path + "lexiconAll.dat");
}

// Replaces the whole set of mounted archives: the old ones are cleared, then the base archives of
// the given custom game are added path by path.
void Setup::loadArchives(const std::string& customGameId) {
    zarn::io::IFileManager* fm = zarn::io::fileManager;
    if (fm == nullptr) return;
    fm->clearArchives();

    // Copies: running scripts may change the custom games while the archives are mounted.
    std::list<std::string> paths = getCustomGame(customGameId).modPaths;
    for (const std::string& path : paths) {
        std::string folder = path + "Archives/";
        zarn::streamWarning() << "path to load archives from: " << folder;
        for (const char* archive : kBaseArchives) fm->addArchive(folder, archive);
    }
    // The menu archive and the level directory come from the custom game being played, whichever
    // id was passed in. They are added after all the base archives.
    std::list<std::string> ownPaths = getCustomGame(mCustomGame.id).modPaths;
    for (const std::string& path : ownPaths) {
        std::string folder = path + "Archives/";
        fm->addArchive(folder, "menu.zpk");
        fm->addMergeDirectory(folder, "Korrin/Levels/");
    }
    zarn::flushOutput();
}

// ---- Log files ----

void Setup::addLogEntry(const std::string& text) {
    // Text that arrives before the log is open, or while it is closed, is dropped.
    if (mDebugLog && mDebugLog->isOpen()) mDebugLog->write(text);
}

void Setup::addPureLogEntry(const std::string& text) {
    if (mQvLog && mQvLog->isOpen()) mQvLog->write(text);
}

// Moves both logs to names built from the given one and goes on writing at their ends. With the
// name "abc" they become Log_abc.log and Debug_abc.log. Both File objects must exist, as they are
// used without a null test.
void Setup::renameAndReOpenPureLog(const std::string& name) {
    struct Log {
        const char* prefix;
        zarn::io::File* file;
        std::string* currentName;
    };
    // The first log starts out with the prefix QvLog_, so it is renamed even when the name equals
    // the host name. With host and name both "srv1", QvLog_srv1.log becomes Log_srv1.log, while
    // Debug_srv1.log stays as it is.
    const Log logs[] = {{"Log_", mQvLog.get(), &mQvLogName}, {"Debug_", mDebugLog.get(), &mDebugLogName}};
    zarn::io::IFileManager* fm = zarn::io::fileManager;
    for (const Log& log : logs) {
        std::string newName = std::string(log.prefix) + name + ".log";
        if (fm == nullptr || !log.file->isOpen()) continue;
        std::string folder = mCurrentModPath + "Logs/";
        if (newName == *log.currentName) continue;  // already under that name: keep writing
        // Closed before the move, since the file is opened again under its new name below.
        log.file->close();
        std::string target = folder + newName;
        // An earlier log of the same name is removed to free the name for the move.
        if (fm->fileExists(target)) fm->deleteFile(target);
        if (!fm->moveFile(folder + *log.currentName, target)) continue;
        *log.currentName = newName;
        // Opens the moved file as an existing one, then seeks to the end so that new entries
        // follow the old ones instead of overwriting them.
        if (log.file->open(folder + *log.currentName, zarn::io::Open, zarn::io::Write, 0))
            log.file->seek(zarn::io::End, 0);
    }
}

// ---- Debug routing ----

void debugCallback(zarn::DebugType type, const std::string& module, const std::string&, int line,
                   const std::string& expression, const std::string& message, const std::string& path) {
    // Indexed with the debug type, so the order here must follow the enum's values 0 to 5. The
    // range test below keeps other values out of the table.
    static const char* const kTypeNames[] = {"Debug", "Info", "Warning", "Assert", "Error", "Log"};
    Setup* s = setup;
    if (s == nullptr || type < 0 || type > 5) return;
    // When the callback is disabled, these four types are discarded entirely, while asserts and
    // errors still get through.
    bool quiet = type == zarn::DTDebug || type == zarn::DTInfo || type == zarn::DTWarning || type == zarn::DTLog;
    if (s->mDebugCallbackDisabled && quiet) return;

    // A warning from module geom reads "a.cpp(12): Warning: geom: text". Asserts also carry the
    // failed expression in brackets before the message.
    std::string text = path + "(" + std::to_string(line) + "): " + kTypeNames[type] + ": " + module + ": ";
    if (type == zarn::DTAssert) text += "(" + expression + ") ";
    text += message + "\n";

    // The error stream takes precedence and stderr is the fallback when none is set. The file-only
    // switch silences both but not the logs below.
    if (!s->mDebugOutputOnlyToFile && s->mErrorStream != nullptr) {
        *s->mErrorStream << text << '\n';
    } else if (!s->mDebugOutputOnlyToFile) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    // Log messages go to the pure log without the prefix; every other type goes to the debug log
    // with it.
    if (type == zarn::DTLog)
        s->addPureLogEntry(message + "\n");
    else
        s->addLogEntry(text);

    // The in-game console gets warnings with a tag and infos as bare text, while debug and log
    // lines stay out of it.
    switch (type) {
        case zarn::DTWarning:
            consoleOutput(std::string(kTypeNames[type]) + "[" + module + "] : " + message + "\n");
            break;
        case zarn::DTInfo: consoleOutput(message + "\n"); break;
        case zarn::DTAssert:
        case zarn::DTError:
            zarn::printStub("debug assertion failure handler", "RERiruVodOrez/Program/FileSystemStartup.cpp", __LINE__);
            break;
        default: break;
    }
}

}  // namespace vosk::qv
