// The game layer's script commands that reach the start-up object: mod paths, the current
// custom game, the settings folder and the debug switches.
#include <list>
#include <string>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/AdminCommands.h"
#include "RERiruVodOrez/HostingCommands.h"
#include "RERiruVodOrez/QVModule.h"
#include "Server/Setup.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Offers script commands that read and change the start-up object, and registers them when the
// module starts. Each binding adds itself to one list while the program's static objects are
// built; Module::init later hands that list to the console registry, followed by the hosting and
// admin commands. The list must stay above the bindings, because objects in a source file are
// constructed from top to bottom. The callbacks look up the global Setup pointer at the time of
// the call, so the commands can be built before a Setup exists.
std::list<zarn::ConsoleObject*> gGameCommands;

// Each command acts on the one Setup object and does nothing while there is none.
template <class T>
T fromSetup(T (*read)(Setup&)) {
    // Without a Setup the result is T{}, here an empty string or false. Callers must spell out T,
    // as in fromSetup<bool>, because it cannot be deduced from a lambda.
    return setup ? read(*setup) : T{};
}

// Must stand before the commands it applies to: they name no class or access themselves.
zarn::SetConsoleClassDefaults sGameClassDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void(const std::string&)> sAddModPath(gGameCommands, "addModPath", [](const std::string& path) {
    if (setup) setup->addModPath(path);
});
ConsoleMethod<void(const std::string&)> sAddLanguageRunTimeDirectory(
    gGameCommands, "addLanguageRunTimeDirectory", [](const std::string& path) {
        if (setup) setup->addLanguageRunTimeDirectory(path);
    });
ConsoleMethod<void(const std::string&, const std::string&)> sAddModServerInfoIcon(
    gGameCommands, "addModServerInfoIcon", [](const std::string& id, const std::string& icon) {
        if (setup) setup->addModServerInfoIcon(id, icon);
    });

ConsoleProperty<std::string> sCustomGameName(
    gGameCommands, "customGameName", [] { return fromSetup<std::string>([](Setup& s) { return s.getCustomGameName(); }); },
    [](std::string v) {
        if (setup) setup->setCustomGameName(v);
    });
ConsoleProperty<std::string> sCustomGameVersion(
    gGameCommands, "customGameVersion",
    [] { return fromSetup<std::string>([](Setup& s) { return s.getCustomGameVersion(); }); },
    [](std::string v) {
        if (setup) setup->setCustomGameVersion(v);
    });
ConsoleProperty<std::string> sCustomGameUrl(
    gGameCommands, "customGameUrl", [] { return fromSetup<std::string>([](Setup& s) { return s.getCustomGameUrl(); }); },
    [](std::string v) {
        if (setup) setup->setCustomGameUrl(v);
    });
ConsoleProperty<std::string> sCustomGameInfo(
    gGameCommands, "customGameInfo", [] { return fromSetup<std::string>([](Setup& s) { return s.getCustomGameInfo(); }); },
    [](std::string v) {
        if (setup) setup->setCustomGameInfo(v);
    });
ConsoleProperty<std::string> sSettingsPath(
    gGameCommands, "settingsPath", [] { return fromSetup<std::string>([](Setup& s) { return s.getSettingsPath(); }); },
    [](std::string v) {
        if (setup) setup->setSettingsPath(v);
    });
ConsoleProperty<bool> sDebugCallbackDisabled(
    gGameCommands, "debugCallbackDisabled", [] { return fromSetup<bool>([](Setup& s) { return s.mDebugCallbackDisabled; }); },
    [](bool v) {
        if (!setup) return;
        // Written before the flag changes, so the notice goes out under the old setting. Turning
        // the flag off again writes nothing.
        if (v) zarn::streamDebug() << "*** TURNING OFF DEBUG OUTPUT ***";
        setup->mDebugCallbackDisabled = v;
    });

// From here on the class is Console, though the command below still joins the same list and is
// registered with the Game ones.
zarn::SetConsoleClassDefaults sConsoleClassDefaults("Console", zarn::c_fullAccess);

ConsoleProperty<bool> sDebugOutputOnlyToFile(
    gGameCommands, "debugOutputOnlyToFile",
    [] { return fromSetup<bool>([](Setup& s) { return s.mDebugOutputOnlyToFile; }); },
    [](bool v) {
        if (setup) setup->mDebugOutputOnlyToFile = v;
    });

}  // namespace

bool Module::init() {
    // The list is complete by now, since static construction in this file ends before any of its
    // functions is called from the running program.
    zarn::mainConsoleObjects.registerConsoleObjects(gGameCommands);
    registerHostingCommands();
    registerAdminCommands();
    return true;
}

}  // namespace vosk::qv
