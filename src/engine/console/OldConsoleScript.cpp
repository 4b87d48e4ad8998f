// Running and including script files.
#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "engine/console/OldConsole.h"

namespace vosk::zarn::io {

// Adds the default extension only if the name has no dot anywhere, folder parts included. With
// relative paths on and the working path "maps/", running "init" gives "maps/init.con", while
// "/init" skips the working path and gives "init.con".
std::string resolveScriptName(const Console& console, const std::string& fileName, bool isRun) {
    std::string name = fileName;
    if (name.find('.') == std::string::npos) name += isRun ? ".con" : ".inc";
    if (console.getUseRelativePaths()) {
        if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
            name.erase(0, 1);
        else
            name = console.getWorkingPath() + name;
    }
    // Done last so that the working path joined on above is covered as well.
    fixPathDelimiters(name, '/');
    return name;
}

bool OldConsole::run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
                     const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
                     const std::string& a8, std::string& result) {
    // Packs the arguments into the array of exactly eight that runScript expects.
    const std::string args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    return runScript(true, fileName, args, result);
}

bool OldConsole::include(const std::string& fileName, const std::string& a1, const std::string& a2,
                         const std::string& a3, const std::string& a4, const std::string& a5, const std::string& a6,
                         const std::string& a7, const std::string& a8, std::string& result) {
    const std::string args[8] = {a1, a2, a3, a4, a5, a6, a7, a8};
    return runScript(false, fileName, args, result);
}

// Resolves and checks the name, reads the text, executes it in its own script context and then
// puts the caller's context back. True means that the file was read, even if empty; it says
// nothing about whether the single lines succeeded.
bool OldConsole::runScript(bool isRun, const std::string& fileName, const std::string* scriptArgs,
                           std::string& result) {
    static unsigned int runTimer = Profiler::NoTimer;
    static unsigned int includeTimer = Profiler::NoTimer;
    ScopedProfilerTimer timer(isRun ? runTimer : includeTimer, isRun ? "OldConsole_run" : "OldConsole_include");

    const std::string name = resolveScriptName(*this, fileName, isRun);

    // Tests the resolved name, since the working path decides where the file really lies.
    if (!checkRemotePath(isRun ? "run" : "include", name)) {
        result = "Could not open file: " + name + "! The path leaves the game folder.";
        return false;
    }

    // A script that runs itself, directly or through others, would never end.
    if (mScriptNesting >= MaxScriptNesting) {
        result = "Could not open file: " + name + "! Max script nesting depth has been reached!";
        streamWarning() << "Couldn't open console script \"" << name << "\"";
        return false;
    }
    // Only an outermost run resets the count, so the limit covers everything started beneath it.
    if (mScriptNesting == 0) mRecursiveRuns = 0;
    // The file lookup ignores case, and so does the question whether the script is running.
    const bool running = std::any_of(mActiveScripts.begin(), mActiveScripts.end(),
                                     [&](const std::string& active) { return compareIgnoreCase(active, name) == 0; });
    // The order matters: only a script already running is counted. The 1024th such run still
    // passes and the 1025th is refused.
    if (running && ++mRecursiveRuns > MaxRecursiveRuns) {
        result = "Could not open file: " + name + "! Max number of runs of a running script has been reached!";
        if (mRecursiveRuns == MaxRecursiveRuns + 1)  // said once: the refusals that follow are many
            streamWarning() << "Couldn't open console script \"" << name << "\": it ran itself " << MaxRecursiveRuns
                            << " times";
        return false;
    }

    std::string text;
    const ScriptRead read = readScriptText(name, text, result);
    if (read == SRNotOpened) return false;
    // Read by the access check in commandPath; an include leaves it as it was.
    if (isRun) mScriptFromArchive = FileManager::mOpenArchive;
    if (read == SRNotRead) return false;
    // An empty script succeeds here, before a level is opened or any context is changed.
    if (read == SREmpty) return true;

    // Only a run opens a level; an include works in the caller's level. The depth is noted so that
    // the end can return to it whatever the script did.
    const int startDepth = mDepth;
    if (isRun) incDepth();  // at the deepest level the script shares the current one

    // These are copies because the script, and others it starts, overwrite the members.
    const std::string savedFile = mCurrentFile;
    const std::string savedWorkingPath = mWorkingPath;
    const std::string savedWorkingFile = mWorkingFile;
    const int savedLineNumber = mLineNumber;
    mCurrentFile = name;
    mLineNumber = 0;
    if (mUseRelativePaths) {
        // Keeps the slash, so that names can be appended directly: "maps/a/init.con" gives
        // "maps/a/", and scripts started from there are found relative to it. A name without a
        // folder gives an empty path.
        size_t slash = name.rfind('/');
        if (slash == std::string::npos) slash = name.rfind('\\');
        mWorkingPath = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    }
    mWorkingFile = name;

    // Comes after incDepth so that a run's arguments belong to its own level rather than the
    // caller's.
    addScriptArguments(scriptArgs);

    // The nesting count and the list of active scripts must rise and fall together around the
    // execution; a leftover entry would make later runs of that script count as recursive.
    ++mScriptNesting;
    mActiveScripts.push_back(name);
    std::string lineResults;
    executeLine(text, lineResults, false, false, false, false, true);
    mActiveScripts.pop_back();
    --mScriptNesting;

    // Has to happen before the levels are closed below, while the script's own variables still
    // exist.
    exchangeVariable("v_result", result);

    mWorkingPath = savedWorkingPath;
    mWorkingFile = savedWorkingFile;
    mCurrentFile = savedFile;
    mLineNumber = savedLineNumber;
    // A loop, since the script may have left more than one level open. If the run shared the
    // deepest level, the depth never rose and nothing is closed.
    if (isRun)
        while (mDepth > startDepth) decDepth();
    return true;
}

}  // namespace vosk::zarn::io
