// Arbitrary bytes as the server settings script: whatever it sets is saved so that the saved
// script reads back to a record that saved again gives the same script. The settings
// folder is held in memory: the script is read through the file layer and saved whole as the server
// saves it, but into the folder instead of onto the disk (the real saving, flushed and renamed, is
// for the settings tests), and every input starts from a folder that holds only its script.
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The settings folder and the script's name in it.
korrin_fuzz::MemoryFolder* gFolder = nullptr;
std::string gScript;

// The lines of an input that the script holds: every setting fits in a few dozen lines, and more
// lines only repeat the same work.
constexpr int MaxInputLines = 64;

// The length of the first `maxLines` lines of the bytes, each with its line feed.
size_t firstLines(const uint8_t* data, size_t size, int maxLines) {
    size_t end = 0;
    for (int lines = 0; lines < maxLines && end < size; ++lines) {
        const void* feed = std::memchr(data + end, '\n', size - end);
        end = feed == nullptr ? size : static_cast<size_t>(static_cast<const uint8_t*>(feed) - data) + 1;
    }
    return end;
}

vosk::qv::Setup* prepare() {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
    gFolder = new korrin_fuzz::MemoryFolder();
    io::fileManager->setBaseSystem(gFolder);  // the file manager holds it from here on
    gFolder->release();
    korrin_fuzz::saveWholeFilesInto(gFolder);
    vosk::qv::registerGameLayerCommands();
    static vosk::qv::Setup setup;
    gScript = setup.mSettingsPath + "Settings/" + setup.mConfigName;
    return &setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup* setup = prepare();
    static std::ostringstream sink;
    sink.str(std::string());
    vosk::zarn::setChannelStream(&sink);

    gFolder->clear();
    gFolder->put(gScript, data, firstLines(data, size, MaxInputLines));
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mMapList.clear();
    const long savedBefore = korrin_fuzz::gWholeFilesSaved;
    setup->saveServerSettings(setup->loadServerSettings());
    if (korrin_fuzz::gWholeFilesSaved != savedBefore) {
        // Saving wrote the script and read it back into the record; that record, saved again,
        // must give the same script.
        std::string again;
        if (!vosk::qv::serverSettingsScript(setup->mServerSettings, again) || again != gFolder->content(gScript))
            __builtin_trap();
    }
    // Nothing the input made outlives it (else every input costs a leak check): the record, the
    // pending message, the lines the script printed to the console.
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mMapList.clear();
    gFolder->clear();
    vosk::zarn::Debug::flushPending();
    if (auto* console = dynamic_cast<io::EditingConsole*>(io::mainConsole)) console->clearHistory();
    return 0;
}
