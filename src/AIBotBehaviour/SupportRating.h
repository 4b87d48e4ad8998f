#pragma once
// What the support behaviours share: the place of the bot's equipment, the candidate records with
// the parts a rating reads (a record without them is skipped), and the bot's spotted enemies.
#include <vector>

#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;

namespace support {

// The record of a handle, or null.
Information* recordOf(unsigned int handle);
// The bot's equipment record, or null.
Information* equipmentOf(Bot* bot);
float distanceBetween(const zarn::Pos3& a, const zarn::Pos3& b);
const IPIPhysical* physicalOf(const Information& record);
const IPIUnit* unitOf(const Information& record);
// The handles of the bot's spotted enemies, in the bot's order.
std::vector<unsigned int> spottedEnemies(Bot* bot);
float gameTime();
// num / den; for a denominator of 0 (a candidate where the bot stands, or with no health left) the
// largest finite value when num is above 0, else 0, so that no rating becomes infinite or no number.
float quotient(float num, float den);

// The candidates' values as a rating goes through them: their sum and the largest above 0, with the
// handle it came from (the earliest of equal ones).
struct Candidates {
    float total = 0.0f, best = 0.0f;
    unsigned int chosen = 0;
    bool found = false;
    void add(unsigned int handle, float value) {
        total += value;
        if (value > best) {
            best = value;
            chosen = handle;
            found = true;
        }
    }
};

}  // namespace support
}  // namespace vosk::qv::ai
