#pragma once
// Makes a bot look around. Each of the eight compass quadrants is rated by how long the bot has
// not watched it (its sensing inertia, less while the bot fires or takes cover) and by the threats
// known there: fire coming in, enemies heard, enemies seen and lost from view, and attackers. The
// bot looks into the strongest quadrant (keeping its last one on a tie, else a random one of the
// tied), at the strongest threat there, or near the quadrant's centre the longer it has gone
// unwatched. Every bot has a marker record the behaviour moves to the threat it looks at; it is
// the behaviour's object for the bot. The urgency grows with the threats and the radio's spotting
// messages; the weight plays no part.
#include <list>
#include <vector>

#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPScout.h"

namespace vosk::qv::ai {

class InformationDummy;

class BBScout final : public BotBehaviour {
public:
    BBScout(unsigned char id, unsigned char priority, BBPScout* generator, std::list<unsigned char> bits,
            UrgeCurve* curve, float* inhibitors);
    ~BBScout() override;
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    // As the base, but the marker and the watch of the quadrants stay.
    void reset(Bot* bot) override;

    // What the behaviour keeps per bot between full ratings (by bot id; neutral values outside).
    float getScoutNeed(int botId) const;
    float getWatchTime(int botId) const;
    int getLastQuadrant(int botId) const;
    InformationDummy* getMarker(int botId) const;

private:
    float fail(Bot* bot);

    std::vector<float> mScoutNeed;
    std::vector<float> mLastCalculation;
    std::vector<float> mWatchTime;
    std::vector<int> mLastQuadrant;
    std::vector<InformationDummy*> mMarkers;
};

}  // namespace vosk::qv::ai
