/*
 * Declares a file system over the local disk and the stream class for one file on it. The file
 * system holds three path strings, which its setters replace and its getters lend out, and static
 * helpers that work on names and folders. A stream is built for an owning file system and then
 * opened by name. Its descriptor, cached position and first write error are the state its
 * operations share.
 */
#pragma once
// The base file system on the local disk: names resolved without regard to case.
#include <memory>
#include <string>

#include "Engine/Io/FileReplace.h"
#include "Engine/Io/FileSystem.h"

// Declared at global scope so that convertInfo's parameter names the system's struct. Mentioned
// first inside the namespace, it would declare a new and unrelated type there.
struct stat;

namespace vosk::zarn::io {

inline constexpr uint32_t CID_UnixFileSystem = 0xC08658FC;

class UnixFileSystem : public IFileSystem, public IDirectoryChangeNotifier, public RefCounted {
public:
    UnixFileSystem() = default;
    static IBase* create(uint32_t iid, IBase* outer);

    // Counting is passed on to RefCounted, so the object has one count whichever interface it is
    // reached through.
    int32_t addRef() override { return doAddRef(); }
    int32_t release() override { return doRelease(); }
    IBase* queryInterface(uint32_t iid) const override;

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
    void update() override {}

    // This file system never reports changes.
    bool addListener(IDirectoryChangeListener*, const std::string&, bool, uint32_t) override { return true; }
    // addListener stores nothing, so there is nothing to take out here.
    void removeListener(IDirectoryChangeListener*) override {}

    virtual void setDefaultPath(const std::string& path) { mDefaultPath = path; }
    // The reference is to the member itself: a later setDefaultPath changes the text it shows.
    // Copy the string to keep the old value.
    virtual const std::string& getDefaultPath() { return mDefaultPath; }
    virtual void setTempPath(const std::string& path) { mTempPath = path; }
    virtual const std::string& getTempPath() { return mTempPath; }
    virtual void setPersistentPath(const std::string& path) { mPersistentPath = path; }
    virtual const std::string& getPersistentPath() { return mPersistentPath; }

    // The name with '/' separators and, where it does not exist as written, each existing
    // component in its real spelling.
    static std::string fixFileName(const std::string& name);
    static std::string fixPath(const std::string& folder);
    static void createDirectory(const std::string& folder);
    static FileInfo convertInfo(const std::string& name, const struct stat& st);

private:
    std::string mDefaultPath;
    std::string mTempPath;
    std::string mPersistentPath;
};

// A new object has no descriptor (-1), an unknown position (-1) and no write error (0). mAccess
// starts as ReadWrite, so canRead and canWrite both answer true until it is changed, whether or
// not a file is open.
class UnixFileStream : public INonlinearStream, public IAsyncStream, public IWriteErrorStream, public RefCounted {
public:
    explicit UnixFileStream(UnixFileSystem* owner);
    ~UnixFileStream() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    bool open(const std::string& name, FileMode mode, FileAccess access, uint32_t flags);
    void close();
    const std::string& getFileName() const { return mFileName; }

    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
    bool skip(uint32_t size) override { return seek(Current, static_cast<int>(size)); }
    uint32_t getAvailableBytes() override;
    IStream* clone() override;
    bool canRead() override { return mAccess == Read || mAccess == ReadWrite; }
    bool canWrite() override { return mAccess == ReadWrite || mAccess == Write; }
    bool seek(SeekOrigin origin, int offset) override;
    uint32_t getPosition() override;
    uint32_t getSize() override;

    IAsyncResult* beginRead(void* buffer, uint32_t position, uint32_t size) override;
    uint32_t endRead(IAsyncResult* result) override;
    IAsyncResult* beginWrite(const void* buffer, uint32_t position, uint32_t size) override;
    uint32_t endWrite(IAsyncResult* result) override;

    int getWriteError() const override { return mWriteError; }
    bool finishWriting() override;

private:
    // Keeps the first error: after 28 and then 5, getWriteError still gives 28, so later failures
    // do not hide the one that came first. Pass a nonzero value, since 0 stands for no error.
    void noteWriteError(int error) {
        if (mWriteError == 0) mWriteError = error;
    }

    UnixFileSystem* mOwner;
    int mDescriptor = -1;
    int64_t mPosition = -1;  // where the descriptor is, as this stream moved it; -1 when not known
    std::string mFileName;
    uint32_t mFlags = 0;
    FileAccess mAccess = ReadWrite;
    int mWriteError = 0;
    // Owned by the stream: a replacement still held when the stream is destroyed is destroyed with
    // it.
    std::unique_ptr<FileReplacement> mReplacement;  // while a created file is written
};

}  // namespace vosk::zarn::io
