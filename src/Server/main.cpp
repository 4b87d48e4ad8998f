// The program's entry: joins the arguments into one command line and runs the Setup object.
#include "Server/Setup.h"
#include "Server/SimpleParser.h"

int main(int argc, char** argv) {
    std::string commandLine = vosk::qv::joinCommandLine(argc - 1, argv + 1);
    bool result;
    {
        vosk::qv::Setup setup;
        result = setup.start(commandLine);
    }
    return result ? 1 : 0;
}
