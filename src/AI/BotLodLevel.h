#pragma once
// The levels of detail at which a bot is served, from full to none.
namespace vosk::qv::ai {

enum BotLodLevel { BLLFull = 0, BLLMedium = 1, BLLLight = 2, BLLNone = 3 };

}  // namespace vosk::qv::ai
