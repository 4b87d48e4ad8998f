#pragma once
// Times a scope under a name while the engine profiler is on.
#include "Engine/Core/Profiler.h"

namespace vosk::zarn::geom {

class ProfileTimer {
public:
    ProfileTimer(unsigned int& id, const char* name) : mId(id), mTimed(profiler != nullptr && profiler->isEnabled()) {
        if (mTimed) profiler->startTimer(mId, name);
    }
    ~ProfileTimer() {
        if (mTimed && profiler != nullptr) profiler->stopTimer(mId);
    }
    ProfileTimer(const ProfileTimer&) = delete;
    ProfileTimer& operator=(const ProfileTimer&) = delete;

private:
    unsigned int& mId;
    bool mTimed;
};

}  // namespace vosk::zarn::geom
