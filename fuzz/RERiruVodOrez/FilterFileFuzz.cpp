// Arbitrary bytes as a profile's server-browser filter file: the filters it sets are saved so
// that the saved file, run by a fresh menu and saved again, gives the same file. The settings
// folder is held in memory as in the settings script target.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "QvMenu/QvMenu.h"
#include "engine/console/EditingConsole.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "../Engine/IoFile/FileFuzzSupport.h"
#include "MemorySetup.h"
#include "../ScriptLines.h"

namespace io = vosk::zarn::io;

namespace {

korrin_fuzz::MemoryFolder* gFolder = nullptr;
std::string gFile;
const char* const kProfile = "Fuzz";

// The nine lines and a few more reach every command with its checks.
constexpr int MaxInputLines = 24;

vosk::qv::Setup* prepare() {
    vosk::qv::Setup& setup = korrin_fuzz::memorySetup(gFolder);
    gFile = setup.mSettingsPath + "Settings/Profiles/" + kProfile + "/Filter.con";
    return &setup;
}

// A fresh menu with two installed custom games in its filter list, runs the file and saves the filters; the saved file.
std::string runAndSave(vosk::qv::Setup& setup) {
    setup.mMenu = std::make_unique<vosk::qv::QvMenu>();
    setup.mCustomGames = {vosk::qv::CustomGame{"KORRIN", "Korrin", "", "", "", "", {}},
                          vosk::qv::CustomGame{"Desert", "Desert Storm", "", "", "", "", {}}};
    setup.mMenu->fillCustomGameFilterList();
    setup.mMenu->loadFilter(kProfile);
    // Every filter the menu took can be written.
    if (!setup.mMenu->saveFilter(kProfile)) __builtin_trap();
    std::string saved = gFolder->content(gFile);
    if (saved.rfind("rem *** Saved Filters ***\n", 0) != 0) __builtin_trap();
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup* setup = prepare();
    static std::ostringstream sink;
    sink.str(std::string());
    vosk::zarn::setChannelStream(&sink);

    gFolder->clear();
    gFolder->put(gFile, data, korrin_fuzz::lengthOfLines(data, size, MaxInputLines));
    const std::string saved = runAndSave(*setup);
    if (runAndSave(*setup) != saved) __builtin_trap();

    setup->mMenu.reset();
    gFolder->clear();
    vosk::zarn::Debug::flushPending();
    if (auto* console = dynamic_cast<io::EditingConsole*>(io::mainConsole)) console->clearHistory();
    return 0;
}
