#pragma once
// What a path search hands its route to: one call per route point, in route order, the start first.
#include "AIPathFinding/MapPos.h"

namespace vosk::qv::ai {

class IPathBuffer {
public:
    virtual ~IPathBuffer() = default;
    virtual void push_back(const MapPos& point) = 0;
};

}  // namespace vosk::qv::ai
