#pragma once
// The game server's profiler sections.
#include "Engine/Core/Profiler.h"

// Times the rest of the enclosing block as the profiler section `label` (a plain word) while the
// profiler is on; each call site keeps its own timer id.
#define VOSK_PROFILE_SECTION(label)                                                 \
    static unsigned int profileSectionId_##label = ::vosk::zarn::Profiler::NoTimer; \
    ::vosk::zarn::ScopedProfilerTimer profileSection_##label(profileSectionId_##label, #label)
