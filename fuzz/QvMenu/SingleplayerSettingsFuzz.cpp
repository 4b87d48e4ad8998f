// The single-player settings file: arbitrary lines of its commands on the main console, then the
// file's text written from the settings, run back, and written again. The two texts must be equal
// and the settings read back must be those written, whatever the lines set. The first input line
// names the folder of the current level (the saved-map line).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "engine/console/Console.h"
#include "engine/console/EditingConsole.h"
#include "../ScriptLines.h"
#include "MenuWorld.h"

namespace pg = vosk::qv::menu;

namespace {

constexpr int MaxSettingsLines = 24;

// The commands a settings file holds.
const char* const kSettingsCommands[] = {
    "setSkirmishAiSkill",   "setSkirmishBotRatio",   "setSkirmishNrOfLives", "setSkirmishTeam",
    "setSavedSkirmishMap",  "setSkirmishDifficulty", "setCampaignAiSkill",   "setCampaignBotRatio",
    "setCampaignNrOfLives", "setCampaignDifficulty",
};
constexpr size_t kCommandCount = sizeof kSettingsCommands / sizeof kSettingsCommands[0];

struct Settings {
    int values[9];
    std::string savedMap;
    bool operator==(const Settings&) const = default;
};

Settings settingsOf(const pg::SingleplayerMenu& page) {
    const pg::SkirmishMenu& s = *page.getSkirmishMenu();
    return Settings{{page.getSkirmishAiSkill(), page.getSkirmishBotRatio(), page.getSkirmishNrOfLives(), page.getTeam(),
                     page.getSkirmishDifficultyLevel(), page.getCampaignAiSkill(), page.getCampaignBotRatio(),
                     page.getCampaignNrOfLives(), page.getCampaignDifficultyLevel()},
                    s.getSavedSkirmishMap()};
}

void runLines(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string result;
        vosk::zarn::io::mainConsole->executeLine(line + "\n", result, false, false, false, true, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static korrin_fuzz::MenuWorld* world = [] {
        vosk::zarn::setChannelStream(&sink);
        return new korrin_fuzz::MenuWorld();
    }();
    sink.str(std::string());

    const std::string input(reinterpret_cast<const char*>(data),
                            korrin_fuzz::lengthOfLines(data, size, MaxSettingsLines));
    std::istringstream lines(input);
    std::string folder;
    std::getline(lines, folder);
    for (pg::Level* level : world->catalogue->mLevels) delete level;
    world->catalogue->mLevels.clear();
    auto* level = new pg::Level("FUZZ", folder, "Korrin/Levels/", "");
    world->catalogue->mLevels.push_back(level);
    // Half the inputs write no saved-map line.
    world->catalogue->mCurrentLevel = !folder.empty() && (folder[0] & 1) ? level : nullptr;

    std::string script;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        script += std::string("game.") + kSettingsCommands[static_cast<unsigned char>(line[0]) % kCommandCount] + " " +
                  line.substr(1) + "\n";
    }
    runLines(script);

    pg::SingleplayerMenu& page = *pg::menuManager->getSingleplayerMenu();
    const std::string written = page.settingsScript();
    const Settings before = settingsOf(page);
    runLines(written);
    if (!(settingsOf(page) == before)) __builtin_trap();
    if (page.settingsScript() != written) __builtin_trap();

    vosk::zarn::Debug::flushPending();
    if (auto* console = dynamic_cast<vosk::zarn::io::EditingConsole*>(vosk::zarn::io::mainConsole))
        console->clearHistory();
    return 0;
}
