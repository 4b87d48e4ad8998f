#pragma once
// Stream manager 4 of every connection: whole files, or blocks of bytes from memory, moved from
// one end of a connection to the other. Transfers are cut into small records that travel in the
// numbered blocks of the shared block machinery; the receiver puts the blocks back in order,
// reassembles each transfer, writes a received file below its download folder or keeps a received
// data block, and queues a completion record.
//
// Only the client end of a connection receives: the server's manager (one per client connection)
// refuses every section a client sends, and the server never writes a file from this stream.
#include <cstdint>
#include <deque>
#include <string>

#include "REZudizUruruz/BlockStreamManager.h"
#include "REZudizUruruz/GameEvent.h"

namespace vosk::qv {

// The kind of a transfer: 0 to 4 on the wire (3 bits). 3 is a data block from memory; every other
// value is a named file, carried unchanged to the completion record.
enum DownloadType : int32_t {
    DTData = 3,
};
inline constexpr int32_t kMaxDownloadType = 4;

// The completion record of a received transfer; never sent. It owns the bytes of a data block
// until a consumer takes them with takeData().
class DownloadManagerEvent final : public GameEvent {
public:
    static constexpr size_t kNameBytes = 128;

    DownloadManagerEvent() = default;
    DownloadManagerEvent(const DownloadManagerEvent&) = delete;
    DownloadManagerEvent& operator=(const DownloadManagerEvent&) = delete;
    ~DownloadManagerEvent() override { delete[] data; }
    GameEventType getType() const override { return GENone; }
    // The bytes of a data block, handed to the caller (null for a file).
    unsigned char* takeData() {
        unsigned char* bytes = data;
        data = nullptr;
        return bytes;
    }

    DownloadType type = DownloadType(0);
    unsigned char* data = nullptr;   // a data block's bytes; null for a file
    uint32_t size = 0;               // a data block's size; 0 for a file
    char fileName[kNameBytes] = {};  // a file's name; empty for a data block
};

class DownloadManager final : public BlockStreamManager {
public:
    static constexpr uint32_t kMaxPiece = 128;          // bytes of one record
    static constexpr size_t kNameBytes = 128;           // a name and its terminating zero
    static constexpr uint32_t kSectionHeaderBits = 13;  // count 8, index 5
    static constexpr size_t kMaxCompletedTransfers = 16;
    static constexpr uint32_t kDefaultMaxDownloadSize = 16u << 20;

    // Which end of the connection the manager serves.
    enum Side {
        ServerSide,  // refuses every section the peer sends
        ClientSide,  // receives transfers; files go below the download folder
    };

    // One transfer: queued by the sender, or in progress on the receiver.
    struct UploadQueueItem {
        DownloadType type = DownloadType(0);
        char fileName[kNameBytes] = {};   // empty for a data block
        unsigned char* buffer = nullptr;  // owned by the item until handed over
        uint32_t size = 0;
    };

    // The wire record, one per piece of a transfer, from the event pool. Never sent through the
    // game-event stream: no factory knows it and nothing precedes its start bit.
    class _DownloadManagerEvent final : public GameEvent {
    public:
        GameEventType getType() const override { return GENone; }
        // Start bit; on a first record the type (3 bits, at most 4) and the total size (32); the
        // length (8) and that many bytes. False, with the stream's error cleared, when it fails.
        bool serialize(zarn::io::BitStream* stream);
        // False, with the stream's error cleared, when a field is missing or the length exceeds
        // the record's 128 bytes.
        bool deSerialize(zarn::io::BitStream* stream);

        bool mIsContinuation = false;
        DownloadType mDownloadType = DownloadType(0);
        uint32_t mTotalSize = 0;
        unsigned char mData[kMaxPiece] = {};
        uint8_t mLength = 0;
    };

    explicit DownloadManager(Side side);

    bool processReceivedPacket(zarn::io::BitStream& stream) override;

    // Queues the file for sending; it is read only when its transfer starts. False for a name of
    // 128 characters or more ("Filename to long") and for a type outside 0 to 4.
    bool enqueueFileForUpload(DownloadType type, const std::string& fileName);
    // Queues a copy of the bytes as a data block; false for null or no bytes.
    bool enqueueDataForUpload(const void* data, uint32_t count);

    // The oldest completion record, or null; the caller owns it. At most 16 wait: beyond that the
    // oldest is dropped with a warning.
    DownloadManagerEvent* getNextRcvdEvent();

    // The next record of the current transfer written into the stream, or null when there is none
    // or it does not fit (the stream is then as it was).
    _DownloadManagerEvent* createAndWriteEvent(zarn::io::BitStream& stream);
    // Writes the record as a marked write; false (the stream as before) when it does not fit.
    bool writeEvent(zarn::io::BitStream& stream, _DownloadManagerEvent& record);
    bool readEvent(zarn::io::BitStream& stream, _DownloadManagerEvent*& record);
    void reset();

    // Where a client writes received files: a folder of the game folder ("Downloads"); and the
    // largest transfer it accepts (16 MiB). Both are process-wide settings.
    static void setDownloadFolder(const std::string& folder) { sDownloadFolder = folder; }
    static const std::string& getDownloadFolder() { return sDownloadFolder; }
    static void setMaxDownloadSize(uint32_t bytes) { sMaxDownloadSize = bytes; }
    static uint32_t getMaxDownloadSize() { return sMaxDownloadSize; }

    Side getSide() const { return mSide; }
    size_t getUploadQueueSize() const { return mUploadQueue.size(); }
    bool isReceiving() const { return mCurrentDownload != nullptr; }
    int getCompletedCount() const { return mCompletedTransfers.size(); }

private:
    ~DownloadManager() override;
    bool hasNewRecords() const override { return !mUploadQueue.empty(); }
    uint32_t writeNewRecords(zarn::io::BitStream& stream, GameEventList& block) override;
    bool writeRecord(zarn::io::BitStream& stream, GameEvent& record) override;
    void noteBlock(PacketStatus& status, uint32_t count, int index) override;
    bool readRecord(zarn::io::BitStream& stream, GameEvent*& record) override;
    bool admitBlock(int index, GameEventList* block) override;
    bool deliverBlock(GameEventList& block) override { return assembleData(block); }
    void onBlockConfirmed(int index) override;

    // The first record of the queue's first transfer (read from its file when that has no buffer
    // yet); null when the transfer cannot start.
    _DownloadManagerEvent* startUpload(_DownloadManagerEvent* record);
    // Drops the queue's first transfer.
    void dropFirstUpload();
    // Puts the records of a received block into their transfers. False (error 2) when the block
    // breaks the stream's rules or a limit.
    bool assembleData(GameEventList& block);
    // The start of a received transfer; false when it is refused.
    bool beginDownload(const _DownloadManagerEvent& record);
    // The end of a received transfer: the completion record, and the file for a named transfer.
    void completeDownload();
    void endDownload();
    bool refuse(const char* what);

    const Side mSide;
    std::deque<UploadQueueItem*> mUploadQueue;
    UploadQueueItem* mCurrentUpload = nullptr;
    uint32_t mUploadOffset = 0;
    UploadQueueItem* mCurrentDownload = nullptr;
    uint32_t mDownloadReceived = 0;
    GameEventList mCompletedTransfers;

    static std::string sDownloadFolder;
    static uint32_t sMaxDownloadSize;
};

static_assert(sizeof(DownloadManager::_DownloadManagerEvent) <= GameEvent::kBlockSize,
              "a record must fit its pool block");
static_assert(sizeof(DownloadManagerEvent) <= GameEvent::kBlockSize, "a record must fit its pool block");

}  // namespace vosk::qv
