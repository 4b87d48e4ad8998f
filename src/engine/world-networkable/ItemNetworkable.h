#pragma once
// The networkable components of items and kits: the position (relative to the parent of a carried
// item), owner, item type (items only), whether the item is in hand, and its team. A client applies
// what it reads at once; neither predicts. An item refuses a read that failed; a kit applies what it
// read, the missing fields as 0 (so owner and team -1).
#include <cstdint>

#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class Item;

struct ItemUpdate {
    float time = 0.0f;
    Vec3 position{0.0f, 0.0f, 0.0f};
    int32_t ownerId = 0;
    int32_t itemType = 0;  // items only
    bool enabled = false;
    int32_t team = 0;
};

// What items and kits share: sampling and applying by the mask bits of the kind (`Derived::kPosition`
// and so on; a bit of 0 is a field the kind does not have).
template <class Derived>
class ItemComponent : public NetworkableComponent<Derived> {
public:
    // Items' and kits' ghost updates are one write copied into every packet.
    bool getGhostWriteShared() const override { return true; }
    using UPDATE = ItemUpdate;

    void predict(float) override {}

    bool everyUpdateIsFirst() const;
    void fillFirstRecord(UPDATE& record) const;
    void sample(UPDATE& record, const UPDATE& previous, unsigned int& mask) const;
    void apply(const UPDATE& record, unsigned int mask, bool first);

protected:
    Item* item() const;
    // Every field but the time from the item.
    static void fill(Item& i, UPDATE& record);
    // Three raw floats; a position that is not finite is refused (the record keeps the one before,
    // the bit is dropped).
    static void readPosition(io::BitStream& stream, UPDATE& record, unsigned int& mask);

private:
    RememberedCast<Item> mItem;
};

class ItemNetworkable final : public ItemComponent<ItemNetworkable> {
public:
    enum : uint32_t { kPosition = 0x01, kOwner = 0x02, kItemType = 0x04, kEnabled = 0x08, kTeam = 0x10 };
    static constexpr uint32_t kMaskBits = 5;

    unsigned getMinimumBitSize() const override { return 6; }
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) const;
};

class KitNetworkable final : public ItemComponent<KitNetworkable> {
public:
    enum : uint32_t { kPosition = 0x01, kOwner = 0x02, kItemType = 0x00, kEnabled = 0x04, kTeam = 0x08 };
    static constexpr uint32_t kMaskBits = 4;
    static constexpr bool kAppliesAfterReadError = true;
    // Owner + 1 within 0..256 (9 bits), team + 1 within 0..8 (4 bits).
    static constexpr uint32_t kOwnerBound = 256;
    static constexpr uint32_t kTeamBound = 8;

    unsigned getMinimumBitSize() const override { return 8; }
    void writeFields(io::BitStream& stream, const UPDATE& record, unsigned int mask, int precision) const;
    // Owners and teams beyond their bounds are refused as positions that are not finite are.
    void readFields(io::BitStream& stream, UPDATE& record, unsigned int& mask) const;
};

// The components' skeletons are compiled once, with this library (a program that also builds
// the header into code of its own takes them from here).
extern template class ItemComponent<ItemNetworkable>;
extern template class ItemComponent<KitNetworkable>;
extern template class NetworkableComponent<ItemNetworkable>;
extern template class NetworkableComponent<KitNetworkable>;

}  // namespace vosk::zarn::world
