#pragma once
// The write side of the AI's settings, through which the AI's settings scripts fill them.
#include <string>

#include "AI/BotLodLevel.h"
#include "AIBotActionPlan/BAPStatementType.h"
#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class BotBehaviour;
class BAPEntry;
class PlanGenerator;
class BotMoralAdmin;

class IAISettingsModifier {
public:
    IAISettingsModifier() {
        registerSingleton(instance, this, "AI/IAISettingsModifier", __LINE__, "!instance", "Singleton already created");
    }
    virtual ~IAISettingsModifier() { instance = nullptr; }
    IAISettingsModifier(const IAISettingsModifier&) = delete;
    IAISettingsModifier& operator=(const IAISettingsModifier&) = delete;

    virtual void setMaxNBots(int count) = 0;
    virtual void setNBehaviours(int count) = 0;
    // The settings own what is handed to them.
    virtual void addBehaviour(int vehicleType, int behaviourId, BotBehaviour* behaviour) = 0;
    virtual void setDefaultBehaviour(int vehicleType, int behaviourId) = 0;
    virtual void addInterpreterEntry(int vehicleType, BAPEntry* entry) = 0;
    virtual void addInterpreterEntry(int vehicleType, BotLodLevel lod, BAPEntry* entry) = 0;
    virtual void removeInterpreterEntry(int vehicleType, BotLodLevel lod, BAPEntry* entry) = 0;
    virtual void activateDefaultInterpreter(int vehicleType, BAPStatementType type, BotLodLevel lod) = 0;
    virtual void addGenerator(int vehicleType, int behaviourId, PlanGenerator* generator) = 0;
    virtual void setBasicBotWeights(float* weights) = 0;
    virtual void setWorldMapSize(float x, float z) = 0;
    virtual void setViewDistance(float distance) = 0;
    virtual void setStatsViewDistance(float distance) = 0;
    virtual void setInformationGridDimension(int dimension) = 0;
    virtual void setNSides(int sides) = 0;
    virtual void setBotSkill(float skill) = 0;
    virtual void setSAIUpdateFrequency(float frequency) = 0;
    // Side 1 or 2; the settings keep the pointer, not the array or the administration.
    virtual bool setStandardPersonality(float* weights, int side) = 0;
    virtual bool setStandardMoralAdmin(BotMoralAdmin* admin, int side) = 0;
    virtual void setRespawnAllowed(bool allowed) = 0;
    virtual void setNVehiclesTypes(int count) = 0;
    virtual void setVehicle(int vehicleType, std::string name) = 0;
    virtual void createVehicleGroup(const std::string& groupName) = 0;
    virtual void addVehicleToVehicleGroup(int vehicleType, std::string groupName) = 0;
    virtual bool reset() = 0;

    static IAISettingsModifier* getInstance() { return instance; }
    // The settings' write side; null while the settings do not exist.
    inline static IAISettingsModifier* instance = nullptr;
};

}  // namespace vosk::qv::ai
