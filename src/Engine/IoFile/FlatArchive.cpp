/*
 * Keeps many named files inside one archive file: a fixed header, then the entry data, then a list
 * of names and records whose offset the header holds. Opening an existing archive checks that list
 * and loads it into a map, from which entry streams are created. Read streams share the archive's
 * one underlying stream, while written data is gathered in memory and appended when its stream is
 * destroyed, followed by a fresh header and list. Entries are stored plain or as separately
 * compressed LZO blocks. Entry streams attach to the archive, which keeps it alive and postpones a
 * requested close.
 */
#include "Engine/IoFile/FlatArchive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/StreamUtil.h"
#include "Engine/IoFile/LzoTable.h"

namespace vosk::zarn::io {

using namespace zpk;

namespace {
constexpr const char* kFlatArchiveSource = "Engine/IoFile/FlatArchive";

// Starts an assertion message and returns its stream, so a caller can append details with <<. The
// expression is only text: the caller has already tested the condition and goes on to its own
// error return.
std::ostream& report(int line, const char* expression) {
    return Debug::constdebug(DTAssert, kFlatArchiveSource, line, expression);
}

// Assembles the value least significant byte first, so the format depends neither on the host's
// byte order nor on p being aligned; bytes 01 02 00 00 give 513. Each byte is widened before
// shifting, because a shift by 24 could overflow a signed int.
uint32_t getU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
void putU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
void appendU32(std::string& out, uint32_t v) {
    uint8_t b[4];
    putU32(b, v);
    out.append(reinterpret_cast<char*>(b), 4);
}

// Fixes the stored order of a record: six 32-bit words, 24 bytes, with the 64-bit time as its low
// word followed by its high word. decodeRecord must mirror any change made here.
void encodeRecord(const FlatArchive::File& f, uint8_t* p) {
    putU32(p, f.csize);
    putU32(p + 4, f.size);
    putU32(p + 8, f.offset);
    putU32(p + 12, static_cast<uint32_t>(f.time));
    putU32(p + 16, static_cast<uint32_t>(f.time >> 32));
    putU32(p + 20, f.reserved);
}
FlatArchive::File decodeRecord(const uint8_t* p) {
    FlatArchive::File f;
    f.csize = getU32(p);
    f.size = getU32(p + 4);
    f.offset = getU32(p + 8);
    f.time = static_cast<uint64_t>(getU32(p + 12)) | static_cast<uint64_t>(getU32(p + 16)) << 32;
    f.reserved = getU32(p + 20);
    return f;
}

// Positions the shared archive stream and reads exactly `size` bytes.
bool readAt(INonlinearStream* stream, uint64_t position, void* buffer, uint32_t size) {
    // The stream's seek takes a signed int, so a position above 2^31 - 1 is refused here; the cast
    // would turn it negative.
    if (stream == nullptr || position > INT32_MAX) return false;
    if (!stream->seek(Begin, static_cast<int>(position))) return false;
    return size == 0 || stream->read(buffer, size) == size;
}
}  // namespace

std::vector<uint8_t> FlatArchive::m_workMemory;
std::string (*FlatArchive::sModIdSource)() = nullptr;

// ---- Free helpers ---------------------------------------------------------------------------

void write(IStream* stream, const FlatArchive::File& file) {
    uint8_t b[kRecordSize];
    encodeRecord(file, b);
    write(stream, b, kRecordSize);
}

void read(IStream* stream, FlatArchive::File& file) {
    uint8_t b[kRecordSize];
    // The buffer is first filled from the current fields, so bytes the read does not overwrite
    // decode back to their old values and not to uninitialised memory.
    encodeRecord(file, b);
    read(stream, b, kRecordSize);
    file = decodeRecord(b);
}

// Decodes only after the raw read has reported success, so a failure leaves file as it was.
bool safeRead(IStream* stream, FlatArchive::File& file) {
    uint8_t b[kRecordSize];
    if (!safeRead(stream, b, kRecordSize)) return false;
    file = decodeRecord(b);
    return true;
}

// Splits at both kinds of slash and keeps empty pieces: "a//b" gives "a", "" and "b", and a
// trailing slash adds an empty last piece. An empty path gives one empty piece, so the result is
// at least 1.
int splitFilePath(const std::string& path, std::list<std::string>& pieces) {
    pieces.clear();
    std::string piece;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    return static_cast<int>(pieces.size());
}

// ---- Handler --------------------------------------------------------------------------------

IBase* FlatArchiveHandler::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<FlatArchiveHandler>(iid, outer);
}

// Returns the interface without adding a reference; a caller that keeps the pointer has to call
// addRef itself.
IBase* FlatArchiveHandler::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IArchiveHandler || iid == IID_IFlatArchiveHandler)
        return const_cast<IFlatArchiveHandler*>(static_cast<const IFlatArchiveHandler*>(this));
    return nullptr;
}

// On failure the new archive is released and its destructor drops whatever the attempt had
// acquired, so the caller has nothing to free. On success the caller receives the archive's
// reference.
IArchive* FlatArchiveHandler::open(const std::string& fileName, IFileSystem* baseSystem, bool create) {
    if (baseSystem == nullptr) {
        report(__LINE__, "baseSystem != __null");
        return nullptr;
    }
    auto* archive = new FlatArchive(this);
    if (!archive->open(fileName, baseSystem, create)) {
        archive->release();
        return nullptr;
    }
    return archive;
}

// ---- Archive --------------------------------------------------------------------------------

FlatArchive::FlatArchive(IArchiveHandler* handler) : mHandler(handler) {
    if (mHandler) mHandler->addRef();
}

// Both lists are saved while the stream and the base system are still held, since the first is
// written through mStream and the second is opened through mBaseSystem. An archive that was
// closed, or has no change marked, skips the saving.
FlatArchive::~FlatArchive() {
    if (mModified && mStream != nullptr) {
        saveFileList();
        saveTextFileList();
    }
    if (mStream) mStream->release();
    if (mBaseSystem) mBaseSystem->release();
    if (mHandler) mHandler->release();
}

IBase* FlatArchive::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IArchive || iid == IID_IFlatArchive)
        return const_cast<IFlatArchive*>(static_cast<const IFlatArchive*>(this));
    return nullptr;
}

// Gives the form under which writeFile stores names, so a name must pass through here before it is
// handed to getFile.
std::string FlatArchive::getFixPath(const std::string& name) {
    return FileManager::normalisePath(getFixPathDelimiters(name, '/'));
}

// The result is the base of the header's check word on saving. loadFileList accepts either
// constant without asking for the current mod, so both kinds of archive can be opened at any time.
uint32_t FlatArchive::getKindConstant(const std::string& modId) {
    return equalsIgnoreCase(modId, "Elmor1") ? kArchiveKindExpansion : kArchiveKindStandard;
}

bool FlatArchive::open(const std::string& name, IFileSystem* baseSystem, bool create) {
    mFileName = getFixPathDelimiters(name, '/');
    // The new system is referenced before the old one is released; if both are the same object,
    // the other order could destroy it in between.
    if (baseSystem) baseSystem->addRef();
    if (mBaseSystem) mBaseSystem->release();
    mBaseSystem = baseSystem;
    mCompression = FACNone;
    mCreate = create;
    if (!openStream(false)) return false;
    // A newly created archive has no list to load yet; its header and list first appear when
    // saveFileList runs.
    if (!mCreate && !loadFileList()) return false;
    return true;
}

bool FlatArchive::openStream(bool reopen) {
    IStream* stream = nullptr;
    if (mBaseSystem != nullptr) {
        if (mCreate && !reopen) {
            stream = mBaseSystem->open(mFileName, Create, ReadWrite, 2);
            mModified = true;
        } else if (mCreate) {
            // A created archive reopened after closeFile keeps what was written.
            stream = mBaseSystem->open(mFileName, Open, ReadWrite, 2);
        } else {
            stream = mBaseSystem->open(mFileName, Open, Read, 2);
        }
    }
    // The previous stream is dropped even when the new open failed, so after a failure mStream is
    // null and the methods that test it refuse to work.
    if (mStream) mStream->release();
    mStream = nullptr;
    if (stream != nullptr) {
        mStream = static_cast<INonlinearStream*>(stream->queryInterface(IID_INonlinearStream));
        // The pointer from queryInterface is kept beyond the release of the original stream below,
        // so it needs a reference of its own first.
        if (mStream) mStream->addRef();
        stream->release();
    }
    if (mStream == nullptr) {
        streamDebug() << "Couldn't open flat archive file \"" << mFileName << "\"";
        return false;
    }
    return true;
}

// Logs the reason and discards the records loaded so far, so no half-read list stays behind. It
// returns false so that a check can report and leave in one statement.
bool FlatArchive::damaged(const std::string& reason) {
    streamError() << "Damaged flat archive \"" << mFileName << "\": " << reason;
    mFiles.clear();
    mDeletedFiles.clear();
    return false;
}

// Every count, length and offset is checked against the file before it is used; an archive
// that fails any check is refused as a whole.
bool FlatArchive::loadFileList() {
    uint8_t header[kHeaderSize];
    if (!readAt(mStream, 0, header, kHeaderSize)) return damaged("the header is shorter than 156 bytes");
    // The check word is a kind constant plus the sum of the header's random bytes, modulo 2^32. If
    // those bytes add up to 1000, subtracting 1000 must leave one of the two known constants;
    // anything else means a foreign or corrupted header.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kRandomSize; ++i) sum += header[kRandomOffset + i];
    mHeaderKind = getU32(header + kCheckOffset) - sum;
    if (mHeaderKind != kArchiveKindStandard && mHeaderKind != kArchiveKindExpansion)
        return damaged("the header's check word is wrong");
    uint32_t compression = getU32(header + 4);
    if (compression != FACNone && compression != FACLZO)
        return damaged(formatString("unknown compression %u", compression));
    mCompression = static_cast<FACompression>(compression);
    // LZO is set up before the entries are listed, so an archive whose contents could not be
    // unpacked is refused at once and does not fail later on each entry.
    if (mCompression == FACLZO && !initLzo()) return damaged("the LZO library is not available");

    uint64_t fileSize = mStream->getSize();
    uint32_t listOffset = getU32(header);
    // The 8 bytes are the smallest possible list: an entry count and a freed-record count, both
    // zero. The sum is done in 64 bits so that an offset near 2^32 cannot wrap past the test.
    if (listOffset < kHeaderSize || static_cast<uint64_t>(listOffset) + 8 > fileSize)
        return damaged(formatString("file list offset %u outside the file of %llu bytes", listOffset,
                                    static_cast<unsigned long long>(fileSize)));
    if (!mStream->seek(Begin, static_cast<int>(listOffset))) return damaged("cannot reach the file list");

    // The list is parsed through a read-ahead buffer over the unbuffered archive file.
    SmartItf<IBufferedStream, &IID_IBufferedStream> buffered;
    IStream* in = mStream;
    if (buffered.create(CID_BufferedStream)) {
        buffered->setStream(mStream);
        in = buffered.get();
    }
    // Bytes left between the read position and the end of the file. take lowers it with each
    // successful read, and the count and length checks below compare against it before anything is
    // allocated or looped over.
    uint64_t remaining = fileSize - listOffset;
    auto take = [&](void* buffer, uint32_t size) {
        if (size > remaining || in->read(buffer, size) != size) return false;
        remaining -= size;
        return true;
    };
    uint8_t word[4];
    if (!take(word, 4)) return damaged("the file list has no entry count");
    uint32_t count = getU32(word);
    // An entry takes at least a 4-byte name length and its 24-byte record, so a count of 100 needs
    // 2800 bytes still unread. A corrupt count is caught here, before it can drive the loop.
    if (static_cast<uint64_t>(count) * (4 + kRecordSize) > remaining)
        return damaged(formatString("entry count %u does not fit in the file list", count));
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        if (!take(word, 4)) return damaged(formatString("entry %u has no name", i));
        uint32_t length = getU32(word);
        // Checked before the string is sized, so the allocation stays within kMaxNameLength, and
        // the record that follows the name must fit as well.
        if (length > kMaxNameLength || static_cast<uint64_t>(length) + kRecordSize > remaining)
            return damaged(formatString("entry %u has a name length of %u", i, length));
        name.assign(length, '\0');
        uint8_t record[kRecordSize];
        if (!take(name.data(), length) || !take(record, kRecordSize))
            return damaged(formatString("entry %u is cut off", i));
        File f = decodeRecord(record);
        // Added in 64 bits: in 32 bits an offset of 4294967000 with 1000 bytes would wrap to 704
        // and look as if it lay in front of the list.
        uint64_t end = static_cast<uint64_t>(f.offset) + f.csize;
        if (f.offset < kHeaderSize || end > listOffset)
            return damaged("entry \"" + name + "\" lies outside the data area");
        if (mCompression == FACNone && f.size != f.csize)
            return damaged("entry \"" + name + "\" has a stored size that differs from its length");
        // A compressed entry begins with a 4-byte block count even when it holds no blocks, so
        // anything shorter cannot be valid.
        if (mCompression == FACLZO && f.csize < 4)
            return damaged("entry \"" + name + "\" is too short for its block table");
        // If the list holds the same name twice, the later record replaces the earlier one.
        mFiles[name] = f;
    }
    if (!take(word, 4)) return damaged("the file list has no freed-record count");
    uint32_t freed = getU32(word);
    if (static_cast<uint64_t>(freed) * kRecordSize > remaining)
        return damaged(formatString("freed-record count %u does not fit in the file list", freed));
    mDeletedFiles.reserve(freed);
    for (uint32_t i = 0; i < freed; ++i) {
        uint8_t record[kRecordSize];
        if (!take(record, kRecordSize)) return damaged("a freed record is cut off");
        // Freed records are carried along so that the next save writes them back. They have no
        // influence on where new entries are placed.
        mDeletedFiles.push_back(decodeRecord(record));
    }
    return true;
}

// Finds where the data of the live entries ends, which is where both the next entry and the file
// list go. With no entries that is the end of the header. Deleted entries do not count, so space
// freed at the very end is used again, while a gap between live entries stays.
uint32_t FlatArchive::getEntriesOffset() const {
    uint64_t end = kHeaderSize;
    for (const auto& [name, f] : mFiles) end = std::max<uint64_t>(end, static_cast<uint64_t>(f.offset) + f.csize);
    return static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));
}

// Rewrites the header and the whole list from the maps in memory, and returns true without writing
// when no change is marked. The list is built in one string first, so it goes out in a single
// write.
bool FlatArchive::saveFileList() {
    if (mStream == nullptr) return false;
    if (!mModified) return true;
    uint32_t listOffset = getEntriesOffset();
    uint8_t header[kHeaderSize] = {};
    putU32(header, listOffset);
    putU32(header + 4, mCompression);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kRandomSize; ++i) {
        header[kRandomOffset + i] = static_cast<uint8_t>(std::rand() & 0xFF);
        sum += header[kRandomOffset + i];
    }
    // Must match the calculation in loadFileList: the kind constant plus the sum of the random
    // bytes just placed in this header. The bytes differ between saves, so the stored word does
    // too.
    putU32(header + kCheckOffset, getKindConstant(getModId()) + sum);

    std::string list;
    appendU32(list, static_cast<uint32_t>(mFiles.size()));
    uint8_t record[kRecordSize];
    for (const auto& [name, f] : mFiles) {
        appendU32(list, static_cast<uint32_t>(name.size()));
        list += name;
        encodeRecord(f, record);
        list.append(reinterpret_cast<char*>(record), kRecordSize);
    }
    appendU32(list, static_cast<uint32_t>(mDeletedFiles.size()));
    for (const File& f : mDeletedFiles) {
        encodeRecord(f, record);
        list.append(reinterpret_cast<char*>(record), kRecordSize);
    }
    // The list begins right behind the last live entry, at the offset the header names. When it
    // gets shorter or moves forward, old bytes may remain after it; loading goes by the counts and
    // does not look at them.
    bool ok = mStream->seek(Begin, 0) && mStream->write(header, kHeaderSize) == kHeaderSize;
    ok = ok && mStream->seek(Begin, static_cast<int>(listOffset)) &&
         mStream->write(list.data(), static_cast<uint32_t>(list.size())) == list.size();
    if (!ok) streamError() << "Couldn't write the file list of flat archive \"" << mFileName << "\"";
    return ok;
}

// Writes a plain-text listing beside the archive, under the archive's name with the extension
// .lst. Uncompressed entries show one size; compressed ones show packed and unpacked size, as in
// "a.txt, 120 / 400 bytes".
void FlatArchive::saveTextFileList() {
    if (mBaseSystem == nullptr) return;
    std::string listName = extractEverythingExceptExt(mFileName) + ".lst";
    IStream* stream = mBaseSystem->open(listName, Create, Write, 0);
    if (stream == nullptr) {
        report(__LINE__, "stream != __null");
        return;
    }
    auto line = [&](const std::string& text) { stream->write(text.data(), static_cast<uint32_t>(text.size())); };
    line("File List:\n");
    line(std::string(37, '=') + "\n");
    for (const auto& [name, f] : mFiles) {
        if (mCompression == FACNone)
            line(name + ", " + std::to_string(f.csize) + " bytes\n");
        else
            line(name + ", " + std::to_string(f.csize) + " / " + std::to_string(f.size) + " bytes \n");
    }
    stream->release();
}

// Expects a name already treated by getFixPath, and returns null when there is no such entry. The
// pointer refers to the record inside the map, so it must not be used once that entry is erased.
const FlatArchive::File* FlatArchive::getFile(const std::string& normalisedName) const {
    auto it = mFiles.find(normalisedName);
    return it == mFiles.end() ? nullptr : &it->second;
}

// Appends the entry behind the live data, over the old file list, which is then written again
// further back. When the name already exists, its old record still counts in the end position, so
// the new bytes land behind the old ones, and the map switches to them only after the write
// succeeded.
bool FlatArchive::writeFile(const std::string& nameIn, const void* data, uint32_t size, bool) {
    if (mStream == nullptr) return false;
    if (mCompression != FACNone && mCompression != FACLZO) {
        streamError() << "Unsupported compression: " << static_cast<uint32_t>(mCompression);
        return false;
    }
    if (size != 0 && data == nullptr) return false;
    std::string name = getFixPath(nameIn);
    uint64_t end = getEntriesOffset();
    uint32_t fill = 0;
    if (mAlignment != 0) {
        // The mask works because setAlignment stores powers of two for ordinary values. With the
        // data ending at 1000 and an alignment of 256, r is 232 and fill is 24, so the entry
        // starts at 1024.
        uint32_t r = static_cast<uint32_t>(end & (mAlignment - 1));
        if (r > 0) fill = mAlignment - r;
    }
    File f;
    std::string body;  // what goes into the data area after the fill
    if (mCompression == FACNone) {
        f.csize = size;
    } else {
        if (!initLzo()) return false;
        const LzoAlgorithmInfo& algo = lzoAlgorithm(mLzoAlgorithm);
        // The scratch memory is static, so every archive uses the same buffer; it grows to the
        // needs of the algorithm and is not shrunk here.
        if (m_workMemory.size() < algo.workMemory + 3u) m_workMemory.resize(algo.workMemory + 3u);
        // Rounds up, so a partly filled last block counts. Size 0 gives no blocks and a body of
        // just the 4-byte count, which is the shortest compressed entry the loader accepts.
        uint32_t blocks = (size + kBlockSize - 1) / kBlockSize;
        std::vector<LZOBlockEntry> table(blocks);
        std::string packed;
        // LZO can make incompressible data slightly longer, so the buffer leaves room for its
        // worst case beyond a full block.
        std::vector<uint8_t> out(kBlockSize + kBlockSize / 16 + 64 + 3);
        for (uint32_t i = 0; i < blocks; ++i) {
            uint32_t start = i * kBlockSize;
            uint32_t length = std::min(kBlockSize, size - start);
            unsigned long outLength = out.size();
            int result = algo.compress(static_cast<const uint8_t*>(data) + start, length, out.data(), &outLength,
                                       m_workMemory.data());
            if (result != 0) return false;
            // The offset counts from the start of the packed data, not of the entry, because the
            // data's place depends on the table's length. The reader adds that base again.
            table[i] = {static_cast<uint32_t>(outLength), length, static_cast<uint32_t>(packed.size())};
            packed.append(reinterpret_cast<char*>(out.data()), outLength);
        }
        appendU32(body, blocks);
        for (const LZOBlockEntry& b : table) {
            appendU32(body, b.csize);
            appendU32(body, b.size);
            appendU32(body, b.offset);
        }
        body += packed;
        // A body too long for 32 bits is capped, not wrapped to a small number, so the size limit
        // below still rejects it.
        f.csize = static_cast<uint32_t>(std::min<size_t>(body.size(), UINT32_MAX));
    }
    // The limit comes from seek taking a signed int. end is 64 bits wide, so the sum itself cannot
    // wrap.
    if (end + fill + f.csize > INT32_MAX) {
        streamError() << "Flat archive \"" << mFileName << "\" cannot grow beyond 2 GB";
        return false;
    }
    f.size = size;
    f.offset = static_cast<uint32_t>(end + fill);
    bool ok = mStream->seek(Begin, static_cast<int>(end));
    if (ok && fill != 0) {
        std::string pad(fill, static_cast<char>(kAlignmentFill));
        ok = mStream->write(pad.data(), fill) == fill;
    }
    if (ok && mCompression == FACNone && size != 0) ok = mStream->write(data, size) == size;
    if (ok && mCompression == FACLZO) ok = mStream->write(body.data(), f.csize) == f.csize;
    if (!ok) {
        streamError() << "Couldn't write entry \"" << name << "\" to flat archive \"" << mFileName << "\"";
        return false;
    }
    // The record enters the map only after its bytes were written, so a failed write does not
    // leave a name pointing at missing data.
    mFiles[name] = f;
    mModified = true;
    saveFileList();
    return true;
}

// Copies at most bufferSize bytes from the start of the entry. bytesRead is left untouched when
// the entry does not exist.
bool FlatArchive::readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) {
    const File* found = getFile(getFixPath(name));
    if (found == nullptr) return false;
    File f = *found;
    if (mCompression == FACNone) {
        uint32_t n = std::min(bufferSize, f.csize);
        bytesRead = 0;
        if (n != 0 && mStream != nullptr && mStream->seek(Begin, static_cast<int>(f.offset)))
            bytesRead = mStream->read(buffer, n);
    } else if (mCompression == FACLZO) {
        bytesRead = 0;
        // This temporary stream lives only for the call. Building it attaches to the archive,
        // which reopens a closed archive file, and releasing it detaches again.
        auto* s = new FlatLZOReadStream(this, f, getFixPath(name));
        if (s->isValid()) bytesRead = s->read(buffer, bufferSize);
        s->release();
    }
    // An empty entry therefore gives false as well, with bytesRead at 0.
    return bytesRead > 0;
}

bool FlatArchive::deleteFile(const std::string& nameIn) {
    auto it = mFiles.find(getFixPath(nameIn));
    if (it == mFiles.end()) return false;
    // The record is copied first, because erasing it makes the iterator unusable. The entry's
    // bytes stay in the file; only the lists change.
    File copy = it->second;
    mFiles.erase(it);
    mModified = true;
    mDeletedFiles.push_back(copy);
    saveFileList();
    return true;
}

// Treats path as a plain prefix, compared without regard to case, and returns names with that
// prefix cut off. Nothing is normalised or added, so a directory should be passed with its
// trailing slash, or the results begin with one.
int FlatArchive::findFiles(const std::string& path, bool recursive, std::list<FileInfo>& out) {
    out.clear();
    for (const auto& [name, f] : mFiles) {
        if (name.size() < path.size() || !equalsIgnoreCase(name, path, static_cast<int>(path.size()))) continue;
        FileInfo info;
        info.name = name.substr(path.size());
        info.size = mCompression != FACNone ? f.size : f.csize;
        info.creationTime = info.lastAccessTime = info.lastWriteTime = f.time;
        // Without recursion, deeper entries collapse into one item for their first directory. For
        // the path "maps/", the entries "maps/a.txt", "maps/x/b" and "maps/x/c" give the file
        // "a.txt" and a single directory "x".
        if (!recursive) {
            size_t slash = info.name.find('/');
            if (slash != std::string::npos) {
                info.name.erase(slash);
                info.isDirectory = true;
                bool listed = std::any_of(out.begin(), out.end(),
                                          [&](const FileInfo& o) { return o.isDirectory && o.name == info.name; });
                if (listed) continue;
            }
        }
        out.push_back(info);
    }
    return static_cast<int>(out.size());
}

// Returns the name just as the caller spelled it. The access time is reported as 0 here, whereas
// findFiles fills it with the entry's one stored time.
bool FlatArchive::getFileInfo(const std::string& name, FileInfo& info) {
    const File* f = getFile(getFixPath(name));
    if (f == nullptr) return false;
    info.name = name;
    info.isDirectory = false;
    info.size = mCompression != FACNone ? f->size : f->csize;
    info.creationTime = f->time;
    info.lastWriteTime = f->time;
    info.lastAccessTime = 0;
    return true;
}

bool FlatArchive::setFileTime(const std::string& name, uint64_t time) {
    auto it = mFiles.find(getFixPathDelimiters(name, '/'));
    if (it == mFiles.end()) return false;
    it->second.time = time;
    return true;
}

// Picks the smallest power of two above value: 5 gives 8, and 16 gives 32. Values from 2^31 up
// bypass the loop, because doubling would overflow to 0 and it would not end. Zero turns padding
// off.
void FlatArchive::setAlignment(uint32_t value) {
    if (value == 0) {
        mAlignment = 0;
    } else if (value >= 0x80000000u) {
        mAlignment = value;
    } else {
        uint32_t a = 2;
        while (a <= value) a <<= 1;
        mAlignment = a;
    }
}

void FlatArchive::setCompression(FACompression kind) {
    mCompression = kind;
    if (kind == FACLZO) initLzo();
}

// Gives 0 both for an unknown name and for an uncompressed archive, so 0 does not tell the two
// apart.
uint32_t FlatArchive::getCompressedSize(const std::string& name) {
    const File* f = getFile(getFixPath(name));
    return f != nullptr && mCompression != FACNone ? f->csize : 0;
}

// Entry streams read through mStream, so with any of them attached the close is only noted, and
// detachStream carries it out.
void FlatArchive::closeFile() {
    streamDebug() << "Closing archive file \"" << mFileName << "\"";
    if (mStreamCount > 0) {
        mCloseRequested = true;
        return;
    }
    if (mStream) mStream->release();
    mStream = nullptr;
    mCloseRequested = false;
}

// Called by the constructor of an entry stream and paired with detachStream in its destructor. The
// reference keeps the archive alive while the stream exists, and an archive file closed earlier is
// opened again without being recreated. The stream is counted even if that fails, so users must
// still test mStream for null.
void FlatArchive::attachStream() {
    addRef();
    if (mStream == nullptr) {
        streamDebug() << "Archive \"" << mFileName << "\" was closed, reopening";
        openStream(true);
    }
    ++mStreamCount;
}

void FlatArchive::detachStream() {
    --mStreamCount;
    // A postponed close takes effect at the first detach after the request. Streams still attached
    // then find a null archive stream and deliver nothing more from the file.
    if (mCloseRequested) {
        if (mStream) mStream->release();
        mStream = nullptr;
        mCloseRequested = false;
    }
    release();  // may be the last reference: nothing may follow
}

IStream* FlatArchive::open(const std::string& nameIn, FileMode mode, FileAccess, uint32_t flags) {
    std::string name = getFixPath(nameIn);
    const File* f = getFile(name);
    mModified = false;
    // Creating needs no existing entry, and an existing one stays as it is until the write stream
    // is destroyed and its contents replace it.
    if (mode == Create && (mCompression == FACNone || mCompression == FACLZO))
        return static_cast<INonlinearStream*>(new FlatWriteStream(this, name));
    if (mode != Open || f == nullptr) return nullptr;
    if (mCompression == FACNone) {
        // The raw reader is wrapped in a buffer because it seeks and reads the archive file on
        // each call, which is costly for small reads. The local reference is dropped once the
        // wrapper has been given the reader.
        auto* read = new FlatReadStream(this, *f, name);
        SmartItf<IBufferedStream, &IID_IBufferedStream> buffered;
        if (!buffered.create(CID_BufferedStream)) {
            report(__LINE__, "bufferedStream != __null");
            return read;  // unbuffered, but usable
        }
        buffered->setStream(read);
        read->release();
        auto* nonlinear = static_cast<INonlinearStream*>(buffered->queryInterface(IID_INonlinearStream));
        // The caller needs a reference that outlasts the local smart pointer.
        nonlinear->addRef();
        return nonlinear;
    }
    if (mCompression == FACLZO) {
        if (flags == 1) {
            streamError() << "Not supported";
            return nullptr;
        }
        auto* s = new FlatLZOReadStream(this, *f, name);
        // The constructor reads and checks the block table but cannot return an error, so a
        // damaged entry shows only through isValid and must be turned into a null result here.
        if (!s->isValid()) {
            s->release();
            return nullptr;
        }
        return s;
    }
    return nullptr;
}

// ---- FlatWriteStream ------------------------------------------------------------------------

FlatWriteStream::FlatWriteStream(FlatArchive* archive, const std::string& name)
    : m_archive(archive), m_name(name), m_memStream(new MemStream()) {
    m_archive->attachStream();
}

// The entry must be stored before detaching, since detachStream may close the archive file or
// release the last reference to the archive. The memory stream goes last, as its buffer is the
// source of the write.
FlatWriteStream::~FlatWriteStream() {
    m_archive->writeFile(m_name, m_memStream->getPtr(), m_memStream->getSize(), true);
    m_archive->detachStream();
    m_memStream->release();
}

IBase* FlatWriteStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream)
        return const_cast<INonlinearStream*>(static_cast<const INonlinearStream*>(this));
    // IAsyncStream is a separate base with its own pointer value, so it needs its own cast and
    // cannot share the INonlinearStream result.
    if (iid == IID_IAsyncStream) return const_cast<IAsyncStream*>(static_cast<const IAsyncStream*>(this));
    return nullptr;
}

uint32_t FlatWriteStream::write(const void* buffer, uint32_t size) { return m_memStream->write(buffer, size); }
bool FlatWriteStream::seek(SeekOrigin origin, int offset) { return m_memStream->seek(origin, offset); }
uint32_t FlatWriteStream::getPosition() { return m_memStream->getPosition(); }
uint32_t FlatWriteStream::getSize() { return m_memStream->getSize(); }

// ---- Entry readers --------------------------------------------------------------------------

FlatEntryReadStream::FlatEntryReadStream(FlatArchive* archive, const FlatArchive::File& file, const std::string& name,
                                         uint32_t length)
    : m_archive(archive), m_file(file), m_name(name), m_length(length) {
    m_archive->attachStream();
}

FlatEntryReadStream::~FlatEntryReadStream() { m_archive->detachStream(); }

IBase* FlatEntryReadStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream)
        return const_cast<INonlinearStream*>(static_cast<const INonlinearStream*>(this));
    return nullptr;
}

// Moving past the end parks the position at the end and returns false: from 90 in a 100-byte
// entry, skipping 20 leaves 100. The 64-bit sum keeps a huge n from wrapping.
bool FlatEntryReadStream::skip(uint32_t n) {
    if (static_cast<uint64_t>(m_position) + n > m_length) {
        m_position = m_length;
        return false;
    }
    m_position += n;
    return true;
}

bool FlatEntryReadStream::seek(SeekOrigin origin, int offset) {
    if (calcSeek(origin, offset, m_length, m_position)) return true;
    streamError() << "Seek failed, origin: " << static_cast<int>(origin) << ", offset: " << offset;
    return false;
}

// ---- FlatReadStream -------------------------------------------------------------------------

FlatReadStream::FlatReadStream(FlatArchive* archive, const FlatArchive::File& file, const std::string& name)
    : FlatEntryReadStream(archive, file, name, file.csize) {}

uint32_t FlatReadStream::read(void* buffer, uint32_t n) {
    if (n == 0) return 0;
    if (buffer == nullptr) {
        report(__LINE__, "buffer != __null");
        return 0;
    }
    // Relies on m_position not exceeding csize; otherwise the unsigned subtraction would wrap and
    // let the read run into the next entry.
    n = std::min(n, m_file.csize - m_position);
    if (n == 0) return 0;
    // Other entry streams move the same archive stream, so its position is unknown here and is set
    // anew for each read.
    INonlinearStream* s = m_archive->getArchiveStream();
    if (s == nullptr || !s->seek(Begin, static_cast<int>(m_file.offset + m_position))) {
        report(__LINE__, "success") << "seek failed";
        return 0;
    }
    uint32_t got = s->read(buffer, n);
    if (got != n) report(__LINE__, "bytesRead == size2") << "bytesRead != size2 " << got << " != " << n;
    m_position += got;
    return got;
}

// Overwrites bytes in place and cuts the write off at the entry's end, because another entry may
// start right behind it. An entry cannot grow this way.
uint32_t FlatReadStream::write(const void* buffer, uint32_t n) {
    if (n == 0) return 0;
    if (buffer == nullptr) {
        report(__LINE__, "buffer != __null");
        return 0;
    }
    n = std::min(n, m_file.csize - m_position);
    INonlinearStream* s = m_archive->getArchiveStream();
    if (n == 0 || s == nullptr || !s->seek(Begin, static_cast<int>(m_file.offset + m_position))) return 0;
    uint32_t put = s->write(buffer, n);
    m_position += put;
    return put;
}

IStream* FlatReadStream::clone() { return new FlatReadStream(m_archive, m_file, m_name); }

// ---- FlatLZOReadStream ----------------------------------------------------------------------

namespace {
// The entry's head read when a stream opens: the block table and, for most entries, every
// compressed byte. Later reads take the blocks a read asks for (and at least kShortestRun bytes
// of the blocks after them, for readers that go in small steps) up to kLongestRun bytes at once.
constexpr uint32_t kHeadBytes = 256 * 1024;
constexpr uint32_t kShortestRun = 64 * 1024;
constexpr uint32_t kLongestRun = 1024 * 1024;
}  // namespace

FlatLZOReadStream::FlatLZOReadStream(FlatArchive* archive, const FlatArchive::File& file, const std::string& name)
    : FlatEntryReadStream(archive, file, name, file.size) {
    auto bad = [&](const std::string& why) {
        streamError() << "Damaged entry \"" << m_name << "\" in flat archive \"" << m_archive->getFileName()
                      << "\": " << why;
    };
    // Asks for at least 4 bytes, enough for the block count, and normally gets the table and a
    // good part of the data in the same read. Each early return from this constructor leaves
    // m_valid unset, which makes read deliver nothing.
    if (fillWindow(0, std::max(4u, std::min(m_file.csize, kHeadBytes))) < 4) {
        INonlinearStream* s = m_archive->getArchiveStream();
        uint32_t archiveSize = s ? s->getSize() : 0;
        report(__LINE__, "file.offset < m_archive.mStream->getSize()-4")
            << "Tried to seek to offset " << m_file.offset << ", when file is only " << archiveSize << " bytes";
        return;
    }
    uint32_t count = getU32(m_packed.get());
    uint64_t tableBytes = static_cast<uint64_t>(count) * kBlockEntrySize;
    if (m_file.csize < 4 || tableBytes > m_file.csize - 4u) {
        bad(formatString("block count %u", count));
        return;
    }
    // A table longer than the head (an entry of thousands of blocks) is read whole.
    if (4 + tableBytes > m_packedSize && fillWindow(0, static_cast<uint32_t>(4 + tableBytes)) != 4 + tableBytes) {
        report(__LINE__, "res == true") << "Failed reading blocks";
        return;
    }
    // Taken only now, because the second fillWindow may have replaced the buffer.
    const uint8_t* table = m_packed.get() + 4;
    uint64_t dataBytes = m_file.csize - 4u - tableBytes;
    uint64_t total = 0;
    m_blocks.resize(count);
    m_blockStarts.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = table + i * kBlockEntrySize;
        FlatArchive::LZOBlockEntry& b = m_blocks[i];
        b = {getU32(p), getU32(p + 4), getU32(p + 8)};
        bool last = i + 1 == count;
        // Each block but the last must be full and none may exceed kBlockSize. This is what lets
        // read unpack any block into a buffer of kBlockSize bytes.
        if (b.size == 0 || b.size > kBlockSize || (!last && b.size != kBlockSize)) {
            bad(formatString("block %u holds %u bytes", i, b.size));
            return;
        }
        // Offsets are relative to the packed data, so they are checked against the bytes left
        // after the count and the table. Refusing an empty packed block also means packedBlock
        // cannot take an emptied window for a hit.
        if (b.csize == 0 || static_cast<uint64_t>(b.offset) + b.csize > dataBytes) {
            bad(formatString("block %u lies outside the entry", i));
            return;
        }
        m_blockStarts[i] = static_cast<uint32_t>(total);
        total += b.size;
    }
    // With the sizes adding up exactly, each position below m_file.size falls inside some block,
    // which the block search in read depends on.
    if (total != m_file.size) {
        bad(formatString("blocks hold %llu bytes, the entry %u", static_cast<unsigned long long>(total), m_file.size));
        return;
    }
    // Where packed data begins within the entry. With two blocks the count takes 4 bytes and the
    // table 24, so the base is 28.
    m_blockBase = 4 + tableBytes;
    m_valid = true;
}

// Loads bytes of the entry, starting at from, into the window and returns how many arrived, which
// may be fewer than asked. The old contents are lost, and a larger request reallocates the buffer,
// so pointers into it do not outlast a call.
uint32_t FlatLZOReadStream::fillWindow(uint64_t from, uint32_t size) {
    if (m_packedCapacity < size) {
        m_packed.reset(new uint8_t[size]);
        m_packedCapacity = size;
    }
    m_packedStart = from;
    m_packedSize = 0;
    INonlinearStream* s = m_archive->getArchiveStream();
    uint64_t position = m_file.offset + from;
    if (s == nullptr || position > INT32_MAX || !s->seek(Begin, static_cast<int>(position))) return 0;
    // A single read may return less than asked, so it is repeated until the window is full or
    // nothing more comes.
    while (m_packedSize < size) {
        uint32_t got = s->read(m_packed.get() + m_packedSize, size - m_packedSize);
        if (got == 0) break;
        m_packedSize += got;
    }
    return m_packedSize;
}

// Returns the packed bytes of block index, loading them if the window lacks them; last is the
// final block the current read needs. The pointer is good only until the next fillWindow.
const uint8_t* FlatLZOReadStream::packedBlock(size_t index, size_t last) {
    const FlatArchive::LZOBlockEntry& b = m_blocks[index];
    uint64_t from = m_blockBase + b.offset;
    if (from >= m_packedStart && from + b.csize <= m_packedStart + m_packedSize)
        return m_packed.get() + (from - m_packedStart);
    // The blocks that follow this one in the file come with it.
    uint64_t to = from + b.csize;
    // Extends the run over blocks that directly follow in the file. With packed blocks of 20000
    // bytes and nothing more requested, it grows from 20000 to 80000, the first total not below
    // kShortestRun. A gap, or a total above kLongestRun, ends it.
    for (size_t i = index + 1; i < m_blocks.size() && (i <= last || to - from < kShortestRun); ++i) {
        const FlatArchive::LZOBlockEntry& next = m_blocks[i];
        if (m_blockBase + next.offset != to || to + next.csize - from > kLongestRun) break;
        to += next.csize;
    }
    // Only the block asked for has to arrive complete. If a later one is cut short, the window
    // check misses it and it is read again when needed.
    if (fillWindow(from, static_cast<uint32_t>(to - from)) < b.csize) {
        report(__LINE__, "sizeRead == m_blocks[i].csize")
            << "Couldn't read compressed block of " << b.csize << " from offset " << std::hex << m_file.offset + from
            << std::dec;
        m_packedSize = 0;
        return nullptr;
    }
    return m_packed.get();
}

// Unpacks one block into out, which must have room for the block's full unpacked size. On failure
// part of out may already have been written.
bool FlatLZOReadStream::decompressBlock(size_t index, size_t last, uint8_t* out) {
    const FlatArchive::LZOBlockEntry& b = m_blocks[index];
    const uint8_t* packed = packedBlock(index, last);
    if (packed == nullptr) return false;
    unsigned long length = b.size;
    int result = lzoAlgorithm(m_archive->getLzoAlgorithm()).decompress(packed, b.csize, out, &length, nullptr);
    // LZO returns -8 when output is complete but input bytes are left over. That is accepted with
    // a warning, and the length test below still has to pass.
    if (result == -8) {
        streamWarning() << "Block not consumed";
        result = 0;
    }
    if (result != 0 || length != b.size) {
        if (result != 0) report(__LINE__, "cres == 0") << "Couldn't decompress block! (" << result << ")";
        streamError() << "Damaged entry \"" << m_name << "\" in flat archive \"" << m_archive->getFileName()
                      << "\": block " << index << " does not decompress to its " << b.size << " bytes";
        return false;
    }
    return true;
}

// A block that cannot be read or decompressed ends the read there: the caller gets the bytes
// before it and a short count.
uint32_t FlatLZOReadStream::read(void* buffer, uint32_t n) {
    if (n == 0) return 0;
    if (buffer == nullptr) {
        report(__LINE__, "buffer != __null");
        return 0;
    }
    if (!m_valid) return 0;
    n = std::min(n, m_file.size - m_position);
    if (n == 0) return 0;
    // Finds the last block starting at or before position. With starts 0, B and 2B, position B
    // makes upper_bound return index 2, and subtracting one gives block 1, which begins there.
    auto blockAt = [&](uint32_t position) {
        return static_cast<size_t>(std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), position) -
                                   m_blockStarts.begin()) -
               1;
    };
    const size_t last = blockAt(m_position + n - 1);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t delivered = 0;
    while (delivered < n) {
        // The block unpacked last stays in m_outBuffer, so a run of small reads within it does not
        // unpack it again.
        size_t block = m_currentBlock >= 0 ? static_cast<size_t>(m_currentBlock) : 0;
        bool held = m_currentBlock >= 0 && m_position >= m_blockStarts[block] &&
                    m_position - m_blockStarts[block] < m_blocks[block].size;
        if (!held) {
            block = blockAt(m_position);
            const uint32_t size = m_blocks[block].size;
            // A block wanted from its first to its last byte is unpacked straight into the
            // caller's buffer, saving a copy. m_outBuffer and m_currentBlock are left alone, so
            // the block held there remains usable.
            if (m_position == m_blockStarts[block] && n - delivered >= size) {
                if (!decompressBlock(block, last, out + delivered)) break;
                m_position += size;
                delivered += size;
                continue;
            }
            if (!m_outBuffer) m_outBuffer.reset(new uint8_t[kBlockSize]);
            // Cleared first, because a failed attempt may leave the buffer half overwritten; it
            // must not pass for the old block afterwards.
            m_currentBlock = -1;
            if (!decompressBlock(block, last, m_outBuffer.get())) break;
            m_currentBlock = static_cast<int>(block);
        }
        uint32_t within = m_position - m_blockStarts[block];
        uint32_t count = std::min(n - delivered, m_blocks[block].size - within);
        std::memcpy(out + delivered, m_outBuffer.get() + within, count);
        m_position += count;
        delivered += count;
    }
    return delivered;
}

// The copy reads and checks the block table again and attaches to the archive by itself. The
// current position is not carried over.
IStream* FlatLZOReadStream::clone() { return new FlatLZOReadStream(m_archive, m_file, m_name); }

// ---- Scrambled entries ----------------------------------------------------------------------

FlatXORWriteStream::FlatXORWriteStream(FlatArchive* archive, const std::string& name)
    : m_archive(archive), m_name(name) {
    m_archive->attachStream();
}

// Same order as in FlatWriteStream: store the entry, then detach. The bytes were scrambled as they
// were written, so they are stored as they are.
FlatXORWriteStream::~FlatXORWriteStream() {
    m_archive->writeFile(m_name, getPtr(), getSize(), true);
    m_archive->detachStream();
}

IBase* FlatXORWriteStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream || iid == IID_INonlinearStream)
        return const_cast<IMemStream*>(static_cast<const IMemStream*>(this));
    return nullptr;
}

uint32_t FlatXORWriteStream::write(const void* data, uint32_t n) {
    if (n == 0) return 0;
    if (data == nullptr) {
        report(__LINE__, "buffer != __null");
        return 0;
    }
    // The key for a byte is the low byte of its position in the entry, so position 257 uses 1.
    // Tying it to the position and not to the call lets data be written in pieces or after a seek.
    uint32_t start = getPosition();
    // Scrambled in a copy, because the caller's data is const.
    std::vector<uint8_t> scrambled(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
    for (uint32_t i = 0; i < n; ++i) scrambled[i] ^= static_cast<uint8_t>((start + i) & 0xFF);
    return MemStream::write(scrambled.data(), n);
}

uint32_t FlatXORReadStream::read(void* buffer, uint32_t n) {
    // Saved before the base read moves m_position on. XOR undoes itself, so the same
    // position-based key restores the bytes, and only those that arrived are changed.
    uint32_t start = m_position;
    uint32_t got = FlatReadStream::read(buffer, n);
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < got; ++i) bytes[i] ^= static_cast<uint8_t>((start + i) & 0xFF);
    return got;
}

// Writing through the inherited method would put unscrambled bytes into the entry, so this
// override refuses and reports 0 bytes.
uint32_t FlatXORReadStream::write(const void*, uint32_t) {
    streamError() << "cant write in Read modeXORArch";
    return 0;
}

}  // namespace vosk::zarn::io
