#pragma once
// The line rules of the flat template script copier (addFile), apart from any file: which lines of
// a script are copied, which are dropped and which include another script.
#include <cstddef>
#include <string>
#include <string_view>

namespace vosk::zarn::tool {

// The longest line the console's script reader takes whole.
inline constexpr size_t MaxScriptLine = 4095;

class ScriptCopySink {
public:
    // A line to copy, without its line end.
    virtual void copyLine(const std::string& line) = 0;
    // An include line naming `name` (empty when the line names nothing).
    virtual void include(const std::string& name) = 0;
    // The line numbered `lineNumber` (from 1) is longer than MaxScriptLine; it is left out.
    virtual void lineTooLong(size_t lineNumber) = 0;

protected:
    ~ScriptCopySink() = default;
};

// Walks the script text line by line. A line ends at a line feed; one carriage return before it is
// dropped. Comment lines ("rem" in any case) and empty lines are passed over; a line beginning with
// "include" in any case names, from its ninth character on, a script to copy in its place.
void copyScriptLines(std::string_view text, ScriptCopySink& sink);

}  // namespace vosk::zarn::tool
