// Arbitrary text executed as script lines with the IO module's commands registered: numbers,
// truth values, device and control numbers and names reach the commands' parsers. The file
// manager works on a file system that has no files and changes nothing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/IoResource/ResourceInterfaces.h"
#include "Engine/IoResource/ResourceModule.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

class EmptyFileSystem : public IFileSystem, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IFileSystem ? const_cast<EmptyFileSystem*>(this) : nullptr;
    }
    IStream* open(const std::string&, FileMode, FileAccess, uint32_t) override { return nullptr; }
    bool fileExists(const std::string&) override { return false; }
    bool deleteFile(const std::string&) override { return false; }
    bool moveFile(const std::string&, const std::string&) override { return false; }
    bool copyFile(const std::string&, const std::string&, bool) override { return false; }
    bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
    bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
    int findFiles(const std::string&, bool, std::list<FileInfo>&) override { return 0; }
    bool getFileInfo(const std::string&, FileInfo&) override { return false; }
    bool getFullFileName(std::string&) override { return false; }
    void update() override {}
};

}  // namespace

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
        auto* empty = new EmptyFileSystem();
        if (fileManager) fileManager->setBaseSystem(empty);
        empty->release();
        return true;
    }();
    (void)setUp;
    if (size > 8192) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);

    OldConsole console;
    std::string result;
    console.executeLine(text, result, true, true, true, false, false);

    // Control maps made by this input do not pile up over the run.
    if (controlMapManager) controlMapManager->release();
    controlMapManager = static_cast<IControlMapManager*>(ControlMapManager::create(IID_IControlMapManager, nullptr));
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    return 0;
}
