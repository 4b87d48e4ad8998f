#pragma once
// The one store of the bot AI's configuration: how many bots there may be, the vehicle types the
// AI knows with their behaviours, plan generators and plan interpreters, vehicle groups, view
// distances, the bot skill, the sides with their standard personality and moral administration,
// and a few constants. The AI's settings scripts fill it through IAISettingsModifier; the AI
// reads it through IAISettings. It owns the behaviours, plan generators and plan interpreters it
// is given, and the AI radio that setMaxNBots makes.
#include <map>
#include <string>
#include <vector>

#include "AI/IAISettings.h"
#include "AI/IAISettingsModifier.h"

namespace vosk::qv::ai {

class BAPInterpreter;

class AISettings : public IAISettings, public IAISettingsModifier {
public:
    // The limits of the counts: bot ids and the bots' behaviour count are 8-bit.
    static constexpr int kMaxBots = 256;
    static constexpr int kMaxBehaviours = 255;
    static constexpr int kMaxVehicleTypes = 1024;
    // Sides index the two-entry tables of sides 1 and 2 (0: no sides).
    static constexpr int kMaxSides = 2;
    static constexpr int kArmourClassCount = 6;

    AISettings();
    ~AISettings() override;

    // Read side.
    int getMaxNBots() const override { return m_maxBotCount; }
    int getNBehaviours() const override { return m_behaviourCount; }
    float getWorldMapSizeX() const override;
    float getWorldMapSizeZ() const override;
    BotBehaviour* getBehaviour(int vehicleType, int behaviourId) const override;
    BotBehaviour* getDefaultBehaviour(int vehicleType) const override;
    PlanInterpreter* getPlanInterpreter(int vehicleType) const override;
    PlanGenerator* getPlanGenerator(int vehicleType, int behaviourId) const override;
    float getViewDistance() const override { return m_viewDistance; }
    float getStatsViewDistance() const override { return m_statsViewDistance; }
    int getNBattleStrengths() override { return 6; }
    int getNStrategicStrengths() override { return 2; }
    int getInformationGridDimension() const override { return m_informationGridDimension; }
    int getNSides() const override { return m_nSides; }
    float getBotSkill() const override { return m_botSkill; }
    float getSAIUpdateFrequency() const override { return m_saiUpdateFrequency; }
    bool isRespawnAllowed() const override { return m_respawnAllowed; }
    int getNVehiclesTypes() const override { return m_vehicleCount; }
    const std::string& getVehicle(int vehicleType) const override;
    int getVehicle(const std::string& name) const override;
    int getNumberOfVehicleGroups() const override { return int(m_vehicleGroupNames.size()); }
    int getVehicleGroup(int vehicleType) const override;
    int getVehicleGroup(const std::string& groupName) const override;
    const std::string& getVehicleGroupName(int groupId) const override;
    float* getStandardPersonality(int side) const override;
    BotMoralAdmin* getStandardMoralAdmin(int side) const override;
    // The dedicated server never renders.
    bool hasActiveRenderer() const override { return false; }
    bool reset() override;
    const float* getArmourClassValues() const override { return m_armourClassValues; }
    float getArmourClassValue(int armourClass) const override;

    // Write side.
    void setMaxNBots(int count) override;
    void setNBehaviours(int count) override;
    void addBehaviour(int vehicleType, int behaviourId, BotBehaviour* behaviour) override;
    void setDefaultBehaviour(int vehicleType, int behaviourId) override;
    void addInterpreterEntry(int vehicleType, BAPEntry* entry) override;
    void addInterpreterEntry(int vehicleType, BotLodLevel lod, BAPEntry* entry) override;
    void removeInterpreterEntry(int vehicleType, BotLodLevel lod, BAPEntry* entry) override;
    void activateDefaultInterpreter(int vehicleType, BAPStatementType type, BotLodLevel lod) override;
    void addGenerator(int vehicleType, int behaviourId, PlanGenerator* generator) override;
    void setBasicBotWeights(float* weights) override;
    void setWorldMapSize(float x, float z) override {
        m_worldMapSizeX = x;
        m_worldMapSizeZ = z;
    }
    void setViewDistance(float distance) override;
    void setStatsViewDistance(float distance) override { m_statsViewDistance = distance; }
    void setInformationGridDimension(int dimension) override { m_informationGridDimension = dimension; }
    void setNSides(int sides) override;
    void setBotSkill(float skill) override { m_botSkill = skill; }
    void setSAIUpdateFrequency(float frequency) override { m_saiUpdateFrequency = frequency; }
    bool setStandardPersonality(float* weights, int side) override;
    bool setStandardMoralAdmin(BotMoralAdmin* admin, int side) override;
    void setRespawnAllowed(bool allowed) override { m_respawnAllowed = allowed; }
    void setNVehiclesTypes(int count) override;
    void setVehicle(int vehicleType, std::string name) override;
    void createVehicleGroup(const std::string& groupName) override;
    void addVehicleToVehicleGroup(int vehicleType, std::string groupName) override;

private:
    // The checks of the pool fill operations, in order; false (reported) when one fails.
    bool checkPoolIndexes(int vehicleTypeId, int behaviourId) const;
    bool checkVehicleIndex(int vehicleTypeId) const;
    void prepareBehaviourPool();
    void preparePlanGeneratorPool();
    void prepareInterpreterPool();
    void releasePools();

    int m_maxBotCount = -1;
    int m_vehicleCount = -1;
    int m_behaviourCount = -1;
    float m_worldMapSizeX = 0.0f;
    float m_worldMapSizeZ = 0.0f;
    float m_viewDistance = 600.0f;
    float m_statsViewDistance = 512.0f;
    float m_botSkill = 0.75f;
    float m_saiUpdateFrequency = 35.0f;
    int m_informationGridDimension = 32;
    int m_nSides = 0;
    bool m_respawnAllowed = true;
    // Each pool exists once it was first used, sized by the counts of that moment.
    bool m_behaviourPoolMade = false;
    std::vector<std::vector<BotBehaviour*>> m_behaviourPool;
    std::vector<int> m_defaultBehaviours;
    bool m_planGeneratorPoolMade = false;
    std::vector<std::vector<PlanGenerator*>> m_planGeneratorPool;
    bool m_interpreterPoolMade = false;
    std::vector<BAPInterpreter*> m_planInterpreterPool;
    std::vector<std::string> m_vehicleNames;
    std::map<std::string, int> m_namesToVehicles;
    std::vector<std::string> m_vehicleGroupNames;
    std::map<std::string, int> m_namesToVehicleGroups;
    std::vector<int> m_vehicleGroups;
    BotMoralAdmin* m_standardMoralAdmins[2] = {nullptr, nullptr};
    float* m_standardPersonalities[2] = {nullptr, nullptr};
    std::string m_errorResult;
    float m_armourClassValues[kArmourClassCount] = {1.0f, 3.0f, 8.0f, 15.0f, 1.0f, 6.0f};
};

}  // namespace vosk::qv::ai
