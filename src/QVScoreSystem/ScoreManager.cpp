/*
 * Books score events for players and their teams, holds the round's winner, and replicates these
 * values over the network. On the sending side updateStateMask stores a snapshot and marks what
 * differs from the previous one, then getNetUpdate writes the marked values. On the receiving side
 * setNetUpdate reads them into the snapshot history and applyValues copies the marked ones into
 * the live state. Both ends must agree on the bit order, and init has to make the snapshot ring
 * first.
 */
#include "QVScoreSystem/ScoreManager.h"

#include <bit>
#include <new>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::zarn::world {

namespace {

// Score events and a new winner are taken only while a round is on.
bool roundIsOver() {
    // Without a game object the round counts as running, so events are still booked.
    if (currentGame == nullptr) return false;
    const int32_t status = currentGame->getGameStatus();
    return status == qv::GSEndGame || status == qv::GSRestartServer;
}

// The bits a stream has left to write into: to its limit when it has one, else to its buffer's end.
uint64_t roomLeft(const io::BitStream& stream) {
    // A byte limit of 0 means there is none. The product is taken in 64 bits because 0x20000000
    // bytes times 8 would wrap to 0 in 32.
    const uint64_t limit = uint64_t(stream.getByteLimit() != 0 ? stream.getByteLimit() : stream.getBufferSize()) * 8;
    // The comparison keeps the unsigned subtraction from wrapping when the position is already
    // past the limit.
    return limit > stream.getWritePos() ? limit - stream.getWritePos() : 0;
}

// The nine replicated counters of a team, in mask-bit order.
int32_t* teamField(TeamScore& team, int field) {
    // This order is part of the network format: the position is the mask bit within a team.
    // applyValues also knows tickets by its position, 7, so a change here must be matched there.
    int32_t* fields[ScoreManager::kTeamFields] = {&team.deaths,   &team.kills,   &team.captures,
                                                  &team.defences, &team.attacks, &team.TKs,
                                                  &team.score,    &team.tickets, &team.wins};
    return fields[field];
}

}  // namespace

IBase* ScoreManager::create(uint32_t iid, IBase* outer) {
    if (outer != nullptr) return nullptr;
    bool fromPool = false;
    void* block = takeComponentBlock(sizeof(ScoreManager), fromPool);
    if (block == nullptr) return nullptr;
    auto* made = new (block) ScoreManager();
    // The origin of the block has to be remembered, since release must give it back the same way.
    made->mFromPool = fromPool;
    IBase* itf = made->queryInterface(iid);
    if (itf == nullptr) made->release();
    return itf;
}

int32_t ScoreManager::release() {
    const int32_t count = --mRefCount;
    if (count == 0) {
        // Copied out first because the member is gone once the destructor has run, while the
        // memory still has to be returned.
        const bool fromPool = mFromPool;
        this->~ScoreManager();
        giveComponentBlock(this, fromPool);
    }
    return count;
}

ScoreManager::~ScoreManager() { delete[] mSnapshots; }

IBase* ScoreManager::queryInterface(uint32_t iid) const {
    auto* self = const_cast<ScoreManager*>(this);
    // The object has more than one interface base, so the cast fixes which one is handed out;
    // IID_IBase and IID_IScoreManager give the same pointer.
    if (iid == IID_IBase || iid == IID_IScoreManager) return static_cast<IScoreManager*>(self);
    if (iid == io::IID_INetworkable) return static_cast<io::INetworkable*>(self);
    return nullptr;
}

void ScoreManager::scoreEvent(IGamePlayer* player, ScoreMsg msg) {
    if (player == nullptr || roundIsOver() || msg < SMCapture || msg > SMTeamKill) return;
    const int team = player->getTeam();
    if (team != 1 && team != 2) return;
    TeamScore& side = mTeams[team - 1];
    int points = 0;
    // Each case updates the player, the round counter and the running total together. The range
    // test above leaves the default only what the cases don't name, and that is booked as a team
    // kill.
    switch (msg) {
        case SMCapture: player->addCapture(), ++side.captures, ++side.totalCaptures, points = mCapture; break;
        case SMAttack: player->addAttack(), ++side.attacks, ++side.totalAttacks, points = mAttack; break;
        case SMDefence: player->addDefence(), ++side.defences, ++side.totalDefences, points = mDefence; break;
        case SMKill: player->addKill(), ++side.kills, ++side.totalKills, points = mKill; break;
        case SMDeath:
        case SMDeathByEnemy: player->addDeath(), ++side.deaths, ++side.totalDeaths, points = mDeath; break;
        default: player->addTK(), ++side.TKs, ++side.totalTKs, points = mTK; break;
    }
    // The same points go to the player, the team's round score and its total, so an event worth 2
    // adds 2 to all three.
    player->addScore(points);
    side.score += points;
    side.totalScore += points;
}

TeamScore* ScoreManager::getTeamScore(unsigned team) {
    if (team == 1 || team == 2) return &mTeams[team - 1];
    streamError() << "Incorrect team number " << team;
    return nullptr;
}

// Each accepted call with 1 or 2 adds a win, so call it once per round, and before the status
// changes to GSEndGame, after which it is ignored. A 0 records a draw without a win.
void ScoreManager::setWinner(uint8_t team) {
    if (roundIsOver()) return;
    mWinner = team;
    if (team == 1 || team == 2) ++mTeams[team - 1].wins;
}

// Not tied to the game status, so it also works after the round has ended.
void ScoreManager::reset() {
    for (TeamScore& team : mTeams) {
        team.deaths = team.kills = team.captures = team.defences = team.attacks = team.TKs = 0;
        team.setTickets(0);
        team.score = 0;
    }
    mVictoryType = 4;
    mWinner = 0;
}

// ---- replication ----------------------------------------------------------------------------------

bool ScoreManager::init(void*) {
    // A repeated call keeps the existing ring and its history. Without the ring updateStateMask
    // marks nothing and setNetUpdate reads nothing.
    if (mSnapshots != nullptr) return true;
    mSnapshots = new (std::nothrow) Snapshot[kSampleRingSize];
    return mSnapshots != nullptr;
}

ScoreManager::Snapshot ScoreManager::currentValues() const {
    Snapshot values;
    values.winner = mWinner;
    values.victoryType = mVictoryType;
    for (int t = 0; t < 2; ++t)
        for (int f = 0; f < kTeamFields; ++f) values.teams[t][f] = *teamField(const_cast<TeamScore&>(mTeams[t]), f);
    return values;
}

void ScoreManager::updateStateMask(unsigned int* mask) {
    if (mSnapshots == nullptr || mask == nullptr) return;
    // The previous entry must be bound before the index moves on. Bits are only added to the
    // caller's mask: a change in team 1's kills sets bit 1, one in team 2's tickets bit 9 + 7 =
    // 16.
    const Snapshot& before = mSnapshots[mNewestIndex];
    mNewestIndex = (mNewestIndex + 1) % kSampleRingSize;
    Snapshot& now = mSnapshots[mNewestIndex];
    now = currentValues();
    for (int t = 0; t < 2; ++t)
        for (int f = 0; f < kTeamFields; ++f)
            if (now.teams[t][f] != before.teams[t][f]) *mask |= 1u << (t * kTeamFields + f);
    if (now.winner != before.winner) *mask |= 1u << kWinnerBit;
    if (now.victoryType != before.victoryType) *mask |= 1u << kVictoryTypeBit;
}

bool ScoreManager::getNetUpdate(io::BitStream& stream, io::BaseLineData*, unsigned int mask, int) {
    const uint32_t start = stream.getWritePos();
    const uint32_t sent = mask & ((1u << kMaskBits) - 1);
    // Room is checked before the first write, so a refused update leaves the stream untouched.
    if (mask != 0 && roomLeft(stream) < kMaskBits + kValueBits * uint64_t(std::popcount(sent))) return false;
    // Uses the snapshot the mask was computed from, so live changes made since then wait for the
    // next comparison.
    const Snapshot values = mSnapshots != nullptr ? mSnapshots[mNewestIndex] : currentValues();
    stream.writeUInt(sent, kMaskBits);
    // Values follow the mask in rising bit order with no tags, so setNetUpdate must read them in
    // the same order and widths.
    for (uint32_t bit = 0; bit < 2 * kTeamFields; ++bit)
        if (sent & (1u << bit)) stream.writeSInt(values.teams[bit / kTeamFields][bit % kTeamFields], kValueBits);
    if (sent & (1u << kWinnerBit)) stream.writeSInt(values.winner, kByteBits);
    if (sent & (1u << kVictoryTypeBit)) stream.writeSInt(values.victoryType, kByteBits);
    return finishWrite(stream, start, m_bitsWrittenThisFrame);
}

void ScoreManager::setNetUpdate(io::BitStream& stream, float, bool resetHistory, io::BaseLineData*) {
    const uint32_t start = stream.getReadPos();
    if (mSnapshots == nullptr) return;  // never initialised: nothing to read into
    // A refused update leaves no entry in the history.
    ReceivedRecord<Snapshot> received(*this, mSnapshots, resetHistory);
    Snapshot& values = *received;
    // The mask is read only if it is there in full, since it decides how many values follow.
    if (uint64_t(stream.getBitSize()) < uint64_t(stream.getReadPos()) + kMaskBits) {
        stream.clearError();
        streamError() << "Failed to read mask";
        received.refuse();
        return;
    }
    const uint32_t mask = stream.readUInt(kMaskBits);
    for (uint32_t bit = 0; bit < 2 * kTeamFields; ++bit)
        if (mask & (1u << bit)) values.teams[bit / kTeamFields][bit % kTeamFields] = stream.readSInt(kValueBits);
    if (mask & (1u << kWinnerBit)) values.winner = uint8_t(stream.readSInt(kByteBits));
    if (mask & (1u << kVictoryTypeBit)) values.victoryType = uint8_t(stream.readSInt(kByteBits));
    // Counted before the error test, so the bits of a cut-off update are included.
    m_bitsReadThisFrame += int(stream.getReadPos() - start);
    if (stream.hasError()) {
        // A cut-off update is not taken: its values would arrive as zeros.
        streamError() << "read error";
        stream.clearError();
        received.refuse();
        return;
    }
    if (mask != 0) applyValues(values, mask);
}

void ScoreManager::applyValues(const Snapshot& values, uint32_t mask) {
    for (uint32_t bit = 0; bit < 2 * kTeamFields; ++bit) {
        if (!(mask & (1u << bit))) continue;
        TeamScore& team = mTeams[bit / kTeamFields];
        const int32_t value = values.teams[bit / kTeamFields][bit % kTeamFields];
        // Tickets pass through the setter, which stores a negative value as 0; the other counters
        // are taken as received.
        if (bit % kTeamFields == 7)
            team.setTickets(value);
        else
            *teamField(team, int(bit % kTeamFields)) = value;
    }
    // Assigned directly, because setWinner would add a win that already arrives in the wins
    // counter, and would refuse the value once the round is over.
    if (mask & (1u << kWinnerBit)) mWinner = values.winner;
    if (mask & (1u << kVictoryTypeBit)) mVictoryType = values.victoryType;
}

// Reading the count also clears it, so a second call before more traffic gives 0.
int ScoreManager::getBitsWrittenThisFrame() { return std::exchange(m_bitsWrittenThisFrame, 0); }
int ScoreManager::getBitsReadThisFrame() { return std::exchange(m_bitsReadThisFrame, 0); }

}  // namespace vosk::zarn::world
