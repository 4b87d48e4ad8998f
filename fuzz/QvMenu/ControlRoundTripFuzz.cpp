// Key bindings written and read back: the input builds binding lines from the parts a key-binding
// file holds (a table, an action of it, a line form of the row's kind, items, digits, the
// alternate marker); they are
// read into a controls page, its table is written, the file is read into a fresh page and written
// again. The second file must equal the first.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ControlTables.h"
#include "Engine/Io/ControlsInput.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "QvMenu/Controls.h"

using namespace vosk;
namespace pg = vosk::qv::menu;

namespace {

// The file the tables are written to, made once and removed when the run ends.
struct OutputFile {
    std::string path;
    ~OutputFile() {
        if (!path.empty()) unlink(path.c_str());
    }
};

const std::string& outputFile() {
    static OutputFile file;
    static const std::string& path = file.path = [] {
        char pattern[] = "/tmp/korrin-control-roundtrip-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        auto* base =
            static_cast<zarn::io::IFileSystem*>(zarn::io::UnixFileSystem::create(zarn::io::IID_IFileSystem, nullptr));
        auto* files = new zarn::io::FileManager();
        files->setBaseSystem(base);
        zarn::io::fileManager = files;
        return std::string(pattern);
    }();
    return path;
}

std::string writtenTable(pg::Controls& page, const pg::ControlsInput* table, int rows) {
    {
        zarn::io::File file;
        if (!file.open(outputFile(), zarn::io::Create, zarn::io::Write, 0)) std::abort();
        page.saveControls(file, rows, table, 0);
    }
    std::ifstream in(outputFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void readLines(pg::Controls& page, const std::string& text, const pg::ControlsInput* table, int rows, bool game) {
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) page.loadControls(text.substr(from, end - from).c_str(), rows, table, game);
        from = end + 1;
    }
}

// The items of the key-binding files, each with a text of its own.
const char* const kKeys[] = {"IDKey_A",  "IDKey_W",     "IDKey_S",   "IDKey_1",
                             "IDKey_F5", "IDKey_Space", "IDKey_Tab", "IDKey_ArrowUp"};
const char* const kButtons[] = {"IDButton_0", "IDButton_1", "IDButton_5", "IDButton_7", "IDButton_31"};
const char* const kAxes[] = {"IDAxis_0", "IDAxis_1", "IDAxis_2", "IDAxis_3", "idaxis_1"};
const char* const kDevices[] = {"IDFMouse", "IDFGameController_0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& t = control_fuzz::kTables[data[0] % 5];
    size_t at = 1;
    auto next = [&](size_t count) { return at < size ? data[at++] % count : 0; };
    std::string lines;
    for (int n = 0; n < 24 && at < size; ++n) {
        const pg::ControlsInput& row = t.table[next(size_t(t.rows))];
        const std::string action = row.inputName;
        const std::string key = kKeys[next(std::size(kKeys))], key2 = kKeys[next(std::size(kKeys))];
        const std::string button = kButtons[next(std::size(kButtons))], button2 = kButtons[next(std::size(kButtons))];
        const std::string device = kDevices[next(2)];
        const std::string axis = kAxes[next(std::size(kAxes))];
        const std::string digit = next(2) ? "1" : "0";
        std::string line;
        // The forms the writer gives a row of its kind: trigger rows keys, buttons and the wheel
        // pair; axis rows the two-item forms, device axes and the wheel.
        static const int kTriggerForms[] = {0, 1}, kAxisForms[] = {2, 3, 4, 5, 6};
        const int form = t.game ? 0 : row.modeName.empty() ? kAxisForms[next(5)] : kTriggerForms[next(2)];
        switch (form) {
            case 0: line = "addKeyToTriggerMapping " + action + " IDFKeyboard " + key + " " + row.modeName; break;
            case 1:
                line = "addButtonToTriggerMapping " + action + " " + device + " " + button + " " + row.modeName;
                break;
            case 2: line = "addKeysToAxisMapping " + action + " IDFKeyboard " + key + " " + key2; break;
            case 3: line = "addAxisToAxisMapping " + action + " " + device + " " + axis + " " + digit; break;
            case 5:
                line = "addKeyAndButtonToAxisMapping " + action + " IDFKeyboard " + key + " " + device + " " + button;
                break;
            case 6:
                line = "addButtonAndKeyToAxisMapping " + action + " " + device + " " + button + " IDFKeyboard " + key;
                break;
            default: line = "addButtonsToAxisMapping " + action + " " + device + " " + button + " " + button2; break;
        }
        lines += "ControlMap." + line + (next(2) ? " 1" : "") + "\n";
    }
    // The table's one wheel pair, as the writer pairs it: two trigger rows, or one axis row, on the
    // primary bindings.
    if (!t.game && next(2)) {
        const pg::ControlsInput& row = t.table[next(size_t(t.rows))];
        if (row.modeName.empty()) {
            lines +=
                "ControlMap.addAxisToAxisMapping " + row.inputName + " IDFMouse IDAxis_2 " + (next(2) ? "1\n" : "0\n");
        } else {
            const pg::ControlsInput& other = t.table[next(size_t(t.rows))];
            if (!other.modeName.empty() && other.controlIndex != row.controlIndex)
                lines += "ControlMap.addAxisToTriggerMapping " + row.inputName + " " + other.inputName +
                         " IDFMouse IDAxis_2\n";
        }
    }
    pg::Controls built;
    readLines(built, lines, t.table, t.rows, t.game);
    const std::string first = writtenTable(built, t.table, t.rows);
    pg::Controls fresh;
    readLines(fresh, first, t.table, t.rows, t.game);
    const std::string second = writtenTable(fresh, t.table, t.rows);
    if (first != second) {
        std::fprintf(stderr, "lines:\n%s\nfirst:\n%s\nsecond:\n%s\n", lines.c_str(), first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
