#include "AIBot/WaypointList.h"

namespace vosk::qv::ai {

namespace {
float squaredHorizontal(const zarn::Pos3& a, const zarn::Pos3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

float WPAltitudeMoveTo::getUrgency(const zarn::Pos3& position, Bot*) {
    if (mError) return 0.0f;
    if (mRoute.empty()) {
        mFinished = true;
        return 0.0f;
    }
    const float r2 = mRadius * mRadius;
    const float h2 = mMinHeightDiff * mMinHeightDiff;
    const zarn::Pos3& point = mRoute.front();
    const float b = squaredHorizontal(position, point);
    const float dy = position.y - point.y;
    const float e = dy * dy;
    if (mRoute.size() == 1) return b < r2 && e < h2 ? (e + b) / (r2 + h2) : 1.0f;
    if ((b < r2 && e < h2) || b > mLastDistance) {
        mRoute.pop_front();
        mGoalChanged = true;
    }
    mLastDistance = b;
    return b < r2 && e > h2 ? (e + b) / (r2 + h2) : 1.0f;
}

bool WPAltitudeMoveTo::getGoalPoint(zarn::Pos3& goal) {
    if (mRoute.empty()) return false;
    goal = mRoute.front();
    return true;
}

float WPEmpty::getUrgency(const zarn::Pos3& position, Bot*) {
    mPosition = position;
    mGoalChanged = true;
    return 0.0f;
}

}  // namespace vosk::qv::ai
