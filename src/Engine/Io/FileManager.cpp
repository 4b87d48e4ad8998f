/*
 * Answers file requests from a base file system first and falls back to mounted archives. The base
 * system and the archive handlers have to be set before archives are mounted, because a mount
 * needs both. Each archive joins a table keyed by folder name, which lookups climb from the file's
 * own folder towards the root. Opening, existence tests, file info and folder listings consult
 * that table, while deleting, moving, copying and whole-file reads and writes go to the base
 * alone. The manager holds references on the base, the handlers and the archives until they are
 * removed or it is destroyed.
 */
#include "Engine/Io/FileManager.h"

#include <algorithm>
#include <unordered_set>

#include "Engine/Core/Debug.h"
#include "Engine/Core/LoadStat.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/FileChange.h"

namespace vosk::zarn::io {

IFileManager* fileManager = nullptr;
IFileChangeManager* fileChangeManager = nullptr;
bool FileManager::mOpenArchive = false;

namespace {
// The profiler's report files, through the current file manager.
class FileManagerReportFiles final : public IReportFiles {
public:
    // The global is looked up on each call, so this object can be installed before a file manager
    // exists; until then it answers false.
    bool fileExists(const std::string& name) override {
        return fileManager != nullptr && fileManager->fileExists(name);
    }
    bool writeFile(const std::string& name, const std::string& text) override {
        return fileManager != nullptr &&
               fileManager->writeFile(name, text.data(), static_cast<uint32_t>(text.size()), true);
    }
};
FileManagerReportFiles sReportFiles;
// The comma expression is there for its side effect: it installs the object during static
// initialisation, and the bool merely gives the assignment a place to run.
[[maybe_unused]] const bool sReportFilesInstalled = (reportFiles = &sReportFiles, true);
}  // namespace

namespace {
constexpr const char* kFileManagerSource = "Engine/IoFile/FileManager";

// The folder of a name as a fixed path: "a/b/c.con" gives "a/b/"; no folder gives "".
std::string folderOf(const std::string& name) {
    std::string folder = extractFilePath(name, '/');
    fixPath(folder, '/');
    return folder;
}
}  // namespace

FileManager::~FileManager() {
    // Archives were opened by a handler on top of the base system, so they are released before
    // either of those.
    clearArchives();
    for (IArchiveHandler* h : m_handlers) h->release();
    m_handlers.clear();
    if (m_baseSystem != nullptr) m_baseSystem->release();
    m_baseSystem = nullptr;
}

IBase* FileManager::create(uint32_t iid, IBase* outer) { return createInstanceOf<FileManager>(iid, outer); }

IBase* FileManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IFileManager)
        return const_cast<IFileManager*>(static_cast<const IFileManager*>(this));
    return nullptr;
}

std::string FileManager::normalisePath(const std::string& folder) {
    std::string s = folder;
    for (;;) {
        size_t p;
        while ((p = s.find("//")) != std::string::npos) s.erase(p, 1);
        // Stripped on every round, since resolving a pair at the front leaves a new slash there:
        // "x/../y/" becomes "/y/" and then "y/".
        if (!s.empty() && s[0] == '/') s.erase(0, 1);
        size_t i = s.find("/../");
        if (i == std::string::npos) break;
        // The cut runs from the slash before the parent folder up to the slash after the dots,
        // which stays as the separator. For "a/b/../c/", i is 3 and j is 1, so five characters go
        // and "a/c/" is left.
        size_t j = i == 0 ? 0 : s.rfind('/', i - 1);
        if (j == std::string::npos) j = 0;
        s.erase(j, i - j + 3);
    }
    return s;
}

// Gives the list of the nearest mounted folder, ignoring case: "Objects/Tanks/a.con" tries
// "Objects/Tanks", then "Objects". The climb stops at the first hit, so a file missing from that
// list is not sought in archives mounted higher up. A name without a folder gives null. The
// pointer is into the table and is dead after clearArchives.
const FileManager::ArchiveList* FileManager::findArchives(const std::string& name) {
    std::string folder = folderOf(name);
    if (folder.empty()) return nullptr;
    std::string key = normalisePath(folder);
    if (key.empty()) return nullptr;
    key.pop_back();
    for (;;) {
        if (key.empty()) return nullptr;
        auto it = m_archives.find(key);
        if (it != m_archives.end()) {
            if (it->second.empty()) streamError() << "archives empty";
            return &it->second;
        }
        size_t slash = key.rfind('/');
        if (slash == std::string::npos) return nullptr;
        key.erase(slash);
    }
}

IStream* FileManager::open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) {
    // Cleared before any early return, so a failed open never leaves the answer of an earlier one.
    mOpenArchive = false;
    if (name.empty()) return nullptr;
    if (m_baseSystem == nullptr) {
        Debug::constdebug(DTAssert, kFileManagerSource, 35, "m_baseSystem != __null");
        return nullptr;
    }
    if (loadStat) loadStat->setCurrentFile(name);
    IStream* stream = m_baseSystem->open(name, mode, access, flags);
    // Archives serve only plain opens; a failure in any other mode is final here.
    if (mode != Open || stream != nullptr) return stream;
    if (const ArchiveList* archives = findArchives(name)) {
        for (IArchive* archive : *archives) {
            stream = archive->open(name, mode, access, flags);
            if (stream != nullptr) {
                mOpenArchive = true;
                return stream;
            }
        }
    }
    return nullptr;
}

bool FileManager::fileExists(const std::string& name) {
    if (name.empty()) return false;
    if (m_baseSystem == nullptr) {
        Debug::constdebug(DTAssert, kFileManagerSource, 94, "m_baseSystem != __null");
        return false;
    }
    if (loadStat) {
        loadStat->setCurrentFile(name);
        ++loadStat->mFileQueries;
    }
    if (m_baseSystem->fileExists(name)) return true;
    if (const ArchiveList* archives = findArchives(name)) {
        for (IArchive* archive : *archives)
            if (archive->fileExists(name)) return true;
    }
    return false;
}

bool FileManager::getFileInfo(const std::string& name, FileInfo& info) {
    if (loadStat) loadStat->setCurrentFile(name);
    if (m_baseSystem == nullptr) return false;
    if (m_baseSystem->getFileInfo(name, info)) return true;
    if (const ArchiveList* archives = findArchives(name)) {
        for (IArchive* archive : *archives) {
            if (archive->getFileInfo(name, info)) {
                // The caller gets the name it asked with, whatever name the archive filled in.
                info.name = name;
                return true;
            }
        }
    }
    return false;
}

int FileManager::findFiles(const std::string& folderIn, bool recursive, std::list<FileInfo>& out) {
    if (folderIn.empty()) return 0;
    // An empty folder name returns before this and leaves the caller's list as it was; from here
    // on the old entries are gone, even when there is no base system.
    out.clear();
    std::string folder = getFixPath(folderIn, '/');
    if (loadStat) ++loadStat->mFileQueries;
    if (m_baseSystem == nullptr) return 0;
    m_baseSystem->findFiles(folder, recursive, out);

    std::string normal = normalisePath(folder);
    std::vector<const ArchiveList*> taken;
    // Mounts at or above the folder: the key is a leading part of the folder's name. For
    // "objects/tanks/" this takes the key "objects".
    for (const auto& [key, list] : m_archives)
        if (equalsIgnoreCase(key, normal, static_cast<int>(key.size())) && key.size() <= normal.size())
            taken.push_back(&list);
    // Mounts below the folder: the folder's name is a leading part of the key, so "objects/" takes
    // "objects/tanks". The archives filter by folder themselves.
    for (const auto& [key, list] : m_archives)
        if (key.size() >= normal.size() && equalsIgnoreCase(key, normal, static_cast<int>(normal.size())))
            taken.push_back(&list);

    std::unordered_set<std::string> known;
    for (const FileInfo& info : out) known.insert(info.name);
    for (const ArchiveList* list : taken) {
        for (IArchive* archive : *list) {
            std::list<FileInfo> scratch;
            archive->findFiles(folder, recursive, scratch);
            // The first entry with a name wins, so a base file hides an archived one and an
            // earlier archive hides a later one. The set compares names exactly, case included,
            // and keeps its own copy, so the entry can be moved afterwards.
            for (FileInfo& info : scratch)
                if (known.insert(info.name).second) out.push_back(std::move(info));
        }
    }
    return static_cast<int>(out.size());
}

bool FileManager::deleteFile(const std::string& name) {
    return m_baseSystem != nullptr && m_baseSystem->deleteFile(name);
}

bool FileManager::moveFile(const std::string& from, const std::string& to) {
    return m_baseSystem != nullptr && m_baseSystem->moveFile(from, to);
}

bool FileManager::copyFile(const std::string& from, const std::string& to, bool failIfExists) {
    return m_baseSystem != nullptr && m_baseSystem->copyFile(from, to, failIfExists);
}

bool FileManager::readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) {
    return m_baseSystem != nullptr && m_baseSystem->readFile(name, buffer, bufferSize, bytesRead);
}

bool FileManager::writeFile(const std::string& name, const void* data, uint32_t size, bool truncate) {
    return m_baseSystem != nullptr && m_baseSystem->writeFile(name, data, size, truncate);
}

bool FileManager::getFullFileName(std::string& name) {
    return m_baseSystem != nullptr && m_baseSystem->getFullFileName(name);
}

void FileManager::update() {
    if (m_baseSystem != nullptr) m_baseSystem->update();
}

void FileManager::setBaseSystem(IFileSystem* fileSystem) {
    // The new reference is taken before the old one is dropped; otherwise setting the same system
    // again could destroy it in between.
    if (fileSystem != nullptr) fileSystem->addRef();
    if (m_baseSystem != nullptr) m_baseSystem->release();
    m_baseSystem = fileSystem;
}

void FileManager::rebuildExtensions() {
    m_archiveExts.clear();
    // The blank after each handler's list keeps neighbouring lists apart and lets addArchive
    // search for an extension followed by a blank, even for the last word.
    for (IArchiveHandler* h : m_handlers) m_archiveExts += h->getExtensions() + " ";
    setUpperCase(m_archiveExts);
}

void FileManager::addArchiveHandler(IArchiveHandler* handler) {
    if (handler == nullptr) {
        Debug::constdebug(DTAssert, kFileManagerSource, 292, "handler != __null");
        return;
    }
    handler->addRef();
    m_handlers.push_back(handler);
    rebuildExtensions();
}

void FileManager::removeArchiveHandler(IArchiveHandler* handler) {
    if (handler == nullptr) {
        Debug::constdebug(DTAssert, kFileManagerSource, 301, "handler != __null");
        return;
    }
    // One entry and its reference go per call, so a handler added twice needs two removals.
    // Archives it has already opened stay mounted.
    auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
    if (it != m_handlers.end()) {
        m_handlers.erase(it);
        handler->release();
    }
    rebuildExtensions();
}

namespace {
std::string fixOverloadPath(const std::string& path) {
    std::string p = getFixPath(path, '/');
    return p;
}
}  // namespace

bool FileManager::addPathOverload(const std::string& from, const std::string& to) {
    std::string f = fixOverloadPath(from);
    // The root is stored as an empty key; removePathOverload has to make the same change or it
    // would not find the pair.
    if (f == "/") f.clear();
    m_pathOverloads.emplace(f, fixOverloadPath(to));
    return true;
}

bool FileManager::removePathOverload(const std::string& from, const std::string& to) {
    std::string f = fixOverloadPath(from);
    if (f == "/") f.clear();
    std::string t = fixOverloadPath(to);
    // Both halves must match, because one source may have several targets; one call removes a
    // single pair, even if it was added twice.
    for (auto it = m_pathOverloads.begin(); it != m_pathOverloads.end(); ++it) {
        if (equalsIgnoreCase(it->first, f) && equalsIgnoreCase(it->second, t)) {
            m_pathOverloads.erase(it);
            return true;
        }
    }
    return false;
}

bool FileManager::addMergeDirectory(const std::string& folderIn, const std::string& subFolder) {
    std::string folder = getFixPath(folderIn, '/');
    if (m_baseSystem == nullptr) return true;
    std::list<FileInfo> entries;
    m_baseSystem->findFiles(folder + subFolder, true, entries);
    // Walked backwards, so that of several archives sharing a key the last one listed is mounted
    // first and is asked first. Files that are not archives are turned away by addArchive, which
    // is why its result is ignored.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) addArchive(folder, subFolder + it->name);
    return true;
}

bool FileManager::removeMergeDirectory(const std::string&) { return false; }

// The caller owns the reference on the archive returned. Handlers are asked in the order they were
// added, and one that lists the extension but returns null passes the file on to the next.
IArchive* FileManager::openArchive(const std::string& fileName, bool create) {
    std::string ext = getUpperCase(extractFileExt(fileName));
    if (ext.empty() || m_baseSystem == nullptr) return nullptr;
    for (IArchiveHandler* handler : m_handlers) {
        std::string exts = getUpperCase(handler->getExtensions());
        // Whole words of the blank-separated list.
        bool listed = false;
        size_t start = 0;
        // With "AAA BBB" the words start at 0 and 4, and the next start, 8, is past the size of 7
        // and ends the loop. Doubled blanks give empty words, which cannot match because the
        // extension is not empty.
        while (start <= exts.size()) {
            size_t end = exts.find(' ', start);
            if (end == std::string::npos) end = exts.size();
            if (exts.compare(start, end - start, ext) == 0) listed = true;
            start = end + 1;
        }
        if (!listed) continue;
        if (IArchive* archive = handler->open(fileName, m_baseSystem, create)) return archive;
    }
    return nullptr;
}

bool FileManager::addArchive(const std::string& folderIn, const std::string& archiveName) {
    std::string folder = getFixPath(folderIn, '/');
    std::string ext = getUpperCase(extractFileExt(archiveName));
    // A cheap first test that also accepts the tail of a longer extension; openArchive then
    // compares whole words.
    if (ext.size() < 3 || m_archiveExts.find(ext + " ") == std::string::npos) return false;
    IArchive* archive = openArchive(folder + archiveName, false);
    if (archive == nullptr) return false;
    // The key comes from the archive's name alone, without the folder argument: "objects/tanks"
    // plus an extension is mounted under "objects/tanks" wherever it lies on disk.
    std::string key = extractFilePath(archiveName, '/') + extractFileNameWithoutExt(archiveName);
    fixPathDelimiters(key, '/');
    // A numbered part shares the key of its set: "objects_001" becomes "objects". Only the
    // character after the last underscore is tested, so "tank_2b" becomes "tank", while "tank_b"
    // is kept.
    size_t under = key.rfind('_');
    if (under != std::string::npos && under + 1 < key.size() && key[under + 1] >= '0' && key[under + 1] <= '9')
        key.erase(under);
    // The table takes over the reference from openArchive, so there is no addRef; clearArchives
    // gives it back.
    m_archives[key].push_back(archive);
    return true;
}

void FileManager::clearArchives() {
    for (auto& [key, list] : m_archives)
        for (IArchive* archive : list) archive->release();
    m_archives.clear();
}

void FileManager::setModPaths(const std::list<std::string>& paths) { m_modPaths = paths; }

}  // namespace vosk::zarn::io
