/*
 * Flies the operator's vehicle along a spline and measures the frame rate on the way. Control
 * points collect in a vector, buildSpline turns them into a spline with its own coherence object,
 * and start puts the distance and the figures back to their beginnings. Each update then samples
 * position and tangent, advances the distance and writes a new transformation to the vehicle.
 * Passing the end either starts the run again or ends it. An update has no effect without an
 * operator, a spline and a started run, so the points have to come before start.
 */
#include "Engine/ToolBenchmark/ToolBenchmark.h"

#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Io/File.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Io/Stream.h"
#include "Engine/Math/Matrix.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"

namespace vosk::zarn::tool {

IBase* ToolBenchmark::create(uint32_t iid, IBase* outer) { return createInstanceOf<ToolBenchmark>(iid, outer); }

IBase* ToolBenchmark::queryInterface(uint32_t iid) const {
    // The three ids share one pointer, the IToolBenchmark base; another id gives null. No
    // reference is added here.
    if (iid == IID_IBase || iid == IID_ITool || iid == IID_IToolBenchmark)
        return const_cast<IToolBenchmark*>(static_cast<const IToolBenchmark*>(this));
    return nullptr;
}

// Only the time step is passed on, so calling both this and update in one frame would advance the
// run twice.
void ToolBenchmark::updateInput(float dt, io::GameInput&, io::PlayerInput&, rend::IRenderView*) { update(dt); }

void ToolBenchmark::draw(fx::IFont*, rend::IRenderView*) {}

void ToolBenchmark::addSplinePoint(const Vec3& point) {
    streamInfo() << "addSplinePoint:" << point.x << "/" << point.y << "/" << point.z;
    mControlPoints.push_back(point);
    buildSpline();
}

void ToolBenchmark::buildSpline() {
    // The earlier spline stays in use below four points: after clearAllSplinePoints, three new
    // points still leave the old path in place and the fourth replaces it.
    if (mControlPoints.size() < 4) return;
    // The coherence object was made by the old spline, so it is destroyed before the next
    // assignment destroys that spline.
    mCoherence.reset();
    mSpline = std::make_unique<geom::BSpline>();
    mCoherence.reset(mSpline->createCoherence());
    if (!mSpline->constructFromCV(3, mControlPoints, 10, true)) streamError() << "buildSpline fails";
}

void ToolBenchmark::start(bool loop) {
    mLoop = loop;
    if (!mSpline) return;
    // A restart prints the current figures through stop and counts a loop. stop clears mRunning,
    // so the flag is set only after this block.
    if (mRunning) {
        stop();
        ++mLoopCount;
    }
    mRunning = true;
    mSpline->resetCoherence(mCoherence.get(), true);
    mDistance = mSpline->getMinParameter();
    // Best begins far below and worst far above an ordinary rate, so the first measured frame
    // replaces both: a dt of 0.02 makes each of them 50.
    mBestFps = kBestAtStart;
    mWorstFps = kWorstAtStart;
    mAverageFps = 0.0f;
}

// A run that passes its end without looping clears mRunning but prints nothing; its figures wait
// for this call.
void ToolBenchmark::stop() {
    mRunning = false;
    streamWarning() << "Average FPS: " << mAverageFps;
    streamWarning() << "Best FPS: " << mBestFps;
    streamWarning() << "Worst FPS: " << mWorstFps;
    streamWarning() << "Loop Count: " << mLoopCount;
}

void ToolBenchmark::update(float dt) {
    if (mOperator == nullptr || !mRunning || !mSpline) return;
    const Vec3 position = mSpline->evaluate(mDistance, mCoherence.get());
    const Vec3 direction = mSpline->tangent(mDistance, mCoherence.get());
    // The step follows the sampling, so the first frame shows the start of the path. Per-frame
    // mode adds mSpeed itself; otherwise speed 1 and a dt of 0.02 add 2 to the spline parameter.
    mDistance += mFpsDependentUpdate ? mSpeed : dt * mSpeed * 100.0f;
    // The frame whose step passes the end neither moves the vehicle nor enters the figures.
    if (mSpline->getMaxParameter() < mDistance) {
        if (mLoop)
            start(true);
        else
            mRunning = false;
        return;
    }

    world::IObject* object = mOperator->getVehicle();
    if (object == nullptr) return;
    // Facing along the path: forward the tangent, right the horizontal perpendicular (up x
    // forward), up forward x right; the fourth column stays as it was.
    Mat4 frame = object->getAbsoluteTransformation();
    const Vec3 forward = normalisedByEngineRule(direction);
    // A forward of (0, 0, 1) gives right (1, 0, 0) and up (0, 1, 0).
    const Vec3 right = normalisedByEngineRule(Vec3(forward.z, 0.0f, -forward.x));
    const Vec3 up = normalisedByEngineRule(crossProduct(forward, right));
    const Vec3 rows[4] = {right, up, forward, position};
    for (int r = 0; r < 4; ++r) {
        frame(r, 0) = rows[r].x;
        frame(r, 1) = rows[r].y;
        frame(r, 2) = rows[r].z;
    }
    object->setAbsoluteTransformation(frame);

    const float rate = 1.0f / dt;
    if (rate < mWorstFps) mWorstFps = rate;
    if (rate > mBestFps) mBestFps = rate;
    // A running average in which each new frame counts one half.
    mAverageFps = mAverageFps == 0.0f ? rate : (mAverageFps + rate) / 2.0f;
}

bool ToolBenchmark::makeScript(io::IStream* stream) const {
    if (mControlPoints.empty() || stream == nullptr) return false;
    std::ostringstream text;
    text << "toolBenchmark.setActive 1\n";
    for (const Vec3& p : mControlPoints)
        text << "toolBenchmark.addSplinePoint " << p.x << "/" << p.y << "/" << p.z << "\n";
    const std::string script = text.str();
    const uint32_t size = static_cast<uint32_t>(script.size());
    // Comparing the narrowed size with the full one rejects a text too long for 32 bits before
    // anything is written.
    return size == script.size() && stream->write(script.data(), size) == size;
}

bool ToolBenchmark::save(const std::string& path) const {
    // An empty path ends here, before a file is opened or created.
    if (mControlPoints.empty()) return false;
    // A remote user writes only inside the game folder; standard input and the server's own
    // scripts write where they name.
    if (!io::checkRemotePath("toolBenchmark.save", path)) return false;
    io::File file;
    if (!file.open(path, io::Create, io::Write, 0)) return false;
    const bool written = makeScript(file.getStream());
    // close stands first so that it runs even after a failed write; a failed close makes the save
    // fail too.
    return file.close() && written;
}

}  // namespace vosk::zarn::tool
