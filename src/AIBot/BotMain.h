#pragma once
// What every bot shares: the number of behaviours each bot weighs and the basic weights of its
// behaviours (an array of one float per behaviour, not owned).
namespace vosk::qv::ai {

class BotMain {
public:
    static void setNBehaviours(unsigned char count);
    static unsigned char getNBehaviours();
    static void setBasicWeights(float* weights);
    static float* getBasicWeights();
};

}  // namespace vosk::qv::ai
