// The supply depot template's seven commands and the sonar template's two, in their registration
// order, each on the active template while it is of its kind.
#include <string>

#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/SonarObject.h"
#include "WorldObjTemplQV/SupplyDepot.h"

namespace vosk::zarn::world {

// The two lists must stay above the command objects: statics in one translation unit are
// constructed in order of definition, and each command below is handed one of these lists while it
// is being constructed.
GameBindingList supplyDepotTemplateCommands;
GameBindingList sonarObjectTemplateCommands;

namespace {

using Depot = SupplyDepotTemplate;
constexpr uint32_t kDepot = CID_SupplyDepotTemplate;
using OnDepot = TemplateCommandsOf<Depot, kDepot>;
using OnSonar = TemplateCommandsOf<SonarObjectTemplate, CID_SonarObjectTemplate>;
GameBindingList& depotRun = supplyDepotTemplateCommands;

Depot* activeDepot() { return activeTemplateOf<Depot, kDepot>(); }

SetConsoleClassDefaults sSupplyDepotTemplateDefaults("ObjectTemplate", c_fullAccess);

// ---- Supply depot ----
ConsoleProperty<float> sDepotRadius =
    OnDepot::property<float, &Depot::getRadius, &Depot::setRadius>(depotRun, "radius");
// Team 0, the default, serves everyone: SupplyDepot::teamServed accepts any team when the depot's
// own is 0, otherwise only an equal one, so a depot of team 2 turns away team 1.
ConsoleProperty<int> sDepotTeam = OnDepot::property<int, &Depot::getTeam, &Depot::setTeam>(depotRun, "team");
ConsoleMethod<void(int, int, float, float)> sAddAmmoType(
    depotRun, "addAmmoType",
    [](int type, int maxStored, float perSec, float restored) {
        // The two rates are both floats, so swapping them would still compile; keep the order
        // amount handed out, then amount restored.
        if (Depot* t = activeDepot()) t->addAmmoType(type, maxStored, perSec, restored);
    },
    kOnTemplateOf<kDepot>);
// The script form writes the vehicle names back: a text that could not read back is refused.
ConsoleMethod<void(std::string, int, float, float)> sAddVehicleType(
    depotRun, "addVehicleType",
    [](std::string name, int maxStored, float repairAmount, float restored) {
        // Names are matched to template ids only when a depot is constructed, so an unknown name
        // raises no error here and ends up as id -1 in that depot.
        if (Depot* t = activeDepot()) t->addVehicleType(name, maxStored, repairAmount, restored);
    },
    kOnTemplateOfScriptText<kDepot>);
ConsoleMethod<void(int, float, float)> sSetHealth(
    depotRun, "setHealth",
    [](int maxStored, float healPerSec, float restored) {
        // Health has single fields instead of parallel lists. The store stays unlimited until this
        // command sets a finite one.
        if (Depot* t = activeDepot()) t->setHealth(maxStored, healPerSec, restored);
    },
    kOnTemplateOf<kDepot>);
// Starts off, whereas workOnSoldiers starts on.
ConsoleProperty<bool> sWorkOnVehicles =
    OnDepot::property<bool, &Depot::getWorkOnVehicles, &Depot::setWorkOnVehicles>(depotRun, "workOnVehicles");
ConsoleProperty<bool> sWorkOnSoldiers =
    OnDepot::property<bool, &Depot::getWorkOnSoldiers, &Depot::setWorkOnSoldiers>(depotRun, "workOnSoldiers");

// ---- Sonar ----
ConsoleProperty<float> sDetectionRadius =
    OnSonar::property<float, &SonarObjectTemplate::getDetectionRadius, &SonarObjectTemplate::setDetectionRadius>(
        sonarObjectTemplateCommands, "detectionRadius");
ConsoleProperty<bool> sScanForEnemySonars =
    OnSonar::property<bool, &SonarObjectTemplate::getScanForEnemySonars, &SonarObjectTemplate::setScanForEnemySonars>(
        sonarObjectTemplateCommands, "scanForEnemySonars");

}  // namespace

}  // namespace vosk::zarn::world
