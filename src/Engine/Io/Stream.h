#pragma once
// The stream interfaces through which every loader and saver moves bytes.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

enum SeekOrigin : int { Begin = 0, Current = 1, End = 2 };
enum FileMode : int { Create = 0, CreateNew = 1, Open = 2, OpenOrCreate = 3 };
enum FileAccess : int { Read = 0, ReadWrite = 1, Write = 2 };

// A file the file layer opens with Create and Write is written to a temporary file beside it that replaces
// the old one whole when the stream ends (see FileReplace.h). With this open flag it is cut and
// written where it lies instead: a log that grows while the server runs.
inline constexpr uint32_t OpenWritesInPlace = 0x100;

inline constexpr uint32_t IID_IStream = 0x6317C8FE;
inline constexpr uint32_t IID_INonlinearStream = 0x7EA9FDFD;
inline constexpr uint32_t IID_IAsyncStream = 0xB4FA63FC;
inline constexpr uint32_t IID_IAsyncResult = 0xEAA396FB;
inline constexpr uint32_t IID_IMemMapStream = 0xD9EBE2FB;
inline constexpr uint32_t IID_IMemStream = 0x9F3E9FFC;
inline constexpr uint32_t IID_IBufferedStream = 0xB78360FC;
inline constexpr uint32_t IID_IWriteErrorStream = 0x3C5A91E6;

class IStream : public IBase {
public:
    virtual uint32_t read(void* buffer, uint32_t size) = 0;
    virtual uint32_t write(const void* buffer, uint32_t size) = 0;
    virtual bool skip(uint32_t size) = 0;
    virtual uint32_t getAvailableBytes() = 0;
    virtual IStream* clone() = 0;
    virtual bool canRead() = 0;
    virtual bool canWrite() = 0;

protected:
    ~IStream() = default;
};

// A stream that remembers the first write that did not go through whole (a full disk, a failing
// device), so whoever wrote a file can tell a complete one from a cut one when closing it.
class IWriteErrorStream : public IBase {
public:
    // The errno of the first failed or short write; 0 while every write went through whole.
    virtual int getWriteError() const = 0;
    // Ends the writing: a created file now takes the old one's place. False when it could not (a
    // failed write, a full disk): the old file is then kept and a warning said why. The stream
    // takes no more writes afterwards.
    virtual bool finishWriting() = 0;

protected:
    ~IWriteErrorStream() = default;
};

class INonlinearStream : public IStream {
public:
    virtual bool seek(SeekOrigin origin, int offset) = 0;
    virtual uint32_t getPosition() = 0;
    virtual uint32_t getSize() = 0;

protected:
    ~INonlinearStream() = default;
};

class IAsyncResult : public IBase {
public:
    virtual bool isCompleted() = 0;
    virtual bool wait(int milliseconds) = 0;

protected:
    ~IAsyncResult() = default;
};

class IAsyncStream : public IStream {
public:
    virtual IAsyncResult* beginRead(void* buffer, uint32_t position, uint32_t size) = 0;
    virtual uint32_t endRead(IAsyncResult* result) = 0;
    virtual IAsyncResult* beginWrite(const void* buffer, uint32_t position, uint32_t size) = 0;
    virtual uint32_t endWrite(IAsyncResult* result) = 0;

protected:
    ~IAsyncStream() = default;
};

class IMemMapStream : public INonlinearStream {
protected:
    ~IMemMapStream() = default;
};

class IMemStream : public IMemMapStream {
public:
    virtual uint8_t* getPtr() = 0;
    virtual void setSize(uint32_t size) = 0;
    virtual void clear() = 0;
    virtual void setSizeLimit(uint32_t limit) = 0;
    virtual uint32_t getSizeLimit() = 0;

protected:
    ~IMemStream() = default;
};

class IBufferedStream : public IStream {
public:
    virtual void setStream(IStream* stream) = 0;
    virtual IStream* getStream() = 0;
    virtual void setBufferSize(uint32_t size) = 0;
    virtual uint32_t getBufferSize() = 0;

protected:
    ~IBufferedStream() = default;
};

// Ends the writing of a stream that can tell (IWriteErrorStream::finishWriting); true for any other
// and for none. The caller still releases the stream.
inline bool finishWriting(IStream* stream) {
    auto* writer =
        stream != nullptr ? static_cast<IWriteErrorStream*>(stream->queryInterface(IID_IWriteErrorStream)) : nullptr;
    return writer == nullptr || writer->finishWriting();
}

}  // namespace vosk::zarn::io
