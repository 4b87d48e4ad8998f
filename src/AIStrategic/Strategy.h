#pragma once
// A strategy of a side's strategic AI, as far as the AI's queries name it. Its prerequisites,
// conditions and orders come with the strategic AI itself.
#include <string>
#include <utility>

namespace vosk::qv::ai {

class Strategy {
public:
    explicit Strategy(std::string name) : mName(std::move(name)) {}
    virtual ~Strategy() = default;
    const std::string& getName() const { return mName; }

private:
    std::string mName;
};

}  // namespace vosk::qv::ai
