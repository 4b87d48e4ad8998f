#pragma once
// Item carriers (soldiers): what the game rules ask so far, the type of item the carrier takes.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

inline constexpr uint32_t IID_IItemContainerObject = 50333;

class IItemContainerObject : public vosk::zarn::IBase {
public:
    // The item type the carrier takes (compared with an item's getItemType).
    virtual int getItemContainerType() const = 0;

protected:
    ~IItemContainerObject() = default;
};

}  // namespace vosk::zarn::world
