// Arbitrary text run as a template script on a console with the world and template base modules'
// commands; then every template made is saved, the saved lines are run again on a fresh template
// manager, and those templates are saved too.
#include <cstddef>
#include <cstdint>

#include "TemplateScriptRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        template_script::setUpWorld();
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    template_script::runSaveAndReadBack(data, size);
    template_script::endInput();
    return 0;
}
