#include "Engine/Tool/ExcelLexicon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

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

uint32_t readLe32(const std::vector<uint8_t>& data, size_t pos) {
    return static_cast<uint32_t>(data[pos]) | static_cast<uint32_t>(data[pos + 1]) << 8 |
           static_cast<uint32_t>(data[pos + 2]) << 16 | static_cast<uint32_t>(data[pos + 3]) << 24;
}

uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads a whole regular file; false when it cannot be opened or read.
bool readFile(const std::string& name, std::vector<uint8_t>& data) {
    FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    data.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + n);
    bool ok = std::ferror(file) == 0;  // a folder opens but fails to read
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

uint32_t calculateHash(const char* key) {
    uint32_t sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p) {
        int value = *p >= 0x80 ? int(*p) - 256 : int(static_cast<unsigned char>(asciiLower(char(*p))));
        sum = (sum + static_cast<uint32_t>(value)) & (ExcelLexicon::kBucketCount - 1);
    }
    return sum;
}

ExcelLexicon::ExcelLexicon() = default;

IBase* ExcelLexicon::create(uint32_t iid, IBase* outer) { return createInstanceOf<ExcelLexicon>(iid, outer); }

IBase* ExcelLexicon::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_ILexicon)
        return const_cast<ILexicon*>(static_cast<const ILexicon*>(this));
    return nullptr;
}

void ExcelLexicon::releaseData() {
    for (auto& bucket : mBuckets)
        if (bucket.capacity() != 0) std::vector<Entry>().swap(bucket);
    mLanguage.clear();
    std::vector<uint8_t>().swap(mLexiconMemory);
    mHasMemory = false;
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
    std::vector<uint8_t> cell;  // grows to the longest cell, at most kCellBufferBytes

    // Appends the buffered cell to the lexicon memory, counting every byte against the capacity.
    auto copyCell = [&]() {
        for (uint8_t byte : cell) {
            if (++written > capacity) {
                success = false;
                return;
            }
            mLexiconMemory.push_back(byte);
        }
    };

    for (uint32_t r = 0; r < rows && success && !atEnd; ++r) {
        if (r == 1 && !chosen) {
            success = false;
            break;
        }
        if (pos >= end) break;
        for (uint32_t c = 0; c < columns && success; ++c) {
            // Header cells and keys keep the low byte of each unit, texts both bytes.
            const bool narrow = r == 0 || c == 0;
            const size_t maxUnits = narrow ? kCellBufferBytes : kCellBufferBytes / 2;
            cell.clear();
            bool ended = false;
            size_t units = 0;
            while (end - pos >= 2) {
                uint16_t unit = readLe16(&file[pos]);
                pos += 2;
                if (++units > maxUnits) break;
                cell.push_back(static_cast<uint8_t>(unit & 0xff));
                if (!narrow) cell.push_back(static_cast<uint8_t>(unit >> 8));
                if (unit == 0) {
                    ended = true;
                    break;
                }
            }
            if (units > maxUnits) {
                streamError() << "Lexicon \"" << name << "\": the cell of row " << r << ", column " << c
                              << " is longer than " << maxUnits << " characters";
                success = false;
                break;
            }
            if (!ended) {  // cut off by the end of the file: dropped, and reading ends
                atEnd = true;
                break;
            }
            const char* text = reinterpret_cast<const char*>(cell.data());
            if (r == 0) {
                if (!chosen && equalsAsciiIgnoreCase(text, language.c_str())) {
                    if (!loadLexiconMemory(file, columns, c, capacity)) {
                        streamError() << "Lexicon \"" << name << "\" has " << columns
                                      << " columns, more than its size table at the end of the file can hold";
                        success = false;
                        break;
                    }
                    chosen = true;
                    chosenColumn = c;
                    // Every stored byte comes from the file, so the file size bounds what is needed
                    // whatever the size table claims.
                    mLexiconMemory.reserve(static_cast<size_t>(std::min<uint64_t>(capacity, end)));
                    mHasMemory = true;
                }
            } else if (c == 0) {
                channelStream() << "found key:" << text << "\n";
                rowKey = mLexiconMemory.size();
                copyCell();
            } else if (c == chosenColumn) {
                size_t textOffset = mLexiconMemory.size();
                copyCell();
                if (success)
                    mBuckets[calculateHash(reinterpret_cast<const char*>(&mLexiconMemory[rowKey]))].push_back(
                        Entry{rowKey, textOffset});
            }
        }
    }

    if (!chosen) success = false;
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
    if (!mHasMemory) Debug::constdebug(DTAssert, kSourcePath, line, "mLexiconMemory != __null");
    return mHasMemory;
}

const ExcelLexicon::Entry* ExcelLexicon::find(const std::string& key) const {
    for (const Entry& entry : mBuckets[calculateHash(key.c_str())])
        if (equalsAsciiIgnoreCase(reinterpret_cast<const char*>(&mLexiconMemory[entry.key]), key.c_str()))
            return &entry;
    return nullptr;
}

std::u16string ExcelLexicon::textAt(size_t offset) const {
    std::u16string text;
    // Every stored text ends with a 0 unit inside the memory block.
    for (size_t p = offset; p + 1 < mLexiconMemory.size(); p += 2) {
        char16_t unit = readLe16(&mLexiconMemory[p]);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

bool ExcelLexicon::getString(const std::string& key, std::u16string& text) {
    hasMemory(__LINE__);
    const Entry* entry = find(key);
    if (entry == nullptr) return false;
    text = textAt(entry->text);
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
    for (const auto& bucket : mBuckets)
        for (const Entry& entry : bucket)
            for (char16_t unit : textAt(entry.text)) used[unit >> 6] |= uint64_t(1) << (unit & 63);
    units.clear();
    for (size_t word = 0; word < used.size(); ++word)
        for (uint64_t bits = used[word]; bits != 0; bits &= bits - 1)
            units.push_back(static_cast<char16_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
    units.push_back(u'\0');
}

}  // namespace vosk::zarn::tool
