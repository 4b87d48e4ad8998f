// Arbitrary bytes as the server settings script: whatever it sets is saved so that the saved
// script reads back to the same record, and saving that again writes the same file. The settings
// are saved as the server saves them, through a real file (flushed to the disk and renamed), so the
// folder lies in memory-backed /dev/shm where the system has one, and is removed at exit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "engine/console/EditingConsole.h"
#include "RERiruVodOrez/GameBindings.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "RERiruVodOrez/Setup.h"
#include "../SeenTexts.h"

namespace io = vosk::zarn::io;

namespace {

// The settings folder, named absolutely, and the script in it.
std::string gFolder;
std::string gScript;

void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
}

// Whole files in one system call each way: the streams of the standard library cost more than
// the settings code under test.
std::string readAll(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        text.resize(static_cast<size_t>(info.st_size));
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    ::close(fd);
    return text;
}

void writeAll(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    if (size != 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

using korrin_fuzz::seenBefore;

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
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/korrin-settings-fuzz-XXXXXX"
                                                        : "/tmp/korrin-settings-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    gFolder = pattern + "/";
    gScript = gFolder + "Settings/ServerSettings.con";
    std::filesystem::create_directories(gFolder + "Settings");
    std::atexit(removeFolder);
    io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
    io::fileManager->setBaseSystem(new io::UnixFileSystem());
    vosk::qv::registerGameLayerCommands();
    static vosk::qv::Setup setup;
    setup.mSettingsPath = gFolder;
    return &setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::qv::Setup* setup = prepare();
    static std::ostringstream sink;
    sink.str(std::string());
    vosk::zarn::setChannelStream(&sink);

    writeAll(gScript, data, firstLines(data, size, MaxInputLines));
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mMapList.clear();
    setup->saveServerSettings(setup->loadServerSettings());
    const std::string first = readAll(gScript);
    // A saved script sets the whole record, so reading it back is the same work with the same
    // result whatever the input before it: each saved script is read back once (most inputs save
    // one seen before, and reading back its ~135 lines was most of an input's time).
    if (!seenBefore(first)) {
        setup->saveServerSettings(setup->loadServerSettings());
        if (readAll(gScript) != first) __builtin_trap();
    }
    // Nothing the input made outlives it (else every input costs a leak check): the record, the
    // pending message, the lines the script printed to the console.
    setup->mServerSettings = vosk::qv::ServerSettings();
    setup->mMapList.clear();
    vosk::zarn::Debug::flushPending();
    if (auto* console = dynamic_cast<io::EditingConsole*>(io::mainConsole)) console->clearHistory();
    return 0;
}
