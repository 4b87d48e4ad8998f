#pragma once
// The name tags shown over players and vehicles: which other player the local player looks at, so
// that his tag fades in, and how far tags show. It keeps two distances (up to which tags show, and
// the length of the view ray that picks the player looked at) and writes two values of each player
// record: a visibility that grows while the player is looked at and decays otherwise, and a fade
// that only decays. The game layer implements the operations that walk the world
// (src/RERiruVodOrez/Program/Nametags.cpp). The server draws no tags and has no local player: it keeps
// the distances.
namespace vosk::zarn::fx {
class IFont;
}
namespace vosk::zarn::rend {
class IRenderView;
}

namespace vosk::qv {

class QVPlayer;

class Nametags {
public:
    Nametags(float nameTagDistance, float nameTagDistanceScope) {
        setNameTagDistance(nameTagDistance, nameTagDistanceScope);
    }

    // Both distances as given (the start-up layer limits them first) with their inverses.
    void setNameTagDistance(float nameTagDistance, float nameTagDistanceScope) {
        mInverseNameTagDistance = 1.0f / nameTagDistance;
        mNameTagDistance = nameTagDistance;
        mInverseNameTagDistanceScope = 1.0f / nameTagDistanceScope;
        mNameTagDistanceScope = nameTagDistanceScope;
    }
    float getNameTagDistance() const { return mNameTagDistance; }
    float getNameTagDistanceScope() const { return mNameTagDistanceScope; }
    float getInverseNameTagDistance() const { return mInverseNameTagDistance; }
    float getInverseNameTagDistanceScope() const { return mInverseNameTagDistanceScope; }
    void setShowAllVehicleTags(bool on) { mShowAllVehicleTags = on; }
    bool getShowAllVehicleTags() const { return mShowAllVehicleTags; }
    bool getUpdateDue() const { return mUpdateDue; }
    float getElapsedTime() const { return mElapsedTime; }

    // Nothing: there is no renderer to draw the tags with.
    void draw(QVPlayer* /*player*/, zarn::fx::IFont* /*font*/, zarn::rend::IRenderView* /*view*/) {}
    // While due: the elapsed time t gathered, every other player's fade loses 2t and his visibility
    // t / 10 (neither below 0), the player looked at gains, then the update is no longer due. Later
    // calls only gather time.
    void Update(float frameTime);
    // The first object on the view ray of the local player's render view (from one unit ahead of
    // the eye, the scope distance long) unless the terrain is nearer: the players in the soldier or
    // in the vehicle's occupied seats gain the elapsed time of visibility, at most 1.
    void getPlayerInScoop();

private:
    bool mShowAllVehicleTags = false;
    float mInverseNameTagDistance = 0.0f;
    float mNameTagDistance = 0.0f;
    float mInverseNameTagDistanceScope = 0.0f;
    float mNameTagDistanceScope = 0.0f;
    bool mUpdateDue = true;
    float mElapsedTime = 0.0f;
};

}  // namespace vosk::qv
