/*
 * Cuts queued files and memory blocks into records of at most 128 payload bytes and rebuilds them
 * at the other end of the connection. On sending, writeNewRecords calls createAndWriteEvent until
 * the packet or the block is full; the front of mUploadQueue is the transfer under way, and
 * mCurrentUpload is null or points at that same item. On receiving, blocks that admitBlock lets in
 * reach assembleData, which goes through beginDownload, the copying of pieces and
 * completeDownload. Only one transfer is open in each direction, so a first record must come
 * before its pieces and the pieces must arrive in order.
 */
#include "REZudizUruruz/DownloadManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoNetwork/BitStream.h"

namespace vosk::qv {

using zarn::io::BitStream;

// An empty setting is turned into "." by downloadFolder(), both for the path check and for the
// path that is opened.
std::string DownloadManager::sDownloadFolder = "Downloads";
// Compared with the announced size when a transfer begins, so a change does not touch a transfer
// already in progress.
uint32_t DownloadManager::sMaxDownloadSize = DownloadManager::kDefaultMaxDownloadSize;

namespace {
// Must equal the width that writeRanged uses for 0 to kMaxDownloadType: five values need 3 bits.
constexpr uint32_t kTypeBits = 3;

// The download folder as a folder to resolve names in: the game folder itself when none is set.
std::string downloadFolder(const std::string& setting) { return setting.empty() ? "." : setting; }
}  // namespace

// ---- The wire record ---------------------------------------------------------------------------

bool DownloadManager::_DownloadManagerEvent::serialize(BitStream* stream) {
    // The bit on the wire is the inverse of the field: 1 starts a transfer, 0 continues one. A
    // first record takes 1 + 3 + 32 + 8 = 44 bits before its payload, a continuation 1 + 8 = 9
    // bits.
    stream->writeBool(!mIsContinuation);
    if (!mIsContinuation) {
        // Prints "Value out of bounds val: ..." and sets the out-of-range kind above 4.
        stream->writeRanged(static_cast<uint32_t>(mDownloadType), 0, kMaxDownloadType);
        stream->writeUInt(mTotalSize, 32);
    }
    stream->writeUInt(mLength, 8);
    if (mLength > 0) stream->writeBits(mData, uint32_t(mLength) * 8);
    // Errors are looked at once, after all fields, since an earlier failure is still set here.
    // Clearing it leaves the stream usable for the caller, which cancels the marked write.
    if (!stream->hasError()) return true;
    stream->clearError();
    return false;
}

// Reads the fields in exactly the order serialize writes them; a change to one needs the same
// change in the other. On a continuation the type and total size keep their defaults.
bool DownloadManager::_DownloadManagerEvent::deSerialize(BitStream* stream) {
    mIsContinuation = !stream->readBool();
    if (!mIsContinuation) {
        mDownloadType = static_cast<DownloadType>(stream->readUInt(kTypeBits));
        mTotalSize = stream->readUInt(32);
    }
    const uint32_t length = stream->readUInt(8);
    // Eight bits can announce up to 255 bytes while mData holds 128, so the length is tested
    // before a byte is stored.
    if (length > kMaxPiece) {
        zarn::formatWarning("Download record of %u bytes: at most %u fit", length, kMaxPiece);
        stream->clearError();
        return false;
    }
    mLength = static_cast<uint8_t>(length);
    if (mLength > 0) stream->readBits(mData, uint32_t(mLength) * 8);
    if (!stream->hasError()) return true;
    stream->clearError();
    return false;
}

// ---- Lifetime ----------------------------------------------------------------------------------

DownloadManager::DownloadManager(Side side) : BlockStreamManager(false, "DownloadManagerHeader"), mSide(side) {}

// Frees the transfers of both directions, finished or not. mCurrentUpload owns nothing of its own
// and is only cleared, because its item went with the queue.
DownloadManager::~DownloadManager() {
    reset();
    for (UploadQueueItem* item : mUploadQueue) {
        delete[] item->buffer;
        delete item;
    }
    mUploadQueue.clear();
    mCurrentUpload = nullptr;  // the queue's first item
    endDownload();
    mCompletedTransfers.destroyAll();
}

// Restarts the block numbering only; queued uploads and a half-received download stay as they are.
void DownloadManager::reset() { mNextBlock = mExpectedBlock = 0; }

// ---- Queueing and taking -----------------------------------------------------------------------

bool DownloadManager::enqueueFileForUpload(DownloadType type, const std::string& fileName) {
    // The longest name accepted has 127 characters, which leaves the last byte of fileName as its
    // zero.
    if (fileName.size() >= kNameBytes) {
        zarn::streamWarning() << "Filename to long";
        return false;
    }
    // A type the wire cannot carry would be tried again with every packet and hold back every
    // transfer queued behind it.
    if (type < 0 || type > kMaxDownloadType) {
        zarn::streamWarning() << "Download type " << static_cast<int>(type) << " refused: the types are 0 to "
                              << kMaxDownloadType;
        return false;
    }
    auto* item = new UploadQueueItem();
    item->type = type;
    // No terminator is copied: the item was value-initialised, so the bytes behind the name are
    // already zero.
    std::memcpy(item->fileName, fileName.data(), fileName.size());
    // True means queued, not found: whether the file exists shows only in startUpload.
    mUploadQueue.push_back(item);
    return true;
}

// The bytes are copied at once, so the caller may change or free its own as soon as this returns.
bool DownloadManager::enqueueDataForUpload(const void* data, uint32_t count) {
    if (data == nullptr || count == 0) return false;
    auto* bytes = new (std::nothrow) unsigned char[count];
    if (bytes == nullptr) {
        zarn::streamError() << "Failed to allocate memory for buffer";
        return false;
    }
    std::memcpy(bytes, data, count);
    auto* item = new UploadQueueItem();
    item->type = DTData;
    item->buffer = bytes;
    item->size = count;
    mUploadQueue.push_back(item);
    return true;
}

DownloadManagerEvent* DownloadManager::getNextRcvdEvent() {
    // The cast holds because completeDownload is the only place that appends to this list, and it
    // appends this type.
    return static_cast<DownloadManagerEvent*>(mCompletedTransfers.pop());
}

// ---- Sending -----------------------------------------------------------------------------------

bool DownloadManager::writeEvent(BitStream& stream, _DownloadManagerEvent& record) {
    stream.beginMarkedWrite();
    // All or nothing: a record that does not fit is rolled back to the mark, so the peer never
    // sees half of one.
    if (!record.serialize(&stream)) {
        stream.cancelMarkedWrite();
        return false;
    }
    stream.endMarkedWrite();
    return true;
}

// The queue must not be empty. The offset belongs to the transfer under way, so it goes back to 0
// along with the item.
void DownloadManager::dropFirstUpload() {
    UploadQueueItem* item = mUploadQueue.front();
    mUploadQueue.pop_front();
    if (item == mCurrentUpload) mCurrentUpload = nullptr;
    delete[] item->buffer;
    delete item;
    mUploadOffset = 0;
}

// Fills in the first record, which carries the type, the total size and, for a file, its name as
// payload; the content follows in continuations. On failure the transfer is dropped from the queue
// and null is returned, which also ends the current block, so the next queued transfer waits for a
// later call.
DownloadManager::_DownloadManagerEvent* DownloadManager::startUpload(_DownloadManagerEvent* record) {
    UploadQueueItem* item = mUploadQueue.front();
    mCurrentUpload = item;
    mUploadOffset = 0;
    zarn::streamDebug() << "New download ";
    record->mIsContinuation = false;
    record->mDownloadType = item->type;
    record->mLength = 0;
    if (item->type != DTData) {
        zarn::formatDebug("Should read file %s", item->fileName);
        // A buffer is already there when an earlier first record did not fit its packet; the file
        // is then not opened again.
        if (item->buffer == nullptr) {
            zarn::io::File file;
            if (!file.open(item->fileName, zarn::io::Open, zarn::io::Read, 0)) {
                zarn::streamWarning() << "file not found";
                dropFirstUpload();
                return nullptr;
            }
            // A negative size counts as 0, and the file travels as an empty transfer.
            const int32_t size = std::max<int32_t>(file.getSize(), 0);
            item->buffer = new (std::nothrow) unsigned char[static_cast<uint32_t>(size)];
            if (item->buffer == nullptr) {
                zarn::streamError() << "Failed to allocate memory for buffer";
                dropFirstUpload();
                return nullptr;
            }
            uint32_t got = 0;
            // A read may return fewer bytes than asked for, so it is repeated until the size is
            // reached or nothing more comes.
            while (got < static_cast<uint32_t>(size)) {
                const uint32_t n = file.read(item->buffer + got, static_cast<uint32_t>(size) - got);
                if (n == 0) break;
                got += n;
            }
            // The announced total must match the bytes that can be sent. With a larger figure the
            // receiver would wait for pieces that never come and could not start another transfer.
            item->size = got;  // what could be read
            zarn::streamDebug() << "Read file of size" << item->size;
        }
        const size_t nameLength = std::strlen(item->fileName);
        std::memcpy(record->mData, item->fileName, nameLength);
        // The name has at most 127 bytes, so it fits both mData and the 8-bit length, and it
        // travels without its zero.
        record->mLength = static_cast<uint8_t>(nameLength);
    }
    record->mTotalSize = item->size;
    return record;
}

// Produces one record per call: a continuation while a transfer is under way, otherwise the first
// record of the next one. A 300-byte data block gives a first record and then pieces of 128, 128
// and 44 bytes. The caller owns the record returned.
DownloadManager::_DownloadManagerEvent* DownloadManager::createAndWriteEvent(BitStream& stream) {
    auto* record = new _DownloadManagerEvent();
    if (record == nullptr) return nullptr;
    if (mCurrentUpload != nullptr) {
        record->mIsContinuation = true;
        // A byte limit of 0 stands for no limit, and the buffer size applies instead.
        const uint32_t limit = stream.getByteLimit() != 0 ? stream.getByteLimit() : stream.getBufferSize();
        // The comparison comes first because the unsigned subtraction would wrap to a huge value
        // once the limit is passed.
        const uint32_t freeBytes = limit > stream.getByteSize() ? limit - stream.getByteSize() : 0;
        // The free room is counted for the payload alone, without the 9 bits in front of it, so
        // writeEvent can still fail below.
        const uint32_t length = std::min({kMaxPiece, freeBytes, mCurrentUpload->size - mUploadOffset});
        if (length > 0) std::memcpy(record->mData, mCurrentUpload->buffer + mUploadOffset, length);
        record->mLength = static_cast<uint8_t>(length);
        if (!writeEvent(stream, *record)) {
            delete record;
            return nullptr;
        }
        // Advanced only after the write succeeded; after a failure the same bytes are offered
        // again in a later packet.
        mUploadOffset += length;
    } else {
        if (mUploadQueue.empty() || startUpload(record) == nullptr) {
            delete record;
            return nullptr;
        }
        if (!writeEvent(stream, *record)) {
            // The transfer starts again from its first record in a later packet; a file already
            // read is not read again.
            delete record;
            // The item stays at the front of the queue. Clearing only the pointer makes the next
            // call go through startUpload again instead of sending a piece whose start was never
            // written.
            mCurrentUpload = nullptr;
            return nullptr;
        }
    }
    // An empty transfer has offset 0 and size 0 here, so it is finished with its first record.
    if (mUploadOffset < mCurrentUpload->size) return record;
    dropFirstUpload();  // fully written: its records live on in their blocks
    return record;
}

// Each record is handed to the block as soon as it is written, and the count returned equals the
// records appended.
uint32_t DownloadManager::writeNewRecords(BitStream& stream, GameEventList& block) {
    uint32_t count = 0;
    while (count < kMaxRecordsPerBlock) {
        _DownloadManagerEvent* record = createAndWriteEvent(stream);
        if (record == nullptr) break;
        block.append(record);
        ++count;
    }
    return count;
}

bool DownloadManager::writeRecord(BitStream& stream, GameEvent& record) {
    // A record holds its own copy of its payload, so it can be written again after its upload item
    // is gone.
    return writeEvent(stream, static_cast<_DownloadManagerEvent&>(record));
}

void DownloadManager::noteBlock(PacketStatus& status, uint32_t count, int index) {
    status.downloadCount = count;
    status.downloadBlockIndex = static_cast<uint32_t>(index);
}

void DownloadManager::onBlockConfirmed(int index) {
    // Confirmation frees nothing here, since the upload left the queue when its last piece was
    // written.
    zarn::streamDebug() << "conn: " << mConnectionId << " Confirmed blockindex " << index;
}

// ---- Receiving ---------------------------------------------------------------------------------

bool DownloadManager::processReceivedPacket(BitStream& stream) {
    // The server end refuses before reading a single bit. The rate check governs the warning only;
    // the error is set either way.
    if (mSide == ServerSide) {
        if (peerLineAllowed())
            zarn::streamWarning() << "conn " << mConnectionId
                                  << ": download section refused: clients send no downloads";
        mError = SMErrBadSection;
        return false;
    }
    return BlockStreamManager::processReceivedPacket(stream);
}

// On success the caller owns the record; on failure nothing is left allocated and the pointer is
// null.
bool DownloadManager::readEvent(BitStream& stream, _DownloadManagerEvent*& record) {
    record = new _DownloadManagerEvent();
    if (record == nullptr) {
        zarn::formatError("Failed to create event");
        return false;
    }
    if (!record->deSerialize(&stream)) {
        zarn::formatError("Failed to deSerialize event");
        delete record;
        record = nullptr;
        return false;
    }
    return true;
}

bool DownloadManager::readRecord(BitStream& stream, GameEvent*& record) {
    _DownloadManagerEvent* piece = nullptr;
    if (!readEvent(stream, piece)) return false;
    record = piece;
    return true;
}

// A block behind the expected one is a copy of a block already assembled: it must not take the
// place of the newer block under the same index. A copy of a waiting block adds nothing.
bool DownloadManager::admitBlock(int index, GameEventList* block) {
    // The list is destroyed here unless enterPending took it over. Both outcomes return true, as a
    // repeated block is no error for the connection.
    if (indexAhead(index) > mSendWindow || !enterPending(index, block)) destroyList(block);
    return true;
}

// The section fails (the connection ends) and the transfer in progress with it.
bool DownloadManager::refuse(const char* what) {
    zarn::streamWarning() << "conn " << mConnectionId << ": download refused: " << what;
    // Also called when nothing is in progress, for example for a stray piece; endDownload allows
    // that.
    endDownload();
    mError = SMErrBadSection;
    return false;
}

// Checks the announced name and size before anything is allocated. False means refused with the
// error set; true with mCurrentDownload still null means there was no memory, and the caller tells
// the two apart by that pointer. No other transfer may be in progress.
bool DownloadManager::beginDownload(const _DownloadManagerEvent& record) {
    const DownloadType type = record.mDownloadType;
    std::string name;
    if (type != DTData) {
        // The name is taken relative to the download folder and must stay inside it.
        name.assign(reinterpret_cast<const char*>(record.mData), record.mLength);
        // A record can carry 128 bytes, one more than a name may have, and fileName needs its
        // closing zero.
        if (name.size() >= kNameBytes) return refuse("a file name without room for its end");
        if (name.empty()) return refuse("a file without a name");
        // Windows takes a backslash as a folder separator, so such a name is turned away on every
        // platform before the path check.
        if (name.find('\\') != std::string::npos)
            return refuse(("the file name \"" + zarn::escapeForLog(name) + "\" holds a backslash").c_str());
        const std::string reason = zarn::io::pathOutsideFolder(name, downloadFolder(sDownloadFolder));
        if (!reason.empty())
            return refuse(
                ("the file name \"" + zarn::escapeForLog(name) + "\" leaves the download folder: " + reason).c_str());
    }
    // The limit itself is allowed: with the default, 16777216 bytes pass and 16777217 are refused.
    // The test stands before the allocation because the number comes from the peer.
    if (record.mTotalSize > sMaxDownloadSize)
        return refuse(("a size of " + std::to_string(record.mTotalSize) + " bytes, above the limit of " +
                       std::to_string(sMaxDownloadSize))
                          .c_str());
    auto* item = new UploadQueueItem();
    item->type = type;
    item->size = record.mTotalSize;
    item->buffer = new (std::nothrow) unsigned char[record.mTotalSize];
    if (item->buffer == nullptr) {
        zarn::streamError() << "Failed to allocate memory for buffer";
        delete item;
        return true;
    }
    std::memcpy(item->fileName, name.data(), name.size());
    mCurrentDownload = item;
    mDownloadReceived = 0;
    return true;
}

// Popping hands over the record, so each path below deletes it. Transfers may span blocks, and one
// block may finish a transfer and start the next, because completeDownload clears
// mCurrentDownload.
bool DownloadManager::assembleData(GameEventList& block) {
    while (GameEvent* next = block.pop()) {
        auto* record = static_cast<_DownloadManagerEvent*>(next);
        if (!record->mIsContinuation) {
            zarn::streamDebug() << "new download started";
            zarn::streamDebug() << "size " << record->mTotalSize;
            if (mCurrentDownload != nullptr) {
                zarn::streamError() << "currentdownload item already active";
                delete record;
                return true;  // the rest of the block is not handled
            }
            const bool started = beginDownload(*record);
            // beginDownload has copied the name, type and size, so the record is no longer needed.
            delete record;
            if (!started) return false;
            if (mCurrentDownload == nullptr) return true;  // no buffer
            // A transfer of no bytes is complete with its first record.
            if (mCurrentDownload->size == 0) completeDownload();
            continue;
        }
        if (mCurrentDownload == nullptr) {
            delete record;
            return refuse("a piece with no transfer in progress");
        }
        // Written as a subtraction so that it cannot overflow: the received count never exceeds
        // the size. With 256 of 300 bytes in, a piece of 44 is taken and one of 45 refused.
        if (record->mLength > mCurrentDownload->size - mDownloadReceived) {
            delete record;
            return refuse("a piece beyond the transfer's size");
        }
        std::memcpy(mCurrentDownload->buffer + mDownloadReceived, record->mData, record->mLength);
        mDownloadReceived += record->mLength;
        delete record;
        if (mDownloadReceived >= mCurrentDownload->size) completeDownload();
    }
    return true;
}

// Drops the current transfer with its buffer, if there is one. A buffer to be kept must be
// detached from the item first.
void DownloadManager::endDownload() {
    if (mCurrentDownload != nullptr) {
        delete[] mCurrentDownload->buffer;
        delete mCurrentDownload;
    }
    mCurrentDownload = nullptr;
    mDownloadReceived = 0;
}

// A transfer that cannot be completed ends here all the same (without a completion record): left
// in progress, it would refuse every later transfer and hold its buffer for ever.
void DownloadManager::completeDownload() {
    zarn::streamDebug() << "download complete " << mDownloadReceived << " bytes received";
    mDownloadReceived = 0;
    auto* done = new DownloadManagerEvent();
    if (done == nullptr) {
        zarn::streamError() << "Failed to create event";
        endDownload();
        return;
    }
    UploadQueueItem* item = mCurrentDownload;
    done->type = item->type;
    if (item->type == DTData) {
        done->data = item->buffer;
        done->size = item->size;
        // The completion record owns the bytes from here on; without this line endDownload would
        // free them under it.
        item->buffer = nullptr;
    } else {
        std::memcpy(done->fileName, item->fileName, sizeof done->fileName);
        const std::string path = downloadFolder(sDownloadFolder) + "/" + item->fileName;
        zarn::io::File file;
        // A file that cannot be created or fully written costs only this transfer: a warning is
        // logged, no completion record is queued and the connection goes on.
        if (!file.open(path, zarn::io::Create, zarn::io::Write, 0)) {
            zarn::formatWarning("Failed to create file %s!", item->fileName);
            delete done;
            endDownload();
            return;
        }
        uint32_t written = 0;
        while (written < item->size) {
            const uint32_t n = file.write(item->buffer + written, item->size - written);
            if (n == 0) break;
            written += n;
        }
        // The result of closing counts as well, because a write error may show up only then.
        const bool whole = file.close();
        if (!whole || written < item->size) {
            zarn::formatWarning("Failed to write file %s!", item->fileName);
            delete done;
            endDownload();
            return;
        }
    }
    mCompletedTransfers.append(done);
    // Nothing in the server takes these records: the oldest give way.
    if (mCompletedTransfers.size() > static_cast<int32_t>(kMaxCompletedTransfers)) {
        zarn::streamWarning() << "conn " << mConnectionId << ": completed download not taken, dropped";
        // New records go to the end, so the one popped is the oldest, and deleting it frees the
        // data block it may own.
        delete mCompletedTransfers.pop();
    }
    endDownload();
}

}  // namespace vosk::qv
