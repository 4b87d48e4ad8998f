#pragma once
// The benchmark fly-through tool as its commands reach it: a camera path of control points, the
// spline built through them, the run along it and the frame-rate figures that stopping prints.
#include <cstdint>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/ToolObjectAssembler/ITool.h"

namespace vosk::zarn::tool {

inline constexpr uint32_t IID_IToolBenchmark = 850007;
inline constexpr uint32_t CID_ToolBenchmark = 850008;

class IToolBenchmark : public ITool {
public:
    virtual void init() = 0;
    virtual void close() = 0;
    // Prints the point, appends it and rebuilds the spline.
    virtual void addSplinePoint(const Vec3& point) = 0;
    // Empties the control points; the spline built from them stays.
    virtual void clearAllSplinePoints() = 0;
    // Writes the path as a script that recreates it; false when nothing (or not all of it) was
    // written.
    virtual bool save(const std::string& path) const = 0;
    // Builds the spline once four or more control points exist.
    virtual void buildSpline() = 0;
    virtual void start(bool loop) = 0;
    // Ends the run and prints the frame-rate figures.
    virtual void stop() = 0;
    virtual void setSpeed(float speed) = 0;
    virtual void showSpline(bool show) = 0;
    virtual void setFPSDependentUpdate(bool perFrame) = 0;

protected:
    ~IToolBenchmark() = default;
};

// The named singleton "ToolBenchmark", set by the class manager's singleton pass; the
// "toolBenchmark" commands are active exactly while it is set.
extern IToolBenchmark* toolBenchmark;

}  // namespace vosk::zarn::tool
