#pragma once
// Supply depots: invisible simple objects, placed alone or carried by a vehicle, that every half
// second of world time on the game server rearm the firearms of the soldiers and vehicles of their
// team within their radius, heal those soldiers and repair the listed vehicle kinds, each from a
// store that refills over time (a store of -1 is unlimited). The template lists the ammunition
// kinds and vehicle kinds with their stores and rates; the object keeps the stores. The round rules
// reset every depot at a map restart and print their state with the debug lines; the menu asks
// which icons to show.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"

namespace vosk::zarn::world {

class IPlayer;

// The template class of supply depots.
inline constexpr uint32_t CID_SupplyDepotTemplate = 38052;

// Answers its own class id, the simple object template's and the object template's, nothing else.
// Per-kind values are parallel lists, one entry per add call in call order; kinds are added only
// before depots are made from the template.
class SupplyDepotTemplate final
    : public GameTemplateKind<SupplyDepotTemplate, SimpleObjectTemplate, CID_SupplyDepotTemplate> {
public:
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    // The simple object template's lines, then the settings that differ from their defaults, the
    // ammunition and vehicle kinds in order and always the health line.
    bool makeScript(io::IStream* stream) override;

    // A store of -1 is unlimited. Repeated kinds are further entries.
    void addAmmoType(int type, int maxStored, float perSec, float restoredPerSec);
    void addVehicleType(const std::string& templateName, int maxStored, float repairAmount, float restoredPerSec);
    void setHealth(int maxStored, float healPerSec, float restoredPerSec);
    bool hasAmmoType(int type) const;

    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setWorkOnVehicles(bool on) { m_workOnVehicles = on; }
    bool getWorkOnVehicles() const { return m_workOnVehicles; }
    void setWorkOnSoldiers(bool on) { m_workOnSoldiers = on; }
    bool getWorkOnSoldiers() const { return m_workOnSoldiers; }

    float mRadius = 2.0f;
    int mTeam = 0;
    bool m_workOnVehicles = false;
    bool m_workOnSoldiers = true;
    std::vector<int> m_ammoType;
    std::vector<float> mAmmoStartStored;
    std::vector<float> m_ammoMaxStored;
    std::vector<float> m_ammoPerSec;
    std::vector<float> m_ammoPerSecInv;
    std::vector<float> m_ammoRestored;
    float mHealRate = 0.5f;
    float mHealRateInv = 2.0f;
    float mHpStartStored = -1.0f;
    float m_hpMaxStored = -1.0f;  // read only while the store is finite, which setHealth alone allows
    float m_hpRestored = 0.25f;
    std::vector<std::string> mVehicleNames;
    std::vector<float> mArmorStartStored;
    std::vector<float> m_armorMaxStored;
    std::vector<float> mRepairAmount;
    std::vector<float> mRepairAmountInv;
    std::vector<float> m_armorRestored;
    float mUpdateInterval = 0.5f;
};

class SupplyDepot final : public SimpleObject {
public:
    // All bits of the health store: unlimited.
    static constexpr uint32_t kUnlimitedHealth = 0xFFFFFFFFu;

    // The template's stores and team, the vehicle kinds' template ids by name (-1 for a name that
    // names none). On the game server a random phase within the first second, in the update list
    // and not drawn.
    explicit SupplyDepot(const SupplyDepotTemplate* objectTemplate);

    // The simple object's init, then the registration in the object manager's depot map.
    void init() override;
    // Out of the message queue and the depot map, then the composite object's destroy.
    void destroy() override;
    // The supply step once more than the update interval of world time has passed.
    void handleUpdate(float deltaTime, unsigned int updateMask) override;
    void handleMessage(TemplateMessage, IPlayer*) override {}

    // One supply step over the elapsed seconds: refills, rounds due, then the soldiers and vehicles.
    void update(float elapsed);
    void reloadAmmo(IPlayerObject* object);
    void healSoldier(IPlayerObject* object);
    void repairVehicle(IPlayerObject* object);
    void workOnSoldiers();
    void workOnVehicles();

    bool getWorkOnSoldiers() const { return mTempl != nullptr && mTempl->m_workOnSoldiers; }
    bool getWorkOnVehicles() const { return mTempl != nullptr && mTempl->m_workOnVehicles; }
    bool hasVehicleType(unsigned id) const;
    bool isHealing() const { return mTempl != nullptr && mTempl->mHealRate > 0.0f; }
    bool isRepairing() const { return mTempl != nullptr && !mTempl->mVehicleNames.empty(); }
    bool isReloading() const { return mTempl != nullptr && !mTempl->m_ammoType.empty(); }
    bool showRepairIconInMenu(IPlayer* player);
    bool showHealIconInMenu(IPlayer* player);
    bool showAmmoIconInMenu(IPlayer* player);

    // Back to the template's stores, with a new random phase (on every machine).
    void reset();
    // The depot's state on the warning channel, one item per line.
    void debugInfo();

    int getTeam() const { return mTeam; }
    float getTimeStamp() const { return m_timeStamp; }
    const std::vector<float>& getAmmoStored() const { return m_ammoStored; }
    const std::vector<int>& getAmmoDue() const { return mAmmoDue; }
    uint32_t getHpStored() const { return m_hpStored; }
    const std::vector<float>& getArmorStored() const { return m_armorStored; }
    const std::vector<int>& getVehicleTemplateIds() const { return mVehicleTemplateIds; }
    float getHealAmount() const { return mHealAmount; }
    bool getReloading() const { return mReloading; }
    // For tests and the game's own set-up: the stores as they are now.
    void setAmmoStored(size_t index, float value) { m_ammoStored.at(index) = value; }
    void setHpStored(uint32_t value) { m_hpStored = value; }
    void setArmorStored(size_t index, float value) { m_armorStored.at(index) = value; }
    void setAmmoDue(size_t index, int value) { mAmmoDue.at(index) = value; }
    void setHealAmount(float value) { mHealAmount = value; }

    // The depot behind an object of the depot template class, or null.
    static SupplyDepot* of(IObject* object);

protected:
    ~SupplyDepot() override;

private:
    void takeTemplateStores();
    bool teamServed(int team) const { return mTeam == 0 || team == mTeam; }
    bool inReach(const IObject* object) const;
    bool inReach(const Pos3& own, const IObject* object) const;

    const SupplyDepotTemplate* mTempl = nullptr;
    int mTeam = 0;
    std::vector<float> m_ammoStored;
    std::vector<int> mAmmoDue;
    std::vector<float> m_ammoTime;
    uint32_t m_hpStored = kUnlimitedHealth;
    std::vector<float> m_armorStored;
    std::vector<int> mVehicleTemplateIds;
    float mHealAmount = 0.0f;
    bool mHasVehicleTypes = false;
    bool mReloading = false;
    bool mHeals = false;
    float m_timeStamp = 0.0f;
};

// The charge of one heal or repair against a finite store: what the store loses when `amount`
// (the amount handed out) meets an object missing `missing` points, only whole points that were
// lacking, never more than the store or less than nothing.
float supplyCharge(float amount, float missing, float store);

}  // namespace vosk::zarn::world
