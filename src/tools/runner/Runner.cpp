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
#include "Engine/IoResource/IoModule.h"
#include "Engine/IoResource/ResourceModule.h"
#include "engine/console/OldConsole.h"

int main() {
    using namespace vosk::zarn;
    // The modules that exist, registered, given their singletons and initialised in start-up's
    // order: the core module (its commands, the allocator's size classes and the profiler), the
    // IO module (its singletons, constants and commands, "Console" and "Utils" among them), the
    // file classes and the resource classes; then the file manager on the local disk.
    auto* coreModule = new Module();
    auto* ioModule = new io::Module();
    auto* fileModule = static_cast<IModule*>(io::FileModule::create(IID_IModule, nullptr));
    auto* resourceModule = static_cast<IModule*>(io::ResourceModule::create(IID_IModule, nullptr));
    IModule* const modules[] = {coreModule, ioModule, fileModule, resourceModule};
    for (IModule* module : modules) classManager->registerServer(module);
    classManager->initSingletons();
    for (IModule* module : modules) module->init();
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

    for (int i = 3; i >= 0; --i) modules[i]->close();
    return 0;
}
