#pragma once
// An enemy as the bot's side knows it, by its information handle; it is where its record says,
// and stands for nothing once the record is gone.
#include <cstdint>

#include "AIBotBehaviour/DangerObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

class InfoDanger final : public DangerObject {
public:
    explicit InfoDanger(uint32_t handle = kNoInformation) : mHandle(handle) {}
    bool isFireObject() const override { return false; }
    bool isInformation() const override { return true; }
    bool getPosition(zarn::Pos3& out) override {
        Information* record = resolve();
        if (record == nullptr) return false;
        out = record->getPosition();
        return true;
    }
    const void* getPointer() const override { return mHandle == kNoInformation ? nullptr : resolve(); }
    uint32_t getHandle() const { return mHandle; }
    void setHandle(uint32_t handle) { mHandle = handle; }
    Information* resolve() const {
        return informationManager != nullptr ? informationManager->getInformation(mHandle) : nullptr;
    }

private:
    uint32_t mHandle;
};

}  // namespace vosk::qv::ai
