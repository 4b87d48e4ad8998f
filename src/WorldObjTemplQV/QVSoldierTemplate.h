#pragma once
// The soldier template and the soldiers it makes so far: a bundle template that keeps the turn
// angles and the inventory size, and a bundle with the soldier's replicated state.
#include <cstdint>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"

namespace vosk::zarn::world {

class QVSoldierTemplate : public BundleTemplate {
public:
    QVSoldierTemplate() = default;

    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_QVSoldierTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;

    // The turning limits (degrees) of the soldier's input; they also bound the replicated angles.
    void setTurnLeftRightAngle(float left, float right) { mTurnLeftAngle = left, mTurnRightAngle = right; }
    void getTurnLeftRightAngle(float* left, float* right) const {
        if (left != nullptr) *left = mTurnLeftAngle;
        if (right != nullptr) *right = mTurnRightAngle;
    }
    // Seconds a remote player's collisions look back into the soldiers' recent positions, besides the
    // player's ping; 0 turns the look-back off. Class-wide, any float is kept: the reader of the
    // recorded positions keeps within the steps it has.
    static void setLatency(float seconds) { latency = seconds; }
    static float getLatency() { return latency; }
    static inline float latency = 0.1f;

    // Item slots of each soldier made from the template.
    void setInventorySize(int size) { mInventorySize = size; }
    int getIventorySize() const { return mInventorySize; }

private:
    float mTurnLeftAngle = 0.0f;
    float mTurnRightAngle = 0.0f;
    int mInventorySize = QVSoldier::kDefaultInventorySize;
};

// A soldier made from a soldier template.
class SoldierBundle final : public Bundle, public QVSoldier {
public:
    explicit SoldierBundle(const QVSoldierTemplate* objectTemplate);

    unsigned getKitId() const override { return 0; }
    void setFirstPerson(bool) override {}
    // The simple object's damage or healing first; a dead soldier takes none, and a soldier whose
    // armour is used up by it dies.
    void handleDamage(float amount) override;
    // Makes the soldier's networkable component when the template names a networkable info.
    void initNetworkableComp() override;

protected:
    ~SoldierBundle() override = default;
};

}  // namespace vosk::zarn::world
