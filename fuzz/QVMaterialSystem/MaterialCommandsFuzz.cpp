// Arbitrary text run as "MaterialManager" script lines on a fresh manager; the table it made is
// written as script lines, which are run on another fresh manager, twice over. The second and the
// third text must be equal: what the table writes, it reads back unchanged (the first round may
// still fold indices that the text form cannot hold).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "QVMaterialSystem/Module/QVMaterialSystemModule.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../SeenTexts.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

MaterialManager* freshManager() {
    if (materialManager != nullptr) materialManager->release();
    materialManager = static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
    return static_cast<MaterialManager*>(materialManager);
}

using korrin_fuzz::seenBefore;

// The lines of an input that run: a few dozen materials and their properties reach every command
// and what the table writes; more lines only repeat that work.
constexpr int MaxInputLines = 64;

// The first `maxLines` lines run, then the table's text. The console runs them line by line and
// shows and keeps nothing (echoing and the history are the console's own work); a last line
// without a line feed is run too.
std::string runAndWrite(const std::string& text, int maxLines) {
    MaterialManager* manager = freshManager();
    size_t end = 0;
    for (int lines = 0; lines < maxLines && end < text.size(); ++lines) {
        const size_t feed = text.find('\n', end);
        end = feed == std::string::npos ? text.size() : feed + 1;
    }
    if (end != 0) {
        io::OldConsole console;
        console.setEchoErrors(false);
        std::string result;
        std::string lines = text.substr(0, end);
        if (lines.back() != '\n') lines += '\n';
        console.executeLine(lines, result, false, false, false, false, false);
    }
    return manager->materialListText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        setChannelStream(&sink);
        mainConsoleObjects.registerConsoleObjects(materialCommandList());
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const std::string first = runAndWrite(std::string(reinterpret_cast<const char*>(data), size), MaxInputLines);
    // The rounds after the first depend on its text alone, on fresh managers: each text is read
    // back once (most inputs write a table seen before, and the two rounds were most of the time).
    if (!seenBefore(first)) {
        const std::string second = runAndWrite(first, INT_MAX);
        const std::string third = runAndWrite(second, INT_MAX);
        if (second != third) __builtin_trap();
    }
    // Nothing the input made outlives it (else libFuzzer runs it again to look for a leak whenever
    // its table is larger than the one before): the manager, the output, the pending message.
    materialManager->release();
    materialManager = nullptr;
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    Debug::flushPending();
    return 0;
}
