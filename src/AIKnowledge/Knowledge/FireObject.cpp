#include "AIKnowledge/Knowledge/FireObject.h"

namespace vosk::qv::ai {

AI_POOL_DEFINE(FireObject, 64, MemoryPool::kNoLimit);

}  // namespace vosk::qv::ai
