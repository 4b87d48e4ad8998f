#pragma once
// Firearms: so far what their replication needs, the magazine list (the rounds in each magazine,
// the first being the active one) that the template's magazines fill at construction.
#include <cstdint>
#include <vector>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::zarn::world {

class FireArms final : public Bundle {
public:
    // numOfMag magazines of magSize rounds (none for 0 or fewer), or one for numOfMag -1.
    explicit FireArms(const FireArmsTemplate* objectTemplate);
    // A component of class CID_FireArmsNetworkable when the template names a networkable info.
    void initNetworkableComp() override;

    // The firearm's own magazine list.
    std::vector<int>& getMags() { return mMags; }
    // The template's firearm settings, null without a firearm template.
    const FireArmsTemplate* getFireArmsTemplate() const;

protected:
    ~FireArms() override = default;

private:
    std::vector<int> mMags;
};


}  // namespace vosk::zarn::world
