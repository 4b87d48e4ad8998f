// Arbitrary text run as "MaterialManager" script lines on a fresh manager; the table it made is
// written as script lines, which are run on another fresh manager, twice over. The second and the
// third text must be equal: what the table writes, it reads back unchanged (the first round may
// still fold indices that the text form cannot hold).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "QVMaterialSystem/MaterialManager.h"
#include "QVMaterialSystem/QVMaterialSystemModule.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

MaterialManager* freshManager() {
    if (materialManager != nullptr) materialManager->release();
    materialManager = static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
    return static_cast<MaterialManager*>(materialManager);
}

// The lines run, then the table's text.
std::string runAndWrite(const std::string& text) {
    MaterialManager* manager = freshManager();
    io::OldConsole console;
    std::istringstream in(text);
    int lines = 0;
    for (std::string line; std::getline(in, line) && lines < 2000; ++lines) {
        std::string result;
        console.executeLine(line + "\n", result, true, true, true, false, false);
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
    const std::string first = runAndWrite(std::string(reinterpret_cast<const char*>(data), size));
    const std::string second = runAndWrite(first);
    const std::string third = runAndWrite(second);
    if (second != third) __builtin_trap();
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    Debug::flushPending();
    return 0;
}
