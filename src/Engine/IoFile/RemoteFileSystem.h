#pragma once
// A file system on a remote file server, reached over one TCP connection.
#include <map>
#include <string>

#include "Engine/Io/FileSystem.h"

namespace vosk::zarn::io {

inline constexpr uint32_t CID_RemoteFileSystem = 0x5DCAF0FE;
inline constexpr uint32_t IID_IRemoteFileSystem = 0x5DCAF0FF;

class IRemoteFileSystem : public IFileSystem {
public:
    virtual bool connect(const std::string& host, int port) = 0;
    virtual bool isConnected() = 0;

protected:
    ~IRemoteFileSystem() = default;
};

// A TCP socket that connects out, or (empty host) waits for one incoming connection.
class NewSocket {
public:
    NewSocket() = default;
    ~NewSocket();
    NewSocket(const NewSocket&) = delete;
    NewSocket& operator=(const NewSocket&) = delete;

    bool connect(const std::string& host, int port);
    bool isConnected() const { return mMainSocket != -1; }
    void close();
    // Receives exactly n bytes (or, with peek, what one peeking receive gives); 0 on failure.
    uint32_t read(void* buffer, uint32_t n, bool peek);
    uint32_t write(const void* buffer, uint32_t n);
    void setBlockingEnable(bool enabled);
    bool getBlockingEnable() const { return mBlocking; }
    int getDataSocket() const { return mDataSocket; }
    // The port the socket is bound to (useful in waiting mode with port 0).
    int getLocalPort() const;

private:
    bool acceptIfWaiting();
    int mMainSocket = -1;
    int mDataSocket = -1;
    bool mBlocking = true;
};

class SocketStream : public IStream, public RefCounted {
public:
    explicit SocketStream(NewSocket* socket) : mSocket(socket) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override;
    IStream* clone() override { return nullptr; }
    bool canRead() override { return true; }
    bool canWrite() override { return true; }

private:
    NewSocket* mSocket;
};

class RemoteFileSystem : public IRemoteFileSystem, public IDirectoryChangeNotifier, public RefCounted {
public:
    struct ListenerInfo {
        IDirectoryChangeListener* listener = nullptr;
        std::string folder;
        bool recursive = false;
        uint32_t flags = 0;
    };
    enum Request : int32_t {
        RqConnect = 10000,
        RqAddListener = 10002,
        RqRemoveListener = 10003,
        RqUpdate = 10004,
        RqOpen = 10005,
        RqClose = 10006,
        RqFileExists = 10007,
        RqDeleteFile = 10008,
        RqMoveFile = 10009,
        RqCopyFile = 10010,
        RqReadFile = 10011,
        RqWriteFile = 10012,
        RqFindFiles = 10013,
        RqGetFileInfo = 10014,
        RqGetFullFileName = 10015,
        RqRead = 10016,
        RqWrite = 10017,
        RqSkip = 10018,
        RqAvailable = 10019,
        RqCanRead = 10020,
        RqCanWrite = 10021,
        RqGetSize = 10022,
        RqSeek = 10023,
        RqGetPosition = 10024,
    };

    RemoteFileSystem() = default;
    ~RemoteFileSystem() override;
    static IBase* create(uint32_t iid, IBase* outer);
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
    void update() override;
    bool connect(const std::string& host, int port) override;
    bool isConnected() override { return mSocket != nullptr && mSocket->isConnected() && mStream != nullptr; }

    bool addListener(IDirectoryChangeListener* listener, const std::string& folder, bool recursive,
                     uint32_t flags) override;
    void removeListener(IDirectoryChangeListener* listener) override;

    // One request and its reply; used by the remote streams too. A failed transfer or a reply
    // that breaks the protocol drops the connection with an error line and answers false.
    class Call;
    NewSocket* getSocket() const { return mSocket; }

private:
    friend class Call;
    friend class RemoteFileStream;
    void disconnect(const char* why, int32_t request);
    std::map<uint32_t, ListenerInfo> mListeners;
    NewSocket* mSocket = nullptr;
    IStream* mStream = nullptr;
};

class RemoteFileStream : public INonlinearStream, public RefCounted {
public:
    RemoteFileStream(RemoteFileSystem* fileSystem, const std::string& name, uint32_t handle);
    ~RemoteFileStream() override;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
    bool skip(uint32_t size) override;
    uint32_t getAvailableBytes() override;
    IStream* clone() override { return nullptr; }
    bool canRead() override;
    bool canWrite() override;
    bool seek(SeekOrigin origin, int offset) override;
    uint32_t getPosition() override;
    uint32_t getSize() override;

private:
    uint32_t askNumber(int32_t request);
    bool askBool(int32_t request);
    RemoteFileSystem* mFileSystem;
    std::string mFileName;
    uint32_t mHandle;
};

// The wire form of a file record: name, folder flag, size, then the three 64-bit times.
void write(IStream* stream, const FileInfo& info);
void read(IStream* stream, FileInfo& info);

}  // namespace vosk::zarn::io
