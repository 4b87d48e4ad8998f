#include "Engine/Tool/ExcelLexicon.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Core/LexiconFormat.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace vosk::zarn::tool {

namespace {

const char* const kSourcePath = "Engine/Tool/ExcelLexicon";

using lexicon::copyLowBytes;
using lexicon::equalsAsciiIgnoreCase;
using lexicon::findEndUnit;
using lexicon::hashKey;
using lexicon::KeyHashes;
using lexicon::readLe16;

uint32_t readLe32(const std::vector<uint8_t>& data, size_t pos) { return lexicon::readLe32(data.data() + pos); }

// Reads a whole regular file; false when it cannot be opened or is no regular file.
bool readFile(const std::string& name, std::vector<uint8_t>& data) {
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    struct stat info;
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        data.resize(static_cast<size_t>(info.st_size));
        data.resize(std::fread(data.data(), 1, data.size(), file));
        // A file that grew while it was read: the rest as well.
        uint8_t chunk[65536];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) data.insert(data.end(), chunk, chunk + n);
        ok = std::ferror(file) == 0;
    }
    std::fclose(file);
    return ok;
}

// The memory a column needs: the size of the key column plus the size of `column`, both taken from
// the size table at the end of the file. False when the table lies outside the file.
bool loadLexiconMemory(const std::vector<uint8_t>& file, uint32_t columns, uint32_t column, uint64_t& size) {
    uint64_t tableBytes = uint64_t(columns) * 4;
    if (tableBytes > file.size() || column >= columns) return false;
    size_t table = file.size() - static_cast<size_t>(tableBytes);
    size = uint64_t(readLe32(file, table)) + readLe32(file, table + size_t(column) * 4);
    return true;
}

}  // namespace

uint32_t calculateHash(const char* key) { return hashKey(key).bucket; }

ExcelLexicon::ExcelLexicon() = default;

IBase* ExcelLexicon::create(uint32_t iid, IBase* outer) { return createInstanceOf<ExcelLexicon>(iid, outer); }

IBase* ExcelLexicon::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ILexicon) return const_cast<ILexicon*>(static_cast<const ILexicon*>(this));
    return nullptr;
}

void ExcelLexicon::releaseData() {
    std::vector<Entry>().swap(mEntries);
    mBucketStarts.fill(0);
    mLanguage.clear();
    mLexiconMemory.reset();
    mLexiconUsed = 0;
}

bool ExcelLexicon::load(const std::string& fileName, const std::string& language) {
    std::string name = io::UnixFileSystem::fixFileName(fileName);
    std::vector<uint8_t> file;
    if (!readFile(name, file)) {
        releaseData();
        return false;
    }
    return loadBytes(file, name, language);
}

bool ExcelLexicon::loadBytes(const std::vector<uint8_t>& file, const std::string& name, const std::string& language) {
    releaseData();
    if (file.size() < 8) {
        streamError() << "Lexicon \"" << name << "\" is too short to hold its row and column counts";
        return false;
    }
    const uint32_t rows = readLe32(file, 0);
    const uint32_t columns = readLe32(file, 4);
    const size_t end = file.size();
    size_t pos = 8;

    bool chosen = false;
    uint32_t chosenColumn = 0;
    uint64_t written = 0;
    uint64_t capacity = 0;
    bool success = true;
    bool atEnd = false;
    size_t rowKey = 0;
    std::string header;
    // The entries in file order with their buckets, sorted into the buckets once all is read.
    std::vector<Entry> entries;
    std::vector<uint16_t> entryBuckets;
    // The "found key" lines, written in one piece before any other message and at the end.
    std::string foundKeys;
    auto writeFoundKeys = [&] {
        if (foundKeys.empty()) return;
        channelStream().write(foundKeys.data(), static_cast<std::streamsize>(foundKeys.size()));
        foundKeys.clear();
    };
    auto noteFoundKey = [&](const char* key, size_t length) {
        foundKeys += "found key:";
        foundKeys.append(key, length);
        foundKeys += '\n';
    };
    // The key of the row being read ends at its first 0 byte.
    size_t rowKeyLength = 0;
    KeyHashes rowKeyHashes{};
    {
        // Each data row takes at least two bytes a column.
        const uint64_t rowsThatFit = (end - pos) / (2 * uint64_t(std::max<uint32_t>(columns, 1)));
        const size_t expected = static_cast<size_t>(std::min<uint64_t>(rows, rowsThatFit));
        entries.reserve(expected);
        entryBuckets.reserve(expected);
    }

    // Room for `bytes` more bytes of the lexicon memory, counted against the capacity: null, with
    // the count one past the capacity, when they do not fit.
    auto claim = [&](size_t bytes) -> uint8_t* {
        if (bytes > capacity - written) {
            written = capacity + 1;
            success = false;
            return nullptr;
        }
        written += bytes;
        uint8_t* at = mLexiconMemory.get() + mLexiconUsed;
        mLexiconUsed += bytes;
        return at;
    };

    for (uint32_t r = 0; r < rows && success && !atEnd; ++r) {
        if (r == 1 && !chosen) {
            success = false;
            break;
        }
        if (pos >= end) break;
        for (uint32_t c = 0; c < columns && success; ++c) {
            // A cell is taken whole up to its end unit, which counts against the cell buffer of
            // kCellBufferBytes: header cells and keys keep the low byte of each unit, texts both.
            const bool narrow = r == 0 || c == 0;
            const size_t maxUnits = narrow ? kCellBufferBytes : kCellBufferBytes / 2;
            const uint8_t* cell = file.data() + pos;
            const size_t available = (end - pos) / 2;
            const size_t limit = std::min(available, maxUnits);
            const size_t endUnit = findEndUnit(cell, limit);
            if (endUnit == limit) {
                if (available > maxUnits) {
                    writeFoundKeys();
                    streamError() << "Lexicon \"" << name << "\": the cell of row " << r << ", column " << c
                                  << " is longer than " << maxUnits << " characters";
                    success = false;
                } else {
                    atEnd = true;  // cut off by the end of the file: dropped, and reading ends
                }
                break;
            }
            const size_t units = endUnit + 1;  // the end unit included
            pos += 2 * units;

            if (r == 0) {
                if (chosen) continue;
                header.resize(units);
                copyLowBytes(cell, units, reinterpret_cast<uint8_t*>(header.data()));
                if (!equalsAsciiIgnoreCase(header.c_str(), language.c_str())) continue;
                if (!loadLexiconMemory(file, columns, c, capacity)) {
                    writeFoundKeys();
                    streamError() << "Lexicon \"" << name << "\" has " << columns
                                  << " columns, more than its size table at the end of the file can hold";
                    success = false;
                    break;
                }
                chosen = true;
                chosenColumn = c;
                // Every stored byte comes from the file, so the file size bounds what is needed
                // whatever the size table claims.
                // Eight bytes more, so that a key's hash reads its last bytes as one word.
                mLexiconMemory.reset(new uint8_t[static_cast<size_t>(std::min<uint64_t>(capacity, end)) + 8]);
            } else if (c == 0) {
                rowKey = mLexiconUsed;
                if (uint8_t* key = claim(units)) {
                    rowKeyLength = copyLowBytes(cell, units, key);
                    noteFoundKey(reinterpret_cast<const char*>(key), rowKeyLength);
                    rowKeyHashes = hashKey<true>(reinterpret_cast<const char*>(key), rowKeyLength);
                } else {  // the key is still printed
                    header.resize(units);
                    noteFoundKey(header.data(), copyLowBytes(cell, units, reinterpret_cast<uint8_t*>(header.data())));
                }
            } else if (c == chosenColumn) {
                const size_t text = mLexiconUsed;
                if (uint8_t* at = claim(2 * units)) {
                    std::memcpy(at, cell, 2 * units);
                    entries.push_back(Entry{rowKey, text, rowKeyHashes.folded, static_cast<uint32_t>(endUnit)});
                    entryBuckets.push_back(static_cast<uint16_t>(rowKeyHashes.bucket));
                }
            }
        }
    }

    writeFoundKeys();
    if (!chosen) success = false;
    if (success) {
        // A stable counting sort by bucket.
        for (uint16_t bucket : entryBuckets) ++mBucketStarts[bucket + 1u];
        for (size_t b = 0; b < kBucketCount; ++b) mBucketStarts[b + 1] += mBucketStarts[b];
        std::array<uint32_t, kBucketCount> next;
        std::copy(mBucketStarts.begin(), mBucketStarts.end() - 1, next.begin());
        mEntries.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) mEntries[next[entryBuckets[i]]++] = entries[i];
    }
    if (written > capacity)
        formatError("Lexicon memory failure %llu %llu", static_cast<unsigned long long>(written),
                    static_cast<unsigned long long>(capacity));
    if (success)
        mLanguage = language;
    else
        releaseData();
    if (!chosen) streamWarning() << "Language \"" << language << "\" not found in lexicon \"" << name << "\"";
    return success;
}

bool ExcelLexicon::hasMemory(int line) const {
    if (!mLexiconMemory) Debug::constdebug(DTAssert, kSourcePath, line, "mLexiconMemory != __null");
    return mLexiconMemory != nullptr;
}

const ExcelLexicon::Entry* ExcelLexicon::find(const std::string& key) const {
    const KeyHashes hashes = hashKey(key.c_str());
    for (uint32_t i = mBucketStarts[hashes.bucket]; i < mBucketStarts[hashes.bucket + 1]; ++i) {
        const Entry& entry = mEntries[i];
        if (entry.keyHash == hashes.folded &&
            equalsAsciiIgnoreCase(reinterpret_cast<const char*>(mLexiconMemory.get() + entry.key), key.c_str()))
            return &entry;
    }
    return nullptr;
}

bool ExcelLexicon::getString(const std::string& key, std::u16string& text) {
    hasMemory(__LINE__);
    const Entry* entry = find(key);
    if (entry == nullptr) return false;
    // The stored units are the file's little-endian bytes.
    const uint8_t* units = textOf(*entry);
    text.resize(entry->textUnits);
    if constexpr (std::endian::native == std::endian::little) {
        if (entry->textUnits != 0) std::memcpy(text.data(), units, 2 * size_t(entry->textUnits));
    } else {
        for (size_t i = 0; i < entry->textUnits; ++i) text[i] = static_cast<char16_t>(readLe16(units + 2 * i));
    }
    return true;
}

bool ExcelLexicon::getString(const std::string& key, std::string& text) {
    hasMemory(__LINE__);
    std::u16string wide;
    if (!static_cast<ILexicon*>(this)->getString(key, wide)) return false;
    // Units up to 128 (and, read as signed, from 0x8000 up) give their low byte; at most 1023
    // units are converted.
    return lexicon::narrowText(wide, text);
}

void ExcelLexicon::getUnicodes(std::u16string& units) {
    hasMemory(__LINE__);
    lexicon::UnitSet used;
    for (const Entry& entry : mEntries) {
        const uint8_t* text = textOf(entry);
        for (size_t i = 0; i < entry.textUnits; ++i) used.add(readLe16(text + 2 * i));
    }
    used.write(units);
}

}  // namespace vosk::zarn::tool
