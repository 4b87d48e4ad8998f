// Feeds arbitrary download sections to the client's end of the download stream: each packet of
// the input is read as one section; a failed section ends the connection. Received files go to a
// download folder in a temporary directory, which is emptied after each input; nothing may
// appear beside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "FuzzPackets.h"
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
        DownloadManager::setMaxDownloadSize(1 << 16);  // keeps the disk use of a run small
    }
    sink.str("");
    auto* manager = new DownloadManager(DownloadManager::ClientSide);
    manager->setConnectionId(1);
    korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
        const bool ok = manager->processReceivedPacket(in);
        if (ok != (manager->getError() == 0)) __builtin_trap();
        if (manager->getPendingBlockCount() > DownloadManager::kBlockIndexCount) __builtin_trap();
        return ok;
    });
    while (DownloadManagerEvent* done = manager->getNextRcvdEvent()) {
        if (done->type == DTData ? done->fileName[0] != '\0' : done->data != nullptr) __builtin_trap();
        delete done;
    }
    manager->release();
    // Only the download folder may have been made.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().filename() != "Downloads") __builtin_trap();
    std::error_code ec;
    fs::remove_all(root / "Downloads", ec);
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
