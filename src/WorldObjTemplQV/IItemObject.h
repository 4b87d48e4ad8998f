#pragma once
// Items (weapons, kits, flags): what the game base needs so far, the item's own pickup and drop.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IPlayer;
class IPlayerObject;

inline constexpr uint32_t IID_IItemObject = 50332;
// The template class of kits.
inline constexpr uint32_t CID_KitTemplate = 38038;

class IItemObject : public vosk::zarn::IBase {
public:
    virtual void handlePickup(IPlayer* player, IPlayerObject* picker) = 0;
    virtual void handleDrop(IPlayer* player, IPlayerObject* dropper) = 0;
    // The item's type; a carrier takes only items of its container type.
    virtual int getItemType() const { return -1; }

protected:
    ~IItemObject() = default;
};

}  // namespace vosk::zarn::world
