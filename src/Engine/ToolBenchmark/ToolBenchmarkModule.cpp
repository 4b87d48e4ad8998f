/*
 * Makes the benchmark class known to the class manager by its id, name and factory function.
 */
#include "Engine/ToolBenchmark/ToolBenchmarkModule.h"

#include "Engine/ToolBenchmark/ToolBenchmark.h"

namespace vosk::zarn::tool {

void ToolBenchmarkModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ToolBenchmark, "vosk.zarn.tool.Benchmark", &ToolBenchmark::create});
}

}  // namespace vosk::zarn::tool
