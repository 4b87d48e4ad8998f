/*
 * Reads zip files: the handler makes a ZipArchive, whose open finds the end record, walks the
 * central directory and keeps an Entry for each file it lists. Names are looked up in that list,
 * and readFile fetches an entry's bytes by seeking mStream and reading mData, so one such read has
 * to finish before the next begins. Opening an entry puts its whole content into a memory stream,
 * while ZipReadStream inflates piece by piece from a zip file stream of its own. Sizes and offsets
 * are checked against mFileSize while the directory is read, and the later steps lean on those
 * checks.
 */
#include "Engine/IoFile/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/MemStream.h"

namespace vosk::zarn::io {

namespace {
constexpr const char* kZipArchiveSource = "Engine/IoFile/ZipArchive";
constexpr uint32_t kLocalHeaderSize = 30;
// The compressed bytes ZipReadStream::inflateInto gives to zlib per step; kWindow is the output
// room it offers per call.
constexpr uint32_t kChunk = 4192;
constexpr uint32_t kWindow = 41920;
// Ceiling on one read of compressed bytes in readFile, and so on its input buffer. A longer entry
// is inflated over several rounds.
constexpr uint32_t kLongestZipRun = 1024 * 1024;
// A longer name makes readDirectory refuse the whole archive, not just that entry.
constexpr uint32_t kMaxName = 1024;
// Deflate cannot expand data by more than about 1032 to 1; a larger claim is not a real entry.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Zip fields are little-endian and unaligned, so they are put together byte by byte, which works
// on a host of either byte order.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int. The bytes 50 4b 03 04 give 0x04034b50.
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A short read counts as failure. Size 0 succeeds without touching the stream, which lets entries
// with an empty name pass.
bool readExactly(INonlinearStream* s, void* buffer, uint32_t size) {
    return size == 0 || s->read(buffer, size) == size;
}
}  // namespace

// Offsets within the 42 bytes after the central header's signature.
uint16_t ZipArchive::Entry::method() const { return u16(header + 6); }
uint32_t ZipArchive::Entry::compressedSize() const { return u32(header + 16); }
uint32_t ZipArchive::Entry::uncompressedSize() const { return u32(header + 20); }
uint32_t ZipArchive::Entry::localHeaderOffset() const { return u32(header + 38); }

// ---- Handler --------------------------------------------------------------------------------

IBase* ZipArchiveHandler::create(uint32_t iid, IBase* outer) { return createInstanceOf<ZipArchiveHandler>(iid, outer); }

// The pointer comes back without a reference added, so a caller that keeps it adds its own.
IBase* ZipArchiveHandler::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IArchiveHandler)
        return const_cast<IArchiveHandler*>(static_cast<const IArchiveHandler*>(this));
    return nullptr;
}

IArchive* ZipArchiveHandler::open(const std::string& fileName, IFileSystem* baseSystem, bool create) {
    // ZipArchive::open calls through this pointer, so null is turned away here.
    if (baseSystem == nullptr) {
        Debug::constdebug(DTAssert, kZipArchiveSource, __LINE__, "baseSystem");
        return nullptr;
    }
    auto* archive = new ZipArchive(this);
    if (!archive->open(fileName, baseSystem, create)) {
        // Released rather than deleted: the destructor then gives back whatever references the
        // failed open had already taken.
        archive->release();
        return nullptr;
    }
    return archive;
}

// ---- Archive --------------------------------------------------------------------------------

ZipArchive::ZipArchive(IArchiveHandler* handler) : mHandler(handler) {
    // Held for the archive's whole life, because getHandler hands this pointer out.
    if (mHandler) mHandler->addRef();
}

// mData and mStream may be the same object. Each was counted separately in open, so each is
// released separately.
ZipArchive::~ZipArchive() {
    if (mData) mData->release();
    if (mStream) mStream->release();
    if (mBaseSystem) mBaseSystem->release();
    if (mHandler) mHandler->release();
}

IBase* ZipArchive::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IFileSystem || iid == IID_IArchive)
        return const_cast<IArchive*>(static_cast<const IArchive*>(this));
    return nullptr;
}

// Drops the entries gathered so far, so a damaged archive offers none of them, and returns false
// so that a check can end with "return refuse(...)".
bool ZipArchive::refuse(const std::string& reason) {
    streamError() << "Damaged zip file \"" << mFileName << "\": " << reason;
    mEntries.clear();
    return false;
}

// Can be called again on the same object, as each member is replaced with its old reference given
// back. The create flag is ignored.
bool ZipArchive::open(const std::string& name, IFileSystem* baseSystem, bool) {
    mFileName = name;
    // The new reference is taken before the old one is dropped: passing the same file system again
    // could otherwise destroy it in between.
    if (baseSystem) baseSystem->addRef();
    if (mBaseSystem) mBaseSystem->release();
    mBaseSystem = baseSystem;
    IStream* stream = mBaseSystem->open(name, Open, Read, 0);
    if (stream == nullptr) {
        streamDebug() << "Couldn't open zip file \"" << name << "\"";
        return false;
    }
    auto* nonlinear = static_cast<INonlinearStream*>(stream->queryInterface(IID_INonlinearStream));
    if (nonlinear == nullptr) {
        streamWarning() << "The zip file \"" << name
                        << "\" doesn't support the INonlinearStream interface, which zip archives require";
        stream->release();
        return false;
    }
    // Again the new reference comes first, since both pointers may lead to one object and the
    // release could be its last.
    nonlinear->addRef();
    stream->release();
    if (mStream) mStream->release();
    mStream = nonlinear;
    // Entry data is read in large pieces: past the buffer of a buffered stream, from the stream
    // under it (positioned through the buffered one, which drops its buffer on every seek).
    auto* buffered = static_cast<IBufferedStream*>(mStream->queryInterface(IID_IBufferedStream));
    IStream* inner = buffered != nullptr ? buffered->getStream() : nullptr;
    auto* data =
        inner != nullptr ? static_cast<INonlinearStream*>(inner->queryInterface(IID_INonlinearStream)) : nullptr;
    // Without a buffered stream, or when the stream under it is not an INonlinearStream, entry
    // data comes through mStream itself.
    if (data == nullptr) data = mStream;
    data->addRef();
    if (mData) mData->release();
    mData = data;
    return readDirectory();
}

// Searches backwards for the end record, takes the directory's offset from it and reads records
// until another signature turns up. The record count in the end record is not used.
bool ZipArchive::readDirectory() {
    if (!mStream->seek(End, 0)) return refuse("cannot seek");
    mFileSize = mStream->getPosition();
    // The end record is 22 bytes plus a comment of at most 65535, so it starts no earlier than
    // 65557 bytes before the end. For a file of 100000 bytes the search can stop once it has
    // covered offset 34443.
    uint32_t limit = mFileSize > 65556 ? mFileSize - 65557 : 0;
    uint32_t position = mFileSize;
    uint8_t window[1024];
    int64_t found = -1;
    while (found < 0 && position > limit) {
        // Windows of 1024 bytes step back by 1002, so neighbours overlap by 22 and a record across
        // a border is whole in one of them. With 5000 bytes the windows start at 3998, 2996 and so
        // on.
        position = position <= 1001 ? 0 : position - 1002;
        if (!mStream->seek(Begin, static_cast<int>(position))) return refuse("cannot seek");
        uint32_t got = mStream->read(window, sizeof window);
        if (got < 22) continue;
        // Scanning from the back finds the last record first. Index 0 is left out because the next
        // window holds that offset at index 1002, its first candidate.
        for (uint32_t i = got - 22; i >= 1; --i) {
            if (window[i] == 'P' && window[i + 1] == 'K' && window[i + 2] == 5 && window[i + 3] == 6) {
                found = static_cast<int64_t>(position) + i;
                break;
            }
        }
    }
    if (found < 0) return true;  // no end record: an archive without entries

    uint8_t end[22];
    if (!mStream->seek(Begin, static_cast<int>(found)) || !readExactly(mStream, end, 22))
        return refuse("the end of central directory record is cut off");
    uint32_t directory = u32(end + 16);
    if (directory > mFileSize) return refuse(formatString("central directory offset %u beyond the file", directory));
    if (!mStream->seek(Begin, static_cast<int>(directory))) return refuse("cannot reach the central directory");

    // The records are read in order through the stream's buffer; the position is counted here
    // rather than asked of the stream, and the extra fields and comments are skipped within the
    // buffer, so the buffer is filled once per 64 KB of directory and not once per record.
    uint64_t here = directory;
    for (;;) {
        uint8_t signature[4];
        // The end record's signature normally stops the loop, as does the end of the file. Neither
        // is treated as damage.
        if (mStream->read(signature, 4) != 4 || u32(signature) != 0x02014b50) break;
        Entry entry;
        if (!readExactly(mStream, entry.header, kHeaderBytes)) return refuse("a central directory record is cut off");
        uint16_t nameLength = u16(entry.header + 24);
        uint16_t extraLength = u16(entry.header + 26);
        uint16_t commentLength = u16(entry.header + 28);
        if (nameLength > kMaxName) return refuse(formatString("a name of %u bytes", nameLength));
        // The name is not terminated in the file, so its length comes from the record and the
        // string is sized before the bytes are read into it.
        entry.name.assign(nameLength, '\0');
        if (!readExactly(mStream, entry.name.data(), nameLength)) return refuse("a name is cut off");
        here += 4 + kHeaderBytes + nameLength;
        const uint32_t rest = extraLength + commentLength;
        // Counted in 64 bits, so lengths near the top of the 32-bit range cannot wrap and slip
        // below mFileSize.
        if (here + rest > mFileSize || (rest != 0 && !mStream->skip(rest)))
            return refuse("a central directory record runs past the end of the file");
        here += rest;
        // Folder records end in a separator and are not listed. The test for empty comes first
        // because back() on an empty string is undefined.
        if (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\')) continue;
        fixPathDelimiters(entry.name, '/');
        uint32_t csize = entry.compressedSize(), usize = entry.uncompressedSize();
        // This covers the fixed header and the data. The local name and extra lengths are not
        // known yet, so locateData and readFile check the end again with them.
        if (static_cast<uint64_t>(entry.localHeaderOffset()) + kLocalHeaderSize + csize > mFileSize)
            return refuse("entry \"" + entry.name + "\" lies outside the file");
        // readFile relies on this equality: it compares the caller's buffer with the uncompressed
        // size but reads the compressed size into it.
        if (entry.method() == 0 && csize != usize)
            return refuse(formatString("stored entry \"%s\" has a compressed size of %u and a size of %u",
                                       entry.name.c_str(), csize, usize));
        // With 10 compressed bytes the largest size accepted is 10 * 1032 + 64 = 10384. This keeps
        // a forged size from making open allocate a huge buffer.
        if (entry.method() == 8 && usize > static_cast<uint64_t>(csize) * kMaxDeflateRatio + 64)
            return refuse("deflated entry \"" + entry.name + "\" claims an impossible size");
        mEntries.push_back(entry);
    }
    // Differs from a missing end record, which gives a valid archive without entries: a directory
    // that yields no file is refused.
    if (mEntries.empty()) return refuse("the central directory lists no file");
    return true;
}

// The caller owns the new stream and releases it.
IStream* ZipArchive::openOwnStream() const {
    return mBaseSystem != nullptr ? mBaseSystem->open(mFileName, Open, Read, 0) : nullptr;
}

// A linear search without regard to case; with duplicate names the first in directory order wins.
// The pointer leads into mEntries and is good until that list changes.
const ZipArchive::Entry* ZipArchive::findEntry(const std::string& nameIn) const {
    std::string name = getFixPathDelimiters(nameIn, '/');
    for (const Entry& e : mEntries)
        if (equalsIgnoreCase(e.name, name)) return &e;
    return nullptr;
}

// On success the stream is left at the entry's first data byte. ZipReadStream depends on that and
// reads on from there without another seek.
bool ZipArchive::locateData(INonlinearStream* stream, const Entry& entry, uint32_t& dataStart) const {
    uint8_t local[kLocalHeaderSize];
    if (stream == nullptr || !stream->seek(Begin, static_cast<int>(entry.localHeaderOffset())) ||
        !readExactly(stream, local, kLocalHeaderSize) || u32(local) != 0x04034b50)
        return false;
    // The local header's own name and extra lengths count here, since they may differ from the
    // central record's. Offset 100 with an 8-byte name and 4 extra bytes gives 100 + 30 + 8 + 4 =
    // 142.
    uint64_t start =
        static_cast<uint64_t>(entry.localHeaderOffset()) + kLocalHeaderSize + u16(local + 26) + u16(local + 28);
    if (start + entry.compressedSize() > mFileSize) return false;
    dataStart = static_cast<uint32_t>(start);
    return stream->seek(Begin, static_cast<int>(start));
}

uint32_t ZipArchive::readDirect(uint64_t position, void* out, uint32_t size) {
    // seek takes an int, so a position past INT32_MAX cannot be reached and reads as nothing.
    if (position > INT32_MAX || !mStream->seek(Begin, static_cast<int>(position))) return 0;
    uint32_t total = 0;
    // A stream may give fewer bytes than asked for, so reading goes on until the size is met or a
    // read gives nothing. Callers compare the count to notice a cut-off file.
    while (total < size) {
        uint32_t got = mData->read(static_cast<uint8_t*>(out) + total, size - total);
        if (got == 0) break;
        total += got;
    }
    return total;
}

bool ZipArchive::readFile(const std::string& name, void* buffer, uint32_t bufferSize, uint32_t& bytesRead) {
    bytesRead = 0;
    const Entry* e = findEntry(name);
    // The whole entry has to fit: there is no partial read into a smaller buffer.
    if (e == nullptr || bufferSize < e->uncompressedSize()) return false;
    const uint32_t csize = e->compressedSize(), usize = e->uncompressedSize();
    const uint32_t offset = e->localHeaderOffset();
    // The local header and, for a deflated entry, the compressed bytes after it come in one read:
    // the local header's name and extra field are expected to be as long as the central record's.
    // (The directory reader made sure the header and the compressed bytes lie inside the file.)
    const uint64_t expected = kLocalHeaderSize + u16(e->header + 24) + u16(e->header + 26);
    // At offset 100 with an 8-byte name, no extra field and 500 compressed bytes, expected is 38
    // and one read fetches 538 bytes. A stored entry needs just the 30-byte header here, as its
    // data goes straight to the caller.
    const uint32_t first = static_cast<uint32_t>(std::min<uint64_t>(
        {e->method() == 8 ? expected + csize : kLocalHeaderSize, mFileSize - offset, kLongestZipRun}));
    std::unique_ptr<uint8_t[]> input(new uint8_t[first]);
    const uint32_t got = readDirect(offset, input.get(), first);
    uint64_t start = 0;
    if (got >= kLocalHeaderSize && u32(input.get()) == 0x04034b50)
        start = static_cast<uint64_t>(offset) + kLocalHeaderSize + u16(input.get() + 26) + u16(input.get() + 28);
    // start stays 0 when the header was short or its signature wrong. A real start is at least 30,
    // so 0 can stand for failure.
    if (start == 0 || start + csize > mFileSize) {
        streamError() << "Damaged zip file \"" << mFileName << "\": entry \"" << e->name << "\" has no local header";
        return false;
    }
    if (e->method() == 0) {
        bytesRead = csize == 0 ? 0 : readDirect(start, buffer, csize);
        return bytesRead != 0;
    }
    if (e->method() != 8) return false;
    // Zeroed members make zlib use its own allocator. The negative window size selects raw deflate
    // data, as zip entries carry no zlib header or trailer.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    // Inflate gets the compressed bytes in as few pieces as possible and writes straight into the
    // caller's buffer.
    z.next_out = static_cast<Bytef*>(buffer);
    z.avail_out = usize;
    const uint32_t skip = static_cast<uint32_t>(start - offset);
    // The unsigned difference is taken only where skip is below got, as it would wrap otherwise.
    // If the local extra field is 20 bytes longer than expected in the example of 538 bytes, skip
    // is 58, piece 480 and left 20, and a second round fetches those 20.
    uint32_t piece = skip < got ? std::min(got - skip, csize) : 0;
    const uint8_t* pieceData = input.get() + (skip < got ? skip : 0);
    uint32_t left = csize - piece;
    uint64_t next = start + piece;
    int result = Z_OK;
    bool inputEnded = false;
    for (;;) {
        if (piece > 0) {
            z.next_in = const_cast<Bytef*>(pieceData);
            z.avail_in = piece;
            // Z_FINISH on the last piece tells zlib that no more input follows.
            result = inflate(&z, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            if (result != Z_OK && result != Z_BUF_ERROR) break;
            if (result == Z_BUF_ERROR && z.avail_out == 0 && left > 0) break;  // more input than room
        }
        if (left == 0) break;
        piece = std::min(left, first);
        if (readDirect(next, input.get(), piece) != piece) {
            inputEnded = true;
            break;
        }
        pieceData = input.get();
        left -= piece;
        next += piece;
    }
    // Z_BUF_ERROR is also accepted when every input byte is used and the output is exactly full;
    // in other cases it means the data stopped early or did not fit.
    bool complete = !inputEnded && (result == Z_STREAM_END ||
                                    (result == Z_BUF_ERROR && z.avail_in == 0 && z.avail_out == 0 && left == 0));
    // A stream can end properly and still give fewer bytes than the directory declared, which
    // counts as damage too.
    complete = complete && z.total_out == usize;
    // Runs before the result is looked at, so both outcomes free zlib's state.
    inflateEnd(&z);
    if (!complete) {
        streamError() << "Damaged zip file \"" << mFileName << "\": entry \"" << e->name << "\" does not inflate";
        return false;
    }
    bytesRead = usize;
    return true;
}

// Gives a memory stream with the whole content, independent of the archive once it is made. Modes
// that would create or change a file, and access other than Read, give null.
IStream* ZipArchive::open(const std::string& name, FileMode mode, FileAccess access, uint32_t) {
    if ((mode != Open && mode != OpenOrCreate) || access != Read) return nullptr;
    const Entry* e = findEntry(name);
    // Only stored and deflated entries can be read; their sizes were checked against the file.
    if (e == nullptr || (e->method() != 0 && e->method() != 8)) return nullptr;
    auto* mem = classManager
                    ? static_cast<IMemStream*>(classManager->createInstance(CID_MemStream, IID_IMemStream, nullptr))
                    : nullptr;
    if (mem == nullptr) {
        Debug::constdebug(DTAssert, kZipArchiveSource, __LINE__, "memStream != __null");
        mem = new MemStream();
    }
    uint32_t size = e->uncompressedSize();
    mem->setSize(size);
    uint32_t got = 0;
    // A count below the declared size is refused too, so a caller does not get a stream whose tail
    // was never filled.
    if (!readFile(name, mem->getPtr(), size, got) || got != size) {
        mem->release();
        return nullptr;
    }
    // Makes the caller's first read start at the first byte.
    mem->seek(Begin, 0);
    return mem;
}

// Replaces what out held. Names are given relative to the path: for "maps/", the entry
// "maps/a/b.txt" is listed as "a/b.txt" when recursive and left out otherwise, its folder being
// "maps/a/".
int ZipArchive::findFiles(const std::string& pathIn, bool recursive, std::list<FileInfo>& out) {
    std::string path = getFixPath(pathIn, '/');
    out.clear();
    for (const Entry& e : mEntries) {
        FileInfo info;
        info.size = e.uncompressedSize();
        if (recursive) {
            // The length test also protects the substr below, which throws when its start lies
            // past the end of the name.
            if (e.name.size() < path.size() || !equalsIgnoreCase(e.name, path, static_cast<int>(path.size()))) continue;
            info.name = e.name.substr(path.size());
        } else {
            size_t slash = e.name.rfind('/');
            std::string folder = slash == std::string::npos ? std::string() : e.name.substr(0, slash + 1);
            if (!equalsIgnoreCase(folder, path)) continue;
            info.name = e.name.substr(folder.size());
        }
        out.push_back(info);
    }
    return static_cast<int>(out.size());
}

bool ZipArchive::getFileInfo(const std::string& name, FileInfo& info) {
    const Entry* e = findEntry(name);
    if (e == nullptr) return false;
    // The name is given as the archive spells it, which may differ in case from the one asked for.
    info.name = e->name;
    info.isDirectory = false;
    info.size = e->uncompressedSize();
    return true;
}

// ---- ZipReadStream --------------------------------------------------------------------------

ZipReadStream::ZipReadStream(ZipArchive* archive, const ZipArchive::Entry& entry) : m_archive(archive), m_entry(entry) {
    // Keeps the archive alive as long as this stream, whatever its opener does with its own
    // reference.
    m_archive->addRef();
    m_compressedLeft = entry.compressedSize();
    m_left = entry.uncompressedSize();
    // The archive's own stream is buffered and cannot be cloned: each read stream opens the zip
    // file again through the archive's file system, for a position of its own.
    IStream* copy = m_archive->openOwnStream();
    if (copy != nullptr) {
        m_stream = static_cast<INonlinearStream*>(copy->queryInterface(IID_INonlinearStream));
        if (m_stream) m_stream->addRef();
        copy->release();
    }
    if (m_stream == nullptr) {
        Debug::constdebug(DTAssert, kZipArchiveSource, __LINE__, "m_stream != __null");
        // The object still exists after a failure, but read then gives 0 bytes. A constructor has
        // no other result to report it with.
        m_ok = false;
        return;
    }
    uint32_t dataStart = 0;
    if (!m_archive->locateData(m_stream, m_entry, dataStart)) {
        streamError() << "Error opening zipfile entry \"" << m_entry.name << "\" in \"" << m_archive->getFileName()
                      << "\"";
        m_ok = false;
    }
}

ZipReadStream::~ZipReadStream() {
    // The inflater is made by the first read that needs it, so a stored entry or an unread stream
    // has none.
    if (m_inflater != nullptr) {
        inflateEnd(m_inflater);
        delete m_inflater;
    }
    if (m_stream) m_stream->release();
    m_archive->release();
}

IBase* ZipReadStream::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IStream) return const_cast<ZipReadStream*>(this);
    return nullptr;
}

// The text sits in one string shared by all ZipReadStream objects, so the pointer is good until
// getName is next called on any of them.
const char* ZipReadStream::getName() {
    static std::string shared;
    shared = extractFileName(m_entry.name);
    return shared.c_str();
}

uint32_t ZipReadStream::read(void* buffer, uint32_t n) {
    if (buffer == nullptr) {
        Debug::constdebug(DTAssert, kZipArchiveSource, __LINE__, "buffer != __null");
        return 0;
    }
    if (!m_ok) return 0;
    // Capped by what is left of the declared size, so the end of the entry shows as a read of 0.
    uint32_t wanted = std::min(n, m_left);
    if (wanted == 0) return 0;
    uint32_t got = 0;
    if (m_entry.method() == 0) {
        got = m_stream->read(buffer, std::min(wanted, m_compressedLeft));
        m_consumed += got;
        m_compressedLeft -= got;
    } else if (m_entry.method() == 8) {
        got = inflateInto(static_cast<uint8_t*>(buffer), wanted);
    }
    m_delivered += got;
    m_left -= got;
    return got;
}

// Serves a read first from bytes left over by the previous one, then inflates more. May deliver
// less than wanted when the compressed data ends or fails.
uint32_t ZipReadStream::inflateInto(uint8_t* out, uint32_t wanted) {
    uint32_t delivered = std::min<uint32_t>(wanted, static_cast<uint32_t>(m_pending.size()));
    if (delivered != 0) std::memcpy(out, m_pending.data(), delivered);
    m_pending.erase(m_pending.begin(), m_pending.begin() + delivered);
    if (m_inflater == nullptr && delivered < wanted) {
        m_inflater = new z_stream{};
        if (inflateInit2(m_inflater, -MAX_WBITS) != Z_OK) {
            delete m_inflater;
            m_inflater = nullptr;
            m_ok = false;
            return delivered;
        }
    }
    uint8_t chunk[kChunk];
    std::vector<uint8_t> window(kWindow);
    while (delivered < wanted && m_compressedLeft > 0) {
        uint32_t n = std::min(m_compressedLeft, kChunk);
        // The directory promised these bytes, so a short read means a damaged file and ends the
        // stream for good through m_ok.
        if (m_stream->read(chunk, n) != n) {
            m_ok = false;
            break;
        }
        m_consumed += n;
        m_compressedLeft -= n;
        m_inflater->next_in = chunk;
        m_inflater->avail_in = n;
        // One chunk can fill the window many times: 4192 bytes at 1032 to 1 make about 4.3
        // million, over a hundred windows. A full window means zlib may hold more output even with
        // no input left, so the loop goes on in that case.
        do {
            m_inflater->next_out = window.data();
            m_inflater->avail_out = kWindow;
            int result = inflate(m_inflater, Z_PARTIAL_FLUSH);
            uint32_t produced = kWindow - m_inflater->avail_out;
            uint32_t take = std::min(produced, wanted - delivered);
            std::memcpy(out + delivered, window.data(), take);
            delivered += take;
            // Output beyond this request cannot be pushed back into zlib, so it waits in m_pending
            // for the next read.
            m_pending.insert(m_pending.end(), window.begin() + take, window.begin() + produced);
            if (result != Z_OK && result != Z_BUF_ERROR) {
                // The end of the deflate stream is a normal finish; other codes mark the stream as
                // failed.
                if (result != Z_STREAM_END) m_ok = false;
                break;
            }
        } while (m_inflater->avail_in > 0 || m_inflater->avail_out == 0);
        if (!m_ok) break;
    }
    // Never deliver more than the entry's declared size, whatever the data inflates to.
    if (m_pending.size() > m_left - std::min(m_left, delivered)) m_pending.resize(m_left - std::min(m_left, delivered));
    return delivered;
}

// Deflated data cannot be jumped over, so the bytes are read into a scratch buffer of at most 64
// KB and dropped. False means the entry ended first, with the stream then at its end.
bool ZipReadStream::skip(uint32_t n) {
    std::vector<uint8_t> scratch(std::min<uint32_t>(n, 65536));
    uint32_t done = 0;
    while (done < n) {
        uint32_t got = read(scratch.data(), std::min<uint32_t>(n - done, static_cast<uint32_t>(scratch.size())));
        if (got == 0) break;
        done += got;
    }
    return done == n;
}

}  // namespace vosk::zarn::io
