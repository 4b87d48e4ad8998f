/*
 * Supplies the table from which file classes can be created by id. getClassList pairs each class
 * id and name with that class's static create function; nothing is constructed while the table is
 * filled, only function pointers are stored.
 */
#include "Engine/IoFile/FileModule.h"

#include "Engine/Io/FileManager.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/FileChangeManager.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/RemoteFileSystem.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoFile/ZipArchive.h"

namespace vosk::zarn::io {

// Has the same signature as the create functions listed below, so the module itself can be made
// through the same kind of pointer.
IBase* FileModule::create(uint32_t iid, IBase* outer) { return createInstanceOf<FileModule>(iid, outer); }

// Appends to the caller's vector without clearing it, so entries already there are kept, and a
// second call on the same vector would add every class again.
void FileModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_FileManager, "vosk.zarn.io.FileManager.Standard", &FileManager::create});
    classes.push_back({CID_FileChangeManager, "vosk.zarn.io.FileChangeManager.Standard", &FileChangeManager::create});
    classes.push_back({CID_UnixFileSystem, "vosk.zarn.io.FileSystem.Unix", &UnixFileSystem::create});
    classes.push_back({CID_ZipArchiveHandler, "vosk.zarn.io.ArchiveHandler.ZIP", &ZipArchiveHandler::create});
    classes.push_back({CID_FlatArchiveHandler, "vosk.zarn.io.ArchiveHandler.Flat", &FlatArchiveHandler::create});
    classes.push_back({CID_MemStream, "vosk.zarn.io.Stream.Memory", &MemStream::create});
    classes.push_back({CID_BufferedStream, "vosk.zarn.io.Stream.Buffered", &BufferedStream::create});
    classes.push_back(
        {CID_AsyncMultiStreamer, "vosk.zarn.io.AsyncMultiStreamer.Standard", &AsyncMultiStreamer::create});
    classes.push_back({CID_RemoteFileSystem, "vosk.zarn.io.FileSystem.Remote", &RemoteFileSystem::create});
}

}  // namespace vosk::zarn::io
