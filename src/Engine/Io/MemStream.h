/*
 * Declares streams over memory and through buffers, together with the asynchronous results that go
 * with them. MemStream and BufferedStream offer plain read and write calls as well as begin/end
 * pairs, where begin hands out an IAsyncResult and end takes it back to give a byte count.
 * AsyncMultiStreamer hands out multi-part streams: operations are added to one, it is started, and
 * the caller polls it for completion. Objects are reference counted and are asked for their
 * interfaces by number.
 */
#pragma once
// In-memory streams, the buffered wrapper and multi-part asynchronous streams.
#include <cstdint>
#include <list>
#include <vector>

#include "Engine/Io/Stream.h"

namespace vosk::zarn::io {

inline constexpr uint32_t CID_MemStream = 0x80619AFD;
inline constexpr uint32_t CID_BufferedStream = 0xFFB8F1FA;
inline constexpr uint32_t CID_AsyncMultiStreamer = 0xAB8D45FC;
// queryInterface picks an interface by comparing these numbers, so two interfaces that one object
// may be asked for must not share a value.
inline constexpr uint32_t IID_IAsyncMultiStream = 0x4C7E12FB;
inline constexpr uint32_t IID_IAsyncMultiStreamer = 0x050F1A00;

// An asynchronous result that is complete from the start.
class CompletedAsyncResult : public IAsyncResult, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // Any other number gives null, so the caller must test the answer. The const_cast is
        // needed because the query is const while the pointer it returns is not.
        if (iid == IID_IBase || iid == IID_IAsyncResult)
            return const_cast<IAsyncResult*>(static_cast<const IAsyncResult*>(this));
        return nullptr;
    }
    bool isCompleted() override { return true; }
};

// An already-completed asynchronous result carrying a byte count.
template <class T>
class DummySyncResult : public CompletedAsyncResult {
public:
    explicit DummySyncResult(T value) : mValue(value) {}
    // Ignores its argument and returns at once. As isCompleted is true as well, callers that poll
    // and callers that wait both carry on without delay.
    bool wait(int) override { return true; }
    T getValue() const { return mValue; }

private:
    T mValue;
};

// The position must stay at or below the size. The asynchronous calls are given a position as an
// argument, whereas read and write take none.
class MemStream : public IMemStream, public IAsyncStream, public RefCounted {
public:
    MemStream() = default;
    ~MemStream() override;
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
    bool skip(uint32_t size) override;
    // The subtraction is unsigned: size 100 and position 30 give 70, but position 101 would wrap
    // to 4294967295. Whatever changes either number must keep the position within the size.
    uint32_t getAvailableBytes() override { return mSize - mPosition; }
    // Cloning is not offered, so a caller must test for null before using the answer.
    IStream* clone() override { return nullptr; }
    bool canRead() override { return true; }
    bool canWrite() override { return true; }
    bool seek(SeekOrigin origin, int offset) override;
    uint32_t getPosition() override { return mPosition; }
    uint32_t getSize() override { return mSize; }
    // Null in a new stream. This is the stream's own block, not a copy: writing through it changes
    // the content but moves neither the position nor the size.
    uint8_t* getPtr() override { return mData; }
    void setSize(uint32_t size) override;
    // Leaves mData and mMaxSize alone, so the block stays with the stream. Both counters must drop
    // together, since a size of 0 with an old position would break getAvailableBytes.
    void clear() override { mSize = mPosition = 0; }
    // Only records the number; content that is already longer is not cut here.
    void setSizeLimit(uint32_t limit) override { mSizeLimit = limit; }
    uint32_t getSizeLimit() override { return mSizeLimit; }
    void setMaxSize(uint32_t size);
    uint32_t getMaxSize() const { return mMaxSize; }

    IAsyncResult* beginRead(void* buffer, uint32_t position, uint32_t size) override;
    uint32_t endRead(IAsyncResult* result) override;
    IAsyncResult* beginWrite(const void* buffer, uint32_t position, uint32_t size) override;
    uint32_t endWrite(IAsyncResult* result) override;

private:
    bool grow(uint32_t needed);
    uint8_t* mData = nullptr;
    uint32_t mSize = 0;
    uint32_t mMaxSize = 0;
    uint32_t mPosition = 0;
    uint32_t mSizeLimit = 0;
};

class BufferedStream : public IBufferedStream, public INonlinearStream, public IAsyncStream, public RefCounted {
public:
    static constexpr uint32_t kBufferSize = 65536;
    // Owns one heap block for its whole life. Copying is deleted because two copies would both
    // free the same block. The size may be lowered, but the allocation stays at kBufferSize, so
    // size must not exceed that.
    struct Buffer {
        Buffer() : data(new uint8_t[kBufferSize]) {}
        ~Buffer() { delete[] data; }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        uint32_t size = kBufferSize;
        uint32_t fill = 0;
        uint32_t position = 0;
        uint8_t* data;
    };

    BufferedStream() = default;
    ~BufferedStream() override;
    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    uint32_t read(void* buffer, uint32_t size) override;
    uint32_t write(const void* buffer, uint32_t size) override;
    bool skip(uint32_t size) override;
    uint32_t getAvailableBytes() override;
    IStream* clone() override;
    bool canRead() override;
    bool canWrite() override;
    bool seek(SeekOrigin origin, int offset) override;
    uint32_t getPosition() override;
    uint32_t getSize() override;

    void setStream(IStream* stream) override;
    IStream* getStream() override { return m_stream; }
    // Never above the allocated 65,536 bytes.
    void setBufferSize(uint32_t size) override;
    // Answers from the read buffer alone, so it speaks for the write buffer only while both have
    // the same size.
    uint32_t getBufferSize() override { return mRead.size; }
    uint32_t flushWrite();

    IAsyncResult* beginRead(void* buffer, uint32_t position, uint32_t size) override;
    uint32_t endRead(IAsyncResult* result) override;
    IAsyncResult* beginWrite(const void* buffer, uint32_t position, uint32_t size) override;
    uint32_t endWrite(IAsyncResult* result) override;

private:
    void releaseStreams();
    IStream* m_stream = nullptr;
    INonlinearStream* mNonlinear = nullptr;
    IAsyncStream* mAsync = nullptr;
    // Both blocks are allocated during construction, before a stream is set: 2 x 65536 = 131072
    // bytes for each BufferedStream.
    Buffer mRead;
    Buffer mWrite;
};

class IAsyncMultiStream : public IAsyncResult {
public:
    virtual bool start() = 0;
    virtual int addRead(void* buffer, uint32_t offset, uint32_t size) = 0;
    virtual int addWrite(const void* buffer, uint32_t offset, uint32_t size) = 0;
    virtual int getNumOps() = 0;
    virtual bool isOpCompleted(int index) = 0;
    virtual uint32_t getBytesTransferred(int index) = 0;

protected:
    ~IAsyncMultiStream() = default;
};

class IAsyncMultiStreamer : public IBase {
public:
    virtual IAsyncMultiStream* beginMultiStream(IAsyncStream* stream) = 0;
    virtual void endMultiStream(IAsyncMultiStream* multiStream) = 0;
    virtual void update() = 0;

protected:
    ~IAsyncMultiStreamer() = default;
};

class AsyncMultiStream : public IAsyncMultiStream, public RefCounted {
public:
    // One record serves both directions. The pointer is not const although addWrite receives a
    // const one, so memory given for a write must not be modified through it.
    struct Entry {
        IAsyncResult* result = nullptr;
        void* buffer = nullptr;
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t bytesTransferred = 0;
        bool isRead = false;
    };

    explicit AsyncMultiStream(IAsyncStream* stream);
    ~AsyncMultiStream() override;

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // mCurrent is -1 before the start as well as after the last operation, so mStarted is needed
    // to tell the two apart. With operation 2 current the answer is false.
    bool isCompleted() override { return mStarted && mCurrent == -1; }
    // Never blocks, and false does not mean failure of an operation; completion has to be polled
    // with isCompleted.
    bool wait(int) override { return false; }
    bool start() override;
    int addRead(void* buffer, uint32_t offset, uint32_t size) override;
    int addWrite(const void* buffer, uint32_t offset, uint32_t size) override;
    int getNumOps() override { return static_cast<int>(mOps.size()); }
    bool isOpCompleted(int index) override;
    uint32_t getBytesTransferred(int index) override;
    void update();

private:
    bool begin(Entry& e);
    void start(int index);
    std::vector<Entry> mOps;
    IAsyncStream* mStream;
    bool mStarted = false;
    int mCurrent = -1;
};

class AsyncMultiStreamer : public IAsyncMultiStreamer, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    IAsyncMultiStream* beginMultiStream(IAsyncStream* stream) override;
    void endMultiStream(IAsyncMultiStream* multiStream) override;
    void update() override;

private:
    // The list holds bare pointers, so a stream must leave it before it is destroyed, or the entry
    // would dangle.
    std::list<AsyncMultiStream*> mStreams;  // not counted: the caller owns each
};

}  // namespace vosk::zarn::io
