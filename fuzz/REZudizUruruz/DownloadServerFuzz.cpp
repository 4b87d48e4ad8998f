// Feeds arbitrary packets to the server's connection of a client. Every download section must be
// refused before it is read, so the stream fails whenever a packet's mask names it and nothing is
// ever written to the download folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "FuzzPackets.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/DownloadManager.h"
#include "REZudizUruruz/GameEvent.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    static fs::path root;
    vosk::zarn::setChannelStream(&sink);
    if (root.empty()) {
        root = korrinfuzz::makeScratchFolder();
        GameEvent::initEvents();
        DownloadManager::setDownloadFolder((root / "Downloads").string());
    }
    sink.str("");
    {
        ClientConnection connection;
        connection.setConnectionId(1);
        DownloadManager* downloads = connection.getDownloadManager();
        korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
            if (!connection.processReceivedPacket(in)) return true;
            const bool ok = connection.processSections(in, [](int, GameEvent*) {});
            const bool named = (connection.getReceivedStatus().streamMask >> SMDownloads) & 1;
            if (named && ok) __builtin_trap();
            if (downloads->getError() != 0 && (downloads->isReceiving() || downloads->getNextRcvdEvent() != nullptr))
                __builtin_trap();
            return ok;  // the server disconnects a client whose packet fails
        });
    }
    if (fs::exists(root / "Downloads")) __builtin_trap();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
