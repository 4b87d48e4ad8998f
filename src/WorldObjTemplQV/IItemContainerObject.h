#pragma once
// Item carriers (soldiers) and their templates: the item type the carrier takes and its numbered
// item slots.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IPlayerObject;

inline constexpr uint32_t IID_IItemContainerTemplate = 50331;
inline constexpr uint32_t IID_IItemContainerObject = 50333;

class IItemContainerObject : public vosk::zarn::IBase {
public:
    // Whether the item may go into the slot, and putting it there; -1 takes the item's own slot.
    virtual bool isAddItemOk(IPlayerObject* item, int slot) = 0;
    virtual bool addItem(IPlayerObject* item, int slot) = 0;
    // The item in the slot, null for none.
    virtual IPlayerObject* getItem(int slot) = 0;
    // Takes the item out of the slot (or wherever it is) and answers it, null when none was there.
    virtual IPlayerObject* removeItem(int slot) = 0;
    virtual IPlayerObject* removeItem(IPlayerObject* item) = 0;
    // The item type the carrier takes (compared with an item's getItemType).
    virtual void setItemContainerType(int type) = 0;
    virtual int getItemContainerType() const = 0;

protected:
    ~IItemContainerObject() = default;
};

class IItemContainerTemplate : public vosk::zarn::IBase {
public:
    virtual void setItemContainerType(int type) = 0;
    virtual int getItemContainerType() const = 0;

protected:
    ~IItemContainerTemplate() = default;
};

}  // namespace vosk::zarn::world
