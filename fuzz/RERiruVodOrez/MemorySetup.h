#pragma once
// The start-up object with the game layer's commands over a file manager whose settings folder is
// held in memory: the settings-file targets run their inputs against it. Made once a process; the
// folder goes back to holding only the whole files before each input.
#include <ostream>
#include <streambuf>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "../Engine/IoFile/FileFuzzSupport.h"

namespace korrin_fuzz {

// Takes every character and keeps none: a long run writes its warnings into no growing buffer.
class DiscardingBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Sends the channels nowhere, installs a file manager on a fresh memory folder (stored in
// `folder`; the file manager holds it) and makes the start-up object.
inline vosk::qv::Setup& memorySetup(MemoryFolder*& folder) {
    namespace io = vosk::zarn::io;
    static DiscardingBuffer discard;
    static std::ostream sink(&discard);
    vosk::zarn::setChannelStream(&sink);
    io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
    folder = new MemoryFolder();
    io::fileManager->setBaseSystem(folder);
    folder->release();
    saveWholeFilesInto(folder);
    vosk::qv::registerGameLayerCommands();
    static vosk::qv::Setup setup;
    return setup;
}

}  // namespace korrin_fuzz
