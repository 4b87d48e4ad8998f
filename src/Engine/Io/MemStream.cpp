/*
 * Provides a growable stream in memory, a stream that buffers reads and writes in front of another
 * one, and a queue that runs asynchronous operations strictly one after the other. The buffered
 * stream keeps unread input and pending output apart and flushes the output before it reads,
 * skips, seeks or reports a position. The queue is filled first, then started, and afterwards
 * advanced by update(), which the streamer calls for every queue in its list. The two script
 * functions at the end let a saveable object write itself into a memory stream or a file.
 */
#include "Engine/Io/MemStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/StreamUtil.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kMemSource = "Engine/IoFile/MemStream";
constexpr const char* kBufSource = "Engine/IoFile/BufferedStream";
}  // namespace

// ---- MemStream ------------------------------------------------------------------------------

MemStream::~MemStream() { std::free(mData); }

IBase* MemStream::create(uint32_t iid, IBase* outer) { return createInstanceOf<MemStream>(iid, outer); }

// No reference is added for the caller, who takes one if the pointer is to be kept. Each answer
// must be the base subobject of the interface asked for, since callers cast the IBase pointer
// straight back to it; that is why the asynchronous interface has its own cast.
IBase* MemStream::queryInterface(uint32_t iid) const {
    switch (iid) {
        case IID_IBase:
        case IID_IStream:
        case IID_INonlinearStream:
        case IID_IMemStream:
        case IID_IMemMapStream: return const_cast<IMemStream*>(static_cast<const IMemStream*>(this));
        case IID_IAsyncStream: return const_cast<IAsyncStream*>(static_cast<const IAsyncStream*>(this));
        default: return nullptr;
    }
}

void MemStream::setMaxSize(uint32_t size) {
    // A request for 0 still allocates one byte, because realloc with size 0 may free the block and
    // return null, which would look like a failure. The result goes into a local first: when
    // realloc fails the old block stays valid and mData still owns it.
    auto* data = static_cast<uint8_t*>(std::realloc(mData, size == 0 ? 1 : size));
    if (data == nullptr) throw std::bad_alloc();
    mData = data;
    mMaxSize = size;
    // Shrinking cuts off content. The size is clamped before the position, so that mPosition <=
    // mSize <= mMaxSize holds again afterwards.
    mSize = std::min(mSize, size);
    mPosition = std::min(mPosition, mSize);
}

bool MemStream::grow(uint32_t needed) {
    if (needed <= mMaxSize) return true;
    // The bytes about to be written, given that needed is the position plus that count. A small
    // buffer grows by twice the count, a larger one doubles. With capacity 10, position 10 and 50
    // bytes, the target is 10 + 100 = 110; with capacity 100, position 90 and 20 bytes, it is 200.
    // The sums are made in 64 bits and capped to what a uint32_t holds.
    uint64_t n = needed - mPosition;
    uint64_t target = mMaxSize < n ? mMaxSize + 2 * n : 2ull * mMaxSize;
    target = std::max<uint64_t>(target, needed);
    if (target > UINT32_MAX) target = UINT32_MAX;
    setMaxSize(static_cast<uint32_t>(target));
    return true;
}

uint32_t MemStream::read(void* buffer, uint32_t size) {
    if (buffer == nullptr && size != 0) {
        Debug::constdebug(DTAssert, kMemSource, __LINE__, "buffer != __null");
        return 0;
    }
    // The subtraction cannot wrap because the position is kept at or below the size. Near the end
    // fewer bytes than asked for are delivered, and at the end 0.
    uint32_t count = std::min(size, mSize - mPosition);
    if (count != 0) std::memcpy(buffer, mData + mPosition, count);
    mPosition += count;
    return count;
}

uint32_t MemStream::write(const void* buffer, uint32_t size) {
    if (size == 0) return 0;
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kMemSource, __LINE__, "buffer != __null");
        return 0;
    }
    // Computed in 64 bits so that a position near the 32-bit maximum cannot wrap to a small end. A
    // write is all or nothing: when the end exceeds the range or the limit, 0 is returned and
    // nothing changes. A limit of 0 means there is none.
    uint64_t end = static_cast<uint64_t>(mPosition) + size;
    if (end > UINT32_MAX) return 0;
    if (mSizeLimit != 0 && end > mSizeLimit) return 0;
    grow(static_cast<uint32_t>(end));
    std::memcpy(mData + mPosition, buffer, size);
    mPosition = static_cast<uint32_t>(end);
    // Overwriting in the middle does not shorten the content: with size 10 and position 4, writing
    // 3 bytes moves the position to 7 and leaves the size at 10.
    mSize = std::max(mSize, mPosition);
    return size;
}

bool MemStream::skip(uint32_t size) {
    // False means the stream was already at its end, even for a skip of 0. A skip that runs past
    // the end stops there and still succeeds: with size 10 and position 8, skipping 5 gives
    // position 10 and true, and the next call gives false.
    if (mPosition == mSize) return false;
    mPosition += std::min(size, mSize - mPosition);
    return true;
}

bool MemStream::seek(SeekOrigin origin, int offset) { return calcSeek(origin, offset, mSize, mPosition); }

void MemStream::setSize(uint32_t size) {
    // The allocation is enlarged to exactly this size and is not given back when the size shrinks.
    // Bytes gained are not cleared.
    if (mMaxSize < size) setMaxSize(size);
    mSize = size;
    mPosition = std::min(mPosition, size);
}

// The asynchronous forms complete at once. The range is checked against the content (reading)
// or the allocation (writing): a request outside it transfers nothing.
IAsyncResult* MemStream::beginRead(void* buffer, uint32_t position, uint32_t size) {
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kMemSource, __LINE__, "buffer != __null");
        return nullptr;
    }
    // The sum is widened first so that it cannot wrap past the check. The stream position is
    // neither used nor moved.
    uint32_t count = static_cast<uint64_t>(position) + size <= mSize ? size : 0;
    if (count != 0) std::memcpy(buffer, mData + position, count);
    return new DummySyncResult<unsigned int>(count);
}

IAsyncResult* MemStream::beginWrite(const void* buffer, uint32_t position, uint32_t size) {
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kMemSource, __LINE__, "buffer != __null");
        return nullptr;
    }
    // With 100 bytes allocated, 10 bytes at position 90 fit exactly, while 11 transfer nothing.
    // The allocation is not grown and mSize is not changed, so the content size has to be set
    // separately.
    uint32_t count = static_cast<uint64_t>(position) + size <= mMaxSize ? size : 0;
    if (count != 0) std::memcpy(mData + position, buffer, count);
    return new DummySyncResult<unsigned int>(count);
}

uint32_t MemStream::endRead(IAsyncResult* result) {
    if (result == nullptr) {
        Debug::constdebug(DTAssert, kMemSource, __LINE__, "result != __null");
        return 0;
    }
    // The cast is unchecked, so the result must come from this class's beginRead or beginWrite. It
    // is not released here; that stays with its holder.
    return static_cast<DummySyncResult<unsigned int>*>(result)->getValue();
}

uint32_t MemStream::endWrite(IAsyncResult* result) { return endRead(result); }

// ---- BufferedStream -------------------------------------------------------------------------

BufferedStream::~BufferedStream() {
    // Pending output has to go out while the stream is still held, so the flush comes before the
    // release.
    flushWrite();
    releaseStreams();
}

IBase* BufferedStream::create(uint32_t iid, IBase* outer) { return createInstanceOf<BufferedStream>(iid, outer); }

IBase* BufferedStream::queryInterface(uint32_t iid) const {
    switch (iid) {
        case IID_IBase:
        case IID_IStream:
        case IID_IBufferedStream: return const_cast<IBufferedStream*>(static_cast<const IBufferedStream*>(this));
        case IID_INonlinearStream: return const_cast<INonlinearStream*>(static_cast<const INonlinearStream*>(this));
        case IID_IAsyncStream: return const_cast<IAsyncStream*>(static_cast<const IAsyncStream*>(this));
        default: return nullptr;
    }
}

void BufferedStream::releaseStreams() {
    if (mAsync) mAsync->release();
    if (mNonlinear) mNonlinear->release();
    if (m_stream) m_stream->release();
    // Cleared so that a further call releases nothing twice.
    mAsync = nullptr;
    mNonlinear = nullptr;
    m_stream = nullptr;
}

void BufferedStream::setStream(IStream* stream) {
    if (stream == nullptr) Debug::constdebug(DTAssert, kBufSource, __LINE__, "stream != __null");
    // Pending bytes belong to the stream set so far, so they are written before it is replaced.
    flushWrite();
    // The new references are taken before the old ones are dropped. Setting the same stream again
    // could otherwise destroy it in between.
    if (stream != nullptr) stream->addRef();
    auto* nonlinear = stream ? static_cast<INonlinearStream*>(stream->queryInterface(IID_INonlinearStream)) : nullptr;
    auto* async = stream ? static_cast<IAsyncStream*>(stream->queryInterface(IID_IAsyncStream)) : nullptr;
    if (nonlinear) nonlinear->addRef();
    if (async) async->addRef();
    releaseStreams();
    m_stream = stream;
    mNonlinear = nonlinear;
    mAsync = async;
    // Input buffered from the previous stream must not be served as data of the new one.
    mRead.fill = mRead.position = 0;
}

// Affects the refill size of the read buffer only. Unread bytes stay available, because fill and
// position are not touched.
void BufferedStream::setBufferSize(uint32_t size) { mRead.size = std::clamp<uint32_t>(size, 1, kBufferSize); }

uint32_t BufferedStream::flushWrite() {
    // Cheap when nothing is pending, which lets the other methods call it unconditionally. The
    // buffer counts as empty afterwards whatever the stream accepted; the accepted count is the
    // return value.
    if (mWrite.fill == 0) return 0;
    uint32_t count = m_stream ? m_stream->write(mWrite.data, mWrite.fill) : 0;
    mWrite.fill = 0;
    return count;
}

uint32_t BufferedStream::read(void* destination, uint32_t n) {
    flushWrite();
    if (m_stream == nullptr) {
        Debug::constdebug(DTAssert, kBufSource, __LINE__, "m_stream != __null");
        return 0;
    }
    if (n == 0) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t copied = 0;
    // The bytes between position and fill have been taken from the stream but not yet handed out,
    // and they must be delivered first to keep the order.
    uint32_t unread = mRead.fill - mRead.position;
    if (unread != 0) {
        if (unread >= n) {
            std::memcpy(out, mRead.data + mRead.position, n);
            mRead.position += n;
            return n;
        }
        std::memcpy(out, mRead.data + mRead.position, unread);
        mRead.position = mRead.fill;
        copied = unread;
        n -= unread;
    }
    if (n == 0) return copied;
    // A small remainder refills the buffer, a large one is read directly into the destination.
    // With a buffer of 16 and 5 unread, a request for 12 copies 5, refills 16 and takes 7, leaving
    // 9 unread; a request for 25 copies 5 and reads the other 20 directly.
    if (n < mRead.size) {
        uint32_t fill = m_stream->read(mRead.data, mRead.size);
        mRead.fill = std::min(fill, mRead.size);
        // The refill may be short, so the copy is limited to what arrived and the caller gets a
        // smaller count.
        uint32_t take = std::min(n, mRead.fill);
        std::memcpy(out + copied, mRead.data, take);
        mRead.position = take;
        return copied + take;
    }
    mRead.fill = mRead.position = 0;
    return copied + m_stream->read(out + copied, n);
}

uint32_t BufferedStream::write(const void* source, uint32_t n) {
    if (m_stream == nullptr) return 0;
    if (n < mWrite.size) {
        // Filling the buffer exactly is allowed. With size 16 and 12 bytes pending, another 4 fit,
        // while 6 cause a flush first and then start at the front.
        if (mWrite.fill + n > mWrite.size) flushWrite();
        std::memcpy(mWrite.data + mWrite.fill, source, n);
        mWrite.fill += n;
        return n;
    }
    // Earlier small writes must reach the stream before this large block, or the output would be
    // out of order.
    flushWrite();
    return m_stream->write(source, n);
}

bool BufferedStream::skip(uint32_t n) {
    flushWrite();
    uint32_t unread = mRead.fill - mRead.position;
    if (n < unread) {
        mRead.position += n;
        return true;
    }
    mRead.fill = mRead.position = 0;
    // The stream is already ahead by the unread bytes, so only the rest is skipped there: with 9
    // unread, a skip of 12 passes on 3. When n equals the unread count the stream is asked to skip
    // 0, and its answer is returned.
    return m_stream != nullptr && m_stream->skip(n - unread);
}

uint32_t BufferedStream::getAvailableBytes() {
    flushWrite();
    if (m_stream == nullptr) {
        Debug::constdebug(DTAssert, kBufSource, __LINE__, "m_stream != __null");
        return 0;
    }
    return m_stream->getAvailableBytes() + (mRead.fill - mRead.position);
}

uint32_t BufferedStream::getPosition() {
    flushWrite();
    if (mNonlinear == nullptr) return 0;
    // The stream stands after everything buffered, so the unread part is subtracted. At stream
    // position 16 with 9 bytes unread, the caller is at 7.
    return mNonlinear->getPosition() - (mRead.fill - mRead.position);
}

uint32_t BufferedStream::getSize() {
    flushWrite();
    return mNonlinear ? mNonlinear->getSize() : 0;
}

bool BufferedStream::seek(SeekOrigin origin, int offset) {
    flushWrite();
    if (mNonlinear == nullptr) return false;
    uint32_t target = 0;
    if (origin == Current) {
        // A relative seek has to start from the caller's position, not the stream's. It is worked
        // out before the read buffer is dropped, since getPosition() needs the unread count, and
        // is then carried out as an absolute seek. If calcSeek refuses the offset, the buffered
        // input is kept.
        target = getPosition();
        if (!calcSeek(Current, offset, mNonlinear->getSize(), target)) return false;
    }
    mRead.fill = mRead.position = 0;
    if (origin == Current) return mNonlinear->seek(Begin, static_cast<int>(target));
    return mNonlinear->seek(origin, offset);
}

IStream* BufferedStream::clone() {
    streamError() << "BufferedStream doesn't support cloning yet";
    return nullptr;
}

bool BufferedStream::canRead() {
    if (m_stream == nullptr) {
        Debug::constdebug(DTAssert, kBufSource, __LINE__, "m_stream != __null");
        return false;
    }
    return m_stream->canRead();
}

bool BufferedStream::canWrite() {
    if (m_stream == nullptr) {
        Debug::constdebug(DTAssert, kBufSource, __LINE__, "m_stream != __null");
        return false;
    }
    return m_stream->canWrite();
}

IAsyncResult* BufferedStream::beginRead(void* buffer, uint32_t position, uint32_t size) {
    // The asynchronous calls carry their own positions and go straight to the stream, bypassing
    // both buffers. Without an asynchronous interface they return null or 0.
    return mAsync ? mAsync->beginRead(buffer, position, size) : nullptr;
}
uint32_t BufferedStream::endRead(IAsyncResult* result) { return mAsync ? mAsync->endRead(result) : 0; }
IAsyncResult* BufferedStream::beginWrite(const void* buffer, uint32_t position, uint32_t size) {
    return mAsync ? mAsync->beginWrite(buffer, position, size) : nullptr;
}
uint32_t BufferedStream::endWrite(IAsyncResult* result) { return mAsync ? mAsync->endWrite(result) : 0; }

// ---- AsyncMultiStream -----------------------------------------------------------------------

AsyncMultiStream::AsyncMultiStream(IAsyncStream* stream) : mStream(stream) {
    if (mStream) mStream->addRef();
}

AsyncMultiStream::~AsyncMultiStream() {
    // Each entry owns the result of its last begun operation, and the queue holds its own
    // reference to the stream.
    for (Entry& e : mOps)
        if (e.result) e.result->release();
    if (mStream) mStream->release();
}

IBase* AsyncMultiStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IAsyncMultiStream || iid == IID_IAsyncResult)
        return const_cast<IAsyncMultiStream*>(static_cast<const IAsyncMultiStream*>(this));
    return nullptr;
}

int AsyncMultiStream::addRead(void* buffer, uint32_t offset, uint32_t size) {
    // The queue is closed once started. That also keeps the Entry references used in update()
    // valid, as the vector no longer reallocates. The returned index, counted from 0, is what the
    // query methods expect.
    if (mStarted) return -1;
    Entry e;
    e.buffer = buffer;
    e.offset = offset;
    e.size = size;
    e.isRead = true;
    mOps.push_back(e);
    return static_cast<int>(mOps.size()) - 1;
}

int AsyncMultiStream::addWrite(const void* buffer, uint32_t offset, uint32_t size) {
    if (mStarted) return -1;
    streamDebug() << "Write added (offset " << offset << ", size " << size;
    Entry e;
    // Entries share one pointer type for both directions; begin() passes it to beginWrite as const
    // again, so the source is not modified through it.
    e.buffer = const_cast<void*>(buffer);
    e.offset = offset;
    e.size = size;
    mOps.push_back(e);
    return static_cast<int>(mOps.size()) - 1;
}

bool AsyncMultiStream::start() {
    if (mOps.empty()) return false;
    mStarted = true;
    // True says that the queue was started, not that its first operation could be begun. If the
    // stream completes at once, the whole queue may have run before this returns.
    start(0);
    return true;
}

// Begins the operation of `e` on the stream and keeps its result; false when none was begun.
bool AsyncMultiStream::begin(Entry& e) {
    IAsyncResult* result = nullptr;
    if (mStream != nullptr) {
        if (e.isRead) {
            result = mStream->beginRead(e.buffer, e.offset, e.size);
        } else {
            streamDebug() << "Starting async write (offset " << e.offset << ", size " << e.size << ")";
            result = mStream->beginWrite(e.buffer, e.offset, e.size);
        }
    }
    // When the queue is started again, the entry still holds the result of its earlier run, which
    // is released before being replaced.
    if (e.result) e.result->release();
    e.result = result;
    return result != nullptr;
}

void AsyncMultiStream::start(int index) {
    if (!begin(mOps[static_cast<size_t>(index)])) {
        // An index of -1 marks a queue with nothing in progress, and update() then does nothing.
        mCurrent = -1;
        return;
    }
    mCurrent = index;
    update();
}

void AsyncMultiStream::update() {
    // Completed operations are advanced in a loop rather than by recursion through start().
    while (mCurrent != -1) {
        Entry& e = mOps[static_cast<size_t>(mCurrent)];
        // The result is not null here, because mCurrent is set only after begin() succeeded. An
        // operation still running ends the call, and the next update() resumes with the same
        // entry.
        if (!e.result->isCompleted()) return;
        if (!e.isRead) streamDebug() << "Write numero " << mCurrent << " was completed!";
        // The byte count is collected before the next operation is begun, and it is 0 for a
        // transfer the stream refused.
        e.bytesTransferred = e.isRead ? mStream->endRead(e.result) : mStream->endWrite(e.result);
        int next = mCurrent + 1;
        if (next >= static_cast<int>(mOps.size())) {
            mCurrent = -1;
            return;
        }
        // An operation that cannot be begun stops the queue, and those after it are not tried.
        mCurrent = begin(mOps[static_cast<size_t>(next)]) ? next : -1;
    }
}

bool AsyncMultiStream::isOpCompleted(int index) {
    if (index < 0 || index >= getNumOps()) return false;
    IAsyncResult* r = mOps[static_cast<size_t>(index)].result;
    // A null result means the operation was not begun. The answer comes from the result itself, so
    // it can be true before update() has recorded the byte count.
    return r != nullptr && r->isCompleted();
}

uint32_t AsyncMultiStream::getBytesTransferred(int index) {
    if (index < 0 || index >= getNumOps()) return 0;
    return mOps[static_cast<size_t>(index)].bytesTransferred;
}

// ---- AsyncMultiStreamer ---------------------------------------------------------------------

IBase* AsyncMultiStreamer::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<AsyncMultiStreamer>(iid, outer);
}

IBase* AsyncMultiStreamer::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IAsyncMultiStreamer)
        return const_cast<IAsyncMultiStreamer*>(static_cast<const IAsyncMultiStreamer*>(this));
    return nullptr;
}

IAsyncMultiStream* AsyncMultiStreamer::beginMultiStream(IAsyncStream* stream) {
    auto* m = new AsyncMultiStream(stream);
    // Being in the list is what gets the queue advanced by update(), until endMultiStream takes it
    // out.
    mStreams.push_back(m);
    return m;
}

void AsyncMultiStreamer::endMultiStream(IAsyncMultiStream* multiStream) {
    for (auto it = mStreams.begin(); it != mStreams.end(); ++it) {
        // The list holds the concrete class, so the entry is cast to the interface before
        // comparing. A pointer not in the list changes nothing.
        if (static_cast<IAsyncMultiStream*>(*it) == multiStream) {
            mStreams.erase(it);
            return;
        }
    }
}

void AsyncMultiStreamer::update() {
    for (AsyncMultiStream* m : mStreams) m->update();
}

}  // namespace vosk::zarn::io

namespace vosk::zarn::io {

std::string scriptOf(IConsoleSaveable* saveable) {
    if (saveable == nullptr || classManager == nullptr) return std::string();
    auto* stream = static_cast<IMemStream*>(classManager->createInstance(CID_MemStream, IID_IMemStream, nullptr));
    if (stream == nullptr) return std::string();
    saveable->makeScript(stream);
    std::string script;
    // The bytes are copied into the string before the release, since the pointer refers to the
    // stream's own memory. The size decides whether there is a script; the answer of makeScript is
    // not consulted.
    if (stream->getSize() > 0) script.assign(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return script;
}

bool saveScriptFile(IConsoleSaveable* saveable, const std::string& path) {
    if (saveable == nullptr || fileManager == nullptr) return false;
    IStream* stream = fileManager->open(path, Create, Write, 0);
    if (stream == nullptr) return false;
    bool written = saveable->makeScript(stream);
    // finishWriting stands first so that it runs even when makeScript failed; the other way round,
    // && would skip it. Both have to succeed, and the stream is released in either case.
    written = finishWriting(stream) && written;
    stream->release();
    return written;
}

}  // namespace vosk::zarn::io
