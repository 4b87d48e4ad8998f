#include "Engine/Tool/ExcelLexicon.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Engine/Core/Debug.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace vosk::zarn::tool {

namespace {

const char* const kSourcePath = "Engine/Tool/ExcelLexicon";

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsAsciiIgnoreCase(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (asciiLower(*a) != asciiLower(*b)) return false;
    return *a == *b;
}

// Eight bytes with the ASCII letters A to Z folded to a to z; every other byte unchanged.
uint64_t foldAsciiUpper(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    const uint64_t seven = word & ~high;  // no sum below carries into the next byte
    const uint64_t aboveZ = seven + ones * (0x7f - 'Z');
    const uint64_t fromA = seven + ones * (0x80 - 'A');
    const uint64_t upper = fromA & ~aboveZ & ~word & high;
    return word | (upper >> 2);
}

// The two hashes of a key of `length` bytes, eight bytes at a time: its bucket and a second hash
// of the folded key that tells the keys of one bucket apart.
struct KeyHashes {
    uint32_t bucket;
    uint32_t folded;
};

// With `padded`, eight bytes may be read at the end of the key, past its length.
template <bool padded = false>
KeyHashes hashKey(const char* key, size_t length) {
    constexpr uint64_t pairs = 0x00ff00ff00ff00ffull, high = 0x8080808080808080ull;
    uint32_t sum = 0;
    uint64_t mixed = 0x9e3779b97f4a7c15ull ^ length;
    auto take = [&](uint64_t word) {
        word = foldAsciiUpper(word);
        // The byte sum, bytes from 0x80 counted as their value minus 256.
        const uint64_t lanes = (word & pairs) + ((word >> 8) & pairs);
        const uint64_t highBytes = (((word & high) >> 7) * 0x0101010101010101ull) >> 56;
        sum += static_cast<uint32_t>((lanes * 0x0001000100010001ull) >> 48) - 256u * static_cast<uint32_t>(highBytes);
        mixed = (mixed ^ word) * 0xff51afd7ed558ccdull;
        mixed ^= mixed >> 32;
    };
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, key + i, sizeof word);
        take(word);
    }
    if (i < length) {
        // The last bytes as the low bytes of a word, the rest 0.
        uint64_t word = 0;
        if constexpr (padded && std::endian::native == std::endian::little) {
            std::memcpy(&word, key + i, sizeof word);
            word &= ~uint64_t(0) >> (8 * (8 - (length - i)));
        } else {
            for (size_t k = 0; i + k < length; ++k) word |= uint64_t(static_cast<uint8_t>(key[i + k])) << (8 * k);
        }
        take(word);
    }
    return {sum & (ExcelLexicon::kBucketCount - 1), static_cast<uint32_t>(mixed)};
}

KeyHashes hashKey(const char* key) { return hashKey(key, std::strlen(key)); }

uint32_t readLe32(const std::vector<uint8_t>& data, size_t pos) {
    return static_cast<uint32_t>(data[pos]) | static_cast<uint32_t>(data[pos + 1]) << 8 |
           static_cast<uint32_t>(data[pos + 2]) << 16 | static_cast<uint32_t>(data[pos + 3]) << 24;
}

uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The index of the first 0 unit among the `units` 16-bit little-endian units at p, or `units`
// when there is none.
size_t findEndUnit(const uint8_t* p, size_t units) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= units; i += 16) {
        const __m128i first = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i)), zero);
        const __m128i second =
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i + 16)), zero);
        if (const unsigned mask = unsigned(_mm_movemask_epi8(first)) | unsigned(_mm_movemask_epi8(second)) << 16)
            return i + size_t(std::countr_zero(mask) >> 1);
    }
    if (i + 8 <= units) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)))
            return i + size_t(std::countr_zero(unsigned(mask)) >> 1);
        i += 8;
    }
#endif
    for (; i < units; ++i)
        if (p[2 * i] == 0 && p[2 * i + 1] == 0) return i;
    return units;
}

// The low byte of each of the `units` 16-bit little-endian units at p, into out; the index of the
// first 0 byte written, or `units` when there is none.
size_t copyLowBytes(const uint8_t* p, size_t units, uint8_t* out) {
    size_t i = 0, firstZero = units;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0xff), zero = _mm_setzero_si128();
    for (; i + 8 <= units; i += 8) {
        const __m128i block = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i)), low);
        const __m128i bytes = _mm_packus_epi16(block, block);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
        const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) & 0xffu;
        if (zeros != 0 && firstZero == units) firstZero = i + size_t(std::countr_zero(zeros));
    }
#endif
    for (; i < units; ++i) {
        out[i] = p[2 * i];
        firstZero = out[i] == 0 && firstZero == units ? i : firstZero;
    }
    return firstZero;
}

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
    if (iid == IID_IBase || iid == IID_ILexicon)
        return const_cast<ILexicon*>(static_cast<const ILexicon*>(this));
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
    if (!chosen)
        streamWarning() << "Language \"" << language << "\" not found in lexicon \"" << name << "\"";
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
    const size_t n = std::min<size_t>(wide.size(), 1023);
    std::string converted;
    converted.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<int16_t>(wide[i]) > 128) return false;
        converted.push_back(static_cast<char>(wide[i] & 0xff));
    }
    text = std::move(converted);
    return true;
}

void ExcelLexicon::getUnicodes(std::u16string& units) {
    hasMemory(__LINE__);
    // One bit per unit, gathered a 64-bit word at a time.
    std::array<uint64_t, 65536 / 64> used{};
    for (const Entry& entry : mEntries) {
        const uint8_t* text = textOf(entry);
        for (size_t i = 0; i < entry.textUnits; ++i) {
            const uint16_t unit = readLe16(text + 2 * i);
            used[unit >> 6] |= uint64_t(1) << (unit & 63);
        }
    }
    units.clear();
    for (size_t word = 0; word < used.size(); ++word)
        for (uint64_t bits = used[word]; bits != 0; bits &= bits - 1)
            units.push_back(static_cast<char16_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
    units.push_back(u'\0');
}

}  // namespace vosk::zarn::tool
