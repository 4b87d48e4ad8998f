/*
 * Keeps one behaviour count and one weights pointer for all bots, 0 and null until set.
 */
#include "AIBot/BotMain.h"

namespace vosk::qv::ai {

namespace {
unsigned char sBehaviourCount = 0;
float* sBasicWeights = nullptr;
}  // namespace

void BotMain::setNBehaviours(unsigned char count) { sBehaviourCount = count; }
unsigned char BotMain::getNBehaviours() { return sBehaviourCount; }
// Copies no floats, so the array must outlive its readers.
void BotMain::setBasicWeights(float* weights) { sBasicWeights = weights; }
float* BotMain::getBasicWeights() { return sBasicWeights; }

}  // namespace vosk::qv::ai
