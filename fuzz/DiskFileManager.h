#pragma once
// The global file manager of a fuzz target over the local disk, so that the main console reads
// the scripts the target writes; made once and kept for the run.
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace korrin_fuzz {

inline void useDiskFileManager() {
    namespace io = vosk::zarn::io;
    auto* base = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
    auto* files = new io::FileManager();
    files->setBaseSystem(base);
    io::fileManager = files;
}

}  // namespace korrin_fuzz
