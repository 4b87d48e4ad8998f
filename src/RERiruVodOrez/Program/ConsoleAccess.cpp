/*
 * Wraps the global console pointers so that callers need no null test of their own. Without a main
 * console, running a script reports false and the other calls leave it at that; the exit callback
 * goes to whichever of the two consoles exist.
 */
#include "RERiruVodOrez/Program/ConsoleAccess.h"

#include "engine/console/Console.h"

namespace vosk::qv {

bool runScript(const std::string& path) {
    if (zarn::io::mainConsole == nullptr) return false;
    std::string result;
    const std::string e;
    return zarn::io::mainConsole->run(path, e, e, e, e, e, e, e, e, result);
}

void executeConsoleLine(const std::string& line, std::string& output) {
    // Cleared first, so no old text is left when there is no console.
    output.clear();
    if (zarn::io::mainConsole) zarn::io::mainConsole->executeLine(line, output, true, true, false, true, false);
}

void consoleOutput(const std::string& text) {
    if (zarn::io::mainConsole) zarn::io::mainConsole->output(text);
}

void setConsoleUseRelativePaths(bool on) {
    if (zarn::io::mainConsole) zarn::io::mainConsole->setUseRelativePaths(on);
}

void setConsoleExitCallback(void (*callback)()) {
    if (zarn::io::mainConsole) zarn::io::mainConsole->setExitCallBack(callback);
    if (zarn::io::remoteConsole) zarn::io::remoteConsole->setExitCallBack(callback);
}

}  // namespace vosk::qv
