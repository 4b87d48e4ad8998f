#pragma once
// Read-only ZIP and PK3 archives: stored and deflated entries, read through zlib.
#include <string>
#include <vector>

#include "Engine/Io/FileSystem.h"

struct z_stream_s;

namespace vosk::zarn::io {

inline constexpr uint32_t CID_ZipArchiveHandler = 0xFFB1A6FA;

class ZipArchiveHandler : public IArchiveHandler, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    IArchive* open(const std::string& fileName, IFileSystem* baseSystem, bool create) override;
    std::string getExtensions() override { return "ZIP PK3"; }
    bool canWrite() override { return false; }
};

class ZipArchive : public IArchive, public RefCounted {
public:
    static constexpr size_t kHeaderBytes = 42;  // central directory file header after its signature
    struct Entry {
        std::string name;
        uint8_t header[kHeaderBytes];
        uint16_t method() const;
        uint32_t compressedSize() const;
        uint32_t uncompressedSize() const;
        uint32_t localHeaderOffset() const;
    };

    explicit ZipArchive(IArchiveHandler* handler);
    ~ZipArchive() override;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    bool open(const std::string& name, IFileSystem* baseSystem, bool create);
    IStream* open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags) override;
    bool fileExists(const std::string& name) override { return findEntry(name) != nullptr; }
    bool deleteFile(const std::string&) override { return false; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) override;
    bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
    int findFiles(const std::string& path, bool recursive, std::list<FileInfo>& out) override;
    bool getFileInfo(const std::string& name, FileInfo& info) override;
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}
    IArchiveHandler* getHandler() override { return mHandler; }

    const Entry* findEntry(const std::string& name) const;
    const std::vector<Entry>& getEntries() const { return mEntries; }
    const std::string& getFileName() const { return mFileName; }
    INonlinearStream* getArchiveStream() const { return mStream; }
    // A new stream on the zip file with a position of its own, or null.
    IStream* openOwnStream() const;
    // The archive position of an entry's data after its local header, or false when the
    // local header is unreadable or the data would run past the end of the file.
    bool locateData(INonlinearStream* stream, const Entry& entry, uint32_t& dataStart) const;

private:
    bool readDirectory();
    bool refuse(const std::string& reason);
    // Reads up to `size` bytes at `position` of the zip file past the archive stream's buffer;
    // the count read.
    uint32_t readDirect(uint64_t position, void* out, uint32_t size);

    IArchiveHandler* mHandler;
    IFileSystem* mBaseSystem = nullptr;
    INonlinearStream* mStream = nullptr;
    INonlinearStream* mData = nullptr;  // where entry data is read from: mStream or the stream under it
    std::string mFileName;
    std::vector<Entry> mEntries;
    uint32_t mFileSize = 0;
};

// Streams one entry, inflating it piece by piece. Each stream reads through its own clone of
// the archive's file stream.
class ZipReadStream : public IStream, public RefCounted {
public:
    ZipReadStream(ZipArchive* archive, const ZipArchive::Entry& entry);
    ~ZipReadStream() override;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void*, uint32_t) override { return 0; }
    bool skip(uint32_t size) override;
    uint32_t getAvailableBytes() override { return m_left; }
    IStream* clone() override { return new ZipReadStream(m_archive, m_entry); }
    bool canRead() override { return true; }
    bool canWrite() override { return false; }
    virtual const char* getName();
    virtual uint32_t getSize() { return m_entry.uncompressedSize(); }

private:
    uint32_t inflateInto(uint8_t* out, uint32_t wanted);
    ZipArchive* m_archive;
    ZipArchive::Entry m_entry;
    INonlinearStream* m_stream = nullptr;
    z_stream_s* m_inflater = nullptr;
    uint32_t m_consumed = 0;
    uint32_t m_compressedLeft = 0;
    uint32_t m_delivered = 0;
    uint32_t m_left = 0;
    std::vector<uint8_t> m_pending;
    bool m_ok = true;
};

}  // namespace vosk::zarn::io
