#pragma once
// The start-up object with the game layer's commands over a file manager whose settings folder is
// held in memory: the settings-file targets run their inputs against it. Made once a process; the
// folder goes back to holding only the whole files before each input.
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "../Engine/IoFile/FileFuzzSupport.h"

namespace korrin_fuzz {

// Sends the channels nowhere, installs a file manager on a fresh memory folder (stored in
// `folder`; the file manager holds it) and makes the start-up object.
inline vosk::qv::Setup& memorySetup(MemoryFolder*& folder) {
    namespace io = vosk::zarn::io;
    static std::ostringstream sink;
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
