// Arbitrary texts as server filter fields and ping fields: no crash, and a field's clause holds
// nothing but the key, the operators, the glue words, quotes, the wildcard and the text's own
// characters; the ping code is one of the six and leaves the number alone for an empty text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QvMenu/FilterExpression.h"

namespace {

// Whether every character of the clause comes from the key, the language's fixed texts or the
// field's text.
bool builtFrom(const std::string& clause, const std::string& key, const std::string& text) {
    static const std::string fixed = "=!<>~' %LIKEandor";
    for (char c : clause)
        if (key.find(c) == std::string::npos && fixed.find(c) == std::string::npos && text.find(c) == std::string::npos)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the field; the rest is its text.
    if (size == 0) return 0;
    static const struct {
        const char* key;
        bool numeric;
        const char* defaultOperator;
    } kFields[] = {
        {"hostname", false, "~"}, {"numplayers", true, ">"}, {"gametype", false, "~"}, {"mapname", false, "~"}};
    const auto& field = kFields[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string clause = vosk::qv::validateFilter(field.key, text, field.numeric, field.defaultOperator);
    if (text.empty() && !clause.empty()) __builtin_trap();
    if (!clause.empty() && clause.rfind(field.key, 0) != 0) __builtin_trap();
    if (!builtFrom(clause, field.key, text)) __builtin_trap();

    int value = 12345;
    const int code = vosk::qv::validatePingFilter(text, &value);
    if (code < vosk::qv::PFNone || code > vosk::qv::PFEqual) __builtin_trap();
    if (text.empty() && value != 12345) __builtin_trap();
    return 0;
}
