/*
 * Turns the descriptions that scripts give of world objects into live AI objects and AI weapons,
 * and fills templates from the first suitable object. createObject builds an AI object for a side,
 * then passes it to the createPlugIn of each filled slot, and what comes back is attached to that
 * object. createWeapon does the like for fire-arms and bundles. What is made holds a shared
 * pointer to the template it came from, so a template owned by a shared pointer outlives its
 * products. Strength tables are read and written through index checks: a bad read gives 0, a bad
 * write is refused with a warning.
 */
#include "AIKnowledge/Knowledge/AITemplates.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>

#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"
#include "AIUtils/EnumText.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::qv::ai {

namespace {

// One table serves both directions, reading a word and writing a name, so the two text forms
// cannot drift apart.
constexpr EnumText kInformationTypeTexts[] = {
    {"ITProduction", ITProduction},
    {"ITAmmunition", ITAmmunition},
    {"ITRepair", ITRepair},
    {"ITUnit", ITUnit},
    {"ITAir", ITAir},
    {"ITGround", ITGround},
    {"ITNaval", ITNaval},
    {"ITControlpoint", ITControlpoint},
    {"ITRadar", ITRadar},
    {"ITAirfield", ITAirfield},
    {"ITTransportation", ITTransportation},
    {"ITArtillery", ITArtillery},
    {"ITFixed", ITFixed},
    {"ITCover", ITCover},
    {"ITMobile", ITMobile},
    {"ITEditors", ITEditors},
    {"ITTopography", ITTopography},
    {"ITUnmanned", ITUnmanned},
    {"ITLowPriority", ITLowPriority},
    {"ITStructure", ITStructure},
    {"ITBiological", ITBiological},
    {"ITVegetation", ITVegetation},
    {"ITSoldier", ITSoldier},
    {"ITObstructedView", ITObstructedView},
    {"ITNoTemperature", ITNoTemperature},
    {"ITNoRender", ITNoRender},
    {"ITNoChildRender", ITNoChildRender},
    {"ITScaleRender", ITScaleRender},
    {"ITSampling", ITSampling},
};
// A kind added to the enum without a name here stops the build. Only the number of entries is
// compared, so pairing each name with its value is up to whoever edits the table.
static_assert(std::size(kInformationTypeTexts) == ITNumberOfTypes);

// The object plug-in of a capability: it reads its template plug-in and makes the information
// plug-in of its type for each side's record.
template <class Made = AIObjectPlugIn, class TemplatePlugIn>
AIObjectPlugIn* makeObjectPlugIn(TemplatePlugIn* self, AIObject* object) {
    // The template plug-in is always held by a shared owner when it makes object plug-ins; one
    // that is not (a plug-in on the stack) is referred to without ownership.
    std::shared_ptr<AITemplatePlugIn> holder;
    // The template plug-in knows only its own raw pointer, so its shared owner is looked up by
    // comparing it with each slot of the object's template. This needs an AI object that already
    // has its template, which createObject provides by constructing the object first.
    if (object != nullptr && object->getTemplate() != nullptr)
        for (int kind = 0; kind < AOKNumberOfKinds; ++kind)
            if (object->getTemplate()->getPlugIn(kind) == self) holder = object->getTemplate()->sharedPlugIn(kind);
    // The aliasing constructor with an empty owner gives a pointer that is not null yet counts
    // nothing and deletes nothing. Whoever owns the plug-in must then keep it alive longer than
    // the object plug-in.
    if (holder == nullptr) holder = std::shared_ptr<AITemplatePlugIn>(std::shared_ptr<AITemplatePlugIn>(), self);
    auto* plugIn = new (std::nothrow) Made(object, std::move(holder));
    if (plugIn == nullptr) zarn::streamError() << "AI::Allocation failed";
    return plugIn;
}

// A strength table's entry, or nothing outside it.
template <class Table>
int readEntry(const Table& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}
// An index outside the table is refused with a warning naming the command that set it.
template <class Table>
void writeEntry(Table& table, int index, int value, const char* command) {
    // The table changes only when isTableIndex accepts the index; otherwise that function has
    // already written the warning.
    if (isTableIndex(command, index, table.size())) table[static_cast<size_t>(index)] = value;
}

}  // namespace

// Valid indices run from 0 to size - 1: with the six battle strengths of a kit, 5 passes and 6
// gives "Error: kitTemplate.setBattleStrength: index 6 is out of range".
bool isTableIndex(const char* command, int index, size_t size) {
    if (index >= 0 && static_cast<size_t>(index) < size) return true;
    zarn::streamWarning() << "Error: " << command << ": index " << index << " is out of range";
    return false;
}

std::istream& operator>>(std::istream& in, InformationType& type) {
    return readEnum(in, type, kInformationTypeTexts, -1, " is not a known InformationType");
}

std::ostream& operator<<(std::ostream& out, InformationType type) {
    // The stream is returned in both cases, so a chain of outputs carries on after an unknown
    // value.
    if (!writeEnumName(out, kInformationTypeTexts, type)) zarn::streamWarning() << "Error: Unknown InformationType";
    return out;
}

// The second parameter is left unnamed here and in the other createPlugIn methods:
// makeObjectPlugIn reaches the template through the AI object instead.
AIObjectPlugIn* AITemplateCover::createPlugIn(AIObject* object, AITemplate*) {
    return makeObjectPlugIn<AIObjectCover>(this, object);
}
AIObjectPlugIn* AITemplatePhysical::createPlugIn(AIObject* object, AITemplate*) {
    return makeObjectPlugIn<AIObjectPhysical>(this, object);
}
// Only the lower sound radius departs from its field default, 0 in place of 10; the upper one
// stays at 100.
AITemplateMobile::AITemplateMobile(int number, float speed, float radius, float coverRadius)
    : vehicleNumber(number), maxSpeed(speed), turnRadius(radius), coverSearchRadius(coverRadius),
      soundSphereRadiusMin(0.0f) {}

AIObjectPlugIn* AITemplateMobile::createPlugIn(AIObject* object, AITemplate*) {
    // Before a level declares its path-finding vehicles (and without the service) the world is one
    // area every mover walks straight through: there is no number to check against.
    const int vehicles = IAIPathfinding::instance != nullptr ? IAIPathfinding::instance->getNVehicles() : 0;
    // With 4 declared vehicles the numbers 0 to 3 pass, while 4 or the default -1 is reported. A
    // count of 0 skips the test altogether.
    if (vehicles > 0 && (vehicleNumber < 0 || vehicleNumber >= vehicles)) {
        // The name is wanted only for the report, and each step towards it may be missing; the
        // text then starts with an empty name.
        zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
        const zarn::world::IObjectTemplate* t = world != nullptr ? world->getTemplate() : nullptr;
        const std::string text = (t != nullptr ? t->getName() : std::string()) + " has invalid vehicle number " +
                                 std::to_string(vehicleNumber);
        reportAIAssertion("AIKnowledge/AITemplateMobile", 35,
                          "miVehicleNumber >= 0 && miVehicleNumber < IAIPathfinding::getInstance()->getNVehicles()",
                          text.c_str());
    }
    return makeObjectPlugIn<AIObjectMobile>(this, object);
}
AIObjectPlugIn* AITemplateUnit::createPlugIn(AIObject* object, AITemplate*) {
    return makeObjectPlugIn<AIObjectUnit>(this, object);
}
AIObjectPlugIn* AITemplateArmament::createPlugIn(AIObject* object, AITemplate*) {
    return makeObjectPlugIn<AIObjectArmament>(this, object);
}
// The parameters carry the same names as the fields: in each initialiser the outer name is the
// field and the one in brackets the parameter. All nineteen are floats, so two arguments swapped
// by a caller still compile.
AITemplateControlInfo::AITemplateControlInfo(float throttleSensitivity, float pitchSensitivity, float rollSensitivity,
                                             float yawSensitivity, float throttleLookAhead, float pitchLookAhead,
                                             float rollLookAhead, float yawLookAhead, float throttleScale,
                                             float pitchScale, float rollScale, float yawScale,
                                             float lookVerticalSensitivity, float lookHorizontalSensitivity,
                                             float lookVerticalLookAhead, float lookHorizontalLookAhead,
                                             float lookVerticalScale, float lookHorizontalScale,
                                             float maxSpeedBumpinessFallOff)
    : throttleSensitivity(throttleSensitivity), pitchSensitivity(pitchSensitivity), rollSensitivity(rollSensitivity),
      yawSensitivity(yawSensitivity), throttleLookAhead(throttleLookAhead), pitchLookAhead(pitchLookAhead),
      rollLookAhead(rollLookAhead), yawLookAhead(yawLookAhead), throttleScale(throttleScale), pitchScale(pitchScale),
      rollScale(rollScale), yawScale(yawScale), lookVerticalSensitivity(lookVerticalSensitivity),
      lookHorizontalSensitivity(lookHorizontalSensitivity), lookVerticalLookAhead(lookVerticalLookAhead),
      lookHorizontalLookAhead(lookHorizontalLookAhead), lookVerticalScale(lookVerticalScale),
      lookHorizontalScale(lookHorizontalScale), maxSpeedBumpinessFallOff(maxSpeedBumpinessFallOff) {}

// The six look values are passed as 0 and the bumpiness fall-off as 0.002, the same as its field
// default. The input numbers are not parameters and stay at none until they are set.
AITemplateControlInfo3d::AITemplateControlInfo3d(float throttleSensitivity, float pitchSensitivity,
                                                 float rollSensitivity, float yawSensitivity, float throttleLookAhead,
                                                 float pitchLookAhead, float rollLookAhead, float yawLookAhead,
                                                 float throttleScale, float pitchScale, float rollScale, float yawScale,
                                                 float maxClimbAngle, float maxRollAngle)
    : AITemplateControlInfo(throttleSensitivity, pitchSensitivity, rollSensitivity, yawSensitivity, throttleLookAhead,
                            pitchLookAhead, rollLookAhead, yawLookAhead, throttleScale, pitchScale, rollScale, yawScale,
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.002f),
      maxClimbAngle(maxClimbAngle), maxRollAngle(maxRollAngle) {}

AIObjectPlugIn* AITemplateControlInfo::createPlugIn(AIObject* object, AITemplate*) {
    return makeObjectPlugIn<AIObjectControlInfo>(this, object);
}
// This override is what gives aircraft their own object plug-in. Both control templates answer the
// same slot id, so a template holds one or the other, and getTemplateKind tells which.
AIObjectPlugIn* AITemplateControlInfo3d::createPlugIn(AIObject* object, AITemplate*) {
    return makeObjectPlugIn<AIObjectControlInfo3d>(this, object);
}

// The sizes are fixed here, so settings that appear or change later do not resize the tables.
// Without settings both stay empty, and the setters below then report instead of storing. A
// negative count is raised to 0, since its cast to size_t would ask for an enormous table.
AITemplateUnit::AITemplateUnit() {
    if (IAISettings* settings = IAISettings::instance) {
        mBattleStrengths.assign(static_cast<size_t>(std::max(0, settings->getNBattleStrengths())), 0);
        mStrategicStrengths.assign(static_cast<size_t>(std::max(0, settings->getNStrategicStrengths())), 0);
    }
}

// The tables take whatever sizes the caller passes, without consulting the AI settings.
AITemplateUnit::AITemplateUnit(uint32_t maxAmmo, std::vector<int> battleStrengths, std::vector<int> strategicStrengths,
                               int equipment)
    : equipmentType(equipment), mMaxAmmo(maxAmmo), mBattleStrengths(std::move(battleStrengths)),
      mStrategicStrengths(std::move(strategicStrengths)) {}

// Reading outside the table is silent, unlike writing, so callers may ask for any strength type
// without checking the table size first.
int AITemplateUnit::getBattleStrength(int index) const {
    return index >= 0 && static_cast<size_t>(index) < mBattleStrengths.size() ? mBattleStrengths[size_t(index)] : 0;
}

int AITemplateUnit::getStrategicStrength(int index) const {
    return index >= 0 && static_cast<size_t>(index) < mStrategicStrengths.size() ? mStrategicStrengths[size_t(index)]
                                                                                 : 0;
}

void AITemplateUnit::initFromObject(zarn::world::IObject* object) {
    // The sum must start from 0: the marker for an unknown load has all bits set, and adding 30
    // rounds to it would wrap round to 29. The strategic strengths are not cleared, as nothing in
    // the walk computes them.
    mMaxAmmo = 0;
    std::fill(mBattleStrengths.begin(), mBattleStrengths.end(), 0);
    traverseObjects(object);
}

void AITemplateUnit::traverseObjects(zarn::world::IObject* object) {
    if (object == nullptr || object->queryInterface(zarn::world::IID_IObject) == nullptr) return;
    auto* pco =
        static_cast<zarn::world::IPlayerControlObject*>(object->queryInterface(zarn::world::IID_IPlayerControlObject));
    // An object that is no player-control object returns before the flag is set, so a later object
    // can still fill the template.
    if (pco == nullptr || mInitiatedFromObject) return;
    // Set before the weapons are looked at, so a position without weapons also counts as the one
    // that was read.
    mInitiatedFromObject = true;
    for (zarn::world::IObject* carried : pco->getWeapons()) {
        auto* weapon =
            carried != nullptr ? static_cast<IWeapon*>(carried->queryComponent(IID_IWeapon, IID_IWeapon)) : nullptr;
        if (weapon == nullptr) continue;
        const int rounds = weapon->getAmmo();
        // An empty weapon adds neither rounds nor strength. A negative count stands for unlimited
        // rounds: it adds none to the sum, but its strengths still count. Weapons with 30, 0 and
        // -1 rounds thus give a load of 30 and the strengths of the first and third.
        if (rounds == 0) continue;
        if (rounds > 0) mMaxAmmo += static_cast<uint32_t>(rounds);
        const WeaponTemplate* weaponTemplate = weapon->getTemplate();
        // By this point the rounds are already added, so a weapon without a template still counts
        // towards the full load.
        if (weaponTemplate == nullptr) continue;
        // The result is the best of all weapons for each type, not a sum: {5, 0} and {2, 8} give
        // {5, 8}. A weapon template with a shorter table reads 0 for the missing types and so
        // lowers nothing.
        for (size_t i = 0; i < mBattleStrengths.size(); ++i)
            mBattleStrengths[i] = std::max(mBattleStrengths[i], weaponTemplate->getStrength(static_cast<int>(i)));
    }
}

void AITemplateUnit::setBattleStrength(int index, int value) {
    // An empty table is told apart from a bad index, because then every index would fail and the
    // message should name the real cause.
    if (mBattleStrengths.empty()) {
        reportAIAssertion("Fendral/AIKnowledge/AITemplateUnit", 87, "maiBattleStrengths != 0",
                          "You must set number of battle strengths first");
        return;
    }
    writeEntry(mBattleStrengths, index, value, "AITemplatePlugIn.setBattleStrength");
}

void AITemplateUnit::setStrategicStrength(int index, int value) {
    if (mStrategicStrengths.empty()) {
        reportAIAssertion("Fendral/AIKnowledge/AITemplateUnit", 95, "maiStrategicStrengths != 0",
                          "You must set number of strategic strengths first");
        return;
    }
    writeEntry(mStrategicStrengths, index, value, "AITemplatePlugIn.setStrategicStrength");
}

AITemplate::AITemplate(const std::string& name) : mName(name) {}

// A null plug-in or an id outside the slots is dropped without a report, and the template stays as
// it was.
void AITemplate::addPlugIn(std::shared_ptr<AITemplatePlugIn> plugIn) {
    if (plugIn == nullptr) return;
    // The id is read before the move below, which leaves the parameter empty.
    const int id = plugIn->getId();
    if (id < 0 || id >= AOKNumberOfKinds) return;
    mPlugIns[static_cast<size_t>(id)] = std::move(plugIn);
    // The bit follows the slot number: a unit plug-in, slot 3, sets 8, and together with cover,
    // slot 0, the flags are 9. No method clears a bit, which fits, since a slot can be refilled
    // but not emptied.
    mFlags |= 1u << id;
}

// The raw pointer is good only while some owner holds the plug-in; replacing the slot may destroy
// it. Code that keeps the plug-in should take sharedPlugIn instead.
AITemplatePlugIn* AITemplate::getPlugIn(int kind) const {
    return kind >= 0 && kind < AOKNumberOfKinds ? mPlugIns[static_cast<size_t>(kind)].get() : nullptr;
}

std::shared_ptr<AITemplatePlugIn> AITemplate::sharedPlugIn(int kind) const {
    return kind >= 0 && kind < AOKNumberOfKinds ? mPlugIns[static_cast<size_t>(kind)] : nullptr;
}

// The secondary flag is no parameter and stays false, so such a template makes primary objects
// until the flag is set.
AITemplate::AITemplate(int types, float degeneration, float allowedTimeDiff, float basicTemp, bool commonKnowledge,
                       const std::string& name)
    : types(types), degeneration(degeneration), allowedTimeDiff(allowedTimeDiff), basicTemp(basicTemp),
      commonKnowledge(commonKnowledge), mName(name) {}

IAIObject* AITemplate::createObject(int side, zarn::world::IObject* object) {
    // A template owned elsewhere than by a shared owner (one on the stack) is referred to only.
    std::shared_ptr<AITemplate> self = weak_from_this().lock();
    if (self == nullptr) self = std::shared_ptr<AITemplate>(std::shared_ptr<AITemplate>(), this);
    // The kind: secondary or primary, shared or real.
    AIObject* made = nullptr;
    // The casts give both arms of each conditional the common type AIObject*, as the concrete
    // classes do not convert to one another. Only one arm runs, so the shared pointer is moved
    // once.
    if (!secondary)
        made = commonKnowledge
                   ? static_cast<AIObject*>(new (std::nothrow) AIObjectPrimaryShared(std::move(self), side, object))
                   : new (std::nothrow) AIObjectPrimaryReal(std::move(self), side, object);
    else
        made = commonKnowledge
                   ? static_cast<AIObject*>(new (std::nothrow) AIObjectSecondaryShared(std::move(self), side, object))
                   : new (std::nothrow) AIObjectSecondaryReal(std::move(self), side, object);
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    for (int kind = 0; kind < AOKNumberOfKinds; ++kind) {
        AITemplatePlugIn* plugIn = mPlugIns[static_cast<size_t>(kind)].get();
        if (plugIn == nullptr) continue;
        // The object is complete but for its plug-ins here, and they arrive in slot order: while
        // the unit plug-in, slot 3, is being made, those of cover, physical and mobile have
        // already been added where the template has them.
        AIObjectPlugIn* objectPlugIn = plugIn->createPlugIn(made, this);
        if (objectPlugIn == nullptr) {
            reportAIAssertion("AIKnowledge/AITemplate", 73, "plugIn != __null", "Failed to create plugIn.");
            // One failed plug-in does not cost the object: it goes on without that capability, so
            // it can lack a plug-in whose bit is set in the template's flags.
            continue;
        }
        made->addPlugIn(objectPlugIn);
    }
    return made;
}

WeaponTemplate::WeaponTemplate(int strengths) : mStrengths(static_cast<size_t>(std::max(0, strengths)), 0) {}

IWeapon* WeaponTemplate::createWeapon(bool real, zarn::world::IObject* object) {
    const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    // The template's class decides the kind of weapon, so an object without a template gets none,
    // and without a report.
    if (t == nullptr) return nullptr;
    std::shared_ptr<WeaponTemplate> self = weak_from_this().lock();
    if (self == nullptr) self = std::shared_ptr<WeaponTemplate>(std::shared_ptr<WeaponTemplate>(), this);
    Weapon* weapon = nullptr;
    const uint32_t kind = t->getClassID();
    // The object is still being built when it asks for its weapon: the weapon finds it as fire-arm
    // or bundle at its first question.
    if (kind == zarn::world::CID_FireArmsTemplate || kind == zarn::world::CID_HandFireArmsTemplate)
        weapon = real ? static_cast<Weapon*>(new (std::nothrow) WeaponFireArmReal(std::move(self), object))
                      : new (std::nothrow) WeaponFireArmKnown(std::move(self), object);
    else if (kind == zarn::world::CID_FireArmsBundleTemplate)
        weapon = real ? static_cast<Weapon*>(new (std::nothrow) WeaponBundleReal(std::move(self), object))
                      : new (std::nothrow) WeaponBundleKnown(std::move(self), object);
    else
        return nullptr;
    // A failed allocation is reported and null goes back, the same answer as for an object that is
    // no weapon, so callers test for null in either case.
    if (weapon == nullptr) zarn::streamError() << "AI::Allocation failed";
    return weapon;
}

bool WeaponTemplate::init(float newDrag, float newGravityModifier, float newExitVelocity, int newProjectileMaterial,
                          int newAmmunition, int newFullAmmunition) {
    // The first weapon wins: later ones get false and leave the shared values alone, so weapons
    // already made do not see them change.
    if (initialised) return false;
    drag = newDrag;
    gravityModifier = newGravityModifier;
    // A velocity given beforehand takes precedence: a template set to 800 keeps 800, while one
    // still at 0 takes the weapon's.
    if (exitVelocity == 0.0f) exitVelocity = newExitVelocity;
    projectileMaterial = newProjectileMaterial;
    ammunition = newAmmunition;
    fullAmmunition = newFullAmmunition;
    initialised = true;
    return true;
}

// The silent read, used when unit strengths are gathered; getStrengthAgainst is the one that
// reports a type outside the table.
int WeaponTemplate::getStrength(int type) const { return readEntry(mStrengths, type); }
int WeaponTemplate::strengthOutsideTable(int type) const {
    // The flag belongs to the template, not to the type, so after a warning about type 7 a later
    // read of type 9 is silent. It is mutable because the reading methods are const.
    if (!mReportedStrengthType) {
        mReportedStrengthType = true;
        zarn::streamWarning() << "Strength type " << type << " is outside the " << mStrengths.size()
                              << " strengths of a weapon template: it reads 0";
    }
    return 0;
}
void WeaponTemplate::setStrength(int type, int value) {
    writeEntry(mStrengths, type, value, "weaponTemplate.setStrength");
}

KitTemplate::KitTemplate(KitType type) : mType(type) {}

// Kit tables are fixed arrays, six battle and two strategic entries, so they cannot be empty and
// need no check like the one in AITemplateUnit.
int KitTemplate::getBattleStrength(int type) const { return readEntry(mBattleStrengths, type); }
void KitTemplate::setBattleStrength(int type, int value) {
    writeEntry(mBattleStrengths, type, value, "kitTemplate.setBattleStrength");
}
int KitTemplate::getStrategicStrength(int index) const { return readEntry(mStrategicStrengths, index); }
void KitTemplate::setStrategicStrength(int index, int value) {
    writeEntry(mStrategicStrengths, index, value, "kitTemplate.setStrategicStrength");
}

void KitTemplate::initFromObject(IAIObject* aiObject) {
    // A null argument gives null here as well and ends in the report below, with an empty type
    // name.
    auto* object = dynamic_cast<AIObject*>(aiObject);
    const auto* unit =
        object != nullptr && object->isUnit() ? dynamic_cast<const AIObjectUnit*>(object->getPlugIn(AOKUnit)) : nullptr;
    if (unit == nullptr) {
        const std::string text =
            "Object with kit has no unit: " + (object != nullptr ? object->getObjectTypeName() : "");
        reportAIAssertion("AIKnowledge/KitTemplate", __LINE__, "aiObject->isUnit()", text.c_str());
        return;
    }
    // The flag is not tested here, so a second call copies again; holding back repeats is left to
    // the caller, through isFilled.
    const std::vector<int>& strengths = unit->getBattleStrengths();
    // The unit's table has as many entries as the AI settings or its maker gave it, the kit's
    // always six. A unit with four strengths leaves types 4 and 5 at 0, and entries past the sixth
    // are ignored. Values set earlier by setBattleStrength are overwritten.
    for (size_t i = 0; i < mBattleStrengths.size(); ++i) mBattleStrengths[i] = i < strengths.size() ? strengths[i] : 0;
    // Reached only after a successful copy, so a failed attempt leaves the kit open to be filled
    // by another soldier.
    mFilled = true;
}

}  // namespace vosk::qv::ai
