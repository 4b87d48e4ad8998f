#pragma once
// The file manager: a base file system layered with archives mounted under folder keys.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileSystem.h"

namespace vosk::zarn::io {

class FileManager : public IFileManager, public RefCounted {
public:
    FileManager() = default;
    ~FileManager() override;
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // IFileSystem
    IStream* open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) override;
    bool fileExists(const std::string& name) override;
    bool deleteFile(const std::string& name) override;
    bool moveFile(const std::string& from, const std::string& to) override;
    bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    bool readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) override;
    bool writeFile(const std::string& name, const void* data, uint32_t size, bool truncate) override;
    int findFiles(const std::string& folder, bool recursive, std::list<FileInfo>& out) override;
    bool getFileInfo(const std::string& name, FileInfo& info) override;
    bool getFullFileName(std::string& name) override;
    void update() override;

    // IFileManager
    void setBaseSystem(IFileSystem* fileSystem) override;
    IFileSystem* getBaseSystem() override { return m_baseSystem; }
    void addArchiveHandler(IArchiveHandler* handler) override;
    void removeArchiveHandler(IArchiveHandler* handler) override;
    bool addPathOverload(const std::string& from, const std::string& to) override;
    bool removePathOverload(const std::string& from, const std::string& to) override;
    bool addMergeDirectory(const std::string& folder, const std::string& subFolder) override;
    bool removeMergeDirectory(const std::string& folder) override;
    IArchive* openArchive(const std::string& fileName, bool create) override;
    bool addArchive(const std::string& folder, const std::string& archiveName) override;
    void clearArchives() override;
    void setModPaths(const std::list<std::string>& paths) override;

    // True when the file most recently opened came from a mounted archive.
    static bool mOpenArchive;

    // Name normalisation of the archive table and the archives: "//" folded, "/../" resolved
    // together with the folder before it, no leading "/".
    static std::string normalisePath(const std::string& path);
    const std::string& getArchiveExtensions() const { return m_archiveExts; }
    const std::list<std::string>& getModPaths() const { return m_modPaths; }

private:
    using ArchiveList = std::list<IArchive*>;
    const ArchiveList* findArchives(const std::string& name);
    void rebuildExtensions();

    std::map<std::string, ArchiveList, LessIgnoreCase> m_archives;
    IFileSystem* m_baseSystem = nullptr;
    std::vector<IArchiveHandler*> m_handlers;
    std::multimap<std::string, std::string, LessIgnoreCase> m_pathOverloads;
    std::string m_archiveExts;
    std::list<std::string> m_modPaths;
};

// The process-wide file manager (set up by start-up, or by tests).
extern IFileManager* fileManager;

}  // namespace vosk::zarn::io
