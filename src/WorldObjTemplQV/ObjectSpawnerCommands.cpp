// The object spawner's commands, in their registration order: the six on the active object while
// its template is an object spawner template, then the nineteen settings on the active template
// while it is one.
#include <string>

#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/ObjectSpawnerTemplate.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::zarn::world {

// Defined ahead of the bindings because statics of one source file are constructed in order of
// definition, and each binding is handed one of these lists in its constructor.
GameBindingList objectSpawnerObjectCommands;
GameBindingList objectSpawnerTemplateCommands;

namespace {

constexpr uint32_t kSpawner = CID_ObjectSpawnerTemplate;

// ---- Object ----

ObjectSpawner* activeSpawner() { return activeObjectOf<ObjectSpawner, kSpawner>(); }
constexpr const ConsoleBindingOptions& kOnSpawner = kOnObjectOf<kSpawner>;
GameBindingList& objectRun = objectSpawnerObjectCommands;

// The bindings that follow name no class themselves, so this object has to come before them, and
// its ObjectTemplate counterpart between the two groups.
SetConsoleClassDefaults sSpawnerObjectDefaults("Object", c_fullAccess);
// Outside the pre-game status this changes the current team only: with start team 1, setTeam 2
// leaves the `team` property reading 1.
ConsoleMethod<void(int)> sSpawnerSetTeam(
    objectRun, "setTeam",
    [](int team) {
        if (ObjectSpawner* s = activeSpawner()) s->setTeam(team);
    },
    kOnSpawner);
// Reads the start team, not the current one, and writes both, even in mid-game, without touching
// the spawn timer.
ConsoleProperty<int> sSpawnerTeam(
    objectRun, "team",
    [] {
        const ObjectSpawner* s = activeSpawner();
        return s != nullptr ? s->getTeamOnStart() : 0;
    },
    [](int team) {
        if (ObjectSpawner* s = activeSpawner()) s->setTeamOnStart(unsigned(team));
    },
    kOnSpawner);
ConsoleMethod<void(bool)> sSpawnerSetActive(
    objectRun, "setActive",
    [](bool active) {
        if (ObjectSpawner* s = activeSpawner()) s->setActive(active);
    },
    kOnSpawner);
ConsoleMethod<void(int)> sSpawnerSetOSId(
    objectRun, "setOSId",
    [](int id) {
        if (ObjectSpawner* s = activeSpawner()) s->setOSId(id);
    },
    kOnSpawner);
ConsoleMethod<int()> sSpawnerGetOSId(
    objectRun, "getOSId",
    [] {
        const ObjectSpawner* s = activeSpawner();
        // The signed group id, so a spawner without a group shows -1; 0 is the answer when no
        // spawner is active.
        return s != nullptr ? s->getGroupId() : 0;
    },
    kOnSpawner);
ConsoleProperty<Vec3> sSpawnerSpawnOffset(
    objectRun, "spawnOffset",
    [] {
        const ObjectSpawner* s = activeSpawner();
        return s != nullptr ? s->getSpawnOffset() : Vec3(0.0f, 0.0f, 0.0f);
    },
    [](Vec3 offset) {
        if (ObjectSpawner* s = activeSpawner()) s->setSpawnOffset(offset);
    },
    kOnSpawner);

// ---- ObjectTemplate ----

using Spawner = ObjectSpawnerTemplate;
using OnSpawner = TemplateCommandsOf<Spawner, kSpawner>;
constexpr const ConsoleBindingOptions& kOnSpawnerTemplate = kOnTemplateOf<kSpawner>;
GameBindingList& templateRun = objectSpawnerTemplateCommands;

Spawner* activeSpawnerTemplate() { return activeTemplateOf<Spawner, kSpawner>(); }

// A U32 property of the active object spawner template.
template <uint32_t (Spawner::*Get)() const, void (Spawner::*Set)(uint32_t)>
ConsoleProperty<U32> unsignedProperty(const char* name) {
    // Get and Set are template parameters, so the lambdas need no capture. The result is built in
    // place in the static it initialises, without a copy.
    return ConsoleProperty<U32>(
        templateRun, name,
        [] {
            const Spawner* t = activeSpawnerTemplate();
            return U32(t != nullptr ? (t->*Get)() : 0u);
        },
        [](U32 value) {
            if (Spawner* t = activeSpawnerTemplate()) (t->*Set)(uint32_t(value));
        },
        kOnSpawnerTemplate);
}

SetConsoleClassDefaults sSpawnerTemplateDefaults("ObjectTemplate", c_fullAccess);
// The names are written back in the script form: a text that could not read back is refused.
ConsoleMethod<void(int, std::string)> sSetObjectTemplate(
    templateRun, "setObjectTemplate",
    [](int team, std::string name) {
        // A negative team wraps to a large key, -1 to 4294967295; the spawner's constructor casts
        // it back to int, so it matches a spawner whose team is -1.
        if (Spawner* t = activeSpawnerTemplate()) t->setObjectTemplate(uint32_t(team), name);
    },
    kOnTemplateOfScriptText<kSpawner>);
ConsoleMethod<void(float)> sSetSpawnDelay =
    OnSpawner::setter<float, &Spawner::setSpawnDelay>(templateRun, "setSpawnDelay");
ConsoleMethod<void(float)> sSpawnDelay = OnSpawner::setter<float, &Spawner::spawnDelay>(templateRun, "spawnDelay");
ConsoleProperty<bool> sSpawnDelayAtStart =
    OnSpawner::property<bool, &Spawner::getSpawnDelayAtStart, &Spawner::setSpawnDelayAtStart>(templateRun,
                                                                                              "spawnDelayAtStart");
ConsoleProperty<float> sSpawnerTimeToLive =
    OnSpawner::property<float, &Spawner::getTimeToLive, &Spawner::setTimeToLive>(templateRun, "timeToLive");
ConsoleProperty<float> sDistance =
    OnSpawner::property<float, &Spawner::getDistance, &Spawner::setDistance>(templateRun, "distance");
ConsoleProperty<U32> sSpawnerTemplateTeam = unsignedProperty<&Spawner::getTeam, &Spawner::setTeam>("team");
// Reading lists the names of all teams, while writing hands a single name to the overload that
// takes no team.
ConsoleProperty<std::string> sObjectTemplate(
    templateRun, "objectTemplate",
    [] {
        const Spawner* t = activeSpawnerTemplate();
        return t != nullptr ? t->getObjectTemplate() : std::string();
    },
    [](std::string name) {
        if (Spawner* t = activeSpawnerTemplate()) t->setObjectTemplate(name);
    },
    kOnTemplateOfScriptText<kSpawner>);
// -1 sets no limit, 0 keeps the frame update from spawning, and 3 ends it after three objects.
// Spawners read it at construction and in reset().
ConsoleProperty<int> sNrOfObjectToSpawn =
    OnSpawner::property<int, &Spawner::getNrOfObjectToSpawn, &Spawner::setNrOfObjectToSpawn>(templateRun,
                                                                                             "nrOfObjectToSpawn");
// How many objects a spawner keeps at a time. 0 gives it no slots, so its frame update never
// spawns.
ConsoleProperty<U32> sMaxNrOfObjectSpawned =
    unsignedProperty<&Spawner::getMaxNrOfObjectSpawned, &Spawner::setMaxNrOfObjectSpawned>("maxNrOfObjectSpawned");
// Serves two tests: an intact last object must be farther off than this for the delay to run, and
// its wreck is removed only when nearer than this.
ConsoleProperty<float> sSpawnerRadius =
    OnSpawner::property<float, &Spawner::getRadius, &Spawner::setRadius>(templateRun, "radius");
// Both delays are read from the template whenever a delay is computed, so a change reaches
// existing spawners with their next one.
ConsoleProperty<float> sMaxSpawnDelay =
    OnSpawner::property<float, &Spawner::getMaxSpawnDelay, &Spawner::setMaxSpawnDelay>(templateRun, "maxSpawnDelay");
ConsoleProperty<float> sMinSpawnDelay =
    OnSpawner::property<float, &Spawner::getMinSpawnDelay, &Spawner::setMinSpawnDelay>(templateRun, "minSpawnDelay");
// A value above 0 makes spawners wait for a button press once the delay is over; 0 lets them spawn
// unasked.
ConsoleProperty<float> sUseButtonRadius =
    OnSpawner::property<float, &Spawner::getUseButtonRadius, &Spawner::setUseButtonRadius>(templateRun,
                                                                                           "useButtonRadius");
// Looked up when a spawner is constructed, so a change reaches only spawners made later.
ConsoleProperty<std::string> sEffectOnSpawn =
    OnSpawner::property<std::string, &Spawner::getEffectOnSpawn, &Spawner::setEffectOnSpawn>(templateRun,
                                                                                             "effectOnSpawn");
ConsoleProperty<Vec3> sTemplateSpawnOffset =
    OnSpawner::property<Vec3, &Spawner::getSpawnOffset, &Spawner::setSpawnOffset>(templateRun, "spawnOffset");
ConsoleProperty<float> sDamageWhenLost =
    OnSpawner::property<float, &Spawner::getDamageWhenLost, &Spawner::setDamageWhenLost>(templateRun, "damageWhenLost");
// Read again after every spawn attempt, so existing spawners follow a change with their next
// object.
ConsoleProperty<bool> sHoldObject =
    OnSpawner::property<bool, &Spawner::getHoldObject, &Spawner::setHoldObject>(templateRun, "holdObject");
// When on, the made object takes the spawner's current team, which may differ from the template's.
ConsoleProperty<bool> sTeamOnVehicle =
    OnSpawner::property<bool, &Spawner::getTeamOnVehicle, &Spawner::setTeamOnVehicle>(templateRun, "teamOnVehicle");

}  // namespace

}  // namespace vosk::zarn::world
