// Feeds arbitrary packets to the server's connection of a client: each packet is a length byte
// and that many bytes. Every download section must be refused before it is read, so the stream
// fails whenever a packet's mask names it and nothing is ever written to the download folder.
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
#include "REZudizUruruz/ClientConnection.h"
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
        char folder[] = "/tmp/korrin-download-server-fuzz-XXXXXX";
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
    }
    sink.str("");
    {
        ClientConnection connection;
        connection.setConnectionId(1);
        DownloadManager* downloads = connection.getDownloadManager();
        size_t pos = 0;
        while (pos < size) {
            size_t length = data[pos++];
            if (length > size - pos) length = size - pos;
            BitStream in(256);
            in.loadReceived(data + pos, static_cast<uint32_t>(length));
            pos += length;
            if (!connection.processReceivedPacket(in)) continue;
            const bool ok = connection.processSections(in, [](int, GameEvent*) {});
            if (in.getReadPos() > in.getBitSize()) __builtin_trap();
            const bool named = (connection.getReceivedStatus().streamMask >> SMDownloads) & 1;
            if (named && ok) __builtin_trap();
            if (downloads->getError() != 0) {
                if (downloads->isReceiving() || downloads->getNextRcvdEvent() != nullptr) __builtin_trap();
                break;  // the server disconnects such a client
            }
            if (!ok) break;
        }
    }
    if (fs::exists(root / "Downloads")) __builtin_trap();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
