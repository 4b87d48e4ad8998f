#pragma once
// The menu's lexicon: the keys and texts of one language of a lexicon file (layout in
// Engine/Core/LexiconFormat.h), looked up by key without regard to the case of ASCII letters.
// Loading prints "found key:<key>" on standard output for every key it reads; nothing else is
// reported.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vosk::mosk {

// The bucket of a key: its bytes summed as signed 8-bit numbers, A to Z folded to a to z, AND 1023.
int calculateHash(const char* key);

// The bytes that the key column and `column` take in memory, from the size table at the end of the
// file (`columns` 32-bit sizes); the file position is kept. -1 when the table does not lie inside the
// file after the two counts, the column is not below `columns` or the sum exceeds the file's size.
int64_t loadLexiconMemory(FILE* file, int columns, int column);

class ExcelLexicon {
public:
    static constexpr int kBucketCount = 1024;
    // A cell is gathered in a buffer of this many bytes; a longer one fails the load.
    static constexpr size_t kCellBufferBytes = 16384;

    ExcelLexicon() = default;
    ExcelLexicon(const ExcelLexicon&) = delete;
    ExcelLexicon& operator=(const ExcelLexicon&) = delete;

    // Releases what was loaded, then reads the key column and the column headed `language`
    // (compared ignoring case). A file that ends early keeps the rows read; false, nothing loaded,
    // for a file that cannot be opened, a header without the language (when there is a data row),
    // sizes that do not fit the file or its cells, or a cell beyond the buffer. The name is
    // resolved as the file system spells it before it is opened.
    bool load(const std::string& fileName, const std::string& language);
    void releaseData();
    // The first entry of the key's bucket whose key equals it ignoring case; false, text untouched,
    // when there is none.
    bool getString(const std::string& key, std::u16string& text) const;
    // The same narrowed to at most 1023 bytes; false, text untouched, when a unit read as signed is
    // above 128.
    bool getString(const std::string& key, std::string& text) const;
    // Every distinct non-zero unit of the loaded texts, ascending, then one 0 unit.
    void getUnicodes(std::u16string& units) const;
    const std::string& getLanguage() const { return m_language; }

private:
    // Offsets into the data block: the key's 8-bit zero-ended text and the text's 16-bit
    // little-endian units ended by a 0 unit.
    struct Entry {
        size_t key;
        size_t text;
    };
    bool read(FILE* file, const std::string& language, std::string& foundKeys);

    std::array<std::vector<Entry>, kBucketCount> m_buckets;
    std::unique_ptr<uint8_t[]> m_data;
    std::string m_language;
};

}  // namespace vosk::mosk
