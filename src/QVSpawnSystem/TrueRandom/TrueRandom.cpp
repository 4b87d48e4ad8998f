/*
 * Forwards each call unchanged to zarn::Chance and keeps no state here, so a change to seeding or
 * ranges belongs there and reaches its other users too.
 */
#include "QVSpawnSystem/TrueRandom/TrueRandom.h"

#include "Engine/Math/Chance.h"

namespace vosk {

void TrueRandom::init() { zarn::Chance::seed(); }
double TrueRandom::random() { return zarn::Chance::random(); }
bool TrueRandom::random(unsigned char* buffer, int count) { return zarn::Chance::bytes(buffer, count); }
int TrueRandom::between(int low, int high) { return zarn::Chance::between(low, high); }
float TrueRandom::between(float low, float high) { return zarn::Chance::between(low, high); }
bool TrueRandom::doIt(float probability) { return zarn::Chance::doIt(probability); }

}  // namespace vosk
