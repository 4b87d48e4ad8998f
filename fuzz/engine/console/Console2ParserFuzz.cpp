// Arbitrary text run through the second console model: as script lines of the parser (one
// level down, where blocks are allowed), as text executed and typed on an interactive console
// around a local console, and as words completed against a few registered commands.
#include <cstddef>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
// The interactive console the console tests make.
#include "../../../tests/engine/console/Console2Interactive.h"
#include "engine/console/Console2Consoles.h"
#include "engine/console/Console2Manager.h"
#include "engine/console/ConsoleBinding.h"
#include "FuzzText.h"

using namespace vosk::zarn;
using korrin_fuzz::containsNoCase;

namespace {

std::list<ConsoleObject*> gList;
SetConsoleClassDefaults sDefaults("Fuzz", c_fullAccess);

// A command that works on the instance the "World" property supplies.
class OnTank : public console::Object {
public:
    OnTank() : Object("aim", "Tank") {}
    int getMaxNumArgs() const override { return 2; }
    int getMinNumArgs() const override { return 0; }
    unsigned int getFlags() const override { return console::OFWorksOnObject; }
    const char* getArgTypeName(int) const override { return "int"; }
};
class World : public console::Object {
public:
    World() : Object("current", "World") {}
    int getMaxNumArgs() const override { return 0; }
    int getMinNumArgs() const override { return 0; }
    unsigned int getFlags() const override { return console::OFObjectProperty; }
    const char* getArgTypeName(int) const override { return nullptr; }
    const char* getReturnObjectName() const override { return "Tank"; }
    void* getReturnObjectPtr(void*) const override { return const_cast<World*>(this); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ConsoleObjects registry;
    static console::Manager manager(registry);
    static bool setUp = [] {
        static auto* join = new console::ObjectWrapper(new ConsoleMethod<std::string(std::string, int)>(
            gList, "join", [](std::string a, int b) { return a + std::to_string(b); }));
        static OnTank tank;
        static World world;
        static std::vector<console::Object*> objects{join, &tank, &world};
        manager.registerObjects(objects, "fuzz", "");
        static std::ostringstream sink;
        setChannelStream(&sink);
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Script lines one level down; nested loops multiply their 1000 runs, so no loops there.
    if (!containsNoCase(text, "while")) {
        console::Parser parser(&manager);
        parser.incDepth();
        std::istringstream lines(text);
        std::string line, result;
        while (std::getline(lines, line)) parser.handleCommand(line, result, c_fullAccess);
    }

    console2test::Interactive console(new console::LocalConsole(&manager));
    std::string result;
    console.executeLine(text, result, true, true, true, false, true);
    for (char key : text.substr(0, 512)) console.updateAsciiKey(key);

    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    return 0;
}
