// The input after its first byte is one menu file, loaded by the menu system with the test classes
// registered: a "MoskFile 2.0" file or, failing its header, one of the older layout. Bit 0 of the
// first byte records the load into a cache file and then loads a second system from that cache
// alone. Whatever was loaded is freed by the systems' exit (the run is leak-checked).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "menuframework/Action.h"
#include "menuframework/Effect.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The units of the actions and effects a file may name, kept in the program.
    static const bool kept = vosk::mosk::ActionListAction::absoluteClass() != nullptr &&
                             vosk::mosk::SplitEffect::absoluteClass() != nullptr;
    (void)kept;
    if (size == 0) return 0;
    const bool cached = (data[0] & 1) != 0;
    std::vector<unsigned char> cache;
    {
        menutest::FileSystem system;
        system.init();
        system.files["Fuzz/page"] = std::vector<unsigned char>(data + 1, data + size);
        system.load("Fuzz/page", cached ? "load.cache" : nullptr);
        if (cached) cache = system.files["load.cache"];
        system.exit();
    }
    if (cached) {
        menutest::FileSystem system;
        system.init();
        system.files["load.cache"] = cache;
        system.load("Fuzz/page", "load.cache");
        system.exit();
    }
    return 0;
}
