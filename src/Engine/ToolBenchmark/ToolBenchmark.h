#pragma once
// The benchmark fly-through: scripts give it control points, it builds a cubic spline through
// them and, once started, each update moves the operator's controlled object along the spline at
// the set speed, facing along the path, while it keeps the best, worst and average frame rate.
// The path is saved as a script of "toolBenchmark" lines that recreates it.
//
// On the server nothing calls setOperator or update: the commands change the state, start and
// stop work and print, and nothing advances the run.
#include <memory>
#include <string>
#include <vector>

#include "Engine/GeomBase/BSpline.h"
#include "Engine/Tool/IToolBenchmark.h"

namespace vosk::zarn::io {
class IStream;
}

namespace vosk::zarn::tool {

class ToolBenchmark final : public IToolBenchmark, public RefCounted {
public:
    // What start sets the best and the worst frame rate to.
    static constexpr float kBestAtStart = -999999.0f;
    static constexpr float kWorstAtStart = 999999.0f;

    ToolBenchmark() = default;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_ToolBenchmark; }

    void setOperator(world::IPlayer* player) override { mOperator = player; }
    void setActive(bool active) override { mActive = active; }
    void updateInput(float dt, io::GameInput& gameInput, io::PlayerInput& playerInput,
                     rend::IRenderView* view) override;
    void update(float dt) override;
    void draw(fx::IFont* font, rend::IRenderView* view) override;

    void init() override {}
    void close() override {}
    void addSplinePoint(const Vec3& point) override;
    void clearAllSplinePoints() override { mControlPoints.clear(); }
    bool save(const std::string& path) const override;
    void buildSpline() override;
    void start(bool loop) override;
    void stop() override;
    void setSpeed(float speed) override { mSpeed = speed; }
    void showSpline(bool show) override { mShowSpline = show; }
    void setFPSDependentUpdate(bool perFrame) override { mFpsDependentUpdate = perFrame; }

    // The path as script lines written to the stream in one write: false without control points
    // and when the stream takes less than the whole text.
    bool makeScript(io::IStream* stream) const;

    const std::vector<Vec3>& getControlPoints() const { return mControlPoints; }
    geom::BSpline* getSpline() const { return mSpline.get(); }
    bool isActive() const { return mActive; }
    bool isRunning() const { return mRunning; }
    bool getLoop() const { return mLoop; }
    bool getShowSpline() const { return mShowSpline; }
    bool getFPSDependentUpdate() const { return mFpsDependentUpdate; }
    float getSpeed() const { return mSpeed; }
    float getDistance() const { return mDistance; }
    float getAverageFps() const { return mAverageFps; }
    float getBestFps() const { return mBestFps; }
    float getWorstFps() const { return mWorstFps; }
    int getLoopCount() const { return mLoopCount; }

private:
    ~ToolBenchmark() override = default;

    bool mActive = false;
    bool mRunning = false;
    bool mLoop = false;
    bool mShowSpline = false;
    bool mFpsDependentUpdate = true;
    float mSpeed = 1.0f;
    float mDistance = 0.0f;
    std::vector<Vec3> mControlPoints;
    std::unique_ptr<geom::BSpline> mSpline;
    std::unique_ptr<geom::SplineCoherence> mCoherence;
    world::IPlayer* mOperator = nullptr;
    // Before the first start the figures are 0.
    float mBestFps = 0.0f;
    float mWorstFps = 0.0f;
    float mAverageFps = 0.0f;
    int mLoopCount = 0;
};

}  // namespace vosk::zarn::tool
