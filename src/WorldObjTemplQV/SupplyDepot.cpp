/*
 * Hands out ammunition, health and armour from limited stores to soldiers and vehicles in reach,
 * and tells the menu which icons to show. The template holds the settings in parallel lists; each
 * depot copies the starting stores and changes only its copies. handleUpdate calls update at
 * intervals, which first refills stores and works out what is due, then visits soldiers and
 * vehicles, where reloadAmmo, healSoldier and repairVehicle pay out and charge. mReloading,
 * mAmmoDue and mHealAmount carry the first half's results to the second, so that order must stay.
 * A store given as -1 is unlimited and is neither refilled nor charged.
 */
#include "WorldObjTemplQV/SupplyDepot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObjTemplBase/TemplateCommands.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

// ---- Template ------------------------------------------------------------------------------------

void* SupplyDepotTemplate::queryImplementation(uint32_t classId) {
    if (classId == CID_SupplyDepotTemplate || classId == CID_SimpleObjectTemplate || classId == CID_ObjectTemplate)
        return this;
    return nullptr;
}

IObject* SupplyDepotTemplate::createObject() const { return new SupplyDepot(this); }

// Appends one entry to each of six lists, and the shared index is what ties them together: a new
// per-kind setting must be appended here too. maxStored is both the starting store and the cap. A
// type added twice gets two entries with separate stores.
void SupplyDepotTemplate::addAmmoType(int type, int maxStored, float perSec, float restoredPerSec) {
    m_ammoType.push_back(type);
    mAmmoStartStored.push_back(float(maxStored));
    m_ammoMaxStored.push_back(float(maxStored));
    m_ammoPerSec.push_back(perSec);
    // Seconds per round: 4 rounds a second give 0.25. update uses it to turn the rounds handed out
    // back into time.
    m_ammoPerSecInv.push_back(1.0f / perSec);
    m_ammoRestored.push_back(restoredPerSec);
}

void SupplyDepotTemplate::addVehicleType(const std::string& templateName, int maxStored, float repairAmount,
                                         float restoredPerSec) {
    // A refused name returns before the first push_back, so the lists keep equal lengths. The name
    // is later written into a script line between spaces, where it has to read back as one word.
    if (!acceptsScriptWord("ObjectTemplate.addVehicleType", templateName)) return;
    mVehicleNames.push_back(templateName);
    mArmorStartStored.push_back(float(maxStored));
    m_armorMaxStored.push_back(float(maxStored));
    mRepairAmount.push_back(repairAmount);
    mRepairAmountInv.push_back(1.0f / repairAmount);
    m_armorRestored.push_back(restoredPerSec);
}

// Overwrites the earlier values, where the two add methods append. A healPerSec of 0 turns healing
// off, as takeTemplateStores derives mHeals from it.
void SupplyDepotTemplate::setHealth(int maxStored, float healPerSec, float restoredPerSec) {
    mHealRate = healPerSec;
    mHealRateInv = 1.0f / healPerSec;
    m_hpRestored = restoredPerSec;
    mHpStartStored = float(maxStored);
    m_hpMaxStored = float(maxStored);
}

bool SupplyDepotTemplate::hasAmmoType(int type) const {
    return std::find(m_ammoType.begin(), m_ammoType.end(), type) != m_ammoType.end();
}

bool SupplyDepotTemplate::makeScript(io::IStream* stream) {
    if (!SimpleObjectTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    // The four settings here are written only when they differ from these values, so the values
    // must stay equal to what a new template starts with; otherwise a script read back gives
    // another depot.
    if (mRadius != 2.0f) out << "ObjectTemplate.radius " << mRadius << "\n";
    if (mTeam != 0) out << "ObjectTemplate.team " << mTeam << "\n";
    if (!m_workOnSoldiers) out << "ObjectTemplate.workOnSoldiers 0\n";
    if (m_workOnVehicles) out << "ObjectTemplate.workOnVehicles 1\n";
    // The stores are whole numbers in the commands: written as such, never in an exponent form that
    // would read back as its first digits.
    for (size_t i = 0; i < m_ammoType.size(); ++i)
        out << "ObjectTemplate.addAmmoType " << m_ammoType[i] << " " << wholeNumberOf(mAmmoStartStored[i]) << " "
            << m_ammoPerSec[i] << " " << m_ammoRestored[i] << "\n";
    // Only the arguments of the command are written. The cap and the inverse amount are derived
    // again by addVehicleType when the line is read.
    for (size_t i = 0; i < mVehicleNames.size(); ++i)
        out << "ObjectTemplate.addVehicleType " << mVehicleNames[i] << " " << wholeNumberOf(mArmorStartStored[i]) << " "
            << mRepairAmount[i] << " " << m_armorRestored[i] << "\n";
    out << "ObjectTemplate.setHealth " << wholeNumberOf(mHpStartStored) << " " << mHealRate << " " << m_hpRestored
        << "\n";
    return writeScriptText(stream, out.str());
}

// ---- Helpers -------------------------------------------------------------------------------------

namespace {

// A float store cut toward 0 as a count of whole rounds; nothing for what is below 0 or no number.
unsigned depotWholeRounds(float value) {
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also ends here.
    if (!(value > 0.0f)) return 0;
    // 4294967040 is the largest float below 2^32 and equals 0xFFFFFF00. Converting a larger float
    // to a 32-bit unsigned would be undefined, so the count stops there.
    if (value >= 4294967040.0f) return 0xFFFFFF00u;
    return static_cast<unsigned>(value);
}

// The health store from a template's float: through a signed whole number, so that -1 gives the
// unlimited mark; other negative values read as an empty store.
uint32_t healthStoreOf(float value) {
    const int whole = wholeNumberOf(value);
    // Must come before the sign test, which would turn -1 into an empty store.
    if (whole == -1) return SupplyDepot::kUnlimitedHealth;
    return whole < 0 ? 0u : static_cast<uint32_t>(whole);
}

// Whether b is at most `radius` from p (three-dimensional; the radius itself counts). A squared
// distance clearly beyond the squared radius answers without the square root.
bool depotWithin(const Pos3& p, const IObject* b, float radius) {
    const Pos3& q = b->getAbsolutePosition();
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    const float squared = dx * dx + dy * dy + dz * dz;
    // The small margin leaves borderline cases to the exact comparison below, so rounding in the
    // square cannot refuse an object on the edge. With radius 2, squared distances above about
    // 4.004 are refused here.
    if (squared > radius * radius * 1.001f + 1.0e-6f) return false;
    return std::sqrt(squared) <= radius;
}

IArmor* depotArmorOf(const IObject* object) {
    return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor));
}

// The firearm behind a weapon of a firearm or hand firearm template, or null.
FireArms* fireArmsOf(IObject* weapon) {
    const uint32_t cid = templateClassOf(weapon);
    if (cid != CID_FireArmsTemplate && cid != CID_HandFireArmsTemplate) return nullptr;
    return dynamic_cast<FireArms*>(weapon);
}

// The random phase of a depot's updates: a whole step within the first second.
float depotPhase() {
    // At 30 steps a second this gives 0/30 to 29/30 s, so depots made together need not update in
    // the same step. The lower bound of 1 keeps the remainder from dividing by 0 at rates below
    // one.
    const int steps = std::max(1, int(g_simulationFps));
    return float(std::rand() % steps) / g_simulationFps;
}

// Whether a firearm among the weapons of the positions has an ammunition kind of the template.
bool anyFireArmServed(IPlayerControlObject* control, bool allPositions, const SupplyDepotTemplate& t) {
    if (control == nullptr) return false;
    auto served = [&t](IPlayerControlObject* position) {
        for (IObject* weapon : position->getWeapons())
            if (FireArms* arms = fireArmsOf(weapon); arms != nullptr && t.hasAmmoType(arms->getAmmoType())) return true;
        return false;
    };
    // Without allPositions only the given position's own weapons count; with it, those of each
    // position in its getPcos map.
    if (!allPositions) return served(control);
    for (const auto& [id, position] : control->getPcos())
        if (position != nullptr && served(position)) return true;
    return false;
}

}  // namespace

// What a payout costs the store: only the part the receiver was missing, in whole units. With
// amount 10 and missing 4, x is 6 and the charge 4; with missing 15, x is negative and the full 10
// is charged. An amount of 0.4 costs nothing, as it is cut to 0. The charge never exceeds the
// store, and a negative store counts as 0.
float supplyCharge(float amount, float missing, float store) {
    const float x = std::trunc(amount - missing);
    const float given = std::trunc(x < 0.0f ? amount : amount - x);
    return std::clamp(given, 0.0f, std::max(store, 0.0f));
}

// ---- Object --------------------------------------------------------------------------------------

SupplyDepot::SupplyDepot(const SupplyDepotTemplate* objectTemplate)
    : SimpleObject(objectTemplate), mTempl(objectTemplate) {
    if (mTempl != nullptr) {
        mTeam = mTempl->mTeam;
        // This list and the stores take their length from the template now. Kinds added to the
        // template afterwards do not reach this depot, which is why the loops run over the depot's
        // own lists.
        mAmmoDue.assign(mTempl->m_ammoType.size(), 0);
        takeTemplateStores();
        // Names are resolved once, here, so a vehicle template has to exist before the depot is
        // created. An unknown name still gets an entry, -1, because the index must match the one
        // in m_armorStored and the template's lists.
        for (const std::string& name : mTempl->mVehicleNames) {
            const IObjectTemplate* vehicle =
                objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
            mVehicleTemplateIds.push_back(vehicle != nullptr ? int(vehicle->getId()) : -1);
        }
    }
    // Only where a server host exists does the depot enter the update list, so elsewhere its
    // stores are not worked through handleUpdate. The visible flag is cleared in the same call.
    if (serverHost() != nullptr) {
        m_timeStamp = depotPhase();
        updateFlags(OFHasUpdate, OFIsVisible);
    }
}

SupplyDepot::~SupplyDepot() {
    // destroy does this as well; a depot deleted without it would otherwise leave a dangling
    // pointer in the manager's list.
    if (objectManager != nullptr) objectManager->removeSupplyDepot(this);
}

SupplyDepot* SupplyDepot::of(IObject* object) {
    if (templateClassOf(object) != CID_SupplyDepotTemplate) return nullptr;
    return dynamic_cast<SupplyDepot*>(object);
}

// Shared by the constructor and reset; both test mTempl first, as it is used here without a check.
// The ammunition countdowns start at 0, so the first update already finds time owed.
void SupplyDepot::takeTemplateStores() {
    m_ammoStored = mTempl->mAmmoStartStored;
    m_ammoTime.assign(mTempl->m_ammoType.size(), 0.0f);
    m_hpStored = healthStoreOf(mTempl->mHpStartStored);
    m_armorStored = mTempl->mArmorStartStored;
    mHeals = mTempl->mHealRate != 0.0f;
    mHasVehicleTypes = !mTempl->mVehicleNames.empty();
}

void SupplyDepot::init() {
    SimpleObject::init();
    if (objectManager != nullptr) objectManager->addSupplyDepot(this);
}

void SupplyDepot::destroy() {
    if (objectManager != nullptr) {
        // Pending messages and the registration go before the base class's destroy, after which
        // nothing here touches the object again.
        objectManager->removeAllMessagesTo(this);
        objectManager->removeSupplyDepot(this);
    }
    SimpleObject::destroy();
}

// The frame time passed in is ignored. The world clock decides, and update gets the whole time
// since the last stamp rather than the nominal interval, so a late update loses nothing.
void SupplyDepot::handleUpdate(float, unsigned int) {
    if (mTempl == nullptr) return;
    const auto now = float(WorldPref::mWorldTime);
    if (now - m_timeStamp > mTempl->mUpdateInterval) {
        update(now - m_timeStamp);
        m_timeStamp = now;
    }
}

void SupplyDepot::update(float elapsed) {
    if (mTempl == nullptr) return;
    const SupplyDepotTemplate& t = *mTempl;
    // A destroyed depot neither refills nor serves. handleUpdate still moves the time stamp on, so
    // the time spent destroyed is not made up for later.
    if (IArmor* armor = findArmor(); armor != nullptr && armor->isDestroyed()) return;

    mReloading = false;
    for (size_t i = 0; i < m_ammoStored.size(); ++i) {
        float& stored = m_ammoStored[i];
        // -1 is compared exactly and must stay untouched: adding the refill to it would turn an
        // unlimited store into a counted one.
        if (stored != -1.0f) stored = std::min(stored + elapsed * t.m_ammoRestored[i], t.m_ammoMaxStored[i]);
        // An empty store stops here, so its countdown stands still and no time is owed for rounds
        // it could not give.
        if (stored == 0.0f) continue;
        m_ammoTime[i] -= elapsed;
        if (m_ammoTime[i] < 0.0f) {
            // A negative time is time owed. At 2 rounds a second and 1 s owed, 2 rounds are due,
            // and 2 * 0.5 s brings the time back to 0. When no whole round comes out, the debt
            // stays and grows until one does, so low rates work with short intervals too.
            mAmmoDue[i] = wholeNumberOf(-m_ammoTime[i] * t.m_ammoPerSec[i]);
            if (mAmmoDue[i] > 0) {
                m_ammoTime[i] += float(mAmmoDue[i]) * t.m_ammoPerSecInv[i];
                mReloading = true;
            }
        }
    }

    if (t.m_workOnSoldiers) {
        if (mHeals) {
            if (m_hpStored != kUnlimitedHealth) {
                // Health is kept in whole points: a store of 10 with 2.5 points over 1 s grows to
                // 12, then is cut to the template's cap.
                const float grown = std::trunc(float(m_hpStored) + elapsed * t.m_hpRestored);
                m_hpStored = healthStoreOf(std::min(grown, t.m_hpMaxStored));
                if (m_hpStored == kUnlimitedHealth) m_hpStored = 0;  // a cap of -1 never makes it unlimited
            }
            // The amount for each soldier in this update, not a total to share: at 5 points a
            // second and 0.5 s it is 2.5.
            mHealAmount = elapsed * t.mHealRate;
        }
        // Called even without healing, because soldiers also get their ammunition there.
        workOnSoldiers();
    }
    if (t.m_workOnVehicles) {
        if (mHasVehicleTypes)
            for (size_t i = 0; i < m_armorStored.size(); ++i)
                if (m_armorStored[i] != -1.0f)
                    m_armorStored[i] =
                        std::min(m_armorStored[i] + elapsed * t.m_armorRestored[i], t.m_armorMaxStored[i]);
        workOnVehicles();
    }
}

bool SupplyDepot::inReach(const IObject* object) const { return inReach(getAbsolutePosition(), object); }

bool SupplyDepot::inReach(const Pos3& own, const IObject* object) const {
    return object != nullptr && mTempl != nullptr && depotWithin(own, object, mTempl->mRadius);
}

void SupplyDepot::workOnSoldiers() {
    GameObjectHost* host = GameObjectHost::get();
    if (playerManager == nullptr || host == nullptr) return;
    IObject* ownRoot = getRootParent(this);
    const Pos3 own = getAbsolutePosition();
    for (IPlayer* player : playerManager->getPlayers()) {
        if (player == nullptr || !host->getIsAlive(player)) continue;
        // The player's soldier body, also while the player sits in a vehicle, so reach is measured
        // from the soldier.
        IObject* body = host->getDefaultVehicle(player);
        if (body == nullptr || !inReach(own, body)) continue;
        // A soldier attached to something is served only if the depot belongs to the same root, as
        // when both are on one vehicle; soldiers in other vehicles are left out.
        if (body->getParent() != nullptr && getRootParent(body) != ownRoot) continue;
        if (!teamServed(host->getTeam(player))) continue;
        auto* soldier = dynamic_cast<IPlayerObject*>(body);
        if (soldier == nullptr) continue;
        // Players draw on the same stores one after another, so when a store runs low those
        // earlier in the list are served first.
        if (mReloading) reloadAmmo(soldier);
        if (mHeals) healSoldier(soldier);
    }
}

void SupplyDepot::workOnVehicles() {
    if (objectManager == nullptr) return;
    const Pos3 own = getAbsolutePosition();
    for (const auto& [id, object] : objectManager->getPcoMap()) {
        // Only top-level objects are visited. The positions inside a vehicle are reached through
        // getPcos in reloadAmmo; visiting them here too would serve their weapons more than once.
        if (object == nullptr || object->getParent() != nullptr || !inReach(own, object)) continue;
        // Soldiers are in this map's reach as well, but workOnSoldiers serves them under its own
        // rules.
        if (object->getTemplate() == nullptr || templateClassOf(object) == CID_QVSoldierTemplate) continue;
        IPlayerControlObject* control = findPlayerControlObject(object);
        if (control == nullptr || !teamServed(control->getTeam())) continue;
        auto* vehicle = dynamic_cast<IPlayerObject*>(object);
        if (vehicle == nullptr) continue;
        if (mReloading) reloadAmmo(vehicle);
        if (mHasVehicleTypes) repairVehicle(vehicle);
    }
}

void SupplyDepot::reloadAmmo(IPlayerObject* object) {
    IPlayerControlObject* control = findPlayerControlObject(object);
    if (control == nullptr || mTempl == nullptr) return;
    for (const auto& [id, position] : control->getPcos()) {
        if (position == nullptr) continue;
        // The rounds due are offered in full to each matching weapon, not divided among them; only
        // the store limits the total.
        for (IObject* weapon : position->getWeapons()) {
            FireArms* arms = fireArmsOf(weapon);
            if (arms == nullptr) continue;
            for (size_t i = 0; i < m_ammoStored.size(); ++i) {
                const int due = mAmmoDue[i];
                if (due != 0 && arms->getAmmoType() != mTempl->m_ammoType[i]) continue;
                const unsigned rounds = due > 0 ? unsigned(due) : 0u;
                float& stored = m_ammoStored[i];
                if (stored == -1.0f) {
                    arms->reloadAmmo(rounds);
                } else if (stored <= float(rounds)) {
                    // reloadAmmo returns the rounds the weapon did not take. With 3.5 in store and
                    // 5 due, 3 are offered; if 2 are taken, the store becomes 1 and the fraction
                    // is gone.
                    stored = float(arms->reloadAmmo(depotWholeRounds(stored)));
                } else {
                    const unsigned left = arms->reloadAmmo(rounds);
                    // With 20 in store, 5 due and 2 returned, 3 are charged and 17 stay. The min
                    // keeps the unsigned subtraction from wrapping should more come back than was
                    // offered.
                    stored -= float(rounds - std::min(left, rounds));
                }
            }
        }
    }
}

void SupplyDepot::healSoldier(IPlayerObject* object) {
    if (templateClassOf(object) != CID_QVSoldierTemplate) return;
    IArmor* armor = depotArmorOf(object);
    auto* soldier = dynamic_cast<SimpleObject*>(static_cast<IObject*>(object));
    if (armor == nullptr || soldier == nullptr) return;
    const float heal = mHealAmount;
    // Read before the healing, which changes the hit points; taken afterwards, the charge would
    // come out too small.
    const float missing = armor->getMaxHitPoints() - armor->getHitPoints();
    if (m_hpStored == kUnlimitedHealth) {
        // Healing goes through handleDamage as negative damage.
        soldier->handleDamage(-heal);
        return;
    }
    const auto store = float(m_hpStored);
    const float given = std::min(store, heal);
    const float charged = supplyCharge(given, missing, store);
    // The soldier is offered the full amount but the store pays only for what was missing: with 30
    // in store, a heal of 10 and 4 missing, -10 is passed on and 26 stay.
    soldier->handleDamage(-given);
    // The store is unsigned, so the charge is capped at what it holds; going below 0 would wrap to
    // a huge store.
    m_hpStored -= std::min(m_hpStored, static_cast<uint32_t>(charged));
}

void SupplyDepot::repairVehicle(IPlayerObject* object) {
    const IObjectTemplate* t = object->getTemplate();
    if (t == nullptr || mTempl == nullptr) return;
    // A control object whose getTimeToLiveUnused is exactly 0 gets no repair; objects of other
    // template classes are not asked.
    if (t->getClassID() == CID_PlayerControlObjectTemplate)
        if (auto* pco = dynamic_cast<PlayerControlObject*>(static_cast<IObject*>(object));
            pco != nullptr && pco->getTimeToLiveUnused() == 0.0f)
            return;
    // The first match wins, so a vehicle listed twice uses only the first entry's amount and
    // store.
    const auto found = std::find(mVehicleTemplateIds.begin(), mVehicleTemplateIds.end(), int(t->getId()));
    if (found == mVehicleTemplateIds.end()) return;
    IArmor* armor = depotArmorOf(object);
    if (armor == nullptr) return;
    const auto i = size_t(found - mVehicleTemplateIds.begin());
    // A fixed amount per update, not multiplied by the elapsed time as healing is; a change of the
    // update interval therefore changes the repair speed.
    const float repair = mTempl->mRepairAmount[i];
    float& stored = m_armorStored[i];
    if (stored == -1.0f) {
        armor->heal(repair);
        return;
    }
    const float missing = armor->getMaxHitPoints() - armor->getHitPoints();
    // With 5 in store, a repair of 8 and 3 missing, 5 is given, 3 is charged and 2 stay. The lower
    // bound keeps a negative store from taking armour away.
    const float given = std::max(0.0f, std::min(stored, repair));
    const float charged = supplyCharge(given, missing, stored);
    armor->heal(given);
    stored -= charged;
}

bool SupplyDepot::hasVehicleType(unsigned id) const {
    return std::find(mVehicleTemplateIds.begin(), mVehicleTemplateIds.end(), int(id)) != mVehicleTemplateIds.end();
}

// ---- Menu questions ------------------------------------------------------------------------------

bool SupplyDepot::showRepairIconInMenu(IPlayer* player) {
    GameObjectHost* host = GameObjectHost::get();
    if (player == nullptr || host == nullptr || !getWorkOnVehicles()) return false;
    IObject* current = player->getVehicle();
    // When the current vehicle is the soldier itself, the player is on foot and there is nothing
    // to repair.
    if (current == nullptr || current == host->getDefaultVehicle(player)) return false;
    return teamServed(host->getTeam(player)) && inReach(current) && isRepairing();
}

bool SupplyDepot::showHealIconInMenu(IPlayer* player) {
    GameObjectHost* host = GameObjectHost::get();
    if (player == nullptr || host == nullptr || !getWorkOnSoldiers()) return false;
    IObject* soldier = host->getDefaultVehicle(player);
    if (soldier == nullptr) return false;
    const bool onFoot = player->getVehicle() == soldier;
    // Follows workOnSoldiers: a player inside a vehicle sees the icon only if the depot is part of
    // that same vehicle.
    if (!onFoot && getRootParent(soldier) != getRootParent(this)) return false;
    return teamServed(host->getTeam(player)) && inReach(soldier) && isHealing();
}

bool SupplyDepot::showAmmoIconInMenu(IPlayer* player) {
    GameObjectHost* host = GameObjectHost::get();
    if (player == nullptr || host == nullptr || mTempl == nullptr || !teamServed(host->getTeam(player))) return false;
    IObject* soldier = host->getDefaultVehicle(player);
    IObject* current = player->getVehicle();
    auto soldierServed = [&] {
        return soldier != nullptr && inReach(soldier) &&
               anyFireArmServed(findPlayerControlObject(soldier), false, *mTempl);
    };
    // On foot only the soldier rule counts, so the vehicle branch below can take the current
    // object to be a vehicle.
    if (current == soldier) return getWorkOnSoldiers() && soldierServed();
    if (getWorkOnVehicles()) {
        IObject* root = current != nullptr ? getRootParent(current) : nullptr;
        // Reach is measured from the vehicle's root, as in workOnVehicles. Out of reach ends the
        // question, without trying the soldier rule at the end.
        if (!inReach(root)) return false;
        // A player at the root is shown the icon for a served weapon at any of its positions; one
        // in another seat only for the weapons of that seat.
        const bool atRoot = current == root;
        if (anyFireArmServed(findPlayerControlObject(current), atRoot, *mTempl)) return true;
    }
    // The soldier's own weapons while seated: they count only when the depot shares the vehicle's
    // root.
    return getWorkOnSoldiers() && soldier != nullptr && getRootParent(soldier) == getRootParent(this) &&
           soldierServed();
}

// ---- Map restart and debug lines -----------------------------------------------------------------

void SupplyDepot::reset() {
    // Refills from the template's current starting values. The vehicle ids resolved in the
    // constructor are kept, so names are not looked up again.
    if (mTempl != nullptr) takeTemplateStores();
    m_timeStamp = depotPhase();
}

void SupplyDepot::debugInfo() {
    constexpr const char* kTag = "SDP: ";
    const std::string line36(36, '='), line4(4, '='), line3(3, '=');
    // Each call starts a tagged warning entry and returns its stream, so one statement below makes
    // one entry.
    auto item = []() -> std::ostream& { return streamWarning() << kTag; };
    item() << line36;
    item() << "m_timeStamp " << m_timeStamp << " : " << float(WorldPref::mWorldTime) << " : " << getId();
    if (mTempl == nullptr) return;
    const SupplyDepotTemplate& t = *mTempl;
    // One index reads the depot's store and the template's settings together, relying on the equal
    // order set up by addAmmoType.
    for (size_t i = 0; i < m_ammoStored.size(); ++i) {
        item() << line36;
        item() << "i " << i;
        item() << "m_ammoStored " << m_ammoStored[i];
        item() << "m_ammoTime " << m_ammoTime[i];
        item() << "m_templ->m_ammoType " << t.m_ammoType[i];
        item() << "m_templ->m_ammoMaxStored " << t.m_ammoMaxStored[i];
        item() << "m_ammoStored " << m_ammoStored[i];
        item() << "m_templ->m_ammoPerSec " << t.m_ammoPerSec[i];
        item() << "m_templ->m_ammoPerSecInv " << t.m_ammoPerSecInv[i];
        item() << "m_templ->m_ammoRestored " << t.m_ammoRestored[i];
    }
    item() << line4;
    item() << "m_hpStored " << m_hpStored;
    item() << "m_templ->m_hpRestored " << t.m_hpRestored;
    item() << "m_templ->m_hpMaxStored " << t.m_hpMaxStored;
    item() << line3;
    for (size_t i = 0; i < m_armorStored.size(); ++i) {
        item() << "m_armorStored " << m_armorStored[i];
        item() << "m_templ->m_armorRestored " << t.m_armorRestored[i];
        item() << "m_templ->m_armorMaxStored " << t.m_armorMaxStored[i];
    }
    item() << line3;
    item() << "m_templ->m_workOnSoldiers " << (t.m_workOnSoldiers ? 1 : 0);
    item() << "m_templ->m_workOnVehicles " << (t.m_workOnVehicles ? 1 : 0);
}

}  // namespace vosk::zarn::world
