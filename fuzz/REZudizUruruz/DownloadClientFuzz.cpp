// Feeds arbitrary download sections to the client's end of the download stream: each packet is a
// length byte and that many bytes, read as one section; a failed section ends the connection.
// Received files go to a download folder in a temporary directory, which is emptied after each
// input; nothing may appear beside it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoNetwork/BitStream.h"
#include "REZudizUruruz/DownloadManager.h"
#include "REZudizUruruz/GameEvent.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;
namespace fs = std::filesystem;
namespace io = vosk::zarn::io;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static fs::path root;
    vosk::zarn::setChannelStream(&sink);
    if (root.empty()) {
        char folder[] = "/tmp/korrin-download-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr) __builtin_trap();
        root = folder;
        atexit([] {
            std::error_code ec;
            fs::remove_all(root, ec);
        });
        GameEvent::initEvents();
        auto* base = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
        auto* files = new io::FileManager();
        files->setBaseSystem(base);
        io::fileManager = files;
        DownloadManager::setDownloadFolder((root / "Downloads").string());
        DownloadManager::setMaxDownloadSize(1 << 16);  // keeps the disk use of a run small
    }
    sink.str("");
    {
        auto* manager = new DownloadManager(DownloadManager::ClientSide);
        manager->setConnectionId(1);
        size_t pos = 0;
        while (pos < size) {
            size_t length = data[pos++];
            if (length > size - pos) length = size - pos;
            BitStream in(256);
            in.loadReceived(data + pos, static_cast<uint32_t>(length));
            pos += length;
            const bool ok = manager->processReceivedPacket(in);
            if (in.getReadPos() > in.getBitSize()) __builtin_trap();
            if (ok != (manager->getError() == 0)) __builtin_trap();
            if (!ok) break;
            if (manager->getPendingBlockCount() > DownloadManager::kBlockIndexCount) __builtin_trap();
        }
        while (DownloadManagerEvent* done = manager->getNextRcvdEvent()) {
            if (done->type == DTData ? done->fileName[0] != '\0' : done->data != nullptr) __builtin_trap();
            delete done;
        }
        manager->release();
    }
    // Only the download folder may have been made.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().filename() != "Downloads") __builtin_trap();
    std::error_code ec;
    fs::remove_all(root / "Downloads", ec);
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
