// The Console commands of the engine speed, the world size, the debug output and the on-screen
// statistics, and the Sound settings.
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::qv {

// Console commands are split over two lists, matching the two access levels they are registered
// with below; Sound has its own. All three precede the commands because the constructors take
// them, and initialization follows the order of definition.
BindingList consoleFullCommands;
BindingList consoleEndUserCommands;
BindingList soundCommands;

namespace {

using zarn::ConsoleProperty;
using zarn::Vec3;

// ---- Console, full access ----
zarn::SetConsoleClassDefaults sConsoleFullDefaults("Console", zarn::c_fullAccess);

// Setup is reached through a global pointer that the lambdas do not test. kSetupTest is the
// condition for that, so a command that uses setup needs it too.
ConsoleProperty<float> sEngineSpeed(
    consoleFullCommands, "engineSpeed", [] { return setup->getEngineSpeed(); },
    [](float v) { setup->setEngineSpeed(v); }, kSetupTest);
ConsoleProperty<int> sWorldSize(
    consoleFullCommands, "worldsize", [] { return setup->getWorldSize(); }, [](int v) { setup->setWorldSize(v); },
    kSetupTest);
// Stored straight into Setup's field, whereas the two properties above go through setters.
ConsoleProperty<bool> sDebugOutputOnlyToFile(
    consoleFullCommands, "debugOutputOnlyToFile", [] { return setup->mDebugOutputOnlyToFile; },
    [](bool v) { setup->mDebugOutputOnlyToFile = v; }, kSetupTest);

// ---- Console, end-user access ----
zarn::SetConsoleClassDefaults sConsoleEndUserDefaults("Console", zarn::c_endUserAccess);

// Gets end-user access from the defaults object just above. Moving a command across that object
// changes who may use it, so its position matters as much as its list.
ConsoleProperty<bool> sShowFPS(
    consoleEndUserCommands, "showFPS", [] { return setup->getShowFPS(); }, [](bool v) { setup->setShowFPS(v); },
    kSetupTest);
// The display object's flags: never active on the server.
ConsoleProperty<bool> sShowClientPredictionStatus(
    consoleEndUserCommands, "showClientPredictionStatus", [] { return false; }, [](bool) {}, kClientDisplayTest);
// Holds no state: reading gives false and a written value is discarded, unlike showFPS, whose
// value Setup keeps.
ConsoleProperty<bool> sDrawFpsGraph(
    consoleEndUserCommands, "drawFpsGraph", [] { return false; }, [](bool) {}, kClientDisplayTest);
ConsoleProperty<bool> sShowStats(
    consoleEndUserCommands, "showStats", [] { return setup->getShowStats(); }, [](bool v) { setup->setShowStats(v); },
    kSetupTest);
ConsoleProperty<bool> sShowNetGraph(
    consoleEndUserCommands, "showNetGraph", [] { return setup->getShowNetGraph(); },
    [](bool v) { setup->setShowNetGraph(v); }, kSetupTest);

// ---- Sound ----
zarn::SetConsoleClassDefaults sSoundDefaults("Sound", zarn::c_fullAccess);

// Returns a reference, so the setters below change Setup's own sound settings and not a copy. It
// reads setup on each call without a null test, which is why the Sound commands carry kSetupTest.
SoundSetup& sound() { return setup->mSoundSetup; }

ConsoleProperty<bool> sShowSoundInfo(
    soundCommands, "showSoundInfo", [] { return sound().getShowSoundInfo(); },
    [](bool v) { sound().setShowSoundInfo(v); }, kSetupTest);
ConsoleProperty<bool> sDrawSoundObjects(
    soundCommands, "drawSoundObjects", [] { return sound().getDrawSoundObjects(); },
    [](bool v) { sound().setDrawSoundObjects(v); }, kSetupTest);
// Separate from soundStreamUpdateFrequency at the end of the list: each has its own getter and
// setter, and setting one here does not touch the other.
ConsoleProperty<float> sUpdateFrequency(
    soundCommands, "updateFrequency", [] { return sound().getSoundUpdateFrequency(); },
    [](float v) { sound().setSoundUpdateFrequency(v); }, kSetupTest);
ConsoleProperty<int> sSoundBufferCacheSize(
    soundCommands, "soundBufferCacheSize", [] { return sound().getSoundBufferCacheSize(); },
    [](int v) { sound().setSoundBufferCacheSize(v); }, kSetupTest);
// One Vec3 carries three numbers, so they are read and replaced together; changing a single
// component means giving all three again. The next two properties work the same way.
ConsoleProperty<Vec3> sReserve2dMonoChans(
    soundCommands, "reserve2dMonoChans", [] { return sound().getReserve2dMonoChans(); },
    [](Vec3 v) { sound().setReserve2dMonoChans(v); }, kSetupTest);
ConsoleProperty<Vec3> sReserve2dStereoChans(
    soundCommands, "reserve2dStereoChans", [] { return sound().getReserve2dStereoChans(); },
    [](Vec3 v) { sound().setReserve2dStereoChans(v); }, kSetupTest);
ConsoleProperty<Vec3> sRelaxHwReservations(
    soundCommands, "relaxHwReservations", [] { return sound().getRelaxHwReservations(); },
    [](Vec3 v) { sound().setRelaxHwReservations(v); }, kSetupTest);
ConsoleProperty<int> sSoundStreamUpdateFrequency(
    soundCommands, "soundStreamUpdateFrequency", [] { return sound().getSoundStreamUpdateFrequency(); },
    [](int v) { sound().setSoundStreamUpdateFrequency(v); }, kSetupTest);

}  // namespace

}  // namespace vosk::qv
