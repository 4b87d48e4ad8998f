/*
 * Feeds the records of one network id to a real player record and then notes three texts taken
 * from its getters. Because the player record persists between calls, each text shows its whole
 * current state, not just what the last record carried.
 */
#include "PlayerReader.h"

#include "Engine/IoNetwork/BitStream.h"

namespace korrin_test {

void PlayerReader::read(uint16_t id, const unsigned char* state, uint32_t length) {
    // Id 0 means that no player is known yet, so a record with id 0 is passed over too.
    if (mNetworkId == 0 || id != mNetworkId) return;
    const std::vector<unsigned char> bytes(state, state + (length + 7) / 8);
    vosk::zarn::io::BitStream stream(static_cast<uint32_t>(bytes.size()));
    if (!stream.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()))) return;
    mPlayer.setNetUpdate(stream, 0.0f, false, nullptr);
    const std::string noted = "sg" + std::to_string(mPlayer.getSpawnGroup()) + "/k" + std::to_string(mPlayer.getKit());
    // Only the last entry is compared, so a return to an earlier state is noted again: kits 1, 1,
    // 2, 1 give three entries.
    if (mStates.empty() || mStates.back() != noted) mStates.push_back(noted);
    const std::string counted = "c" + std::to_string(mPlayer.getCaptures()) + "/a" +
                                std::to_string(mPlayer.getAttacks()) + "/d" + std::to_string(mPlayer.getDefences());
    if (mStats.empty() || mStats.back() != counted) mStats.push_back(counted);
    const std::string tally = "k" + std::to_string(mPlayer.getKills()) + "/dead" + std::to_string(mPlayer.getDeaths()) +
                              "/s" + std::to_string(mPlayer.getScore());
    if (mTallies.empty() || mTallies.back() != tally) mTallies.push_back(tally);
}

std::string PlayerReader::reportField() const {
    std::string field = " | player";
    for (const std::string& state : mStates) field += " " + state;
    field += " | stats";
    for (const std::string& counts : mStats) field += " " + counts;
    field += " | tally";
    for (const std::string& tally : mTallies) field += " " + tally;
    return field;
}

}  // namespace korrin_test
