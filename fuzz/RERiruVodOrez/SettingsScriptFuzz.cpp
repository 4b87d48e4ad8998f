// Arbitrary bytes as the server settings script: whatever it sets is saved so that the saved
// script reads back to the same record, and saving that again writes the same file. The settings
// folder is held in memory.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "engine/console/EditingConsole.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"
#include "../Engine/IoFile/FileFuzzSupport.h"

namespace io = vosk::zarn::io;

namespace {

const std::string kFolder = "/korrin-settings-fuzz/";
const std::string kScript = kFolder + "Settings/ServerSettings.con";

korrin_fuzz::MemoryFolder* gFolder = nullptr;

vosk::qv::Setup* prepare() {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
    gFolder = new korrin_fuzz::MemoryFolder();
    io::fileManager->setBaseSystem(gFolder);
    vosk::qv::registerGameLayerCommands();
    static vosk::qv::Setup setup;
    setup.mSettingsPath = kFolder;  // the settings folder, named absolutely
    return &setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup* setup = prepare();
    static std::ostringstream sink;
    sink.str(std::string());
    vosk::zarn::setChannelStream(&sink);

    gFolder->clear();
    gFolder->put(kScript, data, size);
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mMapList.clear();
    setup->saveServerSettings(setup->loadServerSettings());
    const std::string first = gFolder->content(kScript);
    setup->saveServerSettings(setup->loadServerSettings());
    if (gFolder->content(kScript) != first) __builtin_trap();
    // Nothing the input made outlives it (else every input costs a leak check): the files, the
    // pending message, the lines the script printed to the console.
    gFolder->clear();
    vosk::zarn::Debug::flushPending();
    if (auto* console = dynamic_cast<io::EditingConsole*>(io::mainConsole)) console->clearHistory();
    return 0;
}
