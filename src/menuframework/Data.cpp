#include "menuframework/Data.h"

#include <climits>
#include <cmath>

#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(BoolData, Data, "vosk::mosk::BoolData");
MOSK_RUNTIME_CLASS_DEFINE(IntData, Data, "vosk::mosk::IntData");
MOSK_RUNTIME_CLASS_DEFINE(FloatData, Data, "vosk::mosk::FloatData");
MOSK_RUNTIME_CLASS_DEFINE(StringData, Data, "vosk::mosk::StringData");
MOSK_RUNTIME_CLASS_DEFINE(WstringData, Data, "vosk::mosk::WstringData");
MOSK_RUNTIME_CLASS_DEFINE(ToggleData, Data, "vosk::mosk::ToggleData");
MOSK_RUNTIME_CLASS_DEFINE(FocusLockedData, Data, "vosk::mosk::FocusLockedData");

namespace {

// The seven-digit text with which the string classes take a float.
constexpr int kFloatSetDigits = 7;
constexpr int kCachedFloatDigits = 9;
// The narrowing buffer of the wide set: 511 units and the terminator.
constexpr int kNarrowBufferSize = 512;

const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

int roundToInt(float value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::trunc(value >= 0 ? static_cast<double>(value) + 0.5 : static_cast<double>(value) - 0.5);
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

int truncateToInt(float value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(static_cast<double>(value));
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

int textCharacter(const char* text, int position) {
    if (text == nullptr || position < 0) return 0;
    for (int i = 0; i < position; ++i) {
        if (text[i] == 0) return 0;
    }
    return static_cast<signed char>(text[position]);
}

int textByte(const char* text, int position) {
    return static_cast<unsigned char>(static_cast<char>(textCharacter(text, position)));
}

bool textIsTrue(const char* text) {
    return text != nullptr && (Memory::stringCompareNcs(text, "true") == 0 || Memory::stringCompare(text, "1") == 0);
}

FloatSetText::FloatSetText(float value) { Memory::floatToString(value, kFloatSetDigits, text); }

IntText::~IntText() { Memory::stringDelete(m_text); }

int IntText::character(int value, int position) {
    if (m_text == nullptr || value != m_textValue) {
        if (m_text == nullptr) m_text = Memory::stringCreate(kIntTextSize);
        Memory::intToString(value, m_text);
        m_textValue = value;
    }
    return textCharacter(m_text, position);
}

FloatText::~FloatText() { Memory::stringDelete(m_text); }

int FloatText::character(float value, int position) {
    if (m_text == nullptr || value != m_textValue) {
        if (m_text == nullptr) m_text = Memory::stringCreate(kFloatTextSize);
        Memory::floatToString(value, kCachedFloatDigits, m_text);
        m_textValue = value;
    }
    return textCharacter(m_text, position);
}

// ---- Data ----

Data::Data(const char* name) : m_name(stringDuplicate(name)) {}
Data::~Data() { stringDelete(m_name); }

bool Data::setName(const char* name) { return stringReplace(m_name, name); }

bool Data::set(System& system, const char16_t* text) {
    if (text == nullptr) {
        set(system, static_cast<const char*>(nullptr));
        return true;
    }
    char narrow[kNarrowBufferSize];
    int n = 0;
    for (; text[n] != 0; ++n) {
        if (n == kNarrowBufferSize - 1) {
            system.printf("Mosk: Warning: Data::set, string is longer than buffer\r\n");
            break;
        }
        narrow[n] = static_cast<char>(text[n] & 0xff);
    }
    narrow[n] = 0;
    set(system, static_cast<const char*>(narrow));
    return true;
}

bool Data::set(System& system, int /*index*/, const char* text) {
    set(system, text);
    return true;
}
bool Data::set(System& system, int /*index*/, const char16_t* text) {
    set(system, text);
    return true;
}
bool Data::set(System& system, int /*index*/, float value) {
    set(system, value);
    return true;
}
float Data::value(System& system, int /*index*/) { return value(system); }
int Data::character(System& system, int /*index*/, int position) { return character(system, position); }

namespace {

template <class Unit, class CharacterAt>
int copyCharacters(Unit* buffer, int size, CharacterAt characterAt) {
    if (buffer == nullptr || size < 1) return 0;
    for (int position = 0; position < size; ++position) {
        buffer[position] = static_cast<Unit>(characterAt(position));
        if (buffer[position] == 0) return position;
    }
    buffer[size - 1] = 0;
    return size;
}

template <class CharacterAt>
int countCharacters(CharacterAt characterAt) {
    int n = 0;
    while (n < INT_MAX && characterAt(n) != 0) ++n;
    return n;
}

}  // namespace

int Data::stringCopy(System& system, char* buffer, int size) {
    return copyCharacters(buffer, size, [&](int p) { return character(system, p); });
}
int Data::stringCopy(System& system, char16_t* buffer, int size) {
    return copyCharacters(buffer, size, [&](int p) { return character(system, p); });
}
int Data::stringLength(System& system) {
    return countCharacters([&](int p) { return character(system, p); });
}
int Data::stringCopy(System& system, int index, char* buffer, int size) {
    return copyCharacters(buffer, size, [&](int p) { return character(system, index, p); });
}
int Data::stringCopy(System& system, int index, char16_t* buffer, int size) {
    return copyCharacters(buffer, size, [&](int p) { return character(system, index, p); });
}
int Data::stringLength(System& system, int index) {
    return countCharacters([&](int p) { return character(system, index, p); });
}

int Data::stringCompare(System& system, Data* other) {
    if (other == nullptr) return -character(system, 0);
    for (int position = 0;; ++position) {
        const int mine = character(system, position);
        const int theirs = other->character(system, position);
        if (mine == 0) return theirs == 0 ? 0 : -theirs;
        if (theirs == 0) return mine;
        if (mine != theirs) return mine - theirs;
    }
}

// ---- BoolData ----

bool BoolData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamBool(m_value, "Value <do not edit>");
}
bool BoolData::set(System& /*system*/, const char* text) {
    m_value = textIsTrue(text);
    return true;
}
bool BoolData::set(System& /*system*/, float value) {
    m_value = value == 1.0f;
    return true;
}
float BoolData::value(System& /*system*/) { return m_value ? 1.0f : 0.0f; }
int BoolData::character(System& /*system*/, int position) { return textCharacter(boolText(m_value), position); }

// ---- IntData ----

bool IntData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamInt(m_value, "Value <do not edit>");
}
bool IntData::set(System& system, const char* text) { return set(system, stringToFloat(text)); }
bool IntData::set(System& /*system*/, float value) {
    m_value = roundToInt(value);
    return true;
}
float IntData::value(System& /*system*/) { return static_cast<float>(m_value); }
int IntData::character(System& /*system*/, int position) { return m_text.character(m_value, position); }

// ---- FloatData ----

bool FloatData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamFloat(m_value, "Value <do not edit>");
}
bool FloatData::set(System& system, const char* text) { return set(system, stringToFloat(text)); }
bool FloatData::set(System& /*system*/, float value) {
    m_value = value;
    return true;
}
float FloatData::value(System& /*system*/) { return m_value; }
int FloatData::character(System& /*system*/, int position) { return m_text.character(m_value, position); }

// ---- FloatArrayData ----

bool FloatArrayData::set(System& system, int index, const char* text) {
    return set(system, index, stringToFloat(text));
}
bool FloatArrayData::set(System& /*system*/, int index, float value) {
    if (m_array != nullptr && index >= 0 && index < m_count) m_array[index] = value;
    return true;
}
float FloatArrayData::value(System& /*system*/, int index) {
    return m_array != nullptr && index >= 0 && index < m_count ? m_array[index] : 0.0f;
}

// ---- the string classes ----

StringData::StringData(const char* text, const char* name) : Data(name), m_string(stringDuplicate(text)) {}
StringData::~StringData() { stringDelete(m_string); }
bool StringData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamString(m_string, "String <do not edit>");
}
bool StringData::set(System& /*system*/, const char* text) {
    stringDelete(m_string);
    m_string = stringDuplicate(text);
    return true;
}
bool StringData::set(System& system, float value) {
    set(system, FloatSetText(value).text);
    return true;
}
float StringData::value(System& /*system*/) { return m_string != nullptr ? stringToFloat(m_string) : 0.0f; }
int StringData::character(System& /*system*/, int position) { return textByte(m_string, position); }

WstringData::WstringData(const char16_t* text, const char* name) : Data(name), m_string(wstringDuplicate(text)) {}
WstringData::~WstringData() { wstringDelete(m_string); }
bool WstringData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamWstring(m_string, "Wstring <do not edit>");
}
bool WstringData::set(System& /*system*/, const char* text) {
    wstringDelete(m_string);
    if (text != nullptr && text[0] != 0) {
        m_string = wstringCreate(static_cast<unsigned>(Memory::stringLength(text)) + 1);
        Memory::stringCopy(m_string, text);
    }
    return true;
}
bool WstringData::set(System& /*system*/, const char16_t* text) {
    wstringDelete(m_string);
    m_string = wstringDuplicate(text);
    return true;
}
bool WstringData::set(System& system, float value) {
    set(system, FloatSetText(value).text);
    return true;
}
float WstringData::value(System& /*system*/) { return m_string != nullptr ? wstringToFloat(m_string) : 0.0f; }
int WstringData::character(System& /*system*/, int position) {
    if (m_string == nullptr || position < 0) return 0;
    for (int i = 0; i < position; ++i) {
        if (m_string[i] == 0) return 0;
    }
    return static_cast<short>(m_string[position]);
}

bool StaticStringData::set(System& /*system*/, const char* text) {
    if (m_buffer == nullptr || m_size < 1) return true;
    int n = 0;
    if (text != nullptr) {
        for (; n < m_size - 1 && text[n] != 0; ++n) m_buffer[n] = text[n];
    }
    m_buffer[n] = 0;
    return true;
}
bool StaticStringData::set(System& system, float value) {
    set(system, FloatSetText(value).text);
    return true;
}
float StaticStringData::value(System& /*system*/) { return m_buffer != nullptr ? stringToFloat(m_buffer) : 0.0f; }
int StaticStringData::character(System& /*system*/, int position) {
    if (m_buffer == nullptr || position >= m_size) return 0;
    return textByte(m_buffer, position);
}

// ---- ToggleData ----

bool ToggleData::onStream(System& system, Stream& stream) {
    return Data::onStream(system, stream) && stream.streamData(system, m_toggle, "Toggle data", nullptr) &&
           stream.streamData(system, m_data1, "Data 1", nullptr) &&
           stream.streamData(system, m_data2, "Data 2", nullptr);
}
Data* ToggleData::selected(System& system) {
    return m_toggle != nullptr && m_toggle->value(system) == 0.0f ? m_data1 : m_data2;
}
bool ToggleData::set(System& system, const char* text) {
    Data* data = selected(system);
    return data != nullptr && data->set(system, text);
}
bool ToggleData::set(System& system, float value) {
    Data* data = selected(system);
    return data != nullptr && data->set(system, value);
}
float ToggleData::value(System& system) {
    Data* data = selected(system);
    return data != nullptr ? data->value(system) : 0.0f;
}
int ToggleData::character(System& system, int position) {
    Data* data = selected(system);
    return data != nullptr ? data->character(system, position) : 0;
}

// ---- FocusLockedData ----

float FocusLockedData::value(System& system) { return static_cast<float>(system.focusLockCount()); }
int FocusLockedData::character(System& system, int position) {
    return textCharacter(boolText(system.focusLockCount() != 0), position);
}

}  // namespace vosk::mosk
