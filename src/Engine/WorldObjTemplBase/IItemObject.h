#pragma once
// Items (weapons, kits, flags) as their carriers see them: pickup and drop, the owning player, the
// item type that groups items for the game rules, taking the item in hand and putting it away.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IPlayer;
class IPlayerObject;

inline constexpr uint32_t IID_IItemTemplate = 50330;
inline constexpr uint32_t IID_IItemObject = 50332;
// The template classes of items and kits.
inline constexpr uint32_t CID_ItemTemplate = 38034;
inline constexpr uint32_t CID_KitTemplate = 38038;
inline constexpr uint32_t CID_KitPartTemplate = 38051;

class IItemObject : public vosk::zarn::IBase {
public:
    virtual void handlePickup(IPlayer* player, IPlayerObject* picker) = 0;
    virtual void handleDrop(IPlayer* player, IPlayerObject* dropper) = 0;
    // The owning player's id, -1 for none.
    virtual void setOwnerId(int id) = 0;
    virtual int getOwnerId() = 0;
    virtual void setItemType(int type) = 0;
    virtual int getItemType() const = 0;
    // Takes the item in hand; false when nothing changed (already in hand, or refused).
    virtual bool enable() = 0;
    // Puts the item away.
    virtual void disable() = 0;
    // The preferred slot, -1 for none.
    virtual int getItemIndex() = 0;
    virtual bool isReadyToUse() = 0;

protected:
    ~IItemObject() = default;
};

// Item templates as the game sees them: the slot and item type their items start with.
class IItemTemplate : public vosk::zarn::IBase {
public:
    virtual void setItemIndex(int index) = 0;
    virtual int getItemIndex() const = 0;
    virtual void setItemType(int type) = 0;
    virtual int getItemType() const = 0;

protected:
    ~IItemTemplate() = default;
};

}  // namespace vosk::zarn::world
