#pragma once
// A player record for the stream tests: an id and the action buffer its received actions go to.
#include <vector>

#include "Engine/Core/IBase.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "REZudizUruruz/ActionBuffer.h"

namespace korrintest {

class TestPlayer : public vosk::qv::QVPlayer, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    int getId() const override { return 1; }
    vosk::qv::ActionBuffer* getActionBuffer() override { return &buffer; }

    // The ticks of the buffered actions, oldest first.
    std::vector<int32_t> ticks() const {
        std::vector<int32_t> out;
        for (const vosk::qv::ActionBufferEntry& e : buffer.getActions()) out.push_back(e.action.tick);
        return out;
    }

    vosk::qv::ActionBuffer buffer;
};

}  // namespace korrintest
