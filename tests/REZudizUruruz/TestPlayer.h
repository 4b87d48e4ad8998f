#pragma once
// A player record for the stream tests: an id and the action buffer its received actions go to.
#include <vector>

#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "support/TestPlayerRecord.h"

namespace korrintest {

class TestPlayer : public korrin_test::PlayerRecord {
public:
    explicit TestPlayer(int id = 1) : PlayerRecord(id) {}

    // The ticks of the buffered actions, oldest first.
    std::vector<int32_t> ticks() const {
        std::vector<int32_t> out;
        for (const vosk::qv::ActionBufferEntry& e : buffer.getActions()) out.push_back(e.action.tick);
        return out;
    }

    // The record's own queue.
    vosk::qv::ActionBuffer& buffer = *getActionBuffer();
};

}  // namespace korrintest
