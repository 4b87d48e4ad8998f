#pragma once
// The language texts are shown in, and the lexicons of localised texts loaded for it.
#include <array>
#include <string>
#include <vector>

namespace vosk::zarn {

namespace tool {
class ILexicon;
}

enum LocaleId : int {  // fixed type: ids from scripts may lie outside the table and are checked
    LOCALE_ENGLISH = 0,
    LOCALE_GERMAN = 1,
    LOCALE_FRENCH = 2,
    LOCALE_ITALIAN = 3,
    LOCALE_SPANISH = 4,
    LOCALE_SWEDISH = 5,
    LOCALE_JAPANESE = 6,
    LOCALE_KOREAN = 7,
    LOCALE_CHINESE = 8,
    LOCALE_NONE = 9,  // no language set yet; it has no name
};
inline constexpr int LocaleLanguageCount = 9;

class Locale {
public:
    // Constant-initialised, so the global locale is usable during the static initialisation of
    // other files.
    constexpr Locale() : mLocaleId(LOCALE_NONE) {}
    ~Locale();
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

    // Bytes widened through sAsciiToUnicodeLookupTable (ISO 8859-1 unless changed).
    static char16_t asciiToUnicode(char c);
    static std::u16string asciiToUnicode(const std::string& text);
    // The name of a language 0 to 8; any other id gets an error line and an empty name.
    static std::string getLanguage(LocaleId id);

    // The first call only records the language; later calls (even with the same language)
    // rebuild the lexicons from the remembered files. Ids outside 0 to 8 are refused.
    void setLocale(LocaleId id);
    LocaleId getLocale() const { return mLocaleId; }

    // The text of `key` from the first lexicon that has it, else the key itself.
    std::string getAnsiLocale(const std::string& key) const;
    std::u16string getWideLocale(const std::string& key) const;

    void loadLexicon(std::string fileName, bool remember);
    void removeLexicon(std::string fileName);
    void removeAllLexicon();
    void loadAllLexicon();

    const std::vector<std::string>& getLexiconFiles() const { return mLexiconFiles; }
    size_t getLexiconCount() const { return mLexicons.size(); }

    // Indexed by a byte taken as unsigned; the identity at start, and modifiable.
    static std::array<char16_t, 256> sAsciiToUnicodeLookupTable;

private:
    LocaleId mLocaleId;
    std::vector<tool::ILexicon*> mLexicons;  // owned, in load order
    std::vector<std::string> mLexiconFiles;  // remembered files, in load order
};

extern Locale locale;

}  // namespace vosk::zarn
