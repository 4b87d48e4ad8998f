#pragma once
// The menus' localized texts: the locale data that owns the lexicon, the string data whose text is
// the localized text of a key, and the node that says when the texts have settled after a (re)load.
//
// A (re)load, a new key or a string data that finds itself without a text invalidates the locale:
// its valid data becomes 0 and the count of strings that fetched their text starts again. While
// valid is 0 every string data fetches its text anew and counts itself once; the locale node sets
// valid to 1 once the count has stayed the same through more than nine of its updates (that
// counter is never reset, so a later refresh settles on its first quiet update).
#include <memory>
#include <string>

#include "menuframework/Data.h"
#include "menuframework/Node.h"

namespace vosk::mosk {

class ExcelLexicon;

class QvLocaleData : public Data {
    MOSK_RUNTIME_CLASS(QvLocaleData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit QvLocaleData(const char* name = nullptr);
    ~QvLocaleData() override;
    bool onStream(System& system, Stream& stream) override;

    // The lexicon loads the file for the language; the locale is invalidated when that holds.
    void load(System& system, const std::string& fileName, const std::string& language);
    // The same with the file last given to load.
    void setLocale(System& system, const std::string& language);
    // The lexicon's text, else the key with each byte widened as a signed value.
    std::u16string getString(const std::string& key) const;
    void invalidate(System& system);
    void validate(System& system);
    void validateString() { ++m_validatedStrings; }
    void setValidVariable(Data* valid) { m_valid = valid; }

    Data* validVariable() const { return m_valid; }
    int validatedStrings() const { return m_validatedStrings; }
    int lastSeenCount() const { return m_lastSeenCount; }
    void setLastSeenCount(int count) { m_lastSeenCount = count; }
    const ExcelLexicon& lexicon() const { return *m_lexicon; }

private:
    std::string m_fileName;
    Data* m_valid = nullptr;
    std::unique_ptr<ExcelLexicon> m_lexicon;
    int m_validatedStrings = 0;
    int m_lastSeenCount = -1;
};

class QvLocaleStringData : public Data {
    MOSK_RUNTIME_CLASS(QvLocaleStringData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    // The longest key and text a fetch copies, in units and in bytes.
    static constexpr int kCopyUnits = 4096;

    explicit QvLocaleStringData(const char* name = nullptr) : Data(name) {}
    bool onStream(System& system, Stream& stream) override;
    // A new key: the locale is invalidated; false without a key, a valid data or a locale.
    bool set(System& system, const char* text) override;
    // The key becomes the value's text with seven fraction digits.
    bool set(System& system, float value) override;
    float value(System& system) override;
    // The localized text, fetched anew while valid is 0; the two characters "\n" are handed out
    // as 10 and then 13.
    int character(System& system, int index) override;

    void setLocale(QvLocaleData* locale) { m_locale = locale; }
    void setValid(Data* valid) { m_valid = valid; }
    void setStringId(Data* stringId) { m_stringId = stringId; }
    const std::u16string& text() const { return m_text; }

private:
    std::u16string m_text;
    Data* m_valid = nullptr;
    Data* m_stringId = nullptr;
    QvLocaleData* m_locale = nullptr;
    bool m_counted = false;
    bool m_lineBreakPending = false;
};

class QvLocaleNode : public Node {
    MOSK_RUNTIME_CLASS(QvLocaleNode);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    void setLocale(QvLocaleData* locale) { m_locale = locale; }

private:
    QvLocaleData* m_locale = nullptr;
    int m_settleCounter = 0;
};

}  // namespace vosk::mosk
