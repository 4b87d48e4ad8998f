/*
 * Converts between enumeration values and their texts by walking the caller's table in order, so
 * the first matching row wins among duplicates. Misses in either direction go to the engine's
 * warning stream.
 */
#include "AIUtils/EnumText.h"

#include <istream>
#include <ostream>
#include <string>

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

int readEnumText(std::istream& in, std::span<const EnumText> texts, int fallback, const char* closing) {
    std::string token;
    in >> token;
    for (const EnumText& entry : texts)
        if ((entry.use & EnumText::Read) != 0 && token == entry.text) return entry.value;
    // A stream already at its end leaves token empty, so the warning then shows no word.
    if (closing != nullptr) zarn::streamWarning() << "Error: " << token << closing;
    return fallback;
}

bool writeEnumName(std::ostream& out, std::span<const EnumText> texts, int value) {
    const char* name = enumName(texts, value);
    if (name != nullptr) out << name;
    return name != nullptr;
}

void warnUnnamedEnumValue(int value, const char* closing) { zarn::streamWarning() << "Error: " << value << closing; }

void writeEnumText(std::ostream& out, std::span<const EnumText> texts, int value, const char* closing) {
    if (!writeEnumName(out, texts, value)) warnUnnamedEnumValue(value, closing);
}

}  // namespace vosk::qv::ai
