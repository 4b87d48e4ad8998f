#include "AI/AIModule.h"

#include <new>

#include "AI/AILODManager.h"
#include "AI/AISettings.h"
#include "AI/DummyObject.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/IObjectTemplateManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::qv::ai {

AISettings* aiSettings = nullptr;

std::list<zarn::ConsoleObject*>& aiCommandList() {
    static std::list<zarn::ConsoleObject*> list;
    return list;
}

namespace {

using zarn::ConsoleMethod;

// ---- "AI" -------------------------------------------------------------------------------------

zarn::SetConsoleClassDefaults sAIDefaults("AI", zarn::c_fullAccess);
ConsoleMethod<std::string()> sReset(aiCommandList(), "reset", &Module::reset);
ConsoleMethod<std::string()> sKill(aiCommandList(), "kill", &Module::kill);

// ---- "aiSettings" -----------------------------------------------------------------------------
// Setters act while the settings' write side exists, getters while their read side does.

bool hasSettingsModifier() { return IAISettingsModifier::instance != nullptr; }
bool hasSettings() { return IAISettings::instance != nullptr; }

IAISettingsModifier& modifier() { return *IAISettingsModifier::instance; }
IAISettings& settings() { return *IAISettings::instance; }

constexpr zarn::ConsoleBindingOptions kSet{.active = &hasSettingsModifier};
constexpr zarn::ConsoleBindingOptions kGet{.active = &hasSettings};

zarn::SetConsoleClassDefaults sSettingsDefaults("aiSettings", zarn::c_fullAccess);
ConsoleMethod<void(int)> sSetNVehiclesTypes(
    aiCommandList(), "setNVehiclesTypes", [](int n) { modifier().setNVehiclesTypes(n); }, kSet);
ConsoleMethod<void(int)> sSetMaxNBots(
    aiCommandList(), "setMaxNBots", [](int n) { modifier().setMaxNBots(n); }, kSet);
ConsoleMethod<void(int)> sSetNBehaviours(
    aiCommandList(), "setNBehaviours", [](int n) { modifier().setNBehaviours(n); }, kSet);
// The sizes are read as integers.
ConsoleMethod<void(int, int)> sSetWorldMapSize(
    aiCommandList(), "setWorldMapSize", [](int x, int z) { modifier().setWorldMapSize(float(x), float(z)); }, kSet);
ConsoleMethod<void(float)> sSetViewDistance(
    aiCommandList(), "setViewDistance", [](float d) { modifier().setViewDistance(d); }, kSet);
ConsoleMethod<void(float)> sSetStatsViewDistance(
    aiCommandList(), "setStatsViewDistance", [](float d) { modifier().setStatsViewDistance(d); }, kSet);
ConsoleMethod<void(int)> sSetInformationGridDimension(
    aiCommandList(), "setInformationGridDimension", [](int n) { modifier().setInformationGridDimension(n); }, kSet);
ConsoleMethod<int()> sGetInformationGridDimension(
    aiCommandList(), "getInformationGridDimension", [] { return settings().getInformationGridDimension(); }, kGet);
ConsoleMethod<float()> sGetViewDistance(
    aiCommandList(), "getViewDistance", [] { return settings().getViewDistance(); }, kGet);
ConsoleMethod<float()> sGetStatsViewDistance(
    aiCommandList(), "getStatsViewDistance", [] { return settings().getStatsViewDistance(); }, kGet);
ConsoleMethod<void(int, const std::string&)> sSetVehicle(
    aiCommandList(), "setVehicle", [](int v, const std::string& name) { modifier().setVehicle(v, name); }, kSet);
ConsoleMethod<std::string(int)> sGetVehicle(
    aiCommandList(), "getVehicle", [](int v) { return settings().getVehicle(v); }, kGet);
ConsoleMethod<void(int)> sSetNSides(aiCommandList(), "setNSides", [](int n) { modifier().setNSides(n); }, kSet);
ConsoleMethod<int()> sGetNSides(aiCommandList(), "getNSides", [] { return settings().getNSides(); }, kGet);
ConsoleMethod<void(float)> sSetBotSkill(
    aiCommandList(), "setBotSkill", [](float s) { modifier().setBotSkill(s); }, kSet);
ConsoleMethod<float()> sGetBotSkill(aiCommandList(), "getBotSkill", [] { return settings().getBotSkill(); }, kGet);
ConsoleMethod<int()> sGetNumberOfVehicleGroups(
    aiCommandList(), "getNumberOfVehicleGroups", [] { return settings().getNumberOfVehicleGroups(); }, kGet);
ConsoleMethod<int(int)> sGetVehicleGroup(
    aiCommandList(), "getVehicleGroup", [](int v) { return settings().getVehicleGroup(v); }, kGet);
ConsoleMethod<std::string(int)> sGetVehicleGroupName(
    aiCommandList(), "getVehicleGroupName", [](int g) { return settings().getVehicleGroupName(g); }, kGet);
ConsoleMethod<void(const std::string&)> sCreateVehicleGroup(
    aiCommandList(), "createVehicleGroup", [](const std::string& name) { modifier().createVehicleGroup(name); }, kSet);
ConsoleMethod<void(int, const std::string&)> sAddVehicleToVehicleGroup(
    aiCommandList(), "addVehicleToVehicleGroup",
    [](int v, const std::string& group) { modifier().addVehicleToVehicleGroup(v, group); }, kSet);
ConsoleMethod<float()> sGetSAIUpdateFrequency(
    aiCommandList(), "getSAIUpdateFrequency", [] { return settings().getSAIUpdateFrequency(); }, kGet);
ConsoleMethod<void(float)> sSetSAIUpdateFrequency(
    aiCommandList(), "setSAIUpdateFrequency", [](float f) { modifier().setSAIUpdateFrequency(f); }, kSet);
ConsoleMethod<void(bool)> sSetRespawnAllowed(
    aiCommandList(), "setRespawnAllowed", [](bool on) { modifier().setRespawnAllowed(on); }, kSet);
ConsoleMethod<bool()> sIsRespawnAllowed(
    aiCommandList(), "isRespawnAllowed", [] { return settings().isRespawnAllowed(); }, kGet);

}  // namespace

Module::Module() { create(); }

void Module::create() {
    if (aiSettings == nullptr) {
        aiSettings = new (std::nothrow) AISettings();
        if (aiSettings == nullptr) zarn::streamError() << "AI::Allocation failed";
    }
}

std::string Module::kill() {
    if (AILODManager::m_instance != nullptr) AILODManager::m_instance->reset();
    if (aiSettings != nullptr) static_cast<IAISettings*>(aiSettings)->reset();
    delete aiSettings;
    aiSettings = nullptr;
    return "AI shut down.";
}

std::string Module::reset() {
    kill();
    create();
    return "AI reseted.";
}

void Module::getClassList(std::vector<zarn::ClassRegInfo>& classes) {
    classes.push_back({CID_DummyObjectTemplate, "vosk.qv.ai.DummyObject", &DummyObjectTemplate::create});
}

bool Module::init() {
    zarn::mainConsoleObjects.registerConsoleObjects(aiCommandList());
    if (zarn::world::objectTemplateManager != nullptr)
        zarn::world::objectTemplateManager->registerTemplateClass(CID_DummyObjectTemplate, "DummyObject");
    return true;
}

// The bindings leave the registry again, so that a restart's init registers them once.
bool Module::close() {
    zarn::mainConsoleObjects.unregisterConsoleObjects(aiCommandList());
    return true;
}

}  // namespace vosk::qv::ai
