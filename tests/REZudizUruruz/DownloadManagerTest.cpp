/*
 * Drives DownloadManager through whole transfers and checks the bits it writes, the files and
 * events it produces and the lines it logs. Most tests pair a ServerSide sender with a ClientSide
 * receiver: transmitOne takes one packet's section as a Block, receive feeds it to the other end,
 * and notify reports its outcome to the sender, which frees or resends it. Section builds sections
 * by hand for input a sender would not produce. The DownloadFolder fixture swaps the global file
 * manager and the working directory, so its tests share process-wide state and depend on TearDown
 * to restore it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoNetwork/BitStream.h"
#include "LossyLink.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/DownloadManager.h"
#include "TestEvents.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::io::BitStream;
namespace fs = std::filesystem;
namespace io = vosk::zarn::io;

// In a namespace of its own: the test files of a folder are compiled together.
namespace dltest {

using Record = DownloadManager::_DownloadManagerEvent;

using DownloadPtr = ManagerPtr<DownloadManager>;

// Sets up the test events before constructing the manager, and hands the new object straight to
// the owning pointer. The connection id shows up in the log, so tests that expect "conn: 3" rely
// on the default.
DownloadPtr makeManager(DownloadManager::Side side, int connectionId = 3) {
    setUpTestEvents();
    DownloadPtr m(new DownloadManager(side));
    m->setConnectionId(connectionId);
    return m;
}

// One packet's download section as the manager wrote it.
struct Block {
    // What transmit returned: the section's size in whole bytes, or 0 when nothing was written.
    // Hand-written sections leave this and bits at 0.
    int bytes = 0;
    std::vector<unsigned char> data;
    uint32_t bits = 0;
    // Filled by transmit with the block's index and record count. The sender needs it back in
    // handlePacketStatus, so it has to stay with its packet until the outcome is known.
    PacketStatus status;
};

// The stream has room for 1400 bytes whatever packetSize is; the byte limit is what makes the
// manager stop early. A small limit forces a transfer to spread over many blocks, as the 8-byte
// packets in the window tests do.
Block transmitOne(DownloadManager& m, uint32_t packetSize = 1400) {
    BitStream s(1400);
    s.setByteLimit(packetSize);
    Block b;
    b.bytes = m.transmit(s, b.status, 0);
    b.bits = s.getBitSize();
    b.data.assign(s.getData(), s.getData() + s.getByteSize());
    return b;
}

// Loads whole bytes, so up to 7 padding bits follow the last record. The record count in the
// header, not the end of the data, tells the manager where to stop.
bool receive(DownloadManager& r, const Block& b) {
    BitStream s(1400);
    s.loadReceived(b.data.data(), static_cast<uint32_t>(b.data.size()));
    return r.processReceivedPacket(s);
}

// Every Block should be reported once per sending: true confirms it, false makes the sender put
// the same block into a later packet.
void notify(DownloadManager& m, Block& b, bool delivered) { m.handlePacketStatus(b.status, delivered); }

// A section written by hand: a header, then records.
class Section {
public:
    // Writes the 13-bit header: 8 bits of record count, then 5 bits of block index, so an index
    // runs from 0 to 31. The count is taken as given and not compared with the records added
    // afterwards.
    Section(uint32_t count, uint32_t index) {
        s.writeUInt(count, 8);
        s.writeUInt(index, 5);
    }
    // A set start bit, a 3-bit type, a 32-bit total size and an 8-bit name length make 44 bits,
    // followed by the name without a terminator.
    Section& first(uint32_t type, uint32_t total, const std::string& name) {
        s.writeBool(true);
        s.writeUInt(type, 3);
        s.writeUInt(total, 32);
        return bytes(name);
    }
    // A clear start bit and an 8-bit length make 9 bits, followed by the piece itself. It names no
    // transfer, so it belongs to whichever one the receiver has open.
    Section& later(const std::string& piece) {
        s.writeBool(false);
        return bytes(piece);
    }
    // Declares one length and writes a separately chosen number of bytes, so a record can claim
    // more than the 128 bytes a real one carries.
    Section& rawLength(uint32_t length, uint32_t present) {
        s.writeBool(false);
        s.writeUInt(length, 8);
        for (uint32_t i = 0; i < present; ++i) s.writeUInt('x', 8);
        return *this;
    }
    // Copies the bytes out, so a Block stays valid after the temporary Section of a call chain is
    // gone. The status is left at its default: such a block is for receive, not for notify.
    Block block() const {
        Block b;
        b.data.assign(s.getData(), s.getData() + s.getByteSize());
        return b;
    }

private:
    Section& bytes(const std::string& text) {
        s.writeUInt(static_cast<uint32_t>(text.size()), 8);
        // The loop variable is unsigned char so that a byte above 0x7F does not sign-extend into a
        // value too large for 8 bits.
        for (unsigned char c : text) s.writeUInt(c, 8);
        return *this;
    }
    BitStream s{4096};
};

std::string pattern(size_t size, unsigned seed) {
    std::string text(size, '\0');
    // Since 131 is odd, each run of 256 bytes holds 256 different values. The i >> 8 term shifts
    // the next run: with seed 1, byte 0 is 7 and byte 256 is 8. Without it the text would repeat
    // every 256 bytes, and two pieces of 128 bytes swapped at that distance would go unnoticed.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return text;
}

// Makes a copy, so the result may be used after the event is deleted. Meant for data blocks; the
// events of files carry a null data pointer.
std::string bytesOf(const DownloadManagerEvent& e) {
    return std::string(reinterpret_cast<const char*>(e.data), e.size);
}

// A file that cannot be opened also gives an empty string, so a test for an empty file has to
// check that it exists as well.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A game folder of its own (the working directory while a test runs) with a file manager on the
// local disk; received files go to its "Downloads" folder.
class DownloadFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char root[] = "/tmp/korrin-download-XXXXXX";
        ASSERT_NE(mkdtemp(root), nullptr);
        mRoot = root;
        fs::create_directories(mRoot / "game");
        fs::create_directories(mRoot / "outside");
        mOld = fs::current_path();
        // Relative names such as "Downloads" and "maps/Level1.dat" now resolve inside this test's
        // own folder.
        fs::current_path(mRoot / "game");
        mBase = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
        ASSERT_NE(mBase, nullptr);
        mFiles = new io::FileManager();
        mFiles->setBaseSystem(mBase);
        // The manager under test reaches files through this global, so the previous pointer is
        // kept for TearDown to put back.
        mSavedFiles = io::fileManager;
        io::fileManager = mFiles;
        // Both settings belong to the class and outlive any one manager, so every test sets them
        // anew.
        DownloadManager::setDownloadFolder("Downloads");
        DownloadManager::setMaxDownloadSize(DownloadManager::kDefaultMaxDownloadSize);
    }
    // The order matters: the global is restored before the manager it points to is released, the
    // file manager goes before the file system it was given, and the working directory is left
    // before it is deleted.
    void TearDown() override {
        io::fileManager = mSavedFiles;
        mFiles->release();
        mBase->release();
        fs::current_path(mOld);
        fs::remove_all(mRoot);
    }
    void write(const std::string& name, const std::string& bytes) {
        fs::create_directories((mRoot / "game" / name).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // when this returns.
        std::ofstream(mRoot / "game" / name, std::ios::binary) << bytes;
    }
    // Every file and folder below the root, relative to it.
    std::set<std::string> tree() const {
        std::set<std::string> names;
        // The iterator does not follow links to folders, so a link shows up as a single entry and
        // a file written through it appears under its real folder.
        for (const auto& entry : fs::recursive_directory_iterator(mRoot))
            names.insert(fs::relative(entry.path(), mRoot).string());
        return names;
    }
    fs::path mRoot, mOld;
    // The fixture holds one reference to each of mBase and mFiles and releases them in TearDown;
    // mSavedFiles is only borrowed.
    io::IFileSystem* mBase = nullptr;
    io::FileManager* mFiles = nullptr;
    io::IFileManager* mSavedFiles = nullptr;
};

TEST(DownloadRecord, WrittenAndReadBackFieldByField) {
    setUpTestEvents();
    struct Case {
        const char* name;
        bool continuation;
        int type;
        uint32_t total;
        std::string bytes;
        uint32_t bits;
    };
    // The expected sizes are the fixed fields plus the bytes: "maps/a.txt" has 10 characters, so
    // 44 + 80 bits; a one-byte piece takes 9 + 8 = 17.
    const std::vector<Case> cases = {
        {"first record of a file", false, 2, 1000, "maps/a.txt", 44 + 80},
        {"first record of a data block", false, 3, 300, "", 44},
        {"first record of type 4 with a 127-byte name", false, 4, 0xFFFFFFFF, std::string(127, 'n'), 44 + 127 * 8},
        {"later record of 128 bytes", true, 0, 0, pattern(128, 1), 9 + 128 * 8},
        {"later record of 1 byte", true, 0, 0, "z", 17},
    };
    for (const Case& c : cases) {
        Record out;
        out.mIsContinuation = c.continuation;
        out.mDownloadType = static_cast<DownloadType>(c.type);
        out.mTotalSize = c.total;
        std::copy(c.bytes.begin(), c.bytes.end(), out.mData);
        out.mLength = static_cast<uint8_t>(c.bytes.size());
        BitStream s(512);
        s.writeUInt(5, 3);  // a record starts wherever the section has got to
        ASSERT_TRUE(out.serialize(&s)) << c.name;
        EXPECT_EQ(s.getBitSize(), 3 + c.bits) << c.name;
        s.setMode(BitStream::ReadMode);
        s.readUInt(3);
        Record in;
        // Starts from a type that none of the first records uses, so a read that left the field
        // untouched would fail the comparison.
        in.mDownloadType = DownloadType(1);
        ASSERT_TRUE(in.deSerialize(&s)) << c.name;
        EXPECT_EQ(in.mIsContinuation, c.continuation) << c.name;
        // Later records do not carry a type or a total size, so there is nothing to compare for
        // them.
        if (!c.continuation) {
            EXPECT_EQ(in.mDownloadType, c.type) << c.name;
            EXPECT_EQ(in.mTotalSize, c.total) << c.name;
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(in.mData), in.mLength), c.bytes) << c.name;
        // Reading must end exactly where writing did, or the next record of a section would be
        // read from the wrong bit.
        EXPECT_EQ(s.getReadPos(), s.getBitSize()) << c.name;
    }

    // A type above 4 is never written; the stream is left as it was.
    Capture capture;
    Record bad;
    bad.mDownloadType = DownloadType(5);
    BitStream s(64);
    s.writeUInt(1, 2);
    DownloadPtr m = makeManager(DownloadManager::ClientSide);
    EXPECT_FALSE(m->writeEvent(s, bad));
    EXPECT_EQ(s.getBitSize(), 2u);
    EXPECT_FALSE(s.hasError());
    EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: Value out of bounds val: 5 lower 0 upper: 4");

    // A record cut short, and one that declares more than 128 bytes, cannot be read.
    Block cut = Section(1, 0).first(2, 10, "abc").block();
    // The section is 13 + 44 + 24 = 81 bits and takes 11 bytes. Ten bytes hold 80 bits, one short
    // of the name's end.
    cut.data.pop_back();
    // All 200 bytes are present, so the refusal comes from the limit of 128 and not from running
    // out of data.
    Block tooLong = Section(1, 0).rawLength(200, 200).block();
    for (Block* b : {&cut, &tooLong}) {
        BitStream r(512);
        r.loadReceived(b->data.data(), static_cast<uint32_t>(b->data.size()));
        // Steps over the section header, since deSerialize expects to start at a record.
        r.readUInt(13);
        Record in;
        EXPECT_FALSE(in.deSerialize(&r));
        EXPECT_FALSE(r.hasError());
    }
}

TEST_F(DownloadFolder, DataBlockGoesAsAFirstRecordAndPiecesAndArrivesWhole) {
    Capture capture;
    DownloadPtr sender = makeManager(DownloadManager::ServerSide);
    DownloadPtr receiver = makeManager(DownloadManager::ClientSide);
    const std::string bytes = pattern(300, 3);
    // Null data and a size of zero are both refused and queue nothing.
    EXPECT_FALSE(sender->enqueueDataForUpload(nullptr, 5));
    EXPECT_FALSE(sender->enqueueDataForUpload(bytes.data(), 0));
    ASSERT_TRUE(sender->enqueueDataForUpload(bytes.data(), 300));

    Block b = transmitOne(*sender);
    EXPECT_EQ(b.status.downloadCount, 4u);
    EXPECT_EQ(b.status.downloadBlockIndex, 0u);
    // 13 + 44 + 2066 + 361 = 2484 bits, which round up to 311 bytes.
    EXPECT_EQ(b.bits, 13u + 44u + (9u + 128u * 8) * 2 + (9u + 44u * 8));
    EXPECT_EQ(b.bytes, static_cast<int>((b.bits + 7) / 8));
    // Field by field: the header, the first record (start, type 3, size 300, length 0), then
    // pieces of 128, 128 and 44 bytes.
    BitStream s(1400);
    s.loadReceived(b.data.data(), static_cast<uint32_t>(b.data.size()));
    EXPECT_EQ(s.readUInt(8), 4u);
    EXPECT_EQ(s.readUInt(5), 0u);
    EXPECT_TRUE(s.readBool());
    EXPECT_EQ(s.readUInt(3), 3u);
    EXPECT_EQ(s.readUInt(32), 300u);
    EXPECT_EQ(s.readUInt(8), 0u);
    std::string carried;
    for (uint32_t expected : {128u, 128u, 44u}) {
        EXPECT_FALSE(s.readBool());
        EXPECT_EQ(s.readUInt(8), expected);
        for (uint32_t i = 0; i < expected; ++i) carried += static_cast<char>(s.readUInt(8));
    }
    EXPECT_EQ(carried, bytes);
    EXPECT_EQ(sender->getUploadQueueSize(), 0u);  // fully written with its last record
    EXPECT_EQ(transmitOne(*sender).bytes, 0);

    ASSERT_TRUE(receive(*receiver, b));
    EXPECT_EQ(receiver->getBitsRead(), static_cast<int>(b.bits));
    // The caller owns the returned event and deletes it; null means that no completed download is
    // waiting.
    DownloadManagerEvent* done = receiver->getNextRcvdEvent();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->type, DTData);
    EXPECT_EQ(done->size, 300u);
    EXPECT_EQ(bytesOf(*done), bytes);
    EXPECT_EQ(done->fileName[0], '\0');
    delete done;
    EXPECT_EQ(receiver->getNextRcvdEvent(), nullptr);
    EXPECT_NE(capture.text().find("\nSTREAM_DEBUG: new download started\nSTREAM_DEBUG: size 300"
                                  "\nSTREAM_DEBUG: download complete 300 bytes received"),
              std::string::npos)
        << capture.text();

    notify(*sender, b, true);
    EXPECT_NE(capture.text().find("\nSTREAM_DEBUG: conn: 3 Confirmed blockindex 0"), std::string::npos);
    // The count reads 1 when nothing is outstanding; the lossy test relies on this to see that the
    // sender is done.
    EXPECT_EQ(sender->getNumUnconfirmed(), 1);
}

TEST_F(DownloadFolder, QueuedFilesAreReadWhenTheirTransferStartsAndWrittenUnderTheirNames) {
    Capture capture;
    DownloadPtr sender = makeManager(DownloadManager::ServerSide);
    DownloadPtr receiver = makeManager(DownloadManager::ClientSide);
    // The longest name is 127 characters: a record's 128 data bytes must also hold the terminator
    // on the receiving side.
    EXPECT_FALSE(sender->enqueueFileForUpload(DownloadType(1), std::string(128, 'a')));
    EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: Filename to long");
    EXPECT_FALSE(sender->enqueueFileForUpload(DownloadType(5), "maps/x"));  // never written
    EXPECT_FALSE(sender->enqueueFileForUpload(DownloadType(-1), "maps/x"));
    EXPECT_EQ(sender->getUploadQueueSize(), 0u);

    // Queued before it exists: read when the transfer starts.
    ASSERT_TRUE(sender->enqueueFileForUpload(DownloadType(0), "maps/Level1.dat"));
    ASSERT_TRUE(sender->enqueueFileForUpload(DownloadType(1), "missing.txt"));
    ASSERT_TRUE(sender->enqueueFileForUpload(DownloadType(4), "empty.txt"));
    ASSERT_TRUE(sender->enqueueFileForUpload(DownloadType(2), std::string(120, 'n') + ".bin"));
    const std::string level = pattern(1000, 5), longOne = pattern(77, 9);
    write("maps/Level1.dat", level);
    write("empty.txt", "");
    write(std::string(120, 'n') + ".bin", longOne);
    capture.clear();

    // The bound keeps a sender that never empties its queue from looping forever; the check after
    // the loop then reports it.
    for (int i = 0; i < 4 && sender->getUploadQueueSize() > 0; ++i) {
        Block b = transmitOne(*sender);
        ASSERT_TRUE(receive(*receiver, b)) << capture.text();
        notify(*sender, b, true);
    }
    EXPECT_EQ(sender->getUploadQueueSize(), 0u);
    const std::string log = capture.text();
    const size_t starts = log.find("\nSTREAM_DEBUG: New download \nFORMAT_DEBUG: Should read file maps/Level1.dat");
    EXPECT_NE(starts, std::string::npos) << log;
    EXPECT_GT(log.find("\nSTREAM_DEBUG: Read file of size1000"), starts) << log;
    EXPECT_NE(log.find("\nFORMAT_DEBUG: Should read file missing.txt\nSTREAM_WARNING: file not found"),
              std::string::npos);

    std::vector<std::pair<int, std::string>> completed;
    while (DownloadManagerEvent* e = receiver->getNextRcvdEvent()) {
        // A file's bytes have gone to disk, so its event brings only the type and the name.
        EXPECT_EQ(e->data, nullptr);
        EXPECT_EQ(e->size, 0u);
        completed.emplace_back(e->type, e->fileName);
        delete e;
    }
    // Events come in queue order. The missing file was skipped by the sender, so the receiver
    // never hears of it, while the empty file still completes.
    EXPECT_EQ(completed, (std::vector<std::pair<int, std::string>>{
                             {0, "maps/Level1.dat"}, {4, "empty.txt"}, {2, std::string(120, 'n') + ".bin"}}));
    EXPECT_EQ(readFile(mRoot / "game/Downloads/maps/Level1.dat"), level);
    EXPECT_TRUE(fs::exists(mRoot / "game/Downloads/empty.txt"));
    EXPECT_EQ(fs::file_size(mRoot / "game/Downloads/empty.txt"), 0u);
    EXPECT_EQ(readFile(mRoot / "game/Downloads" / (std::string(120, 'n') + ".bin")), longOne);
    EXPECT_FALSE(fs::exists(mRoot / "game/Downloads/missing.txt"));
}

TEST_F(DownloadFolder, WindowOfFourteenAndLostBlocksSentAgainWholeUnderTheirIndex) {
    Capture capture;
    DownloadPtr sender = makeManager(DownloadManager::ServerSide);
    // One-byte data blocks in 8-byte packets: every block holds one record (a first record, or a
    // transfer's only piece).
    for (int i = 0; i < 20; ++i) {
        const unsigned char byte = static_cast<unsigned char>(i);
        ASSERT_TRUE(sender->enqueueDataForUpload(&byte, 1));
    }
    std::vector<Block> sent;
    for (int i = 0; i < 14; ++i) {
        // Eight bytes are 64 bits. Header and first record take 57, and adding a 17-bit piece
        // would make 74; a piece alone takes 30, and a further first record would again make 74.
        sent.push_back(transmitOne(*sender, 8));
        ASSERT_EQ(sent.back().status.downloadCount, 1u) << i;
        EXPECT_EQ(sent.back().status.downloadBlockIndex, static_cast<uint32_t>(i));
    }
    // Fourteen blocks are in flight and the count reads one more, as it reads 1 with none.
    EXPECT_EQ(sender->getNumUnconfirmed(), 15);
    EXPECT_EQ(transmitOne(*sender, 8).bytes, 0);  // the window is full

    notify(*sender, sent[0], true);
    EXPECT_EQ(sender->getLastConfirmedBlock(), 0);
    // Block 1 holds back the confirmations of 2 to 13: the last confirmed block moves only over an
    // unbroken run. Once 1 is delivered it jumps from 0 to 13, with one log line for each block
    // passed.
    notify(*sender, sent[1], false);
    for (int i = 2; i < 14; ++i) notify(*sender, sent[i], true);
    EXPECT_EQ(sender->getLastConfirmedBlock(), 0);
    Block again = transmitOne(*sender, 8);
    EXPECT_EQ(again.status.downloadBlockIndex, 1u);
    EXPECT_EQ(again.data, sent[1].data);  // the same bits: no resend mark in this section
    capture.clear();
    notify(*sender, again, true);
    EXPECT_EQ(sender->getLastConfirmedBlock(), 13);
    std::string expected;
    for (int i = 1; i <= 13; ++i) expected += "\nSTREAM_DEBUG: conn: 3 Confirmed blockindex " + std::to_string(i);
    EXPECT_EQ(capture.text(), expected);
    EXPECT_EQ(transmitOne(*sender, 8).status.downloadBlockIndex, 14u);

    // A lost block that no longer fits is error 1; the stream is left as it was.
    DownloadPtr big = makeManager(DownloadManager::ServerSide);
    const std::string bytes = pattern(600, 1);
    ASSERT_TRUE(big->enqueueDataForUpload(bytes.data(), 600));
    // 600 bytes go out as four pieces of 128 and one of 88. With the header and first record that
    // is 4902 bits, or 613 bytes, far more than the 100 allowed below. A lost block is resent
    // whole and never split, so it cannot go out.
    Block full = transmitOne(*big);
    notify(*big, full, false);
    BitStream s(1400);
    s.setByteLimit(100);
    // Six bits stand in for what other sections wrote before; the failed transmit must leave
    // exactly these.
    s.writeUInt(3, 6);
    PacketStatus st;
    EXPECT_EQ(big->transmit(s, st, 0), 0);
    EXPECT_EQ(big->getError(), SMErrResendDoesNotFit);
    EXPECT_EQ(s.getBitSize(), 6u);
    EXPECT_EQ(s.getByteLimit(), 100u);
}

TEST_F(DownloadFolder, BlocksAreAssembledInOrderAcrossTheWrapAndCopiesAreDiscarded) {
    Capture capture;
    DownloadPtr sender = makeManager(DownloadManager::ServerSide);
    DownloadPtr receiver = makeManager(DownloadManager::ClientSide);
    for (int i = 0; i < 20; ++i) {
        const unsigned char byte = static_cast<unsigned char>('a' + i);
        // The local byte is gone before its block is sent, so the transfer must work from a copy
        // made here.
        ASSERT_TRUE(sender->enqueueDataForUpload(&byte, 1));
    }
    std::vector<Block> blocks;  // block 2k starts transfer k, block 2k+1 carries its byte
    for (int i = 0; i < 40; ++i) {
        blocks.push_back(transmitOne(*sender, 8));
        ASSERT_EQ(blocks.back().status.downloadBlockIndex, static_cast<uint32_t>(i % 32));
        // Confirming each block at once keeps the window from filling, so all 40 can be produced
        // in a row.
        notify(*sender, blocks.back(), true);
    }
    // A failed ASSERT returns from this lambda only; the test itself goes on.
    auto order = [&](std::initializer_list<int> numbers) {
        for (int n : numbers) ASSERT_TRUE(receive(*receiver, blocks[n])) << n << capture.text();
    };
    order({0, 1, 2});
    EXPECT_EQ(receiver->getExpectedBlock(), 3);
    // Block 4 arrives before 3, so it waits. When 3 comes, both are assembled and the expected
    // block moves from 3 to 5.
    order({4});
    EXPECT_EQ(receiver->getExpectedBlock(), 3);
    EXPECT_EQ(receiver->getPendingBlockCount(), 1u);
    order({4});  // a copy of a waiting block adds nothing
    EXPECT_EQ(receiver->getPendingBlockCount(), 1u);
    order({3});
    EXPECT_EQ(receiver->getExpectedBlock(), 5);
    EXPECT_EQ(receiver->getPendingBlockCount(), 0u);
    // A copy of an assembled block is discarded: it waits for nothing and replaces nothing.
    order({2});
    EXPECT_EQ(receiver->getPendingBlockCount(), 0u);
    order({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    // Across the wrap: 30, then 32 (index 0), then 31.
    order({30, 32});
    // The block with index 0 is taken as number 32, one ahead of the expected 31, and waits. The
    // expected block is a running number that does not wrap, which is why it ends at 40.
    EXPECT_EQ(receiver->getExpectedBlock(), 31);
    order({31, 33, 34, 35, 36, 37, 38, 39});
    EXPECT_EQ(receiver->getExpectedBlock(), 40);
    EXPECT_EQ(receiver->getError(), 0);

    std::string arrived;
    while (DownloadManagerEvent* e = receiver->getNextRcvdEvent()) {
        arrived += bytesOf(*e);
        delete e;
    }
    // Twenty transfers completed and none was taken in between, so "a" to "d" made way for the
    // last sixteen.
    EXPECT_EQ(arrived, "efghijklmnopqrst");  // the first four were dropped: at most 16 wait
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: conn 3: completed download not taken, dropped"),
              std::string::npos);
}

TEST_F(DownloadFolder, HostileSectionsAreRefusedAndNothingLeavesTheDownloadFolder) {
    fs::create_directories(mRoot / "game/Downloads");
    fs::create_symlink(mRoot / "outside", mRoot / "game/Downloads/away");
    // Taken after the folder and the link are made, so any later difference is something a refused
    // section created.
    const std::set<std::string> before = tree();
    struct Case {
        const char* name;
        Block section;
        const char* message;
    };
    // Each message pins down the rule that refused the section, so a case cannot pass for another
    // reason. In "a/../../x" the first ".." returns to the download folder and the second leaves
    // it. The 4 GiB size is valid as a record; it is the manager's size limit that refuses it,
    // before any data arrives.
    const std::vector<Case> cases = {
        {"climbs out", Section(2, 0).first(0, 1, "../x").later("A").block(), "leaves the download folder"},
        {"absolute", Section(2, 0).first(0, 1, "/etc/x").later("A").block(), "leaves the download folder"},
        {"climbs out below", Section(2, 0).first(1, 1, "a/../../x").later("A").block(), "leaves the download folder"},
        {"backslashes", Section(2, 0).first(2, 1, "a\\..\\..\\x").later("A").block(), "holds a backslash"},
        {"a link out", Section(2, 0).first(0, 1, "away/x").later("A").block(), "leaves the download folder"},
        {"no name", Section(1, 0).first(0, 1, "").block(), "without a name"},
        {"a name without room for its end", Section(1, 0).first(0, 1, std::string(128, 'n')).block(),
         "without room for its end"},
        {"4 GiB", Section(1, 0).first(3, 0xFFFFFFFF, "").block(), "above the limit of 16777216"},
        {"a length of 200", Section(1, 0).rawLength(200, 200).block(), "Download record of 200 bytes: at most 128 fit"},
        {"an orphan piece", Section(1, 0).later("AB").block(), "a piece with no transfer in progress"},
        {"bytes beyond the size", Section(2, 0).first(3, 2, "").later("ABC").block(),
         "a piece beyond the transfer's size"},
        {"cut short",
         [] {
             Block b = Section(1, 0).first(0, 5, "abc").block();
             b.data.pop_back();
             return b;
         }(),
         "Failed to deSerialize event\nFORMAT_WARNING: Failed to receive eventBlock"},
        {"short header",
         [] {
             Block b;
             b.data = {0x01};
             return b;
         }(),
         "Failed to read DownloadManagerHeader"},
    };
    for (const Case& c : cases) {
        Capture capture;
        // A new receiver for each case, so that an error left by one section cannot decide the
        // next.
        DownloadPtr r = makeManager(DownloadManager::ClientSide);
        EXPECT_FALSE(receive(*r, c.section)) << c.name;
        EXPECT_EQ(r->getError(), SMErrBadSection) << c.name;
        EXPECT_NE(capture.text().find(c.message), std::string::npos) << c.name << ": " << capture.text();
        EXPECT_EQ(r->getNextRcvdEvent(), nullptr) << c.name;
        EXPECT_FALSE(r->isReceiving()) << c.name;
    }
    EXPECT_EQ(tree(), before);

    // The same transfers within the rules arrive.
    Capture capture;
    DownloadPtr r = makeManager(DownloadManager::ClientSide);
    ASSERT_TRUE(receive(*r, Section(2, 0).first(0, 1, "a/b/x").later("A").block())) << capture.text();
    EXPECT_EQ(readFile(mRoot / "game/Downloads/a/b/x"), "A");
    // A first record while a transfer is in progress: the rest of its block is not handled.
    ASSERT_TRUE(receive(*r, Section(2, 1).first(0, 2, "y").later("B").block()));
    ASSERT_TRUE(receive(*r, Section(2, 2).first(0, 1, "z").later("Q").block()));
    EXPECT_NE(capture.text().find("\nSTREAM_ERROR: currentdownload item already active"), std::string::npos);
    // Block 2 still counted as received, so index 3 is the expected one. Had its piece "Q" been
    // handled, "y" would have ended as "BQ".
    ASSERT_TRUE(receive(*r, Section(1, 3).later("C").block()));
    EXPECT_EQ(readFile(mRoot / "game/Downloads/y"), "BC");
    EXPECT_FALSE(fs::exists(mRoot / "game/Downloads/z"));
    EXPECT_TRUE(fs::is_empty(mRoot / "outside"));
}

// The server's end of a client connection never reads a download section: the client's packet
// fails (the server then disconnects it with reason 29) and no file is written.
TEST_F(DownloadFolder, TheServersConnectionRefusesEveryDownloadSection) {
    Capture capture;
    ClientConnection connection;
    connection.setConnectionId(7);
    ASSERT_NE(connection.getDownloadManager(), nullptr);
    EXPECT_EQ(connection.getDownloadManager()->getStreamManagerId(), SMDownloads);
    EXPECT_EQ(connection.getDownloadManager()->getSide(), DownloadManager::ServerSide);

    BitStream packet(256);
    // A well-formed section behind a 6-bit mask: the same bits as Section(2, 0).first(0, 1,
    // "evil").later("A"). A client would accept it, so only the receiving side can be the reason
    // for refusing it.
    packet.writeUInt(1u << SMDownloads, 6);
    packet.writeUInt(2, 8);
    packet.writeUInt(0, 5);
    packet.writeBool(true);
    packet.writeUInt(0, 3);
    packet.writeUInt(1, 32);
    packet.writeUInt(4, 8);
    for (char c : std::string("evil")) packet.writeUInt(static_cast<unsigned char>(c), 8);
    packet.writeBool(false);
    packet.writeUInt(1, 8);
    packet.writeUInt('A', 8);
    BitStream in(256);
    in.loadReceived(packet.getData(), packet.getByteSize());
    ASSERT_TRUE(connection.processReceivedPacket(in));
    EXPECT_FALSE(connection.processSections(in, nullptr));
    // The connection refuses the payload before any manager sees it; the manager refuses the
    // section on its own as well.
    EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: Conn 7: a payload with a ghost or download section (mask 16) refused");
    // Loads the packet afresh and steps over the mask, which puts the manager at the section's
    // record count.
    in.loadReceived(packet.getData(), packet.getByteSize());
    in.readUInt(6);
    EXPECT_FALSE(connection.getDownloadManager()->processReceivedPacket(in));
    EXPECT_EQ(connection.getDownloadManager()->getError(), SMErrBadSection);
    EXPECT_FALSE(fs::exists(mRoot / "game/Downloads"));
    EXPECT_FALSE(fs::exists(mRoot / "game/evil"));
}

// A 100 KB file and a 50 KB data block through a simulator that drops 20% of the datagrams both
// ways: the file is written with the sender's bytes and the data block arrives whole.
TEST_F(DownloadFolder, AFileAndADataBlockOverALossyLoopback) {
    Capture capture;
    LossyLink link(0.2f);
    ASSERT_TRUE(link.ready());
    DownloadPtr sender = makeManager(DownloadManager::ServerSide, 1);
    DownloadPtr receiver = makeManager(DownloadManager::ClientSide, 1);
    // Together 153600 bytes, so at least 110 blocks of at most 1400 bytes. The 5-bit index
    // therefore wraps three times or more.
    const std::string file = pattern(100 * 1024, 11), data = pattern(50 * 1024, 12);
    write("levels/big.dat", file);
    ASSERT_TRUE(sender->enqueueFileForUpload(DownloadType(1), "levels/big.dat"));
    ASSERT_TRUE(sender->enqueueDataForUpload(data.data(), static_cast<uint32_t>(data.size())));

    // Each end keeps the statuses of its packets for their outcomes, as a connection does.
    struct End {
        explicit End(DownloadManager* m) : manager(m) {}
        DownloadManager* manager;
        // The link is given a pointer to this stream, so it lives in End and not in the build
        // callback.
        BitStream out{1400};
        std::deque<PacketStatus> statuses;
    };
    End ends[2] = {End(sender.get()), End(receiver.get())};
    LossyEnd* links[2] = {&link.a, &link.b};
    bool failed = false;
    for (int i = 0; i < 2; ++i) {
        End& e = ends[i];
        // The captured e refers to an element of ends, so it stays valid after the loop body is
        // left.
        links[i]->build = [&e]() -> BitStream* {
            e.out.reset();
            e.out.setByteLimit(1400);
            PacketStatus status;
            e.manager->transmit(e.out, status, 0);
            // An empty packet is not sent and its status is not kept; a status without a datagram
            // would shift all later outcomes by one.
            if (e.out.getBitSize() == 0) return nullptr;
            e.statuses.push_back(status);
            return &e.out;
        };
        links[i]->read = [&e, &failed](BitStream& in) { failed |= !e.manager->processReceivedPacket(in); };
        links[i]->outcome = [&e](bool delivered) {
            ASSERT_FALSE(e.statuses.empty());
            // Outcomes are matched to packets by order alone: the oldest kept status belongs to
            // the next outcome.
            e.manager->handlePacketStatus(e.statuses.front(), delivered);
            e.statuses.pop_front();
        };
    }
    const bool done = link.run(
        [&] {
            // Waits for the sender too: the receiver may have both downloads while the last
            // confirmations are still on their way.
            return receiver->getCompletedCount() == 2 && sender->getNumUnconfirmed() == 1 &&
                   sender->getUploadQueueSize() == 0;
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(done);
    EXPECT_FALSE(failed);
    EXPECT_EQ(sender->getError(), 0);
    EXPECT_GT(link.a.transport.mNumNotifiedLost, 5u);  // the simulator did drop, and blocks were resent

    // Transfers run one after the other, so the file queued first is also the first to complete.
    DownloadManagerEvent* first = receiver->getNextRcvdEvent();
    DownloadManagerEvent* second = receiver->getNextRcvdEvent();
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->fileName, "levels/big.dat");
    EXPECT_EQ(first->type, 1);
    EXPECT_EQ(second->type, DTData);
    EXPECT_EQ(bytesOf(*second), data);
    delete first;
    delete second;
    const std::string command = "cmp '" + (mRoot / "game/levels/big.dat").string() + "' '" +
                                (mRoot / "game/Downloads/levels/big.dat").string() + "'";
    // cmp exits with 0 only when both files exist and match byte for byte.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace dltest
