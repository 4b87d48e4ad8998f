#pragma once
// Being told when a loaded file was rewritten.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

inline constexpr uint32_t IID_IFileChangeManager = 0xB1EEC3FC;
inline constexpr uint32_t IID_IFileChangeListener = 0x3C7B54FF;
inline constexpr uint32_t CID_FileChangeManager = 0x336976FF;

class IFileChangeListener : public IBase {
public:
    // fileName: the watched file's folder, "/" and its name; flags: the word given to addListener.
    virtual void onFileChange(const std::string& fileName, uint32_t flags) = 0;

protected:
    ~IFileChangeListener() = default;
};

class IFileChangeManager : public IBase {
public:
    virtual bool addListener(IFileChangeListener* listener, const std::string& fileName, uint32_t flags) = 0;
    virtual bool removeListener(IFileChangeListener* listener, const std::string& fileName) = 0;
    virtual bool removeListener(IFileChangeListener* listener) = 0;
    virtual void setEnable(bool on) = 0;
    virtual bool getEnable() = 0;
    virtual void setDelayTime(float seconds) = 0;
    virtual float getDelayTime() = 0;
    virtual void update() = 0;

protected:
    ~IFileChangeManager() = default;
};

// The process-wide file change manager (set up by start-up, or by tests).
extern IFileChangeManager* fileChangeManager;

}  // namespace vosk::zarn::io
