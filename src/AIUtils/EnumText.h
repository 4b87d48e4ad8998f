#pragma once
// The text forms of the AI's enumerations that scripts name: a table of texts per type, each with
// the value it stands for and whether the reader accepts it, the writer prints it, or both. A
// reader takes one white-space-delimited token and compares it byte for byte with the texts (case
// counts, no prefix match); a writer prints the first text the table writes for the value. Light on
// purpose: the enumerations' own headers declare their stream operators over these.
#include <iosfwd>
#include <span>

namespace vosk::qv::ai {

struct EnumText {
    enum Use : unsigned char { Read = 1, Write = 2, Both = 3 };
    const char* text;
    int value;
    Use use = Both;
};

// Reads one token (leading white space skipped). The value of the first text read as it, or else
// `fallback`, with the warning "Error: <token><closing>" unless closing is null. An unknown token
// leaves the stream as the extraction left it: good.
int readEnumText(std::istream& in, std::span<const EnumText> texts, int fallback, const char* closing);

// Prints the value's name and nothing else; false, with nothing printed, for a value without one.
bool writeEnumName(std::ostream& out, std::span<const EnumText> texts, int value);

// The name the writer prints for the value; null for a value without one.
constexpr const char* enumName(std::span<const EnumText> texts, int value) {
    for (const EnumText& entry : texts)
        if ((entry.use & EnumText::Write) != 0 && entry.value == value) return entry.text;
    return nullptr;
}

// The warning of a writer given a value without a name: "Error: <value><closing>".
void warnUnnamedEnumValue(int value, const char* closing);

// writeEnumName, then warnUnnamedEnumValue when the value has no name.
void writeEnumText(std::ostream& out, std::span<const EnumText> texts, int value, const char* closing);

// An enumeration's stream operators over its table, in one line each.
template <class E>
std::istream& readEnum(std::istream& in, E& value, std::span<const EnumText> texts, int fallback, const char* closing) {
    value = E(readEnumText(in, texts, fallback, closing));
    return in;
}
template <class E>
std::ostream& writeEnum(std::ostream& out, E value, std::span<const EnumText> texts, const char* closing) {
    writeEnumText(out, texts, int(value), closing);
    return out;
}

}  // namespace vosk::qv::ai
