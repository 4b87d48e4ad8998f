#pragma once
// An order for a bot: a factor per behaviour (owned by whoever made the order) and the ordered
// behaviour's id. The bot keeps only the pointer and the id.
namespace vosk::qv::ai {

struct BotOrder {
    float* factors = nullptr;
    unsigned char behaviour = 255;
};

}  // namespace vosk::qv::ai
