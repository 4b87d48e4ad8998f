// The program's entry: joins the arguments into one command line and runs the Setup object over
// the module table.
#include <cstdio>

#include "Engine/Core/Debug.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/Program/SimpleParser.h"
#include "Server/ModuleTable.h"

namespace {
constexpr size_t kOutputBufferBytes = 1 << 20;
}  // namespace

int main(int argc, char** argv) {
    // Standard output, a terminal, a file or a pipe, is written once at the end of each frame (the
    // main loop flushes it) and at the steps of the start-up: the buffer holds a busy frame's lines.
    std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferBytes);
    std::string commandLine = vosk::qv::joinCommandLine(argc - 1, argv + 1);
    int status;
    {
        vosk::qv::Setup setup(vosk::qv::moduleTable);
        status = setup.start(commandLine);
    }
    // What the last steps printed leaves with a line end, as every frame's write does: a reader by
    // lines gets the log's last line too.
    vosk::zarn::flushOutput();
    return status;
}
