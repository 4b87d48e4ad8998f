#pragma once
// The game's player record as a test object: the real record, made to live on the stack or as a
// member. Releasing its last reference does not destroy it; its scope does.
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace korrin_test {

class PlayerRecord : public vosk::qv::QVPlayerRecord {
public:
    explicit PlayerRecord(int id = -1) { setId(id); }
    ~PlayerRecord() override = default;
    int32_t release() override { return --m_refCount; }
};

}  // namespace korrin_test
