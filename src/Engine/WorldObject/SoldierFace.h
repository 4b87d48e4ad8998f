#pragma once
// The soldier's face: the state its networkable component replicates (aim angles, the lower- and
// upper-body animation state machine instances, the item slots with the active item, the ground
// object, the dead flag and the 16 state bits), the operations by which received state is put into
// it and the few the lower libraries call. The soldier object (QVSoldier.h) is the one class with
// this face; the libraries below the game objects reach a soldier through it (every virtual of the
// face is inline, so a cast to it needs nothing of the game object library), those above it through
// QVSoldier.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::world {

class IObject;

class SoldierFace {
public:
    // Lower-body state flags the soldier reads.
    enum : int { LBItemPutAway = 0x2, LBSwimming = 0x8, LBClimbing = 0x10 };
    // State bits the soldier keeps (the low 13 travel).
    enum : uint16_t { SBParachuting = 1u << 4, SBZoomed = 1u << 5, SBInhibitAltFire = 1u << 7 };
    static constexpr int kRecoilShift = 8;
    static constexpr uint16_t kRecoilMask = 0x1Fu << kRecoilShift;
    static constexpr int kNumStateBits = 13;
    // Item slots of a soldier whose template does not say otherwise.
    static constexpr int kDefaultInventorySize = 12;

    // The object id of the soldier's kit object (-1: none).
    virtual int getKitId() const = 0;
    // Shows the soldier's first-person parts (true) or its third-person parts.
    virtual void setFirstPerson(bool on) = 0;
    // Gives the soldier the weapon of that name (a developers' aid). A face alone has no inventory
    // to fill: the soldier object gives it.
    virtual void debugAddWeapon(const std::string& /*name*/) {}
    // The hand sign of the active animation state machine's "HandSign_Freeze" family and the lip
    // sync of the text's characters (the soldier object gives it). A face alone has no hand to sign
    // with.
    virtual void speak(int /*handSign*/, const std::string& /*text*/, const std::string& /*secondText*/) {}
    const std::vector<int>& getSpeechQueue() const { return mSpeechQueue; }
    // False while the soldier is busy with an action or its firearm is firing or recoiling.
    virtual bool isNotFireingOrHaveRecoil() const { return true; }
    // True while the soldier swims (a hit by water counts only then).
    virtual bool isSwimming() const { return false; }
    // The soldier lets go of its kit (the kit's own drop is the kit's business); false when it
    // carries none.
    virtual bool dropKit() { return false; }
    // The soldier takes the kit up (a kit's pickup hands it here); false when it takes nothing. A
    // face alone has no kit to carry.
    virtual bool pickupKit(IPlayerObject* /*kit*/) { return false; }
    // Takes the best weapon that has ammunition in hand (after a kit change).
    virtual void selectBestLoadedWeapon() {}
    // Plays the ammunition-refill sound, when the soldier has one.
    virtual void triggerRefillAmmoSound() {}
    // The pose of the lower body: 1 (flag 0x20), else 2 (flag 0x40), else 0.
    int getPose() const {
        const int flags = mLowerBody.getCurrentStateFlags();
        return (flags & 0x20) != 0 ? 1 : (flags & 0x40) != 0 ? 2 : 0;
    }
    // The soldier's bone states, the points the bots' senses sample: four along the body from the
    // head down (lying, from the head forward along the ground), by the pose, relative to the
    // soldier's origin at the middle of the standing body; the origin for an index past the last.
    static constexpr unsigned int kBoneStates = 4;
    virtual unsigned int getBoneStateCount() const { return kBoneStates; }
    virtual Vec3 getBoneStatePosition(unsigned int index) const {
        static const Vec3 kPosed[3][kBoneStates] = {
            {{0.0f, 0.7f, 0.0f}, {0.0f, 0.35f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, -0.45f, 0.0f}},
            {{0.0f, 0.15f, 0.1f}, {0.0f, -0.1f, 0.0f}, {0.0f, -0.4f, 0.0f}, {0.0f, -0.65f, 0.1f}},
            {{0.0f, -0.6f, 0.7f}, {0.0f, -0.65f, 0.2f}, {0.0f, -0.7f, -0.3f}, {0.0f, -0.75f, -0.8f}},
        };
        return index < kBoneStates ? kPosed[getPose()][index] : Vec3(0.0f, 0.0f, 0.0f);
    }
    // The soldier's reaction to losing `amount` hit points (a negative amount heals), its death
    // included; the soldier object gives it. A face alone has no armour to react with.
    virtual void handleDamage(float) {}
    // Ladder climbing begins or ends (the lower body's climbing flag came or went).
    virtual void startClimbing() { mClimbing = true; }
    virtual void stopClimbing() { mClimbing = false; }
    // The shake of the soldier's view as its camera-shake update last left it.
    const Mat4& getCurrentCameraShake(float) const { return mCurrentCameraShake; }

    // Where the soldier stood as the shooter saw it (latency compensation); a face alone keeps no
    // past positions and answers where it stands now.
    virtual Pos3 getLatencyPosition(IPlayer*) {
        const auto* object = dynamic_cast<const IObject*>(this);
        return object != nullptr ? object->getAbsolutePosition() : Pos3(0.0f, 0.0f, 0.0f);
    }

    // ---- Aim.
    float getPointUpDownAngle() const { return mPointUpDownAngle; }
    void setPointUpDownAngle(float angle) { mPointUpDownAngle = angle; }
    float getTurnLeftRightAngle() const { return mTurnLeftRightAngle; }
    void setTurnLeftRightAngle(float angle) { mTurnLeftRightAngle = angle; }

    // ---- Body: part 0 is the lower body, part 1 the upper body.
    anim::AnimationStateMachineInstance& getLowerBody() { return mLowerBody; }
    anim::AnimationStateMachineInstance& getUpperBody() { return mUpperBody; }
    const anim::AnimationStateMachineInstance& getLowerBody() const { return mLowerBody; }
    const anim::AnimationStateMachineInstance& getUpperBody() const { return mUpperBody; }
    // Puts body part 0 or 1 into the state (any other part is ignored). The soldier object also
    // lets the weapon in hand follow the upper body.
    virtual void setAnimationState(int part, int state) {
        if (part == 0 || part == 1) (part == 0 ? mLowerBody : mUpperBody).setCurrentState(state);
    }
    // A state that arrived over the network: setAnimationState for part 0 or 1 (any other part is
    // ignored); climbing starts when the lower body's state flags gain the climbing flag and stops
    // when they lose it.
    void networkForceAnimationState(int part, int state);
    bool getIsClimbing() const { return mClimbing; }

    // ---- Items: slots 1 to size - 1 hold the object ids of items (-1: empty); the items themselves
    // are in the weapons list. -1 is no active item.
    int getInventorySize() const { return static_cast<int>(mItemSlots.size()); }
    // Empties the slots and makes `size` of them (at least 1).
    void setInventorySize(int size);
    // The item in the slot: the weapon with the slot's id. Null for an empty slot or one outside
    // 1 .. size - 1; a slot whose id names no weapon is reported.
    IObject* getItem(int slot) const {
        const int id = getItemId(slot);
        if (id == -1) return nullptr;
        IObject* item = getWeaponFromId(id);
        if (item == nullptr) reportMissingItem();
        return item;
    }
    // Puts the item's id into the slot (1 .. size - 1) and the item into the weapons list when it
    // is not there yet; false outside.
    bool setItem(int slot, IObject* item);
    // The id in the slot, -1 for an empty slot or one outside the slots.
    int getItemId(int slot) const {
        return slot < 1 || slot >= getInventorySize() ? -1 : mItemSlots[static_cast<size_t>(slot)];
    }
    // The weapon with that object id, or null.
    IObject* getWeaponFromId(int id) const {
        for (IObject* weapon : mWeapons)
            if (weapon != nullptr && static_cast<int>(weapon->getId()) == id) return weapon;
        return nullptr;
    }
    int getActiveItem() const { return mActiveItem; }
    int getActiveItemIndex() const { return mActiveItem; }
    // Makes the item in `slot` the active item, as when the active item arrives over the network.
    // A slot outside the inventory is reported ("enableItem(), wrong index??") and still becomes the
    // active index; -1 puts the active item away. The soldier object asks the item and raises it.
    virtual void enableItemForceNetwork(signed char slot) { selectSlotOnly(slot); }
    // Puts the item in the slot away: it leaves the soldier's children and keeps its slot.
    virtual void disableItem(signed char slot) { putSlotAway(slot); }

    // ---- Standing on a moving object: the root object under the soldier, else null.
    IObject* getGroundObject() const { return mGroundObject; }
    void setGroundObject(IObject* object) { mGroundObject = object; }

    bool getIsDead() const { return mIsDead; }
    void setIsDead(bool dead) { mIsDead = dead; }
    bool getIsParachuting() const { return mIsParachuting; }
    // The soldier object also opens or closes its parachute.
    virtual void setIsParachuting(bool on) { mIsParachuting = on; }
    // Remaining recoil steps (0 to 31).
    int getRecoilCount() const { return mRecoilCount; }

    // The zoom and the alternative-fire inhibition of the item in hand, copied into state bits 5
    // and 7; the recoil count into bits 8 to 12 (getRecoilState). The soldier object gives them: a
    // face alone holds no item, so nothing changes and the getters answer false.
    virtual void setIsZoomed(bool) {}
    virtual bool getIsZoomed() { return false; }
    virtual void setInhibtAltFire(bool) {}
    virtual bool getInhibtAltFire() { return false; }
    virtual void getRecoilState() {}
    // What getStateBits refreshes first: the three getters above, in that order. A soldier that
    // finds its item in hand once for all three overrides it with the same result.
    virtual void refreshStateBits() {
        getIsZoomed();
        getInhibtAltFire();
        getRecoilState();
    }

    // Refreshes the zoom bit, the alternative-fire bit and the recoil bits from the item in hand,
    // then answers the 16 state bits. With no item in hand those bits stay as they were.
    uint16_t getStateBits();
    // The bits as they arrive over the network: parachuting (bit 4), zoom (bit 5), alternative fire
    // inhibited (bit 7) and the recoil count (bits 8 to 12) follow them; all 16 are kept.
    void setStateBits(uint16_t bits);

protected:
    ~SoldierFace() = default;

    // getItem's report of a slot whose id names no weapon.
    [[gnu::cold]] static void reportMissingItem();

    // What a face alone does with the item slots: the active index follows the slot and the item
    // is carried or let go, without asking the item.
    void selectSlotOnly(signed char slot);
    void putSlotAway(signed char slot);

    // The soldier as a world object (the object class it is a face of), or null.
    IObject* soldierObject() const;

    Mat4 mCurrentCameraShake = Mat4::getIdentity();
    float mPointUpDownAngle = 0.0f;
    float mTurnLeftRightAngle = 0.0f;
    anim::AnimationStateMachineInstance mLowerBody;
    anim::AnimationStateMachineInstance mUpperBody;
    std::vector<int> mItemSlots = std::vector<int>(kDefaultInventorySize, -1);
    // The player-control weapon list: every item the soldier was given.
    std::vector<IObject*> mWeapons;
    int mActiveItem = -1;
    IObject* mGroundObject = nullptr;
    bool mIsDead = false;
    bool mIsParachuting = false;
    bool mClimbing = false;
    int mRecoilCount = 0;
    uint16_t mStateBits = 0;
    std::vector<int> mSpeechQueue;
};

}  // namespace vosk::zarn::world
