// The menu module's commands with arbitrary argument texts, against a menu controller (its HUD
// and page manager with every page) and a level catalogue with one level. Each input line is one
// call: its first byte picks the command, the rest split at '|' gives the argument texts. The
// call runs on the binding as the interpreter runs it (active test, then execute) and once more as
// a script line on the main console. The values one command of each kind leaves are checked
// against the conversion rules, worked out here from the texts alone.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileManager.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/EditingConsole.h"
#include "../ScriptLines.h"
#include "MenuWorld.h"

namespace pg = vosk::qv::menu;

namespace {

constexpr int MaxInputLines = 32;

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A word naming no finite number after blanks and a sign: the call is refused, nothing is set.
bool namesNoFiniteNumber(const std::string& text) {
    size_t p = 0;
    while (p < text.size() && isSpace(text[p])) ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    for (const char* word : {"infinity", "nan", "inf"}) {
        const size_t n = std::char_traits<char>::length(word);
        if (text.size() - p < n) continue;
        bool same = true;
        for (size_t i = 0; i < n; ++i) same = same && std::tolower(static_cast<unsigned char>(text[p + i])) == word[i];
        if (same && (p + n == text.size() || !std::isalnum(static_cast<unsigned char>(text[p + n])))) return true;
    }
    return false;
}

// The rules: numbers as a stream reads them (0 without one), a bool is the number 1, a text is
// its first word.
int intOf(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    in >> value;
    return value;
}
float floatOf(const std::string& text) {
    std::istringstream in(text);
    float value = 0.0f;
    in >> value;
    return value;
}
std::string wordOf(const std::string& text) {
    size_t p = 0;
    while (p < text.size() && isSpace(text[p])) ++p;
    size_t q = p;
    while (q < text.size() && !isSpace(text[q])) ++q;
    return text.substr(p, q - p);
}
// A word a script could hold: bare, or between double quotes.
bool keptInScript(const std::string& word, bool quoted) {
    for (unsigned char c : word)
        if (c < 0x20 || c == 0x7f || c == '"') return false;
    return quoted || word.size() < 2 || word[1] != '_' || std::string("vVcC").find(word[0]) == std::string::npos;
}
int clampedComponent(float value) {
    const double whole = std::trunc(static_cast<double>(value));
    return static_cast<int>(std::clamp(whole, 0.0, 255.0));
}

// The world with one level, the current one.
struct World : korrin_fuzz::MenuWorld {
    World() {
        auto* level = new pg::Level("FUZZ", "Fuzz", "Korrin/Levels/", "");
        catalogue->mLevels.push_back(level);
        catalogue->mCurrentLevel = level;
    }
};

// One call; the checked commands' values against the rules.
void call(vosk::zarn::ConsoleObject* c, std::vector<std::string> args) {
    const std::string name = c->getFunctionName();
    const int count = static_cast<int>(args.size());
    const bool exact = count >= c->getMinNoArgs() && count <= c->getMaxNoArgs();
    pg::MenuManager& pages = *pg::menuManager;
    pg::SoundOptions& sound = *pages.getSoundOptions();
    pg::Controls& controls = *pages.getControls();
    pg::SkirmishMenu& skirmish = *pages.getSingleplayerMenu()->getSkirmishMenu();
    pg::CrossHair& crossHair = *pg::hudManager->getCrossHair();
    const std::string first = args.empty() ? std::string() : args[0];

    const int channels = sound.getChannels();
    const bool hardware = sound.getHardware();
    const float air = controls.getAirKeyboardSensitivity();
    const std::string savedMap = skirmish.getSavedSkirmishMap();
    const std::string profile = pages.getProfile();
    const float radius = crossHair.getCrossHairRadius();
    const float colour[3] = {pg::GeneralOptions::current().getCrossHairColor()[0],
                             pg::GeneralOptions::current().getCrossHairColor()[1],
                             pg::GeneralOptions::current().getCrossHairColor()[2]};
    const int viewDistance = pages.getVideoOptions()->getMenuViewdistance();

    if (!c->isActive()) __builtin_trap();
    const std::string answer = c->execute(args.data(), count);

    // Only a read of a value command answers.
    if (!(answer.empty() ||
          (count == 0 && (name == "crossHairRadius" || name == "crossHairSize" || name == "fontRatio"))))
        __builtin_trap();
    const bool refused = std::any_of(args.begin(), args.end(), namesNoFiniteNumber);
    if (name == "setChannels" && sound.getChannels() != (exact && !refused ? intOf(first) : channels)) __builtin_trap();
    if (name == "setHardware" && sound.getHardware() != (exact && !refused ? intOf(first) == 1 : hardware))
        __builtin_trap();
    if (name == "setMenuViewdistance" && exact && !refused &&
        pages.getVideoOptions()->getMenuViewdistance() != std::min(intOf(first), 100))
        __builtin_trap();
    if (name == "setMenuViewdistance" && !(exact && !refused) &&
        pages.getVideoOptions()->getMenuViewdistance() != viewDistance)
        __builtin_trap();
    if (name == "setAirKeyboardSensitivity") {
        const float expected = exact && !refused ? floatOf(first) : air;
        const float now = controls.getAirKeyboardSensitivity();
        if (!(now == expected || (now != now && expected != expected))) __builtin_trap();
    }
    if (name == "setSavedSkirmishMap") {
        const std::string word = wordOf(first);
        const bool takes = exact && keptInScript(word, false);
        if (skirmish.getSavedSkirmishMap() != (takes ? word : savedMap)) __builtin_trap();
    }
    if (name == "setProfile") {
        // Only a plain name with a folder becomes current; before the start-up load, the first one
        // without a folder falls back to "Custom".
        const std::string word = wordOf(first);
        const bool plain = exact && keptInScript(word, true) && vosk::zarn::isSettingsName(word);
        const bool found =
            plain && vosk::zarn::io::fileManager != nullptr &&
            vosk::zarn::io::fileManager->fileExists(vosk::qv::settingsLoadPath("Settings/Profiles/" + word));
        const std::string now = pages.getProfile();
        if (found ? now != word : now != profile && !(plain && now == "Custom")) __builtin_trap();
    }
    if (name == "crossHairRadius" && count == 1 && !refused && crossHair.getCrossHairRadius() != floatOf(first))
        __builtin_trap();
    if (name == "crossHairRadius" && (count != 1 || refused) && crossHair.getCrossHairRadius() != radius)
        __builtin_trap();
    if (name == "setCrossHairColor") {
        for (int i = 0; i < 3; ++i) {
            const float expected =
                exact && !refused ? static_cast<float>(clampedComponent(floatOf(args[i]))) : colour[i];
            if (pg::GeneralOptions::current().getCrossHairColor()[i] != expected) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static World* world = [] {
        vosk::zarn::setChannelStream(&sink);
        return new World();
    }();
    (void)world;
    sink.str(std::string());

    const std::string input(reinterpret_cast<const char*>(data), korrin_fuzz::lengthOfLines(data, size, MaxInputLines));
    const auto& commands = pg::moduleConsoleObjects();
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const size_t index = static_cast<unsigned char>(line[0]) % 95;
        vosk::zarn::ConsoleObject* c = *std::next(commands.begin(), static_cast<std::ptrdiff_t>(index));
        std::vector<std::string> args;
        std::string rest = line.substr(1);
        if (!rest.empty()) {
            size_t start = 0;
            for (size_t bar; (bar = rest.find('|', start)) != std::string::npos && args.size() < 9; start = bar + 1)
                args.push_back(rest.substr(start, bar - start));
            args.push_back(rest.substr(start));
        }
        call(c, args);

        // The same texts as a script line.
        std::string script = std::string("game.") + c->getFunctionName();
        for (const std::string& a : args) script += " " + a;
        std::string result;
        vosk::zarn::io::mainConsole->executeLine(script + "\n", result, false, false, false, true, false);
    }
    vosk::zarn::Debug::flushPending();
    if (auto* console = dynamic_cast<vosk::zarn::io::EditingConsole*>(vosk::zarn::io::mainConsole))
        console->clearHistory();
    return 0;
}
