#pragma once
// ZPK archives: a header with a check word, entry data (plain or LZO in 32 KB blocks) and a
// named file list at the end; and the streams that read and write their entries.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileSystem.h"
#include "Engine/Io/MemStream.h"
#include "Engine/IoFile/FlatArchiveFormat.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_IFlatArchive = 0xD0B8F8FB;
inline constexpr uint32_t IID_IFlatArchiveHandler = 0x990BEDFC;
inline constexpr uint32_t CID_FlatArchiveHandler = 0x4FFFCDFE;
using zpk::FACLZO;
using zpk::FACNone;
using zpk::FACompression;

class IFlatArchive : public IArchive {
public:
    virtual bool setFileTime(const std::string& name, uint64_t time) = 0;
    virtual void setAlignment(uint32_t value) = 0;
    virtual void setCompression(FACompression kind) = 0;
    virtual uint32_t getCompressedSize(const std::string& name) = 0;
    virtual void closeFile() = 0;

protected:
    ~IFlatArchive() = default;
};

class IFlatArchiveHandler : public IArchiveHandler {
protected:
    ~IFlatArchiveHandler() = default;
};

class FlatArchiveHandler : public IFlatArchiveHandler, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    IArchive* open(const std::string& fileName, IFileSystem* baseSystem, bool create) override;
    std::string getExtensions() override { return "ZPK"; }
    bool canWrite() override { return false; }
};

class FlatArchive : public IFlatArchive, public RefCounted {
public:
    struct File {
        uint32_t csize = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
        uint64_t time = 0;
        uint32_t reserved = 0;
    };
    struct LZOBlockEntry {
        uint32_t csize = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
    };

    explicit FlatArchive(IArchiveHandler* handler);
    ~FlatArchive() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    bool open(const std::string& name, IFileSystem* baseSystem, bool create);

    IStream* open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) override;
    bool fileExists(const std::string& name) override { return getFile(getFixPath(name)) != nullptr; }
    bool deleteFile(const std::string& name) override;
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) override;
    bool writeFile(const std::string& name, const void* data, uint32_t size, bool flag) override;
    int findFiles(const std::string& path, bool recursive, std::list<FileInfo>& out) override;
    bool getFileInfo(const std::string& name, FileInfo& info) override;
    bool getFullFileName(std::string& name) override {
        name = mFileName;
        return true;
    }
    void update() override {}
    IArchiveHandler* getHandler() override { return mHandler; }

    bool setFileTime(const std::string& name, uint64_t time) override;
    void setAlignment(uint32_t value) override;
    void setCompression(FACompression kind) override;
    uint32_t getCompressedSize(const std::string& name) override;
    void closeFile() override;

    uint32_t getHeader() const { return mHeaderKind; }
    FACompression getCompression() const { return mCompression; }
    uint32_t getAlignment() const { return mAlignment; }
    const std::string& getFileName() const { return mFileName; }
    size_t getEntryCount() const { return mFiles.size(); }
    size_t getDeletedCount() const { return mDeletedFiles.size(); }

    // An entry stream holds a reference to the archive and keeps its file open (reopening it if
    // it was closed) from attachStream until detachStream, which may release the archive.
    void attachStream();
    void detachStream();
    INonlinearStream* getArchiveStream() const { return mStream; }
    int getLzoAlgorithm() const { return mLzoAlgorithm; }
    const File* getFile(const std::string& normalisedName) const;
    uint32_t getEntriesOffset() const;

    static std::string getFixPath(const std::string& name);
    static uint32_t getKindConstant(const std::string& modId);
    // The running mod's id decides which kind constant a saved header gets; start-up sets the
    // source, without one the standard constant is used.
    static void setModIdSource(std::string (*source)()) { sModIdSource = source; }
    // The running mod's id as the source gives it; empty without a source.
    static std::string getModId() { return sModIdSource ? sModIdSource() : std::string(); }

private:
    bool openStream(bool reopen);
    bool loadFileList();
    bool saveFileList();
    void saveTextFileList();
    bool damaged(const std::string& reason);

    IArchiveHandler* mHandler;
    IFileSystem* mBaseSystem = nullptr;
    INonlinearStream* mStream = nullptr;
    std::string mFileName;
    std::map<std::string, File, LessIgnoreCase> mFiles;
    std::vector<File> mDeletedFiles;
    uint32_t mAlignment = 0;
    bool mModified = false;
    bool mCreate = false;
    FACompression mCompression = FACNone;
    uint32_t mHeaderKind = 0;
    int mStreamCount = 0;
    bool mCloseRequested = false;
    int mLzoAlgorithm = 32;

    static std::vector<uint8_t> m_workMemory;
    static std::string (*sModIdSource)();
};

// The 24-byte record, field by field.
void write(IStream* stream, const FlatArchive::File& file);
void read(IStream* stream, FlatArchive::File& file);
bool safeRead(IStream* stream, FlatArchive::File& file);
// Splits at every '/' and '\' (empty pieces included); returns the number of pieces.
int splitFilePath(const std::string& path, std::list<std::string>& pieces);

// ---- Entry streams --------------------------------------------------------------------------

// Gathers an entry in memory; the entry is added to the archive when the stream is released.
class FlatWriteStream : public INonlinearStream, public IAsyncStream, public RefCounted {
public:
    FlatWriteStream(FlatArchive* archive, const std::string& name);
    ~FlatWriteStream() override;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t read(void*, uint32_t) override { return 0; }
    uint32_t write(const void* buffer, uint32_t size) override;
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    IStream* clone() override { return nullptr; }
    bool canRead() override { return false; }
    bool canWrite() override { return true; }
    bool seek(SeekOrigin origin, int offset) override;
    uint32_t getPosition() override;
    uint32_t getSize() override;
    IAsyncResult* beginRead(void*, uint32_t, uint32_t) override { return nullptr; }
    uint32_t endRead(IAsyncResult*) override { return 0; }
    IAsyncResult* beginWrite(const void*, uint32_t, uint32_t) override { return nullptr; }
    uint32_t endWrite(IAsyncResult*) override { return 0; }

private:
    FlatArchive* m_archive;
    std::string m_name;
    IMemStream* m_memStream;
};

// What the entry readers share: the archive kept alive and counted while they exist, a copy of the
// entry's record (so deleting or rewriting the entry meanwhile cannot leave them pointing at a
// freed record) and a position within the `length` bytes they deliver.
class FlatEntryReadStream : public INonlinearStream, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    bool skip(uint32_t size) override;
    uint32_t getAvailableBytes() override { return m_length - m_position; }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    bool seek(SeekOrigin origin, int offset) override;
    uint32_t getPosition() override { return m_position; }
    uint32_t getSize() override { return m_length; }

protected:
    FlatEntryReadStream(FlatArchive* archive, const FlatArchive::File& file, const std::string& name, uint32_t length);
    ~FlatEntryReadStream() override;

    FlatArchive* m_archive;
    FlatArchive::File m_file;
    std::string m_name;
    uint32_t m_length;
    uint32_t m_position = 0;
};

// Reads a plain entry straight from the archive file.
class FlatReadStream : public FlatEntryReadStream {
public:
    FlatReadStream(FlatArchive* archive, const FlatArchive::File& file, const std::string& name);
    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
    IStream* clone() override;
};

// Reads an LZO entry 32 KB block by block. The compressed bytes come in few large reads: the
// entry's head (block table and first blocks) when the stream opens, then each run of blocks a
// read asks for at once. A block the caller takes whole is decompressed straight into the
// caller's memory; only a block read in part goes through the stream's own block buffer.
class FlatLZOReadStream : public FlatEntryReadStream {
public:
    FlatLZOReadStream(FlatArchive* archive, const FlatArchive::File& file, const std::string& name);
    // False when the entry's block table was unreadable or inconsistent (already reported).
    bool isValid() const { return m_valid; }
    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void*, uint32_t) override { return 0; }
    IStream* clone() override;

private:
    // Where block `index`'s compressed bytes start in memory, reading them (with the following
    // blocks up to `last`) when they are not there yet; null when they cannot be read.
    const uint8_t* packedBlock(size_t index, size_t last);
    // Decompresses block `index` into `out`, which holds the block's size; false (reported) when
    // the block cannot be read or does not decompress to its size.
    bool decompressBlock(size_t index, size_t last, uint8_t* out);
    // Reads `size` bytes of the entry from `from` (entry-relative) into the packed window.
    uint32_t fillWindow(uint64_t from, uint32_t size);
    std::vector<FlatArchive::LZOBlockEntry> m_blocks;
    std::vector<uint32_t> m_blockStarts;
    int m_currentBlock = -1;  // the block held in m_outBuffer
    std::unique_ptr<uint8_t[]> m_outBuffer;
    std::unique_ptr<uint8_t[]> m_packed;  // entry bytes [m_packedStart, m_packedStart + m_packedSize)
    uint32_t m_packedCapacity = 0;
    uint64_t m_packedStart = 0;
    uint32_t m_packedSize = 0;
    uint64_t m_blockBase = 0;  // entry-relative position of the first block's compressed bytes
    bool m_valid = false;
};

// Scrambles an entry: each byte is XORed with the low 8 bits of its position in the entry.
class FlatXORWriteStream : public MemStream {
public:
    FlatXORWriteStream(FlatArchive* archive, const std::string& name);
    ~FlatXORWriteStream() override;
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t write(const void* data, uint32_t size) override;
    uint32_t read(void*, uint32_t) override { return 0; }
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    bool canRead() override { return false; }
    IAsyncResult* beginRead(void*, uint32_t, uint32_t) override { return nullptr; }
    uint32_t endRead(IAsyncResult*) override { return 0; }
    IAsyncResult* beginWrite(const void*, uint32_t, uint32_t) override { return nullptr; }
    uint32_t endWrite(IAsyncResult*) override { return 0; }

private:
    FlatArchive* m_archive;
    std::string m_name;
};

// Unscrambles what the scrambling writer stored: the key of each byte is its position in the
// entry, the same key the writer used.
class FlatXORReadStream : public FlatReadStream {
public:
    using FlatReadStream::FlatReadStream;
    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
};

}  // namespace vosk::zarn::io
