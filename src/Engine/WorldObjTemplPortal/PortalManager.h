#pragma once
// The portal manager: the objects that pass through portals (they carry a portal-passing
// component) and the objects that are sectors (they carry a sector component).
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;

// The components of objects that pass through portals and of sector objects.
inline constexpr uint32_t IID_IPortalPassing = 0xEAA654FB;
inline constexpr uint32_t IID_ISector = 0x7B0FC3FD;

class IPortalManager : public IBase {
public:
    virtual void registerPortalPassingObject(IObject* object, const Vec3& position) = 0;
    virtual void unRegisterPortalPassingObject(IObject* object) = 0;
    virtual void registerSectorObject(IObject* object) = 0;
    virtual void unRegisterSectorObject(IObject* object) = 0;

protected:
    ~IPortalManager() = default;
};

// Keeps the two lists, each object once, in order of registration.
class PortalManager final : public IPortalManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase ? static_cast<IPortalManager*>(const_cast<PortalManager*>(this)) : nullptr;
    }
    void registerPortalPassingObject(IObject* object, const Vec3& position) override {
        for (auto& entry : mPortalPassing) {
            if (entry.first == object) {
                entry.second = position;
                return;
            }
        }
        mPortalPassing.emplace_back(object, position);
    }
    void unRegisterPortalPassingObject(IObject* object) override {
        std::erase_if(mPortalPassing, [object](const auto& entry) { return entry.first == object; });
    }
    void registerSectorObject(IObject* object) override {
        if (std::find(mSectors.begin(), mSectors.end(), object) == mSectors.end()) mSectors.push_back(object);
    }
    void unRegisterSectorObject(IObject* object) override { std::erase(mSectors, object); }

    const std::vector<std::pair<IObject*, Vec3>>& getPortalPassingObjects() const { return mPortalPassing; }
    const std::vector<IObject*>& getSectorObjects() const { return mSectors; }

private:
    std::vector<std::pair<IObject*, Vec3>> mPortalPassing;
    std::vector<IObject*> mSectors;
};

// The one portal manager; null until created.
inline IPortalManager* portalManager = nullptr;

}  // namespace vosk::zarn::world
