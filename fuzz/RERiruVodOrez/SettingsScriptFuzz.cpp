// Arbitrary bytes as the server settings script: whatever it sets is saved so that the saved
// script reads back to the same record, and saving that again writes the same file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;

namespace {

std::string gFolder;
std::string gScript;

void removeFolder() {
    std::error_code ec;
    fs::remove_all(gFolder, ec);
}

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

vosk::qv::Setup* prepare() {
    static std::ostringstream sink;
    vosk::zarn::setChannelStream(&sink);
    char pattern[] = "/tmp/korrin-settings-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    gFolder = pattern;
    std::atexit(&removeFolder);
    gScript = gFolder + "/Settings/ServerSettings.con";
    fs::create_directories(gFolder + "/Settings");
    io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
    auto* unix = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
    io::fileManager->setBaseSystem(unix);
    unix->release();
    vosk::qv::registerGameLayerCommands();
    static vosk::qv::Setup setup;
    setup.mSettingsPath = gFolder + "/";  // the settings folder, named absolutely
    return &setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup* setup = prepare();
    static std::ostringstream sink;
    sink.str(std::string());
    vosk::zarn::setChannelStream(&sink);

    std::ofstream(gScript, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mMapList.clear();
    setup->saveServerSettings(setup->loadServerSettings());
    const std::string first = readAll(gScript);
    setup->saveServerSettings(setup->loadServerSettings());
    if (readAll(gScript) != first) __builtin_trap();
    return 0;
}
