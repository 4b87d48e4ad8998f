#pragma once
// The client's own player as its ghost records tell it: the create-player event names the player's
// network id, and the records of that id are read by a real player record. Each change of its
// spawn group or kit, each change of its capture, attack and defence counts, and each change of its
// kills, deaths and score, is noted in arrival order.
#include <cstdint>
#include <string>
#include <vector>

#include "support/TestPlayerRecord.h"

namespace korrin_test {

class PlayerReader {
public:
    PlayerReader() = default;
    PlayerReader(const PlayerReader&) = delete;
    PlayerReader& operator=(const PlayerReader&) = delete;

    // The network id of the client's player; 0 (none) until the server creates it.
    void setNetworkId(uint16_t id) { mNetworkId = id; }
    // The state of one update record (`length` bits from the first byte's lowest bit on); records
    // of other ids are passed over.
    void read(uint16_t id, const unsigned char* state, uint32_t length);
    // " | player" and each noted state, "sg<spawn group>/k<kit>", then " | stats" and each noted
    // "c<captures>/a<attacks>/d<defences>", then " | tally" and each noted
    // "k<kills>/dead<deaths>/s<score>" of the round.
    std::string reportField() const;

private:
    PlayerRecord mPlayer;
    uint16_t mNetworkId = 0;
    std::vector<std::string> mStates;
    std::vector<std::string> mStats;
    std::vector<std::string> mTallies;
};

}  // namespace korrin_test
