/*
 * Declares the contracts through which the engine reaches files, whether they come from a base
 * file system, an archive or the file manager that combines them. Archives and the manager both
 * derive from IFileSystem, so a caller opens, searches or copies files in the same way on each of
 * them. Handlers turn a file name plus a file system into an archive, and the manager takes
 * handlers, a base system, path overloads and merge directories as its configuration. Objects are
 * reference counted, and folder watching is a separate pair of interfaces.
 */
#pragma once
// File systems, the file manager's interface, archives and archive handlers.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Io/Stream.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_IFileSystem = 0x501611FE;
inline constexpr uint32_t IID_IFileManager = 0xCC0146FB;
inline constexpr uint32_t IID_IArchive = 0x63653AFE;
inline constexpr uint32_t IID_IArchiveHandler = 0xA483D7FC;
inline constexpr uint32_t CID_FileManager = 0x9F94B3FC;

// A default-constructed record describes an empty, unnamed file with zero times, so a reader can
// tell which fields were filled.
struct FileInfo {
    std::string name;
    bool isDirectory = false;
    uint32_t size = 0;
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
};

class IFileSystem : public IBase {
public:
    // The stream holds one reference for the caller, or null.
    virtual IStream* open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) = 0;
    virtual bool fileExists(const std::string& name) = 0;
    virtual bool deleteFile(const std::string& name) = 0;
    virtual bool moveFile(const std::string& from, const std::string& to) = 0;
    virtual bool copyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
    virtual bool readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) = 0;
    virtual bool writeFile(const std::string& name, const void* data, uint32_t size, bool truncate) = 0;
    virtual int findFiles(const std::string& folder, bool recursive, std::list<FileInfo>& out) = 0;
    virtual bool getFileInfo(const std::string& name, FileInfo& info) = 0;
    // The name is both input and output: the full name replaces the caller's string, so pass a
    // copy if the short form is still needed.
    virtual bool getFullFileName(std::string& name) = 0;
    virtual void update() = 0;

protected:
    // Protected and non-virtual, so deleting through an interface pointer does not compile;
    // lifetime runs through the reference count instead.
    ~IFileSystem() = default;
};

inline constexpr uint32_t IID_IDirectoryChangeListener = 0xB4C1C2FC;
inline constexpr uint32_t IID_IDirectoryChangeNotifier = 0x472579FE;

// Told by a file system that something in a watched folder changed.
class IDirectoryChangeListener : public IBase {
public:
    virtual void onDirectoryChange(const std::string& folder, bool recursive, uint32_t flags) = 0;

protected:
    ~IDirectoryChangeListener() = default;
};

// Implemented by base file systems that can watch folders.
class IDirectoryChangeNotifier : public IBase {
public:
    virtual bool addListener(IDirectoryChangeListener* listener, const std::string& folder, bool recursive,
                             uint32_t flags) = 0;
    virtual void removeListener(IDirectoryChangeListener* listener) = 0;

protected:
    ~IDirectoryChangeNotifier() = default;
};

// Declared ahead because archive and handler refer to each other: getHandler() returns a handler
// and the handler's open() returns an archive.
class IArchiveHandler;

class IArchive : public IFileSystem {
public:
    virtual IArchiveHandler* getHandler() = 0;

protected:
    ~IArchive() = default;
};

class IArchiveHandler : public IBase {
public:
    // A new archive holding one reference, or null.
    virtual IArchive* open(const std::string& fileName, IFileSystem* fileSystem, bool create) = 0;
    virtual std::string getExtensions() = 0;
    virtual bool canWrite() = 0;

protected:
    ~IArchiveHandler() = default;
};

// Being an IFileSystem itself, the manager can be passed wherever one is expected, for instance as
// the fileSystem argument of IArchiveHandler::open.
class IFileManager : public IFileSystem {
public:
    virtual void setBaseSystem(IFileSystem* fileSystem) = 0;
    virtual IFileSystem* getBaseSystem() = 0;
    virtual void addArchiveHandler(IArchiveHandler* handler) = 0;
    virtual void removeArchiveHandler(IArchiveHandler* handler) = 0;
    virtual bool addPathOverload(const std::string& from, const std::string& to) = 0;
    virtual bool removePathOverload(const std::string& from, const std::string& to) = 0;
    virtual bool addMergeDirectory(const std::string& folder, const std::string& subFolder) = 0;
    virtual bool removeMergeDirectory(const std::string& folder) = 0;
    virtual IArchive* openArchive(const std::string& fileName, bool create) = 0;
    virtual bool addArchive(const std::string& folder, const std::string& archiveName) = 0;
    virtual void clearArchives() = 0;
    virtual void setModPaths(const std::list<std::string>& paths) = 0;

protected:
    ~IFileManager() = default;
};

}  // namespace vosk::zarn::io
