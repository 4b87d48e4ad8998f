#pragma once
// The read side of the AI's settings: every part of the AI reads its configuration here.
#include <string>

#include "AIUtils/AISingleton.h"

namespace vosk::qv::ai {

class BotBehaviour;
class PlanInterpreter;
class PlanGenerator;
class BotMoralAdmin;

class IAISettings {
public:
    IAISettings() {
        registerSingleton(instance, this, "AI/IAISettings", __LINE__, "!instance", "Singleton already created");
    }
    virtual ~IAISettings() { instance = nullptr; }
    IAISettings(const IAISettings&) = delete;
    IAISettings& operator=(const IAISettings&) = delete;

    // -1 while unset.
    virtual int getMaxNBots() const = 0;
    virtual int getNBehaviours() const = 0;
    // The AI's extent of the world; it warns when the engine's differs.
    virtual float getWorldMapSizeX() const = 0;
    virtual float getWorldMapSizeZ() const = 0;
    // Null when none was set, the pool does not exist or an id is out of range.
    virtual BotBehaviour* getBehaviour(int vehicleType, int behaviourId) const = 0;
    virtual BotBehaviour* getDefaultBehaviour(int vehicleType) const = 0;
    virtual PlanInterpreter* getPlanInterpreter(int vehicleType) const = 0;
    // The plan generator registered for the vehicle type and behaviour, or else the one of the
    // behaviour the vehicle type holds for the id; null when neither has one.
    virtual PlanGenerator* getPlanGenerator(int vehicleType, int behaviourId) const = 0;
    virtual float getViewDistance() const = 0;
    virtual float getStatsViewDistance() const = 0;
    virtual int getNBattleStrengths() = 0;
    virtual int getNStrategicStrengths() = 0;
    virtual int getInformationGridDimension() const = 0;
    virtual int getNSides() const = 0;
    virtual float getBotSkill() const = 0;
    virtual float getSAIUpdateFrequency() const = 0;
    virtual bool isRespawnAllowed() const = 0;
    virtual int getNVehiclesTypes() const = 0;
    // The vehicle type's name; warns and gives an empty text when there is none.
    virtual const std::string& getVehicle(int vehicleType) const = 0;
    // The vehicle type of a name; warns and gives -1 for an unknown one.
    virtual int getVehicle(const std::string& name) const = 0;
    virtual int getNumberOfVehicleGroups() const = 0;
    // -1 for a vehicle type without a group entry, or an unknown group name.
    virtual int getVehicleGroup(int vehicleType) const = 0;
    virtual int getVehicleGroup(const std::string& groupName) const = 0;
    // Empty for an unknown group.
    virtual const std::string& getVehicleGroupName(int groupId) const = 0;
    // Of side 1 or 2; null for any other side.
    virtual float* getStandardPersonality(int side) const = 0;
    virtual BotMoralAdmin* getStandardMoralAdmin(int side) const = 0;
    virtual bool hasActiveRenderer() const = 0;
    // Returns the settings to their empty state; true.
    virtual bool reset() = 0;
    // The 6 armour class values.
    virtual const float* getArmourClassValues() const = 0;
    // 0 outside the 6 classes.
    virtual float getArmourClassValue(int armourClass) const = 0;

    static IAISettings* getInstance() { return instance; }
    // The settings' read side; null while the settings do not exist.
    inline static IAISettings* instance = nullptr;
};

}  // namespace vosk::qv::ai
