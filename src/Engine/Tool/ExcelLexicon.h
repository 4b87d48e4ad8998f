#pragma once
// The lexicon file reader.
//
// The file layout: Engine/Core/LexiconFormat.h.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/ILexicon.h"
#include "Engine/Core/LexiconFormat.h"

namespace vosk::zarn::tool {

// The bucket of a key: the sum of its bytes (ASCII letters folded to lower case, bytes from 0x80
// counted as negative) modulo 1024. Keys that differ only in the case of ASCII letters share it.
uint32_t calculateHash(const char* key);

class ExcelLexicon : public ILexicon, public RefCounted {
public:
    static constexpr uint32_t kBucketCount = lexicon::kBucketCount;
    static constexpr size_t kCellBufferBytes = 16384;

    ExcelLexicon();

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    bool load(const std::string& fileName, const std::string& language) override;
    // What load does once the file is read: `file` is its whole content, `name` names it in messages.
    bool loadBytes(const std::vector<uint8_t>& file, const std::string& name, const std::string& language);
    bool getString(const std::string& key, std::u16string& text) override;
    bool getString(const std::string& key, std::string& text) override;
    void getUnicodes(std::u16string& units) override;

    void releaseData();

    const std::string& getLanguage() const { return mLanguage; }

private:
    ~ExcelLexicon() override = default;

    // Keys and texts are offsets into mLexiconMemory: a key is 8-bit and zero-terminated, a text
    // is 16-bit little-endian and ended by a 0 unit. Beside them, for the lookups, a second hash
    // of the key folded to lower case and the text's length in units.
    struct Entry {
        size_t key;
        size_t text;
        uint32_t keyHash;
        uint32_t textUnits;
    };

    bool hasMemory(int line) const;
    const Entry* find(const std::string& key) const;
    const uint8_t* textOf(const Entry& entry) const { return mLexiconMemory.get() + entry.text; }

    // The entries bucket by bucket, each bucket's in file order: bucket b holds the entries from
    // mBucketStarts[b] up to mBucketStarts[b + 1].
    std::vector<Entry> mEntries;
    std::array<uint32_t, kBucketCount + 1> mBucketStarts{};
    // The keys and texts of the chosen language, mLexiconUsed bytes of it written; null while
    // nothing is loaded.
    std::unique_ptr<uint8_t[]> mLexiconMemory;
    size_t mLexiconUsed = 0;
    std::string mLanguage;
};

}  // namespace vosk::zarn::tool
