#pragma once
// The IO module. It names the file manager singleton so that start-up can build the file system;
// its other singletons, classes and console objects are not registered yet.
#include "Engine/Core/IBase.h"
#include "Engine/Io/FileManager.h"

namespace vosk::zarn::io {

class Module : public IModule, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IModule || iid == IID_IClassServer) return const_cast<Module*>(this);
        return nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>&) override {}
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override {
        singletons.push_back({"FileManager", reinterpret_cast<IBase**>(&fileManager), IID_IFileManager, CID_FileManager});
    }
    bool init() override { return true; }
    bool close() override { return true; }
};

}  // namespace vosk::zarn::io
