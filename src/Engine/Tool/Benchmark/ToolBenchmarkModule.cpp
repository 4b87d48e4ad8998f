/*
 * Appends one entry to the caller's list, tying the benchmark tool's class id to its factory.
 */
#include "Engine/Tool/Benchmark/ToolBenchmarkModule.h"

#include "Engine/Tool/Benchmark/ToolBenchmark.h"

namespace vosk::zarn::tool {

void ToolBenchmarkModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ToolBenchmark, "vosk.zarn.tool.Benchmark", &ToolBenchmark::create});
}

}  // namespace vosk::zarn::tool
