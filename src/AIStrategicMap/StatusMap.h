#pragma once
// The status of a map square or a strategic area, always relative to the side that asks. The
// status maps of the strategic AI grow around this enumeration.
namespace vosk::qv::ai {

class StatusMap {
public:
    enum Status { Owned = 0, Hostile = 1, Neutral = 2, Unknown = 3 };
};

}  // namespace vosk::qv::ai
