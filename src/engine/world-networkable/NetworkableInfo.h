#pragma once
// The named replication settings that content scripts define and templates refer to by name, and
// the text form of the prediction modes.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::io {

// "PMNone", "PMLinear", "PMCubic", "PMUsePhysics"; any other value is written as "PMNone".
const char* predictionModeText(PredictionMode mode);
std::ostream& operator<<(std::ostream& out, PredictionMode mode);
// One word compared exactly with the four names; an unknown word is PMNone.
std::istream& operator>>(std::istream& in, PredictionMode& mode);

}  // namespace vosk::zarn::io

namespace vosk::zarn::world {

class NetworkableInfo final : public io::INetworkableInfo {
public:
    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    int getID() const override { return mId; }
    void setID(int id) override { mId = id; }
    void setPredictionMode(io::PredictionMode mode) override { mPredictionMode = mode; }
    io::PredictionMode getPredictionMode() const override { return mPredictionMode; }
    void setBasePriority(float priority) override { mBasePriority = priority > 255.0f ? 255.0f : priority; }
    float getBasePriority() const override { return mBasePriority; }
    void setIsUnique(bool unique) override { mIsUnique = unique; }
    bool getIsUnique() const override { return mIsUnique; }
    void setForceNetworkableId(bool force) override { mForceNetworkableId = force; }
    bool getForceNetworkableId() const override { return mForceNetworkableId; }
    int getIsControlledBy() const override { return mControlledBy; }
    void setIsControlledBy(int controller) override { mControlledBy = controller; }
    bool getHasOrientation() const override { return mHasOrientation; }
    void setHasOrientation(bool has) override { mHasOrientation = has; }
    bool getHasYaw() const override { return mHasYaw; }
    bool getHasPitch() const override { return mHasPitch; }
    bool getHasRoll() const override { return mHasRoll; }
    void setHasYaw(bool has) override { mHasYaw = has; }
    void setHasPitch(bool has) override { mHasPitch = has; }
    void setHasRoll(bool has) override { mHasRoll = has; }

    // Set by every lookup through the info manager, never cleared.
    bool isUsed() const { return mUsed; }
    void setUsed(bool used) { mUsed = used; }

private:
    bool mUsed = false;
    int32_t mRefCount = 1;
    int mControlledBy = -1;
    bool mHasOrientation = false;
    bool mHasYaw = false;
    bool mHasPitch = false;
    bool mHasRoll = false;
    bool mIsUnique = false;
    float mBasePriority = 1.0f;
    bool mForceNetworkableId = false;
    int mId = 0;
    io::PredictionMode mPredictionMode = io::PMNone;
    std::string mName;
};

}  // namespace vosk::zarn::world
