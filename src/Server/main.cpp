// The program's entry: joins the arguments into one command line and runs the Setup object over
// the module table.
#include <cstdio>

#include "RERiruVodOrez/Setup.h"
#include "RERiruVodOrez/SimpleParser.h"
#include "Server/ModuleTable.h"

int main(int argc, char** argv) {
    // Output redirected to a file or a pipe is written line by line, as on a terminal.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string commandLine = vosk::qv::joinCommandLine(argc - 1, argv + 1);
    bool result;
    {
        vosk::qv::Setup setup(vosk::qv::moduleTable);
        result = setup.start(commandLine);
    }
    return result ? 1 : 0;
}
