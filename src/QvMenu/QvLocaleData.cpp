/*
 * Turns text keys into localized text and keeps the strings in step with the language in use.
 * While the shared valid data is 0, a string data reads its key, asks the locale for the text and
 * counts itself there. The node compares that count between its updates and, once it stops
 * changing, has the locale set valid to 1, which ends the fetching. The locale and its strings
 * must refer to the same valid data for this exchange to work.
 */
#include "QvMenu/QvLocaleData.h"

#include "QvMenu/ExcelLexicon.h"
#include "menuframework/Memory.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvLocaleData, Data, "vosk::mosk::QvLocaleData");
MOSK_RUNTIME_CLASS_DEFINE(QvLocaleStringData, Data, "vosk::mosk::QvLocaleStringData");
MOSK_RUNTIME_CLASS_DEFINE(QvLocaleNode, Node, "vosk::mosk::QvLocaleNode");

namespace {

// A locale field: streamed as a data object of the locale class.
bool streamLocale(System& system, Stream& stream, QvLocaleData*& locale) {
    // streamData takes a Data pointer that it can replace, so the locale goes through a base-class
    // variable and is cast back afterwards, even when streaming failed.
    Data* data = locale;
    const bool ok = stream.streamData(system, data, "Locale", QvLocaleData::absoluteClass());
    locale = classCast<QvLocaleData>(data);
    return ok;
}

}  // namespace

QvLocaleData::QvLocaleData(const char* name) : Data(name), m_lexicon(std::make_unique<ExcelLexicon>()) {}

// Defined here because the unique_ptr needs the complete ExcelLexicon to delete it, and the header
// only declares that class.
QvLocaleData::~QvLocaleData() = default;

bool QvLocaleData::onStream(System& system, Stream& stream) {
    return stream.streamData(system, m_valid, "Valid", nullptr);
}

void QvLocaleData::load(System& system, const std::string& fileName, const std::string& language) {
    if (m_lexicon == nullptr) return;
    m_fileName = fileName;
    if (m_lexicon->load(fileName, language) && m_valid != nullptr) invalidate(system);
}

void QvLocaleData::setLocale(System& system, const std::string& language) {
    // A copy is handed on, since load assigns to m_fileName while its parameter still refers to
    // the caller's string.
    const std::string fileName = m_fileName;
    load(system, fileName, language);
}

std::u16string QvLocaleData::getString(const std::string& key) const {
    std::u16string text;
    if (m_lexicon != nullptr && m_lexicon->getString(key, text)) return text;
    text.clear();
    // Byte 0x41 stays 0x0041, while 0xE9 is -23 as a signed char and becomes 0xFFE9.
    for (char c : key) text.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
    return text;
}

void QvLocaleData::invalidate(System& system) {
    if (m_valid != nullptr) m_valid->set(system, 0.0f);
    m_validatedStrings = 0;
    // No count equals -1, so the node's next update records the count first instead of taking the
    // fresh 0 for a settled one.
    m_lastSeenCount = -1;
}

void QvLocaleData::validate(System& system) {
    if (m_valid != nullptr) m_valid->set(system, 1.0f);
}

bool QvLocaleStringData::onStream(System& system, Stream& stream) {
    return Object::onStream(system, stream) && streamLocale(system, stream, m_locale) &&
           stream.streamData(system, m_valid, "Valid", nullptr) &&
           stream.streamData(system, m_stringId, "String Id", nullptr);
}

bool QvLocaleStringData::set(System& system, const char* text) {
    if (m_stringId == nullptr || m_valid == nullptr || m_locale == nullptr) return false;
    m_locale->invalidate(system);
    m_stringId->set(system, text);
    return true;
}

bool QvLocaleStringData::set(System& system, float value) {
    if (m_valid == nullptr || m_locale == nullptr) return false;
    m_locale->invalidate(system);
    char text[kFloatTextSize];
    Memory::floatToString(value, 7, text);
    return set(system, text);
}

float QvLocaleStringData::value(System& system) { return m_stringId != nullptr ? m_stringId->value(system) : 0.0f; }

int QvLocaleStringData::character(System& system, int index) {
    if (m_stringId == nullptr || m_valid == nullptr) return 0;
    // The flag carries over to the next call: for the characters a, backslash, n, b, index 1 gives
    // 10, index 2 gives 13 and index 3 gives b. A call for index 0 starts the text again and drops
    // the pending 13.
    if (m_lineBreakPending) {
        m_lineBreakPending = false;
        if (index != 0) return 13;
    }
    if (static_cast<int>(m_valid->value(system)) == 0) {
        // The key is copied twice: as bytes for the lookup, and as units to serve as the text when
        // there is no locale. An empty key leaves the earlier text in place.
        char16_t units[kCopyUnits];
        char bytes[kCopyUnits];
        m_stringId->stringCopy(system, units, kCopyUnits);
        m_stringId->stringCopy(system, bytes, kCopyUnits);
        if (bytes[0] != 0) {
            if (m_locale != nullptr) {
                m_text = m_locale->getString(bytes);
                if (!m_counted) {
                    m_locale->validateString();
                    m_counted = true;
                }
            } else {
                m_text = units;
            }
        }
    } else {
        // The refresh is over, so this string may count itself again in the next one.
        m_counted = false;
        if (m_text.empty() && m_locale != nullptr) m_locale->invalidate(system);
    }
    if (index < 0 || static_cast<size_t>(index) >= m_text.size()) return 0;
    const size_t at = static_cast<size_t>(index);
    if (static_cast<char>(m_text[at]) == '\\' && at + 1 < m_text.size() && static_cast<char>(m_text[at + 1]) == 'n') {
        m_lineBreakPending = true;
        return 10;
    }
    return m_text[at];
}

bool QvLocaleNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && streamLocale(system, stream, m_locale);
}

bool QvLocaleNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) {
    if (m_locale == nullptr) return true;
    if (m_locale->validatedStrings() != m_locale->lastSeenCount()) {
        m_locale->setLastSeenCount(m_locale->validatedStrings());
    } else if (++m_settleCounter > 9) {
        m_locale->validate(system);
    }
    return true;
}

}  // namespace vosk::mosk
