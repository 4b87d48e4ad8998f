#pragma once
// The game's spawn-point manager: every spawn point and every spawn group of the level, the choice
// of a point inside a group, the registry of object spawners, dummies, debug lines and listings,
// and the replication of each group's side, activity and rough place to the clients.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {
class ISpawnPoint;
class IObjectSpawner;
}  // namespace vosk::zarn::world

namespace vosk::qv {

inline constexpr uint32_t CID_QVSpawnPointManager = 50312;

// A numbered set of spawn points of one side. The manager owns it; it does not know its own id.
class QVSpawnGroup {
public:
    // Whether players (bots with forAI) may spawn in the group now. On a client only the active
    // flag counts.
    bool getActive(bool forAI) const;
    // One of the group's points that are active for the kind of player and the group's team, each
    // with the same chance; null when none is.
    zarn::world::ISpawnPoint* getSpawnPoint(bool forAI) const;
    // The average position, recomputed first on a server when dirty.
    const zarn::Pos3& getPos();
    // The mean of the points' positions (0/0/0 without points); clears the dirty flag.
    void calcNewPos();
    // Appends (no duplicate test) and marks the position dirty.
    void addSpawnPoint(zarn::world::ISpawnPoint* point);
    // Removes the first occurrence, keeping the order; marks the position dirty.
    void removeSpawnPoint(const zarn::world::ISpawnPoint* point);

    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    // Stored as it is; the next recomputation replaces it.
    void setPos(const zarn::Pos3& position) { mPos = position; }
    void setIcon(const std::string& icon) { mIcon = icon; }
    const std::string& getIcon() const { return mIcon; }
    void setActive(bool on) { mActive = on; }
    bool getActiveFlag() const { return mActive; }
    void setEnableToChangeTeam(bool on) { mEnableToChangeTeam = on; }
    bool getEnableToChangeTeam() const { return mEnableToChangeTeam; }
    void setOnlyForAI(bool on) { mOnlyForAI = on; }
    bool getOnlyForAI() const { return mOnlyForAI; }
    void setOnlyForHuman(bool on) { mOnlyForHuman = on; }
    bool getOnlyForHuman() const { return mOnlyForHuman; }
    void makePosDirty() { mPosDirty = true; }
    bool getPosDirty() const { return mPosDirty; }
    const std::vector<zarn::world::ISpawnPoint*>& getSpawnPoints() const { return mSpawnPoints; }

private:
    int32_t mTeam = -1;
    zarn::Pos3 mPos{0, 0, 0};
    std::string mIcon;
    bool mActive = true;
    bool mEnableToChangeTeam = true;
    std::vector<zarn::world::ISpawnPoint*> mSpawnPoints;
    bool mPosDirty = true;
    bool mOnlyForAI = false;
    bool mOnlyForHuman = false;
};

class QVSpawnPointManager final : public zarn::world::ISpawnPointManager, public zarn::world::NetworkableBase {
public:
    // One group's replicated state.
    struct GroupEntry {
        int32_t team = 0;
        uint8_t active = 0;
        uint8_t x = 0;
        uint8_t z = 0;
    };
    // The groups a snapshot holds (one 32-bit change mask): the first ones in id order.
    static constexpr uint32_t kMaxReplicatedGroups = 32;
    struct Snapshot {
        GroupEntry groups[kMaxReplicatedGroups];
    };
    static constexpr uint32_t kBitsPerGroup = 21;
    static constexpr unsigned kMinimumBitSize = 40;
    struct DebugLine {
        zarn::Pos3 start;
        zarn::Pos3 end;
        uint32_t colour;
    };

    // The class factory: memory as networkable objects take it; null for an outer object.
    static zarn::IBase* create(uint32_t iid, zarn::IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    zarn::IBase* queryInterface(uint32_t iid) const override;

    // ---- ISpawnPointManager ----
    // Into the spawn-point list and the current group; false for null, for no world object and
    // when the current group does not exist.
    bool add(zarn::world::ISpawnPoint* point) override;
    // Out of its groups and out of the list (first occurrence); the point, or null when the list
    // did not hold it.
    zarn::world::ISpawnPoint* remove(const zarn::world::ISpawnPoint* point) override;
    // Destroys every group; the point list and the spawner registry stay.
    void removeAll() override;

    // ---- Groups ----
    // Creates the group when missing (reporting ids above 127) and makes it current.
    uint32_t setGroup(uint32_t id);
    uint32_t getGroup() const { return mCurrentGroup; }
    QVSpawnGroup* getGroupPtr();
    QVSpawnGroup* getSpawnGroup(int id);
    void removeGroup(int id);
    void makeAverageGroupPositionDirty(int id);
    // The ids of the groups of the team that have spawn points, ascending; rebuilt by every call.
    const std::vector<int>& getGroupsForTeam(int team);
    // Whether a group of another team with spawn points could still change its team.
    bool canTeamGetAnySpawnGroup(int team) const;
    const std::map<uint32_t, QVSpawnGroup>& getGroups() const { return mGroups; }
    const std::list<zarn::world::ISpawnPoint*>& getSpawnPoints() const { return mSpawnPoints; }

    // ---- Object spawners ----
    void addObjectSpawner(uint32_t id, zarn::world::IObjectSpawner* spawner);
    void removeObjectSpawner(zarn::world::IObjectSpawner* spawner);
    std::list<zarn::world::IObjectSpawner*>* getObjectSpawner(uint32_t id);
    std::map<uint32_t, std::list<zarn::world::IObjectSpawner*>>& getObjectSpawners() { return mObjectSpawners; }

    // ---- Display and debugging ----
    void showDummy(bool show);
    void showObjectSpawner(bool show);
    bool getShowDummy() const { return mShowDummy; }
    void setSPDummyGeometry(const std::string& name) { mSPDummyGeometry = name; }
    std::string getSPDummyGeometry() const { return mSPDummyGeometry; }
    void setOSDummyGeometry(const std::string& name) { mOSDummyGeometry = name; }
    std::string getOSDummyGeometry() const { return mOSDummyGeometry; }
    // Appends a line from every control point to each point of the group it owns.
    void createLines();
    // Nothing is drawn on the server.
    void renderLines() {}
    const std::vector<DebugLine>& getLines() const { return mLines; }
    bool getLinesCreated() const { return mLinesCreated; }
    // One line "id<object id>" per object.
    std::string listSpawnPoints() const;
    std::string listControlPoints() const;
    std::string listObjectSpawners() const;
    // False when a player-control object is among the root objects within the radius.
    bool isAreaClear(const zarn::Pos3& position, float radius) const;

    // ---- Replication ----
    bool init(void* object) override;
    void updateStateMask(unsigned int* mask) override;
    bool getNetUpdate(zarn::io::BitStream& stream, zarn::io::BaseLineData* baseline, unsigned int mask,
                      int precision) override;
    void setNetUpdate(zarn::io::BitStream& stream, float time, bool resetHistory,
                      zarn::io::BaseLineData* baseline) override;
    unsigned getMinimumBitSize() const override { return kMinimumBitSize; }
    // The bits all managers wrote (read) since the last call; the counter restarts at 0.
    static int getBitsWrittenThisFrame();
    static int getBitsReadThisFrame();
    // The snapshot ring, null before init.
    const Snapshot* getSnapshots() const { return mSnapshots; }
    // A position on one axis as one byte of the terrain's size on that axis: 0 below 0, 255 beyond
    // the size, 0 without a size.
    static uint8_t quantise(float value, float size);

private:
    friend zarn::IBase* zarn::world::createNetworkable<QVSpawnPointManager>(uint32_t, zarn::IBase*);
    QVSpawnPointManager() = default;
    ~QVSpawnPointManager();
    // The groups that travel: at most the first 32 in id order.
    uint32_t replicatedGroupCount() const;
    void fillSnapshot(Snapshot& snapshot);

    int32_t mRefCount = 1;
    std::list<zarn::world::ISpawnPoint*> mSpawnPoints;
    std::map<uint32_t, std::list<zarn::world::IObjectSpawner*>> mObjectSpawners;
    std::map<uint32_t, QVSpawnGroup> mGroups;
    uint32_t mCurrentGroup = 0;
    std::vector<int> mGroupsForTeam;
    bool mShowDummy = false;
    std::string mSPDummyGeometry = "soldier_spawn";
    std::string mOSDummyGeometry = "vehicle_spawn";
    std::vector<DebugLine> mLines;
    bool mLinesCreated = false;
    Snapshot* mSnapshots = nullptr;

    inline static int m_bitsWrittenThisFrame = 0;
    inline static int m_bitsReadThisFrame = 0;
};

// The world's spawn-point manager as the game's, or null when it is none.
QVSpawnPointManager* getQVSpawnPointManager();

}  // namespace vosk::qv
