// Arbitrary text run as script lines of the strategic areas ("AIStrategicArea") and the landing
// zones ("AILandingZone"), any words and numbers: the registry must refuse what it cannot hold.
// Then the areas are saved, the saved script is run on emptied areas and zones and saved again:
// both texts must be equal, since a saved script rebuilds what it was saved from.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "AI/Module/AIConsole.h"
#include "AI/Module/AIModule.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../ScriptLines.h"

using namespace vosk;

namespace {

constexpr int MaxInputLines = 64;

void runLines(const std::string& text) {
    zarn::io::OldConsole console;
    console.setEchoErrors(false);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string result;
        console.executeLine(line + "\n", result, false, false, false, false, false);
    }
}

void emptyAreas() {
    if (auto* areas = qv::ai::AIStrategicObjectManager::getInstance()) areas->reset();
    if (auto* zones = qv::ai::AILandingZoneManager::getInstance()) zones->reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        zarn::setChannelStream(&sink);
        zarn::mainConsoleObjects.registerConsoleObjects(qv::ai::aiCommandList());
        // A "saveAll" among the lines writes nowhere.
        zarn::io::setFileReplacer([](const std::string&, const std::string&, zarn::io::FileAccessMode) { return true; });
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::lengthOfLines(data, size, MaxInputLines);
    emptyAreas();
    runLines(std::string(reinterpret_cast<const char*>(data), length));
    const std::string saved = qv::ai::AIConsole::strategicAreasScript();
    emptyAreas();
    runLines(saved);
    if (const std::string again = qv::ai::AIConsole::strategicAreasScript(); again != saved) {
        fprintf(stderr, "FIRST\n%s\nSECOND\n%s\n", saved.c_str(), again.c_str());
        std::abort();
    }
    emptyAreas();
    static_cast<std::ostringstream&>(zarn::channelStream()).str(std::string());
    zarn::Debug::flushPending();
    return 0;
}
