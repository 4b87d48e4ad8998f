#pragma once
// Seats: the place in a vehicle position where the occupant's soldier sits. The seat's template keeps
// how the seated soldier is shown (the seat flags, bits that are only ever added) and the names of the
// animations of its two body halves; the seat holds the soldier as its child while it sits there.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

namespace vosk::zarn::world {

class IObject;
class IPlayer;

// Answered by the templates of seats.
inline constexpr uint32_t IID_ISeatObjectTemplate = 50375;

class ISeatObjectTemplate : public vosk::zarn::IBase {
public:
    // The bits of the seat flags; each has a script constant of the same name with "c_".
    enum SeatFlags : int {
        SeatShowHalfBodySoldier = 1,
        SeatShowFullBodySoldier = 2,
        SeatShowHeadOfSoldier = 4,
        SeatIsOutside = 8,
        SeatShowStandingSoldier = 16,
    };
    // Adds the bits; none is ever cleared.
    virtual void setSeatFlags(int flags) = 0;
    virtual int getSeatFlags() const = 0;

protected:
    ~ISeatObjectTemplate() = default;
};

// Writes the script constant of exactly one flag bit; any other value writes nothing and warns.
std::ostream& operator<<(std::ostream& out, ISeatObjectTemplate::SeatFlags flag);

class ISeatObject : public vosk::zarn::IBase {
public:
    // The player's current object (his soldier) sits down in the seat.
    virtual void enter(IPlayer* player) = 0;
    // The seated soldier leaves the seat; nothing without one.
    virtual void exit() = 0;
    // The template's seat flags.
    virtual int getSeatFlags() const = 0;

protected:
    ~ISeatObject() = default;
};

class SeatObjectTemplate final : public GameTemplateKind<SeatObjectTemplate, BundleTemplate, CID_SeatObjectTemplate>,
                                 public ISeatObjectTemplate {
public:
    int32_t addRef() override { return BundleTemplate::addRef(); }
    int32_t release() override { return BundleTemplate::release(); }
    // Also answers IID_ISeatObjectTemplate with its seat part.
    IBase* queryInterface(uint32_t iid) const override;
    // A new seat of this template from the world object pool; null after "mem err" without it.
    IObject* createObject() const override;
    // The bundle's lines, then one seatFlags line per named bit set (1 to 16, by its constant), one
    // with the bits from 32 up as a number, and the animation names that are not empty.
    bool makeScript(io::IStream* stream) override;

    void setSeatFlags(int flags) override { mSeatFlags |= flags; }
    int getSeatFlags() const override { return mSeatFlags; }
    void setSeatAnimationUpperBody(const std::string& name) { mSeatAnimationUpperBody = name; }
    const std::string& getSeatAnimationUpperBody() const { return mSeatAnimationUpperBody; }
    void setSeatAnimationLowerBody(const std::string& name) { mSeatAnimationLowerBody = name; }
    const std::string& getSeatAnimationLowerBody() const { return mSeatAnimationLowerBody; }

private:
    int mSeatFlags = 0;
    std::string mSeatAnimationUpperBody;
    std::string mSeatAnimationLowerBody;
};

class SeatObject final : public ISeatObject, public Bundle {
public:
    explicit SeatObject(const SeatObjectTemplate* objectTemplate);

    // The class manager's factory: a seat without a template (its flags are 0) from the world object
    // pool; null for an outer object, without the pool ("mem err") or for an interface it lacks.
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return Bundle::addRef(); }
    int32_t release() override { return Bundle::release(); }
    IBase* queryInterface(uint32_t iid) const override;

    // Takes the player's current object as its child, placed exactly at the seat, and records it.
    void enter(IPlayer* player) override;
    // Lets the recorded soldier go (visible to object searches again) and forgets it.
    void exit() override;
    int getSeatFlags() const override;

    IObject* getOccupant() const { return mOccupant; }
    // The flags a soldier sitting down is given: the seat flags when any of the bits 1, 2, 4 and 16
    // is set, else 0 (the outside bit alone tells the soldier nothing).
    int getFlagsForSoldier() const;

private:
    ~SeatObject() override = default;
    const SeatObjectTemplate* seatTemplate() const;

    IObject* mOccupant = nullptr;
};

}  // namespace vosk::zarn::world
