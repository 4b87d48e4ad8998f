// Arbitrary text executed as script lines with the IO module's commands registered: numbers,
// truth values, device and control numbers and names reach the commands' parsers. The file
// manager works on a file system that has no files and changes nothing. Inputs whose first byte
// is odd run as lines of a remote user, so the paths also reach the game-folder check.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/IoResource/ResourceInterfaces.h"
#include "Engine/IoResource/ResourceModule.h"
#include "engine/console/OldConsole.h"
#include "../IoFile/FileFuzzSupport.h"
#include "../../ScriptLines.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool setUp = [] {
        static std::ostringstream sink;
        setChannelStream(&sink);
        IModule* modules[] = {new Module(), static_cast<IModule*>(FileModule::create(IID_IModule, nullptr)),
                              static_cast<IModule*>(ResourceModule::create(IID_IModule, nullptr))};
        for (IModule* m : modules) classManager->registerServer(m);
        classManager->setSingletonClass("ResourceManager", CID_ResourceManager);
        classManager->initSingletons();
        for (IModule* m : modules) m->init();
        auto* empty = new korrin_fuzz::NullFileSystem();
        if (fileManager) fileManager->setBaseSystem(empty);
        empty->release();
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    const size_t end = korrin_fuzz::lengthOfLines(data, size, 64);
    std::string text(reinterpret_cast<const char*>(data), end);

    // Merge folders and path overloads that the input adds go with its own file manager, so
    // nothing the input made outlives it (else every input costs a leak check).
    static auto* empty = new korrin_fuzz::NullFileSystem();
    auto* files = new FileManager();
    files->setBaseSystem(empty);
    IFileManager* previous = fileManager;
    fileManager = files;

    // The console shows and keeps nothing: echoing and the history are its own work, not the
    // commands'.
    OldConsole console;
    console.setEchoErrors(false);
    std::string result;
    if (size > 0 && (data[0] & 1) != 0) {
        RemoteRequestScope remote;
        console.executeLine(text, result, false, false, false, false, false);
    } else {
        console.executeLine(text, result, false, false, false, false, false);
    }

    // Control maps made by this input do not pile up over the run; a manager that holds none is
    // kept, so that an input that makes none leaves nothing behind.
    if (controlMapManager == nullptr || controlMapManager->getActive() != nullptr) {
        if (controlMapManager) controlMapManager->release();
        controlMapManager =
            static_cast<IControlMapManager*>(ControlMapManager::create(IID_IControlMapManager, nullptr));
    }
    fileManager = previous;
    files->release();
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    // The pending message would outlive the input and cost a leak check.
    Debug::flushPending();
    return 0;
}
