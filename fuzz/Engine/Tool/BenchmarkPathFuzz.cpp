// Arbitrary lines as the arguments of "toolBenchmark.addSplinePoint" (bytes mapped onto numbers,
// signs, exponents and separators): the path that makes is saved as its script, the script is run
// on a tool without points, and its path saved again must give the same script.
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "Engine/ToolBenchmark/ToolBenchmark.h"
#include "Engine/Tool/ToolModule.h"
#include "engine/console/Console.h"

using namespace vosk::zarn;

namespace {

void runLines(const std::string& lines) {
    std::istringstream in(lines);
    std::string result;
    // getline strips the line end, so it is put back for the console; a last line without one
    // gains it.
    for (std::string line; std::getline(in, line);)
        io::mainConsole->executeLine(line + "\n", result, false, false, false, false, false);
}

std::string scriptOf(const tool::ToolBenchmark& benchmark) {
    auto* script = new io::MemStream();
    benchmark.makeScript(static_cast<io::IMemStream*>(script));
    // The text is copied out before the release, since the pointer leads into the stream's own
    // memory.
    std::string text(reinterpret_cast<const char*>(script->getPtr()), script->getSize());
    script->release();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::ostringstream sink;
    setChannelStream(&sink);
    sink.str("");
    static const bool registered = tool::ToolModule().init();
    (void)registered;

    static const char kAlphabet[] = "0123456789.-+eE/,x \n";
    std::string points;
    size_t lines = 0;
    for (size_t i = 0; i < size && lines < 64; ++i) {
        // sizeof counts the closing null, so the divisor is 20: byte 18 gives a space, 19 a line
        // end, and 20 wraps round to '0'.
        const char c = kAlphabet[data[i] % (sizeof kAlphabet - 1)];
        // The command name goes in front of a line's first character, while a bare line end stays
        // an empty line and is not counted. Bytes 1, 18, 2, 19, 3 give
        // "toolBenchmark.addSplinePoint 1 2" and then "toolBenchmark.addSplinePoint 3".
        if (c == '\n' || points.empty() || points.back() == '\n') {
            if (c == '\n') {
                points += '\n';
                continue;
            }
            points += "toolBenchmark.addSplinePoint ";
            ++lines;
        }
        points += c;
    }

    auto* first = static_cast<tool::ToolBenchmark*>(tool::ToolBenchmark::create(tool::IID_IToolBenchmark, nullptr));
    auto* second = static_cast<tool::ToolBenchmark*>(tool::ToolBenchmark::create(tool::IID_IToolBenchmark, nullptr));
    tool::toolBenchmark = first;
    runLines(points);
    const std::string script = scriptOf(*first);
    // Switched before the script runs, so that its points go to the empty second tool and not on
    // top of the first one's.
    tool::toolBenchmark = second;
    runLines(script);
    const std::string again = scriptOf(*second);
    if (again != script || second->getControlPoints().size() != first->getControlPoints().size()) {
        std::fprintf(stderr, "the saved path reads back differently:\n%s\n---\n%s\n", script.c_str(), again.c_str());
        __builtin_trap();
    }
    // Cleared first, so that the global keeps no pointer to a released tool.
    tool::toolBenchmark = nullptr;
    first->release();
    second->release();
    Debug::flushPending();
    return 0;
}
