// The line rules of the flat template script copier over arbitrary script text: every copied line
// and every included name holds no line feed, no copied line is empty, starts with a comment or an
// include word, or is longer than the console reads whole, and the walk ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Core/StringUtils.h"
#include "Engine/ToolObject/ScriptCopy.h"

using namespace vosk::zarn;

namespace {

struct Checker final : tool::ScriptCopySink {
    void copyLine(const std::string& line) override {
        if (line.empty() || line.size() > tool::MaxScriptLine || line.find('\n') != std::string::npos) __builtin_trap();
        if (line.size() >= 3 && equalsIgnoreCase(line.substr(0, 3), "rem")) __builtin_trap();
        if (line.size() >= 7 && equalsIgnoreCase(line.substr(0, 7), "include")) __builtin_trap();
    }
    void include(const std::string& name) override {
        if (name.find('\n') != std::string::npos || name.size() > tool::MaxScriptLine) __builtin_trap();
    }
    void lineTooLong(size_t lineNumber) override {
        if (lineNumber == 0) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Checker sink;
    tool::copyScriptLines(std::string_view(reinterpret_cast<const char*>(data), size), sink);
    return 0;
}
