// The module's script commands: "game.globalPredictionMode", the "networkableInfo" commands that
// define networkable infos and "NetworkableInfo.enableSpringFix".
#include <sstream>
#include <string>

#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoResource/IoModule.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/world-networkable/NetworkableInfo.h"
#include "engine/world-networkable/NetworkableInfoManager.h"
#include "engine/world-networkable/ObjTemplNetworkModule.h"
#include "engine/world-networkable/SpringNetworkable.h"

namespace vosk::zarn {

// A prediction mode is one of its four exact names; any other word is PMNone.
template <>
struct ConsoleType<io::PredictionMode> {
    static constexpr const char* name = "PredictionMode";
    static void parse(const std::string& text, io::PredictionMode& value) {
        // Extraction skips leading blanks and takes a single word, so " PMCubic x" gives PMCubic.
        // Empty text gives PMNone, not the previous value.
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(io::PredictionMode value) { return io::predictionModeText(value); }
};

}  // namespace vosk::zarn

namespace vosk::zarn::world {

// The list is a function-local static built on the first call, so command objects constructed
// during static initialisation find it ready whatever order the translation units start in.
std::list<ConsoleObject*>& networkableCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

bool hasNetworkManager() { return io::networkManager != nullptr; }
bool hasInfoManager() { return io::networkableInfoManager != nullptr; }
// The manager is tested first, so the short circuit keeps a null manager from being dereferenced.
bool hasActiveInfo() {
    return io::networkableInfoManager != nullptr && io::networkableInfoManager->getActiveNetworkableInfo() != nullptr;
}
// The target of the property commands, which run only while there is one.
io::INetworkableInfo* activeInfo() {
    // Nothing is checked here: callers rely on hasActiveInfo having held. The cast drops the const
    // of the manager's getter because the commands change the info.
    return const_cast<io::INetworkableInfo*>(io::networkableInfoManager->getActiveNetworkableInfo());
}

// Statics in one translation unit are constructed in order of declaration, so these defaults are
// in place before the property below is built.
SetConsoleClassDefaults sGameDefaults("Game", c_fullAccess);

// Both lambdas fetch the manager at each call rather than at registration, so it may be created
// later. The active test covers their unchecked dereference.
ConsoleProperty<io::PredictionMode> sGlobalPredictionMode(
    networkableCommandList(), "globalPredictionMode", [] { return io::networkManager->getGlobalPredictionMode(); },
    [](io::PredictionMode mode) { io::networkManager->setGlobalPredictionMode(mode); }, {.active = &hasNetworkManager});

// From here on the class is NetworkableInfo instead of Game, for the commands and the spring
// property alike. A new Game entry belongs above this line.
SetConsoleClassDefaults sInfoDefaults("NetworkableInfo", c_fullAccess);

ConsoleMethod<void(const std::string&)> sCreateNewInfo(networkableCommandList(), "createNewInfo",
                                                       [](const std::string& name) {
                                                           io::networkableInfoManager->createNewInfo(name);
                                                       },
                                                       {.active = &hasInfoManager});
ConsoleMethod<void(const std::string&)> sDeleteInfo(networkableCommandList(), "deleteInfo",
                                                    [](const std::string& name) {
                                                        io::networkableInfoManager->deleteInfo(name);
                                                    },
                                                    {.active = &hasInfoManager});
// A misspelt mode arrives as PMNone and overwrites the active info's mode instead of leaving it as
// it was.
ConsoleMethod<void(io::PredictionMode)> sSetPredictionMode(networkableCommandList(), "setPredictionMode",
                                                           [](io::PredictionMode mode) {
                                                               activeInfo()->setPredictionMode(mode);
                                                           },
                                                           {.active = &hasActiveInfo});
// NetworkableInfo caps the priority at 255, so 300 is kept as 255.
ConsoleMethod<void(float)> sSetBasePriority(networkableCommandList(), "setBasePriority",
                                            [](float priority) { activeInfo()->setBasePriority(priority); },
                                            {.active = &hasActiveInfo});
ConsoleMethod<void(bool)> sSetIsUnique(networkableCommandList(), "setIsUnique",
                                       [](bool unique) { activeInfo()->setIsUnique(unique); },
                                       {.active = &hasActiveInfo});
ConsoleMethod<void(bool)> sSetForceNetworkableId(networkableCommandList(), "setForceNetworkableId",
                                                 [](bool force) { activeInfo()->setForceNetworkableId(force); },
                                                 {.active = &hasActiveInfo});

// No active test is given because the flag is a static member, reachable with neither a manager
// nor an active info.
ConsoleProperty<bool> sEnableSpringFix(
    networkableCommandList(), "enableSpringFix", [] { return SpringNetworkable::globalUseSpringFix; },
    [](bool on) { SpringNetworkable::globalUseSpringFix = on; });

}  // namespace

}  // namespace vosk::zarn::world
