#pragma once
// A side's view of strength: the battle statistics that every strategic object keeps per side (a
// weighted average of strengths and unit counts per combat strength type), the sums that the areas
// sample into, the grid predicate that picks the units, and the walk over a unit's parts.
#include <cstdint>

#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

// One entry per combat strength type (infantry to air) in every strength and type array.
inline constexpr int kStrengthTypes = 6;

class EnemyStatistics {
public:
    EnemyStatistics() = default;
    explicit EnemyStatistics(float weight) : mWeight(weight) {}

    // Each average moves towards the sample by weight / (count + weight); count stays. With count 0
    // the sample replaces the values.
    void sample(const float* strengths, const int* types) {
        const float n = float(mCount);
        const float keep = n / (n + mWeight), take = mWeight / (n + mWeight);
        for (int i = 0; i < kStrengthTypes; ++i) {
            mStrengths[i] = keep * mStrengths[i] + take * strengths[i];
            mTypes[i] = keep * mTypes[i] + take * float(types[i]);
        }
    }
    // The other's strengths, types and count; the weight stays.
    void copy(const EnemyStatistics& other) {
        for (int i = 0; i < kStrengthTypes; ++i) mStrengths[i] = other.mStrengths[i], mTypes[i] = other.mTypes[i];
        mCount = other.mCount;
    }
    // Entry by entry; the weight stays.
    void add(const EnemyStatistics& other) {
        for (int i = 0; i < kStrengthTypes; ++i) mStrengths[i] += other.mStrengths[i], mTypes[i] += other.mTypes[i];
        mCount += other.mCount;
    }
    // Strengths, types and count to 0; the weight stays.
    void clear() {
        for (int i = 0; i < kStrengthTypes; ++i) mStrengths[i] = mTypes[i] = 0.0f;
        mCount = 0;
    }

    float getWeight() const { return mWeight; }
    const float* getStrengths() const { return mStrengths; }
    const float* getTypes() const { return mTypes; }
    int getCount() const { return mCount; }
    void setCount(int count) { mCount = count; }

private:
    float mWeight = 1.0f;
    float mStrengths[kStrengthTypes] = {};
    float mTypes[kStrengthTypes] = {};
    int mCount = 0;
};

// Sums of samples: the values add up entry by entry, and the sample is counted at its index.
struct SampleHelper {
    static void addSample(const float* values, int index, float* sums, int* counts, int n) {
        for (int i = 0; i < n; ++i) sums[i] += values[i];
        counts[index] += 1;
    }
    static void clear(float* sums, int* counts, int n) {
        for (int i = 0; i < n; ++i) sums[i] = 0.0f, counts[i] = 0;
    }
};

// Takes the records that carry the unit plug-in (plug-in flag 8).
class UnitPredicate final : public IAIInformationGridPredicate {
public:
    bool includeInformation(Information* information) const override { return isUnit(information); }
    static bool isUnit(const Information* information) {
        return information != nullptr && (information->getPlugInFlags() & (1u << IPTUnit)) != 0;
    }
};

// Hands `visit` the records, as the side knows them, of the secondary objects (seats, gun parts)
// of the record's object, one by one, until one is missing, its record is gone, or `visit`
// answers false.
template <class Visit>
void forEachSecondaryRecord(const Information& record, int side, Visit&& visit) {
    // Only a primary with parts has any (the walk of any other object ends at once).
    const AIObject* object = record.getAIObject();
    if (object == nullptr || !object->hasSecondaryPosition()) return;
    int iterator = record.getFirstSecondaryObjectIterator();
    for (;;) {
        const uint32_t handle = record.getSecondaryObject(iterator, side);
        Information* part = iterator < 0 ? nullptr : informationOf(handle);
        if (part == nullptr || !visit(*part)) return;
    }
}

}  // namespace vosk::qv::ai
