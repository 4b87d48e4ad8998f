#include "Engine/Core/CoreModuleLibraries.h"

#include <dlfcn.h>

#include "Engine/Core/Debug.h"

namespace vosk::zarn {

namespace {

// "<call>(\"<what>\") failed!" and what the loader says about it.
void reportFailure(const char* call, const char* what) {
    streamWarning() << call << "(\"" << (what != nullptr ? what : "") << "\") failed!";
    const char* error = dlerror();
    if (error != nullptr)
        streamWarning() << " ... dlerror() says: \"" << error << "\".";
    else
        streamError() << " ... but dlerror() returned NULL?!";
}

}  // namespace

LibraryHandle LoadLibrary(const char* path) {
    dlerror();
    void* handle = path != nullptr ? dlopen(path, RTLD_LAZY | RTLD_GLOBAL) : nullptr;
    if (handle == nullptr) reportFailure("dlopen", path);
    return handle;
}

void* GetProcAddress(LibraryHandle library, const char* name) {
    dlerror();
    void* address = (library != nullptr && name != nullptr) ? dlsym(library, name) : nullptr;
    if (address == nullptr) reportFailure("dlsym", name);
    return address;
}

int FreeLibrary(LibraryHandle library) {
    if (library == nullptr) return -1;
    return dlclose(library);
}

}  // namespace vosk::zarn
