#pragma once
// A table of localised texts: one row per text key, one column per language.
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::tool {

inline constexpr uint32_t IID_ILexicon = 850002;
inline constexpr uint32_t CID_ExcelLexicon = 850003;

class ILexicon : public IBase {
public:
    // Replaces the loaded texts with those of the column headed `language` in `fileName`.
    virtual bool load(const std::string& fileName, const std::string& language) = 0;
    // The text of `key` (compared ignoring ASCII case); false and `text` untouched when absent.
    virtual bool getString(const std::string& key, std::u16string& text) = 0;
    // The same as 8-bit text; false as well when the text has characters 8 bits cannot hold.
    virtual bool getString(const std::string& key, std::string& text) = 0;
    // Every code unit the loaded texts use, ascending, followed by one 0 unit.
    virtual void getUnicodes(std::u16string& units) = 0;

protected:
    ~ILexicon() = default;
};

}  // namespace vosk::zarn::tool
