// korrin_runner: sets up what start-up sets up for the console (as far as it exists), then
// executes every line of standard input on the main console and prints what the server prints
// for such a line: a line feed, the line's result text and a line feed. Script files are found
// through the file manager, relative to the current folder.
#include <iostream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/OldConsole.h"

int main() {
    using namespace vosk::zarn;
    // The core module (its commands, the allocator's size classes and the profiler), the file
    // classes, the file manager on the local disk and the "Console" and "Utils" commands (as the
    // IO module registers them in its init).
    auto* coreModule = new Module();
    auto* fileModule = static_cast<IModule*>(io::FileModule::create(IID_IModule, nullptr));
    classManager->registerServer(coreModule);
    classManager->registerServer(fileModule);
    coreModule->init();
    io::registerConsoleAndUtilsCommands();
    fileModule->init();
    io::fileManager =
        static_cast<io::IFileManager*>(classManager->createInstance(io::CID_FileManager, io::IID_IFileManager, nullptr));
    if (io::fileManager != nullptr) {
        auto* base = static_cast<io::IFileSystem*>(
            classManager->createInstance(io::CID_UnixFileSystem, io::IID_IFileSystem, nullptr));
        io::fileManager->setBaseSystem(base);
        if (base != nullptr) base->release();
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        std::string result;
        io::mainConsole->executeLine(line + "\n", result, true, true, false, true, false);
        std::cout << "\n" << result << "\n";
        std::cout.flush();
    }

    if (io::fileManager != nullptr) io::fileManager->release();
    io::fileManager = nullptr;
    fileModule->close();
    coreModule->close();
    return 0;
}
