// Arbitrary text executed line by line on a console with a few commands and the "Console" and
// "Utils" commands registered.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/OldConsole.h"
#include "FuzzText.h"

using namespace vosk::zarn;
using korrin_fuzz::containsNoCase;

namespace {

std::list<ConsoleObject*> gList;
int gValue = 0;
SetConsoleClassDefaults sDefaults("Fuzz", c_fullAccess);
ConsoleMethod<int(int, int)> sAdd(gList, "add", [](int a, int b) { return int(unsigned(a) + unsigned(b)); });
ConsoleMethod<std::string(const std::string&, float, bool)> sMix(gList, "mix",
                                                                 [](const std::string& s, float f, bool b) {
                                                                     return s + std::to_string(f) + (b ? "1" : "0");
                                                                 },
                                                                 {.minArgs = 1});
ConsoleProperty<int> sValue(
    gList, "value", [] { return gValue; }, [](int v) { gValue = v; });
ConsoleReadOnlyProperty<int> sRo(gList, "ro", [] { return 1; });
SetConsoleClassDefaults sRestricted("FuzzArchive", 4);
ConsoleMethod<void()> sRestrictedNoop(gList, "noop", [] {});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        mainConsoleObjects.registerConsoleObjects(gList);
        io::registerConsoleAndUtilsCommands();
        static std::ostringstream sink;
        setChannelStream(&sink);
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);

    io::OldConsole top;
    std::string result;
    top.executeLine(text, result, true, true, true, false, false);

    // One level down the block statements are allowed; nested loops multiply their 1000 runs,
    // so loops are left to the top-level pass.
    if (!containsNoCase(text, "while")) {
        io::OldConsole inner;
        inner.incDepth();
        inner.executeLine(text, result, false, false, false, false, true);
    }
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    return 0;
}
