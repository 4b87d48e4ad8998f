// Moving a content folder out of a ZPK archive into loose files (packing is not available).
#include <cstdio>
#include <list>
#include <memory>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"

namespace vosk::zarn::tool {

namespace {

// The most bytes an entry's stored form can give: a plain entry is stored as it is; an LZO entry
// holds a table of 12-byte records of at most one 32 KB block each. A listed name that does not
// lead back to an entry of the listed size (a stored "a//b" is looked up as "a/b") cannot be read
// whole: it gives nothing, and its size, which then nothing bounds, is not trusted.
uint64_t mostBytesStored(io::IFlatArchive* archive, const std::string& name, uint32_t listedSize) {
    io::FileInfo found;
    if (!archive->getFileInfo(name, found) || found.isDirectory || found.size != listedSize) return 0;
    const uint32_t packed = archive->getCompressedSize(name);
    if (packed == 0) return listedSize;  // not compressed: the listed size lies within the archive file
    if (packed < 4) return 0;
    return static_cast<uint64_t>((packed - 4) / io::zpk::kBlockEntrySize) * io::zpk::kBlockSize;
}

bool isFolderEntry(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

}  // namespace

int ObjectTemplateAdm::restoreFolderFromArchive(const std::string& archiveName) {
    if (io::fileManager == nullptr) return 0;
    io::IArchive* opened = io::fileManager->openArchive(archiveName, false);
    if (opened == nullptr) return 0;
    auto* archive = static_cast<io::IFlatArchive*>(opened->queryInterface(io::IID_IFlatArchive));
    if (archive == nullptr) {
        opened->release();
        return 0;
    }
    std::list<io::FileInfo> entries;
    archive->findFiles("", true, entries);
    int count = 0;
    for (const io::FileInfo& entry : entries) {
        if (entry.isDirectory || isFolderEntry(entry.name)) continue;
        const std::string reason = io::pathOutsideGameFolder(entry.name);
        if (!reason.empty()) {
            streamWarning() << "restoreFolderFromArchive: entry \"" << escapeForLog(entry.name) << "\" of \""
                            << escapeForLog(archiveName) << "\" is not written: " << reason;
            continue;
        }
        // A size its stored bytes cannot give would be a short read: no memory is taken for it.
        if (entry.size > mostBytesStored(archive, entry.name, entry.size)) continue;
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[entry.size == 0 ? 1 : entry.size]);
        if (buffer == nullptr) {
            streamError() << "restoreFolderFromArchive: no memory for the " << entry.size << " bytes of entry \""
                          << escapeForLog(entry.name) << "\"; it is skipped";
            continue;
        }
        uint32_t got = 0;
        archive->readFile(entry.name, buffer.get(), entry.size, got);
        if (got != entry.size) continue;
        io::File file;
        if (!file.open(entry.name, io::Create, io::Write, 0)) continue;
        if (file.write(buffer.get(), entry.size) == entry.size) ++count;
        file.close();
    }
    entries.clear();
    opened->release();
    return count;
}

int ObjectTemplateAdm::saveFolderToArchive(const std::string& folder, bool withSubFolders, bool) {
    std::vector<std::string> files;
    if (addArchiveFiles(folder + "/", files, withSubFolders) <= 0) return 0;
    return 0;
}

int ObjectTemplateAdm::addArchiveFiles(const std::string&, std::vector<std::string>&, bool) {
    vosk::zarn::printStub("ObjectTemplateAdm::addArchiveFiles", "Engine/ToolObject/ObjectTemplateAdm", 2233);
    return 0;
}

}  // namespace vosk::zarn::tool
