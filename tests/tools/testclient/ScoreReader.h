#pragma once
// The score manager as a test client sees it: the server names the manager's network id at the end
// of the object database, and the ghost records of that id are read by a real score manager. Each
// change of the two teams' tickets or of the winner is noted in arrival order.
#include <cstdint>
#include <string>
#include <vector>

namespace vosk::zarn::world {
class ScoreManager;
}

namespace korrin_test {

class ScoreReader {
public:
    ScoreReader();
    ~ScoreReader();
    ScoreReader(const ScoreReader&) = delete;
    ScoreReader& operator=(const ScoreReader&) = delete;

    // The network id of the server's score manager; 0 (none) until the database names it.
    void setNetworkId(uint16_t id) { mNetworkId = id; }
    uint16_t networkId() const { return mNetworkId; }
    // The state of one update record of the manager (`length` bits from the first byte's lowest
    // bit on), read by the manager; records of other ids are passed over.
    void read(uint16_t id, const unsigned char* state, uint32_t length, double at = 0.0);
    // " | score" and each noted state, "<tickets 1>/<tickets 2>" with ":w<winner>" when the
    // winner is not 0.
    std::string reportField() const;
    // " | scoreat" and the seconds after connecting at which each noted state arrived.
    std::string timesField() const;

private:
    vosk::zarn::world::ScoreManager* mManager = nullptr;
    uint16_t mNetworkId = 0;
    std::vector<std::string> mStates;
    std::vector<double> mTimes;
};

}  // namespace korrin_test
