/*
 * Answers text lookups from the loaded lexicons and rebuilds these when the language or the set of
 * files changes. mLexiconFiles holds the names to load again, mLexicons the readers in use, and a
 * rebuild releases all readers before it loads the names in order. loadLexicon needs a language,
 * so setLocale must come first.
 */
#include "Engine/Core/Locale.h"

#include <strings.h>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/ILexicon.h"

namespace vosk::zarn {

namespace {

// Plain pointers, so that the names are usable during the static initialisation of other files.
const char* const kLanguageNames[LocaleLanguageCount] = {"English", "German",   "French", "Italian", "Spanish",
                                                         "Swedish", "Japanese", "Korean", "Chinese"};

bool validLanguage(int id) { return id >= 0 && id < LocaleLanguageCount; }

constexpr std::array<char16_t, 256> identityTable() {
    std::array<char16_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<char16_t>(i);
    return table;
}

}  // namespace

// With constinit the compiler rejects an initialiser that would have to run at start-up, which
// keeps the table usable from other static constructors.
constinit std::array<char16_t, 256> Locale::sAsciiToUnicodeLookupTable = identityTable();

constinit Locale locale;

Locale::~Locale() {
    removeAllLexicon();
    mLexiconFiles.clear();
}

// Where char is signed, the byte 0xe9 would be index -23 without the cast; with it the index is
// 233.
char16_t Locale::asciiToUnicode(char c) { return sAsciiToUnicodeLookupTable[static_cast<unsigned char>(c)]; }

std::u16string Locale::asciiToUnicode(const std::string& text) {
    std::u16string wide(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) wide[i] = asciiToUnicode(text[i]);
    return wide;
}

std::string Locale::getLanguage(LocaleId id) {
    if (!validLanguage(id)) {
        streamError() << "Language id " << static_cast<int>(id) << " is out of range (0 to " << LocaleLanguageCount - 1
                      << ")";
        return std::string();
    }
    return kLanguageNames[id];
}

void Locale::setLocale(LocaleId id) {
    if (!validLanguage(id)) {
        streamError() << "Language id " << static_cast<int>(id) << " is out of range (0 to " << LocaleLanguageCount - 1
                      << "); the language stays as it was";
        return;
    }
    // While no language is set loadLexicon refuses every file, so the first call has nothing to
    // rebuild.
    if (mLocaleId == LOCALE_NONE) {
        mLocaleId = id;
        return;
    }
    mLocaleId = id;
    // The old readers must go first: left in front of the new ones, they would keep answering in
    // the previous language.
    removeAllLexicon();
    loadAllLexicon();
}

std::string Locale::getAnsiLocale(const std::string& key) const {
    std::string text;
    // When several lexicons have the key, the one loaded first wins. A text that does not fit 8
    // bits also counts as not found, so the search goes on and may end with the key itself.
    for (tool::ILexicon* lexicon : mLexicons)
        if (lexicon->getString(key, text)) return text;
    return key;
}

std::u16string Locale::getWideLocale(const std::string& key) const {
    std::u16string text;
    for (tool::ILexicon* lexicon : mLexicons)
        if (lexicon->getString(key, text)) return text;
    return asciiToUnicode(key);
}

// Makes a reader, loads the column of the current language and keeps the reader only on success. A
// file that fails is not added to the remembered names, but one already there stays and is tried
// again at the next rebuild.
void Locale::loadLexicon(std::string fileName, bool remember) {
    if (!validLanguage(mLocaleId)) {
        streamWarning() << "Couldn't load lexicon \"" << fileName << "\": no language is set";
        return;
    }
    // The reader is the tool module's class, made through the class manager.
    tool::ILexicon* lexicon = classManager ? static_cast<tool::ILexicon*>(classManager->createInstance(
                                                 tool::CID_ExcelLexicon, tool::IID_ILexicon, nullptr))
                                           : nullptr;
    // Also null when there is no class manager.
    if (lexicon == nullptr) {
        streamError() << "No memory for lexicon \"" << fileName << "\"";
        return;
    }
    if (lexicon->load(fileName, kLanguageNames[mLocaleId])) {
        mLexicons.push_back(lexicon);
        if (remember) mLexiconFiles.push_back(fileName);
        streamDebug() << "Loaded lexicon " << '"' << fileName << '"';
    } else {
        streamWarning() << "Couldn't find lexicon " << '"' << fileName << '"';
        // The reader never entered mLexicons, so removeAllLexicon would not release it.
        lexicon->release();
    }
}

// Drops the first remembered name that matches regardless of case, then rebuilds from the rest.
// The rebuild also drops readers that were loaded without being remembered. An unknown name
// changes nothing.
void Locale::removeLexicon(std::string fileName) {
    for (auto it = mLexiconFiles.begin(); it != mLexiconFiles.end(); ++it) {
        if (strcasecmp(it->c_str(), fileName.c_str()) == 0) {
            mLexiconFiles.erase(it);
            removeAllLexicon();
            loadAllLexicon();
            return;
        }
    }
}

// Leaves mLexiconFiles alone, which is what lets loadAllLexicon restore the same set afterwards.
void Locale::removeAllLexicon() {
    for (tool::ILexicon* lexicon : mLexicons) lexicon->release();
    mLexicons.clear();
}

void Locale::loadAllLexicon() {
    // loadLexicon does not touch the remembered list when it is not asked to remember.
    for (const std::string& name : mLexiconFiles) loadLexicon(name, false);
}

}  // namespace vosk::zarn
