// Arbitrary text run as script lines of the strategic areas ("AIStrategicArea"), the landing
// zones ("AILandingZone") and the settings' vehicle groups, any words and numbers: the registry
// must refuse what it cannot hold. Then the areas are saved, the AI is made anew with the same
// vehicle types, the saved script is run and saved again: both texts must be equal, since a saved
// script rebuilds what it was saved from. The vehicle types come from the settings' own script,
// which the saved one never holds: here four fixed ones (none for an input that begins with '#'),
// and the input's lines that would set or drop them are left out. Two search maps take every
// order position.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>

#include "AI/IAIPathfinding.h"
#include "AI/IAISettingsModifier.h"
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

// Whether a line would set the vehicle types or make the AI anew.
bool setsTypesOrLifecycle(std::string line) {
    for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"setvehicle", "setnvehicles", "ai.kill", "ai.reset", "ai.init"})
        if (line.find(word) != std::string::npos) return true;
    return false;
}

void runLines(const std::string& text) {
    zarn::io::OldConsole console;
    console.setEchoErrors(false);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (setsTypesOrLifecycle(line)) continue;
        std::string result;
        console.executeLine(line + "\n", result, false, false, false, false, false);
    }
}

// A fresh AI, with the vehicle types of the level's settings.
void freshAI(bool withTypes) {
    qv::ai::Module::reset();
    qv::ai::IAISettingsModifier* settings = qv::ai::IAISettingsModifier::instance;
    if (!withTypes || settings == nullptr) return;
    settings->setNVehiclesTypes(4);
    int type = 0;
    for (const char* name : {"Soldier", "Jeep", "Boat", "LandingCraft"}) settings->setVehicle(type++, name);
}

class OpenSearchMaps final : public qv::ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
    int getNSearchMaps() const override { return 2; }
    int getVehicleIndex(const std::string& name) const override {
        return name == "Soldier" ? 0 : name == "Boat" ? 1 : -1;
    }
    std::string getVehicleName(int v) const override { return v == 0 ? "Soldier" : v == 1 ? "Boat" : ""; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        zarn::setChannelStream(&sink);
        zarn::mainConsoleObjects.registerConsoleObjects(qv::ai::aiCommandList());
        // A "saveAll" among the lines writes nowhere.
        zarn::io::setFileReplacer(
            [](const std::string&, const std::string&, zarn::io::FileAccessMode) { return true; });
        return true;
    }();
    (void)setUp;
    static OpenSearchMaps maps;
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::lengthOfLines(data, size, MaxInputLines);
    const bool withTypes = size == 0 || data[0] != '#';
    freshAI(withTypes);
    runLines(std::string(reinterpret_cast<const char*>(data), length));
    const std::string saved = qv::ai::AIConsole::strategicAreasScript();
    freshAI(withTypes);
    runLines(saved);
    if (const std::string again = qv::ai::AIConsole::strategicAreasScript(); again != saved) {
        fprintf(stderr, "FIRST\n%s\nSECOND\n%s\n", saved.c_str(), again.c_str());
        std::abort();
    }
    qv::ai::Module::kill();
    static_cast<std::ostringstream&>(zarn::channelStream()).str(std::string());
    zarn::Debug::flushPending();
    return 0;
}
