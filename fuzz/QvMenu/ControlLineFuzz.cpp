// The key-binding line reader with arbitrary lines: each input line's first byte picks the table
// (and the game-input patterns), the rest is offered to a fresh controls page. Nothing may crash,
// and every binding the page keeps holds a field of at most 255 characters with its device marker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ControlTables.h"
#include "Engine/Io/ControlsInput.h"
#include "QvMenu/Controls.h"

namespace pg = vosk::qv::menu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pg::Controls page;
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    for (int lines = 0; from < input.size() && lines < 64; ++lines) {
        size_t end = input.find('\n', from);
        if (end == std::string::npos) end = input.size();
        if (end > from) {
            const auto& t = control_fuzz::kTables[static_cast<unsigned char>(input[from]) % 5];
            const std::string line = input.substr(from + 1, end - from - 1);
            page.loadControls(line.c_str(), t.rows, t.table, t.game);
        }
        from = end + 1;
    }
    for (int s = 0; s < pg::kControlSlots; ++s)
        if (page.getPrimaryKey(s).size() > 255 + 9 || page.getAltKey(s).size() > 255 + 9) std::abort();
    return 0;
}
