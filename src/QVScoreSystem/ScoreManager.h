#pragma once
// The score manager of the world: the points of each kind of score event, both teams' scores, the
// round's winner and victory type, and their replication to the clients as one networkable object.
#include <cstdint>

#include "QVScoreSystem/IScoreManager.h"
#include "engine/world-networkable/NetworkableBase.h"

namespace vosk::zarn::world {

class ScoreManager final : public IScoreManager, public NetworkableBase {
public:
    // The replicated values of one pass: the byte values and, per team, the nine counters of
    // kTeamFields in mask-bit order.
    static constexpr int kTeamFields = 9;
    struct Snapshot {
        uint8_t winner = 0;
        uint8_t victoryType = 0;
        int32_t teams[2][kTeamFields] = {};
    };
    static constexpr uint32_t kMaskBits = 20;
    static constexpr uint32_t kValueBits = 16;  // sign and 15 bits of magnitude
    static constexpr uint32_t kByteBits = 3;    // sign and 2 bits
    static constexpr uint32_t kWinnerBit = 18;
    static constexpr uint32_t kVictoryTypeBit = 19;
    static constexpr unsigned kMinimumBitSize = 40;

    // The class factory: memory as networkable objects take it; null for an outer object.
    static IBase* create(uint32_t iid, IBase* outer);

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    void scoreEvent(IGamePlayer* player, ScoreMsg msg) override;
    TeamScore* getTeamScore(unsigned team) override;
    void setDeath(int points) override { mDeath = points; }
    int getDeath() const override { return mDeath; }
    void setKill(int points) override { mKill = points; }
    int getKill() const override { return mKill; }
    void setCapture(int points) override { mCapture = points; }
    int getCapture() const override { return mCapture; }
    void setTK(int points) override { mTK = points; }
    int getTK() const override { return mTK; }
    void setAttack(int points) override { mAttack = points; }
    int getAttack() const override { return mAttack; }
    void setDefence(int points) override { mDefence = points; }
    int getDefence() const override { return mDefence; }
    void setWinner(uint8_t team) override;
    uint8_t getWinner() const override { return mWinner; }
    void setVictoryType(uint8_t type) override { mVictoryType = type; }
    uint8_t getVictoryType() const override { return mVictoryType; }
    void reset() override;

    // ---- the networkable part ----
    bool init(void* object) override;
    void updateStateMask(unsigned int* mask) override;
    bool getNetUpdate(io::BitStream& stream, io::BaseLineData* baseline, unsigned int mask, int precision) override;
    void setNetUpdate(io::BitStream& stream, float time, bool resetHistory, io::BaseLineData* baseline) override;
    unsigned getMinimumBitSize() const override { return kMinimumBitSize; }

    // The bits all score managers wrote (read) since the last call; the counter restarts at 0.
    static int getBitsWrittenThisFrame();
    static int getBitsReadThisFrame();

    // The replication history, null before init; the newest entry is the one sent or received last.
    const Snapshot* getSnapshots() const { return mSnapshots; }
    uint32_t getHistoryCount() const { return mSampleCount; }

private:
    ScoreManager() = default;
    ~ScoreManager();
    Snapshot currentValues() const;
    void applyValues(const Snapshot& values, uint32_t mask);

    int32_t mRefCount = 1;
    int mDeath = -1;
    int mKill = 3;
    int mTK = -3;
    int mCapture = 20;
    int mAttack = 5;
    int mDefence = 5;
    uint8_t mWinner = 0;
    uint8_t mVictoryType = 4;
    TeamScore mTeams[2];
    Snapshot* mSnapshots = nullptr;

    inline static int m_bitsWrittenThisFrame = 0;
    inline static int m_bitsReadThisFrame = 0;
};

}  // namespace vosk::zarn::world
