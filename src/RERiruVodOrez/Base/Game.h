#pragma once
// The game base: the state the server game and the client game share, the default behaviour of
// the game interface and level loading.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Math/Matrix.h"
#include "RERiruVodOrez/IGame.h"

namespace vosk::zarn::io {
struct PlayerInput;
}
namespace vosk::zarn::geom {
class IVectorCollider;
}

namespace vosk::qv {

// The camera view mode of looking through a scout camera.
inline constexpr int kScoutCameraViewMode = 17;

// What became of a console line that a game client asked the server to run.
enum class RemoteCommandResult { Ran, Refused, WrongPassword };

// The level check is kept XOR-ed with this word, so that the plain value is never in memory.
inline constexpr uint32_t kLevelCheckMask = 0x5A3C96E1u;
// The level check of a level whose scripts did not set one.
inline constexpr uint32_t kLevelCheckUnset = 0xC0DE0F0Fu;

// Tests the ray from origin along vector against the collider placed by the transformation; on a
// hit the contact point goes to hitPosition (left alone on a miss).
bool vectorCollider(const zarn::Mat4& transformation, const zarn::geom::IVectorCollider* collider,
                    const zarn::Vec3& origin, const zarn::Vec3& vector, zarn::Vec3& hitPosition);

class Game : public IGame {
public:
    Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool init() override;
    bool load() override { return true; }
    // Loads a level: its scripts, the mod's object scripts, the game-mode script and the settings
    // of materials and scores, in that order. Always true.
    bool load(const std::string& levelPath, const std::string& gameStartup, const std::string& startupArgument);
    bool unload() override;
    bool close() override { return true; }

    // ---- Players, kits, teams and names ----
    // The concrete games make players; the base only reports the call. The operations on whole
    // records (getPlayer, setSpawnGroup, spawnTemplateName) come with the records (RecordGame).
    int createPlayer(const std::string&, int, zarn::rend::IRenderView*, const zarn::Pos3&, bool) override;
    void removePlayer(int) override {}
    void update(int, float) override;
    void addPlayerInput(int id, zarn::io::PlayerInput& input) override;
    void setTeamSkin(int team, const std::string& skin) override;
    std::string getTeamSkin(int team) override;
    void handleScore(QVPlayer*, zarn::world::ScoreMsg, QVPlayer*, int, int) override {}
    void placeScoutCamera(zarn::world::IObject* camera) override;
    void removeScoutCamera(zarn::world::IObject* camera) override;
    // Switches the local player's view back when it looks through the removed scout camera.
    void checkIfLocalPlayersArtCameraIsRemoved(int objectId);
    std::string listPlayers() const override;
    void toggleScoutCamera(uint32_t) override;
    bool killPlayer(int id) override { return getPlayer(id) != nullptr; }
    // Keeps a password of 1 to 8 characters, active, also in the admin settings; refuses any other
    // (or one the admin settings script could not hold) with a warning, changing nothing.
    bool enableRemoteAdmin(const std::string& password) override;
    // Inactive; the password stays.
    void disableRemoteAdmin() override;
    static constexpr size_t kMaxRemoteAdminPassword = 8;
    static constexpr size_t kMaxRemoteCommandLine = 63;  // the command field of the event holds 64 bytes
    // A client's remote command: while remote admin is active and the given password is its own
    // (compared in a time that depends on neither), the line runs on the remote console with the
    // checks of a remote user's paths, each "_" standing for a blank. No password reaches a line.
    RemoteCommandResult runRemoteCommand(const std::string& password, const std::string& commandLine);
    std::string listMaps() const override;
    void addFirstNameOnTeam(uint32_t team, std::string name) override;
    void addSecondNameOnTeam(uint32_t team, std::string name) override;
    std::string getRandomNameForTeam(uint32_t team) override;
    int32_t getNumberOfTickets(uint32_t team) override { return team == 1 || team == 2 ? m_tickets[team - 1] : 0; }
    int createAIPlayer(const std::string&, int, KitType, const zarn::Pos3&) override;
    int createUnspawnedAIPlayer(const std::string&, int) override;
    bool simulateFrame(float) override;
    bool updatePlayers();
    bool spawnPlayer(int id) override;
    void setKit(int team, int kit, const std::string& templateName) override;
    bool spawnPlayer(QVPlayer* player) override;
    void killPlayer(QVPlayer* player) override;
    void setSpawnAtCameraPosition(bool on) { m_spawnAtCameraPosition = on; }
    bool getSpawnAtCameraPosition() const { return m_spawnAtCameraPosition; }

    // ---- Objects and effects ----
    // The base game applies no collision damage: it reports the call.
    void handleCollisionForProjectile(zarn::world::IObject*, zarn::world::IObject*, const zarn::Vec3&,
                                      const zarn::Vec3&, const zarn::Vec3&, int, int) override;
    void handleCollision(zarn::world::IObject*, zarn::world::IObject*, const zarn::Vec3&, const zarn::Vec3&,
                         const zarn::Vec3&, int, int) override;
    void handleDropChild(zarn::world::IObject*) override {}
    // Hand the pickup or drop to the item.
    void handlePickup(zarn::world::IPlayerObject* item, zarn::world::IPlayer* player,
                      zarn::world::IPlayerObject* picker, bool) override;
    void handleDrop(zarn::world::IPlayerObject* item, zarn::world::IPlayer* player, zarn::world::IPlayerObject* dropper,
                    bool) override;
    bool spawnObject(const std::string& templateName, zarn::Pos3 position, zarn::Vec3 rotation) override;
    std::vector<zarn::world::IObject*>& spawnMultipleObjects(const zarn::world::IObjectTemplate*, int) override;
    zarn::world::IPlayerObject* spawnObject(const zarn::world::IObjectTemplate* objectTemplate, zarn::Pos3 position,
                                            zarn::Vec3 rotation) override;
    // The concrete games destroy objects; the base reports the call and returns false.
    bool destroyObject(zarn::world::IObject* object) override;
    zarn::world::IPlayerObject* playEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect,
                                           zarn::Vec3 direction) override;
    // playEffect; an effect bundle also gets the collision's angle and speed before its template
    // message.
    zarn::world::IPlayerObject* playCollisionEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect,
                                                    zarn::Vec3 direction, float angle, float speed);
    // The rotation rows of the three angles in degrees: x yaw, y pitch, z roll.
    static zarn::Mat4 rotationFromAngles(const zarn::Vec3& degrees);
    // Puts the object at the position with the rotation of the three angles: the rotation part of
    // its own (relative when parented) transformation is replaced, then its absolute transformation
    // is the rotation at the position.
    static void placeObject(zarn::world::IObject* object, const zarn::Pos3& position, const zarn::Vec3& degrees);

    // ---- Settings ----
    bool enterVehicle(QVPlayer*, zarn::world::IPlayerObject*, bool) override { return false; }
    bool exitVehicle(QVPlayer*) override { return false; }
    int32_t getGameStatus() override { return m_gameStatus; }
    void setGameStatus(int32_t status) override { m_gameStatus = status; }
    void setGamePlayMode(GamePlayMode mode) override { m_gamePlayMode = mode; }
    GamePlayMode getGamePlayMode() override { return m_gamePlayMode; }
    int32_t getNrOfPlayers() const { return m_nrOfPlayers; }
    std::list<zarn::world::IObject*>& getScoutCameraList() override { return m_scoutCameras; }
    std::map<int32_t, std::string>& getKits() override { return m_kits; }
    // The key of a team's kit in the kit map: the team times 256 plus the kit, wrapped to 32 bits
    // for teams and kits a script gives beyond that range.
    static int32_t kitKey(int team, int kit) {
        return static_cast<int32_t>(static_cast<uint32_t>(team) * 256u + static_cast<uint32_t>(kit));
    }
    void setDebugFreeCameraEnter(bool on) { m_debugFreeCameraEnter = on; }
    int32_t getCurrentInputIndex() override { return m_currentInputIndex; }
    void setTimeAllowedOutSideWorld(uint8_t seconds) override { m_timeAllowedOutSideWorld = seconds; }
    uint8_t getTimeAllowedOutSideWorld() override { return m_timeAllowedOutSideWorld; }
    void setIsAiLevel(bool on) override { m_isAiLevel = on; }
    bool getIsAiLevel() const override { return m_isAiLevel; }
    static void setEnableConFileCache(bool on) { m_enableConFileCache = on; }
    static bool getEnableConFileCache() { return m_enableConFileCache; }
    void setUseActiveCombatArea(bool on) override { m_useActiveCombatArea = on; }
    bool getUseActiveCombatArea() override { return m_useActiveCombatArea; }
    void setActiveCombatArea(float a, float b, float c, float d) override;
    void getActiveCombatArea(float* a, float* b, float* c, float* d) override;
    float getMaxNameTagDistance() override { return m_maxNameTagDistance; }
    float getMaxNameTagDistanceScoop() override { return m_maxNameTagDistanceScoop; }
    const std::string& getRemoteConsolePassword() override { return m_remoteConsolePassword; }
    bool getRemoteConsoleActive() override { return m_remoteConsoleActive; }
    void changeKit(QVPlayer*, uint8_t) override;
    void setRandomNames(bool on) override { m_randomNames = on; }
    bool getRandomNames() override { return m_randomNames; }
    int32_t getMinNrOfPlayers() override { return m_minNrOfPlayers; }
    bool getMinNrOfPlayersUsed() override { return m_minNrOfPlayersUsed; }
    void setMaxNrOfPlayers(int count) override { m_maxNrOfPlayers = count; }
    int32_t getMaxNrOfPlayers() override { return m_maxNrOfPlayers; }
    void setTimeLimit(uint32_t seconds) override { m_timeLimit = seconds; }
    uint32_t getTimeLimit() override { return m_timeLimit; }
    void setReconnectPassword(const std::string& text) override { m_reconnectPassword = text; }
    std::string getReconnectPassword() override { return m_reconnectPassword; }
    void setLevelCheck(uint32_t value) override { m_levelCheck = value ^ kLevelCheckMask; }
    uint32_t getLevelCheck() override { return m_levelCheck ^ kLevelCheckMask; }
    void serverSingleThreadedTick(float) override {}
    // ---- World updates ----
    // The object manager's tweaking objects and its objects of update-frequency type 0, then the
    // physics nodes.
    void updateWorld(float dt);
    // The grid's objects, then a new collision round of the response manager over the step.
    void updateWorldCollision(float dt);
    // Ticks the AI once it is set up and answers its action; false without it.
    bool updateAI(float dt);
    // The last part of a simulation step: the portal crossings, while the AI is set up.
    void updatePortals(float dt);

    // Runs every non-empty object script under the folder, in case-insensitive order of path.
    void loadAllConFiles(const std::string& folder);
    // The check value over the names of all loaded object templates.
    uint8_t checkAllConFiles();
    // Writes the level's "PreCache.con": one object of each template the network manager has seen;
    // true when the whole text was written.
    bool writePrecache();

    // The program's version: "v1.31", and with the product word, "KORRIN v1.31".
    static std::string getVersionNumber();
    static std::string getFullVersion();
    // The version text of any revision: its tens and units follow the minor number when not 0.
    static std::string versionNumber(int major, int minor, int revision);

protected:
    ~Game();

    struct CollisionParameters {
        float angle, speed;
    };
    // Creates and turns the effect object; with collision parameters, an effect bundle gets them.
    zarn::world::IPlayerObject* placeEffect(zarn::Pos3 position, const zarn::world::IObjectTemplate* effect,
                                            zarn::Vec3 direction, const CollisionParameters* collision);

    // The random numbers of the bot names: the system's rand().
    virtual int nextRandom();

    float m_savedFieldOfView = 0;
    int32_t m_viewedScoutCameraId = -1;
    int32_t m_savedCameraMode = 0;
    GamePlayMode m_gamePlayMode = GPM_CTF;
    int32_t m_nrOfPlayers = 0;
    int32_t m_nrOfAllPlayers = 0;
    int32_t m_maxNrOfPlayers = 0;
    int32_t m_nrOfLocalPlayersCreated = 0;
    std::map<int32_t, std::list<zarn::io::PlayerInput*>> m_playerInputs;
    std::map<int32_t, std::string> m_teamSkins;
    std::map<int32_t, std::string> m_kits;
    int32_t m_gameStatus = 0;  // a GameStatus: 1 to 4, never 5
    std::list<zarn::world::IObject*> m_scoutCameras;
    bool m_isAiLevel = false;
    bool m_spawnAtCameraPosition = false;
    bool m_debugFreeCameraEnter = false;
    int32_t m_currentInputIndex = 0;
    uint8_t m_timeAllowedOutSideWorld = 0;
    bool m_useActiveCombatArea = false;
    std::array<float, 4> m_activeCombatArea{};
    float m_maxNameTagDistance = 50.0f;
    float m_maxNameTagDistanceScoop = 300.0f;
    std::string m_remoteConsolePassword;
    bool m_remoteConsoleActive = false;
    std::array<std::vector<std::string>, 2> m_firstNames;
    std::array<std::vector<std::string>, 2> m_secondNames;
    bool m_randomNames = false;
    std::array<int32_t, 2> m_tickets{};
    int32_t m_minNrOfPlayers = 2;
    bool m_minNrOfPlayersUsed = false;
    std::vector<zarn::world::IObject*> m_spawnedObjects;
    uint32_t m_timeLimit = 0;
    std::string m_reconnectPassword;
    uint32_t m_levelCheck = kLevelCheckUnset ^ kLevelCheckMask;

    static inline bool m_enableConFileCache = true;
};

// The program's version text and its build number.
extern const char* const qvVersion;
inline constexpr unsigned int QVGameVersionNumber = 1310;

}  // namespace vosk::qv
