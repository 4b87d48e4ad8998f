#include "QvMenu/ExcelLexicon.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Core/LexiconFormat.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace vosk::mosk {

namespace lx = zarn::lexicon;

namespace {

// The file's size, its position kept; -1 when it cannot be told.
int64_t fileSize(FILE* file) {
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size;
}

}  // namespace

int calculateHash(const char* key) { return static_cast<int>(lx::hashKey(key).bucket); }

int64_t loadLexiconMemory(FILE* file, int columns, int column) {
    const int64_t size = fileSize(file);
    if (size < 8 || columns <= 0 || column < 0 || column >= columns) return -1;
    const int64_t tableBytes = int64_t(columns) * 4;
    if (tableBytes > size - 8) return -1;
    const long at = std::ftell(file);
    uint8_t first[4], chosen[4];
    bool ok = std::fseek(file, static_cast<long>(size - tableBytes), SEEK_SET) == 0 &&
              std::fread(first, 1, 4, file) == 4 &&
              std::fseek(file, static_cast<long>(size - tableBytes + int64_t(column) * 4), SEEK_SET) == 0 &&
              std::fread(chosen, 1, 4, file) == 4;
    std::fseek(file, at, SEEK_SET);
    if (!ok) return -1;
    const int64_t sum = int64_t(lx::readLe32(first)) + int64_t(lx::readLe32(chosen));
    return sum <= size ? sum : -1;
}

void ExcelLexicon::releaseData() {
    for (std::vector<Entry>& bucket : m_buckets) std::vector<Entry>().swap(bucket);
    m_language.clear();
    m_data.reset();
}

bool ExcelLexicon::load(const std::string& fileName, const std::string& language) {
    releaseData();
    FILE* file = std::fopen(zarn::io::UnixFileSystem::fixFileName(fileName).c_str(), "rb");
    if (file == nullptr) return false;
    std::string foundKeys;
    const bool ok = read(file, language, foundKeys);
    std::fclose(file);
    if (!foundKeys.empty()) {
        std::fwrite(foundKeys.data(), 1, foundKeys.size(), stdout);
        zarn::flushOutput();
    }
    if (!ok) {
        releaseData();
        return false;
    }
    m_language = language;
    return true;
}

bool ExcelLexicon::read(FILE* file, const std::string& language, std::string& foundKeys) {
    uint8_t counts[8];
    if (std::fread(counts, 1, sizeof counts, file) != sizeof counts) return false;
    const uint32_t rows = lx::readLe32(counts), columns = lx::readLe32(counts + 4);
    // The cells, read in one go: every cell read below lies inside them.
    const int64_t size = fileSize(file);
    if (size < 8) return false;
    std::vector<uint8_t> cells(static_cast<size_t>(size - 8));
    cells.resize(std::fread(cells.data(), 1, cells.size(), file));
    const uint8_t* const begin = cells.data();
    const size_t end = cells.size();
    size_t pos = 0;

    bool chosen = false;
    uint32_t chosenColumn = 0;
    size_t capacity = 0, written = 0, rowKey = 0;
    int rowBucket = 0;
    std::vector<uint8_t> cell(kCellBufferBytes);
    // The cell's bytes at the end of the data block; false when they do not fit.
    auto append = [&](const uint8_t* bytes, size_t count) {
        if (count > capacity - written) return false;
        std::memcpy(m_data.get() + written, bytes, count);
        written += count;
        return true;
    };

    for (uint32_t r = 0; r < rows; ++r) {
        if (r == 1 && !chosen) return false;
        if (pos >= end) break;
        for (uint32_t c = 0; c < columns; ++c) {
            // Header cells and keys keep the low byte of each unit, texts both bytes; the end unit
            // counts against the buffer.
            const bool narrow = r == 0 || c == 0;
            const size_t maxUnits = narrow ? kCellBufferBytes : kCellBufferBytes / 2;
            const size_t available = (end - pos) / 2;
            const size_t limit = std::min(available, maxUnits);
            const size_t endUnit = lx::findEndUnit(begin + pos, limit);
            if (endUnit == limit) {
                if (available > maxUnits) return false;  // longer than the buffer
                // Cut off by the end of the file: the rows before stay, though a header without
                // the language still fails where data rows were to follow.
                return chosen || r > 0 || rows == 1;
            }
            const uint8_t* units = begin + pos;
            const size_t count = endUnit + 1;
            pos += 2 * count;
            if (r == 0) {
                if (chosen) continue;
                lx::copyLowBytes(units, count, cell.data());
                if (!lx::equalsAsciiIgnoreCase(reinterpret_cast<const char*>(cell.data()), language.c_str())) continue;
                const int64_t bytes = loadLexiconMemory(file, static_cast<int>(std::min<uint32_t>(columns, INT_MAX)),
                                                        static_cast<int>(c));
                if (bytes < 0) return false;
                chosen = true;
                chosenColumn = c;
                capacity = static_cast<size_t>(bytes);
                m_data.reset(new uint8_t[std::max<size_t>(capacity, 1)]);
            } else if (c == 0) {
                const size_t length = lx::copyLowBytes(units, count, cell.data());
                foundKeys += "found key:";
                foundKeys.append(reinterpret_cast<const char*>(cell.data()), length);
                foundKeys += '\n';
                rowKey = written;
                rowBucket = static_cast<int>(lx::hashKey(reinterpret_cast<const char*>(cell.data()), length).bucket);
                if (!append(cell.data(), count)) return false;
            } else if (c == chosenColumn) {
                const size_t text = written;
                if (!append(units, 2 * count)) return false;
                m_buckets[static_cast<size_t>(rowBucket)].push_back(Entry{rowKey, text});
            }
        }
    }
    return true;
}

bool ExcelLexicon::getString(const std::string& key, std::u16string& text) const {
    if (m_data == nullptr) return false;
    for (const Entry& entry : m_buckets[static_cast<size_t>(calculateHash(key.c_str()))]) {
        if (!lx::equalsAsciiIgnoreCase(reinterpret_cast<const char*>(m_data.get() + entry.key), key.c_str())) continue;
        std::u16string found;
        for (const uint8_t* unit = m_data.get() + entry.text; lx::readLe16(unit) != 0; unit += 2)
            found.push_back(static_cast<char16_t>(lx::readLe16(unit)));
        text = std::move(found);
        return true;
    }
    return false;
}

bool ExcelLexicon::getString(const std::string& key, std::string& text) const {
    std::u16string wide;
    return getString(key, wide) && lx::narrowText(wide, text);
}

void ExcelLexicon::getUnicodes(std::u16string& units) const {
    lx::UnitSet used;
    if (m_data != nullptr)
        for (const std::vector<Entry>& bucket : m_buckets)
            for (const Entry& entry : bucket)
                for (const uint8_t* unit = m_data.get() + entry.text; lx::readLe16(unit) != 0; unit += 2)
                    used.add(lx::readLe16(unit));
    used.write(units);
}

}  // namespace vosk::mosk
