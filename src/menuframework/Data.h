#pragma once
// The value interface of every data object, and the data classes that hold their value
// themselves. A data object's text is read one character at a time from position 0 until a 0.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Data : public Object {
    MOSK_RUNTIME_CLASS(Data);

public:
    explicit Data(const char* name = nullptr);
    ~Data() override;
    const char* name() const override { return m_name; }
    bool setName(const char* name) override;

    virtual bool set(System& /*system*/, const char* /*text*/) { return true; }
    // Narrows the text (low bytes, at most 511 of them) to set(text); true whatever that answers.
    virtual bool set(System& system, const char16_t* text);
    virtual bool set(System& /*system*/, float /*value*/) { return true; }
    virtual float value(System& /*system*/) { return 0; }
    virtual int character(System& /*system*/, int /*position*/) { return 0; }
    // The indexed forms: a data object is a collection of one element, itself.
    virtual bool set(System& system, int index, const char* text);
    virtual bool set(System& system, int index, const char16_t* text);
    virtual bool set(System& system, int index, float value);
    virtual float value(System& system, int index);
    virtual int character(System& system, int index, int position);
    virtual int indexCount(System& /*system*/) { return 1; }
    virtual Data* dataAt(int index) { return index == 0 ? this : nullptr; }

    // The text into buffer (size >= 1 bytes, always ended by 0): the number of characters before
    // the 0, or size when the text filled the buffer (its last byte then made 0).
    int stringCopy(System& system, char* buffer, int size);
    int stringCopy(System& system, char16_t* buffer, int size);
    int stringLength(System& system);
    // Negative, 0 or positive: the difference of the first characters that differ (a missing
    // other compares as an empty text negated).
    int stringCompare(System& system, Data* other);
    int stringCopy(System& system, int index, char* buffer, int size);
    int stringCopy(System& system, int index, char16_t* buffer, int size);
    int stringLength(System& system, int index);

private:
    char* m_name;
};

// Room for the longest text of an int ("%i") and of a float with nine fraction digits, the
// largest float's 39 integer digits included.
inline constexpr int kIntTextSize = 12;
inline constexpr int kFloatTextSize = 52;
// Half away from zero; values beyond the int range give its ends, NaN gives 0.
int roundToInt(float value);
// Towards zero; values beyond the int range give its ends, NaN gives 0.
int truncateToInt(float value);
// The character at position of a text, as a signed byte (textCharacter) or an unsigned one
// (textByte); 0 for no text and past its end.
int textCharacter(const char* text, int position);
int textByte(const char* text, int position);
// The bool a text sets: "true" in any case, or exactly "1".
bool textIsTrue(const char* text);

// The text with which the string classes take a float: seven fraction digits, truncated.
struct FloatSetText {
    explicit FloatSetText(float value);
    char text[kFloatTextSize];
};

// The text of an int or a float (nine fraction digits, truncated), made again only when the value
// differs from the one it was made of.
class IntText {
public:
    IntText() = default;
    IntText(const IntText&) = delete;
    IntText& operator=(const IntText&) = delete;
    ~IntText();
    int character(int value, int position);

private:
    int m_textValue = 0;
    char* m_text = nullptr;
};

class FloatText {
public:
    FloatText() = default;
    FloatText(const FloatText&) = delete;
    FloatText& operator=(const FloatText&) = delete;
    ~FloatText();
    int character(float value, int position);

private:
    float m_textValue = 0;
    char* m_text = nullptr;
};

class BoolData : public Data {
    MOSK_RUNTIME_CLASS(BoolData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit BoolData(bool value = false, const char* name = nullptr) : Data(name), m_value(value) {}
    bool onStream(System& system, Stream& stream) override;
    // True for "true" in any case or exactly "1".
    bool set(System& system, const char* text) override;
    // True only for exactly 1.
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    bool m_value;
};

class IntData : public Data {
    MOSK_RUNTIME_CLASS(IntData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit IntData(int value = 0, const char* name = nullptr) : Data(name), m_value(value) {}
    bool onStream(System& system, Stream& stream) override;
    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    int m_value;
    IntText m_text;
};

class FloatData : public Data {
    MOSK_RUNTIME_CLASS(FloatData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit FloatData(float value = 0, const char* name = nullptr) : Data(name), m_value(value) {}
    bool onStream(System& system, Stream& stream) override;
    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    float m_value;
    FloatText m_text;
};

// Elements of the caller's array; reports the class of Data.
class FloatArrayData : public Data {
public:
    using Data::character;
    using Data::set;
    using Data::value;

    FloatArrayData(float* array, int count, const char* name) : Data(name), m_array(array), m_count(count) {}
    bool set(System& system, int index, const char* text) override;
    // Stores within 0 <= index < count, else nothing; true either way.
    bool set(System& system, int index, float value) override;
    float value(System& system, int index) override;
    int character(System& /*system*/, int /*index*/, int /*position*/) override { return 0; }
    int indexCount(System& /*system*/) override { return m_count; }

    float* array() const { return m_array; }
    void setArray(float* array, int count) {
        m_array = array;
        m_count = count;
    }

private:
    float* m_array;
    int m_count;
};

class StringData : public Data {
    MOSK_RUNTIME_CLASS(StringData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit StringData(const char* text = nullptr, const char* name = nullptr);
    ~StringData() override;
    bool onStream(System& system, Stream& stream) override;
    bool set(System& system, const char* text) override;
    // The text with seven fraction digits.
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    char* m_string;
};

class WstringData : public Data {
    MOSK_RUNTIME_CLASS(WstringData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    explicit WstringData(const char16_t* text = nullptr, const char* name = nullptr);
    ~WstringData() override;
    bool onStream(System& system, Stream& stream) override;
    // Widens each byte, taken as unsigned; a null or empty text leaves no text.
    bool set(System& system, const char* text) override;
    bool set(System& system, const char16_t* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    // The unit, sign-extended.
    int character(System& system, int position) override;

private:
    char16_t* m_string;
};

// A text in the caller's buffer of size bytes (terminator included); reports the class of Data.
class StaticStringData : public Data {
public:
    using Data::character;
    using Data::set;
    using Data::value;

    StaticStringData(char* buffer, int size, const char* name) : Data(name), m_buffer(buffer), m_size(size) {}
    // Cut to size - 1 bytes.
    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    char* m_buffer;
    int m_size;
};

// Data 1 while the toggle reads exactly 0, else Data 2 (also without a toggle).
class ToggleData : public Data {
    MOSK_RUNTIME_CLASS(ToggleData);

public:
    using Data::character;
    using Data::set;
    using Data::value;

    ToggleData() = default;
    static const char* description() { return "If 'Toggle data' is 0 'Data 1' will be returned, otherwise 'Data 2'"; }
    bool onStream(System& system, Stream& stream) override;
    bool set(System& system, const char* text) override;
    bool set(System& system, float value) override;
    float value(System& system) override;
    int character(System& system, int position) override;

private:
    Data* selected(System& system);

    Data* m_toggle = nullptr;
    Data* m_data1 = nullptr;
    Data* m_data2 = nullptr;
};

// The system's focus lock count.
class FocusLockedData : public Data {
    MOSK_RUNTIME_CLASS(FocusLockedData);

public:
    using Data::character;
    using Data::value;

    explicit FocusLockedData(const char* name = nullptr) : Data(name) {}
    float value(System& system) override;
    int character(System& system, int position) override;
};

}  // namespace vosk::mosk
