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
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "../Engine/IoFile/FileFuzzSupport.h"
#include "MemorySetup.h"
#include "../SeenTexts.h"

namespace io = vosk::zarn::io;

namespace {

using korrin_fuzz::seenBefore;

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
    vosk::qv::Setup& setup = korrin_fuzz::memorySetup(gFolder);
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
    // The record starts named: a script that sets no name keeps it, and only one that sets an
    // empty name has the host's name looked up (a look-up through the system's host files, which
    // cost more than the rest of most inputs).
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mServerSettings.serverName = "Fuzz";
    setup->mMapList.clear();
    const vosk::qv::ServerSettings read = setup->loadServerSettings();
    // A record is saved as its script, and saving reads the script back: the same script is the
    // same work with the same result whatever the input before it, so each script is saved and
    // checked once (most inputs give a script seen before, and reading it back was most of an
    // input's time). A record that cannot be saved is always offered: the refusal is cheap.
    std::string script;
    if (!vosk::qv::serverSettingsScript(read, script) || !seenBefore(script)) {
        const long savedBefore = korrin_fuzz::gWholeFilesSaved;
        setup->saveServerSettings(read);
        if (korrin_fuzz::gWholeFilesSaved != savedBefore) {
            // Saving wrote the script and read it back into the record; that record, saved
            // again, must give the same script.
            const std::string saved = gFolder->content(gScript);
            std::string again;
            if (saved != script || !vosk::qv::serverSettingsScript(setup->mServerSettings, again) || again != saved)
                __builtin_trap();
        }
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
