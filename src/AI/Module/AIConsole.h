#pragma once
// The object behind the AI's script vocabulary. There is one a process: the AI module makes it at
// start-up and again on "AI.reset", and deletes it on "AI.kill". It owns the AI main object once
// "AI.init" has started the AI. It keeps the named behaviour-modifier sets (one float per
// behaviour id), which behaviours (as inhibitors) and the settings (as basic weights) hold by
// pointer; they go with the console's reset. It also keeps the moral administrators by name, which
// bots and the settings only point at: one administrator serves many bots and goes, once, with
// the console's reset.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AI/BotLodLevel.h"
#include "AIBotActionPlan/BAPStatementType.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
class IPlayer;
}  // namespace vosk::zarn::world

namespace vosk::qv::ai {

class BAPEntry;

class AIMain;
class Bot;
class BotMoralAdmin;

class AIConsole {
public:
    AIConsole();
    virtual ~AIConsole();
    AIConsole(const AIConsole&) = delete;
    AIConsole& operator=(const AIConsole&) = delete;

    static AIConsole* getInstance() { return m_instance; }
    // The AI main object behind the IAIMain singleton, or null.
    static AIMain* getActiveAIMain();
    // The console while the level is an AI level not in co-operative play; null otherwise.
    static AIConsole* getSinglePlayerInstance();
    // The bot manager's bot of the id (null for none); without a bot manager a warning "No active
    // botmanager" on every call and null.
    Bot* getBotFromId(int id);

    // The AI settings as text, a line each: the three counts, the world size, then per vehicle type
    // its name, "{" and its behaviours with whether a plan generator serves them.
    std::string showAISettings();
    // Makes the level-of-detail manager once ("LODManager created."); a second call keeps the one
    // there ("LODManager already created.").
    std::string createLODManager(float basicDistance, float speedFactor);
    // The strategic maps' fast threshold: set on both sides (side 1 checked, then side 2, nothing
    // set on a warning); read from side 1 (-1 on a warning).
    void setFastThreshold(float value);
    float getFastThreshold();
    // Where the first player's camera is and how it is turned (yaw, pitch, roll in degrees);
    // (0, 0, 0) without player, camera or camera object.
    zarn::Vec3 getRendCameraPosition();
    zarn::Vec3 getRendCameraRotation();
    // The angles of a camera transformation (rows right, up, forward), in degrees.
    static zarn::Vec3 cameraAngles(const zarn::Mat4& transformation);

    // Starts the AI once: makes the AI main object and initialises it ("Successfully initialized
    // AI"); a second call only warns "Error: AI already initialized". The number is not used.
    void init(int n);
    // Resets the AI main object when there is one; true.
    virtual bool reset();
    // An assertion report on request; nothing else happens.
    void debug();

    // Behaviour names and vehicle behaviours; each refusal warns and changes nothing.
    void setBehaviour(int id, const std::string& name);
    std::string getBehaviour(int id);
    void setVehicleDefaultBehaviour(const std::string& vehicle, const std::string& behaviour);
    void setVehicleBehaviour(const std::string& vehicle, const std::string& behaviour, const std::string& type,
                             const std::string& pattern, int priority, int mask, const std::string& curve,
                             const std::string& inhibitors);

    // Behaviour-modifier sets: a new set (all 0) becomes the active one; values go by behaviour name.
    void createBehaviourModifiers(const std::string& name);
    void setActiveBehaviourModifiers(const std::string& name);
    // "" while none is active.
    std::string getActiveBehaviourModifiers();
    float getBehaviourModifier(const std::string& behaviourName);
    void setBehaviourModifier(const std::string& behaviourName, float value);
    // The active set's values, a line "name = value" (six decimals) per behaviour id below the
    // number of behaviours and the set's length, each value found through the line's name; "" after
    // the warning while the count is unset or no set is active.
    std::string listBehaviourModifiers();
    // Hands the set to the settings as every bot's basic weights.
    void setBasicBotWeights(const std::string& name);
    // The array of a set, or null.
    float* findBehaviourModifiers(const std::string& name) const;

    // Orders to one bot (its index in the bot manager's list): a one-point move or flight, a patrol
    // of up to three points on the ground or in the air, a behaviour with a modifier set. Each
    // warns and changes nothing while the number of behaviours is unset or the id names no bot.
    void botMoveTo(float radius, const zarn::Pos3& position, int botId);
    void botFlyTo(int botId, float radius, float minHeightDiff, float minAltitude, const zarn::Pos3& position);
    void botSetWaypoints_Patrol(int botId, float radius, int count, const zarn::Pos3& first, const zarn::Pos3& second,
                                const zarn::Pos3& third);
    void botSetWaypoints_Patrol3d(int botId, float radius, int count, const zarn::Pos3& first, const zarn::Pos3& second,
                                  const zarn::Pos3& third);

    // The path-finding set-up of one search map (its flood's spawn points) and of one vehicle (its
    // search type's cost per level), after the checks of the service and of the id, each failure
    // with its warning.
    void botGiveOrder(int botId, const std::string& behaviour, const std::string& modifiers);

    // The level's strategic description (vehicle groups, categories, areas, their landing zones
    // and settings) as the script "AI/StrategicAreas.con" of the level's folder, which rebuilds it
    // through the same commands. False when the file could not be replaced or a remote request's
    // path leaves the game folder.
    bool saveAll();
    // The script text itself.
    static std::string strategicAreasScript();
    // The active area's unit lists, by vehicle type name: its group allowed, the type expelled, the
    // type a landing-zone user. An unknown name is reported and changes nothing.
    void addAllowedUnit(const std::string& name);
    void addExpelledUnit(const std::string& name);
    void addLandingZoneUnit(const std::string& name);
    // The active area allows the group of that name (one of the first 32 of the settings); it needs
    // no console.
    static void addAllowedVehicleGroup(const std::string& group);
    // Adds the named strategy to the side's strategic AI; warns and changes nothing without an AI
    // main object, a strategic AI of the side or a strategy of the name.
    void addSAIStrategy(int side, const std::string& name);

    // Turns a player the game made into a bot of the side with the moral administrator and the
    // personality (behaviour-modifier set) of those names, its player first entering the named
    // object as its vehicle ("NoEquipment": none). The new bot's id, or -1 after the warning of the
    // first check that fails (then nothing is changed): an AI, a side of 0 to 2, the number of
    // behaviours, the player, the object, the administrator, the personality, the bot manager.
    int addBot(const std::string& player, int side, const std::string& moralAdmin, const std::string& personality,
               const std::string& equipment);
    // The same without equipment: the bot enters play at its player's first spawn.
    int addUnspawnedBot(const std::string& player, int side, const std::string& moralAdmin,
                        const std::string& personality);
    // Re-initialises the bot of the id ("Successfully updated bot"); warns without an AI main
    // object, for an id that names no bot, and when the bot cannot be updated.
    void updateBot(int botId);
    // Kill the game players of bots; the bots keep their entries and ids. The answer says what
    // happened ("Bot <name> id: <id> has been killed.", "Failed to find bot with ...").
    std::string killBotName(const std::string& name);
    std::string killBotId(int botId);
    void killAllBots();
    // The developer's code words, each a debugging aid paid for with the local player's team's
    // tickets (one team kill of the local player per ticket lost); the answer as text. Without a
    // local player nothing changes.
    std::string code(const std::string& word);

    // The moral administrator registered under the name, or null. "default" is made the first time
    // it is asked for while the number of behaviours is set: one moral of one mode (probability
    // 1.0, a modifier of 1.0 per behaviour, taking orders) under the thresholds 0 and 1. The console
    // keeps it until its reset; bots and settings only point at it.
    BotMoralAdmin* getMoralAdminFromName(const std::string& name);
    // A side's standard personality (a behaviour-modifier set) and moral administrator for the bots
    // the game adds; an unknown name, or a side other than 1 and 2, warns and changes nothing.
    void setStandardPersonality(const std::string& name, int side);
    void setStandardMoralAdmin(const std::string& name, int side);
    // The interpreter entries by their names (case-sensitive), one object of each entry class made
    // with the console, in the table's order. Null for any other name.
    BAPEntry* getBAPEntryFromName(const std::string& name) const;
    using BAPEntryRow = std::pair<std::string, std::unique_ptr<BAPEntry>>;
    const std::vector<BAPEntryRow>& getBAPEntries() const { return m_bapEntries; }
    // Attach an entry of the table to a vehicle type's interpreter at a level (full without one)
    // and the levels below, detach it, or make a kind of statement acceptable without an entry.
    // An unknown entry or vehicle is warned of and changes nothing.
    void addInterpreterEntry(const std::string& vehicle, const std::string& entry);
    void addInterpreterEntry(const std::string& vehicle, const std::string& entry, BotLodLevel lod);
    void removeInterpreterEntry(const std::string& vehicle, const std::string& entry, BotLodLevel lod);
    void activateDefaultInterpreter(const std::string& vehicle, BAPStatementType type, BotLodLevel lod);

    // The one console; null when none exists.
    // The path-finding set-up: each checks that the service exists and that the numbers name its
    // search maps and vehicles, warns and does nothing (0 or "" for getters) otherwise, and then
    // passes the call on.
    void addSearchMap(const std::string& name, bool waterMap, float waterDepth, float maxSlope, float brush,
                      float clipHeight0, float clipHeight1, bool obstacles, unsigned minLevel, unsigned maxLevel);
    void clearMaps();
    void setNAStarResources(unsigned count);
    int getNAStarResources();
    int getNSearchMaps();
    int getNSearchTypes();
    int getNVehicles();
    std::string getVehicleName(unsigned vehicleId);
    std::string getVehicleLocalMapName(unsigned vehicleId);
    std::string getVehicleStrategicMapName(unsigned vehicleId);
    bool addSearchType(const std::string& name, unsigned mapIndex, unsigned level);
    void setMapSpawnPoints(unsigned mapIndex, const std::list<zarn::Vec2>& points);
    void setSmoothing(unsigned vehicleId, unsigned value);
    unsigned getSmoothing(unsigned vehicleId);
    void setSmoothingLevel(unsigned vehicleId, unsigned level);
    unsigned getSmoothingLevel(unsigned vehicleId);
    void setLocalLevelCost(unsigned vehicleId, const std::vector<unsigned>& costs);
    // The map files: the create and validate reports go to the debug channel, a load that
    // succeeded says so there.
    void createMaps(unsigned vehicleId);
    void createSearchMaps(unsigned vehicleId);
    void createSearchTypes(unsigned vehicleId);
    void createAllMaps();
    void createAllSearchMaps();
    void createAllSearchTypes();
    void validateMaps() const;
    void loadMaps();
    void loadSearchMaps();
    void loadSearchTypes();

    inline static AIConsole* m_instance = nullptr;

private:
    // What an add operation found for its bot.
    struct BotIngredients {
        AIMain* main = nullptr;
        zarn::world::IPlayer* player = nullptr;
        zarn::world::IObject* object = nullptr;
        BotMoralAdmin* admin = nullptr;
        float* personality = nullptr;
    };
    bool botIngredients(const std::string& player, int side, const std::string& moralAdmin,
                        const std::string& personality, const std::string* equipment, BotIngredients& found);

    // The bot of an order, or null after the warnings.
    Bot* orderedBot(int botId) const;

    // False (warned) while the number of behaviours is unset; the count otherwise.
    bool behaviourCountSet(int& count) const;
    // The id of a behaviour name in the active set, or -1 (warned).
    int activeModifierId(const std::string& behaviourName);

    // The entry and vehicle type of an interpreter command, or false after the warnings.
    bool interpreterTarget(const std::string& vehicle, const std::string& entry, int& vehicleType,
                           BAPEntry*& found) const;
    bool vehicleTarget(const std::string& vehicle, int& vehicleType) const;

    AIMain* m_aiMain = nullptr;
    // Appends a row of the entry table: one object of the entry class under the name.
    template <class Entry>
    void addBAPEntry(const char* name) {
        m_bapEntries.emplace_back(name, std::make_unique<Entry>());
    }
    // The entry table in its order; looked up by name only while scripts wire the interpreters.
    std::vector<BAPEntryRow> m_bapEntries;
    // A behaviour-modifier set: its values, as many as there were behaviours when it was made.
    struct BehaviourModifierSet {
        float* values = nullptr;
        int length = 0;
    };
    std::map<std::string, BehaviourModifierSet> m_behaviourModifiers;
    // "default" once it was asked for; owned here.
    std::map<std::string, BotMoralAdmin*> m_moralAdmins;
    std::map<std::string, BehaviourModifierSet>::iterator m_activeBehaviourModifiers = m_behaviourModifiers.end();
};

}  // namespace vosk::qv::ai
