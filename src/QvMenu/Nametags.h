#pragma once
// The name tags shown over players and vehicles: how near a player must be for his name to show
// and how far the tags reach through a scope, and the developers' switch that shows the tags of
// every vehicle. The server draws no tags: the values are kept.
namespace vosk::qv {

class Nametags {
public:
    Nametags(float nameTagDistance, float nameTagDistanceScope)
        : mNameTagDistance(nameTagDistance), mNameTagDistanceScope(nameTagDistanceScope) {}

    void setNameTagDistance(float nameTagDistance, float nameTagDistanceScope) {
        mNameTagDistance = nameTagDistance;
        mNameTagDistanceScope = nameTagDistanceScope;
    }
    float getNameTagDistance() const { return mNameTagDistance; }
    float getNameTagDistanceScope() const { return mNameTagDistanceScope; }
    void setShowAllVehicleTags(bool on) { mShowAllVehicleTags = on; }
    bool getShowAllVehicleTags() const { return mShowAllVehicleTags; }

private:
    float mNameTagDistance;
    float mNameTagDistanceScope;
    bool mShowAllVehicleTags = false;
};

}  // namespace vosk::qv
