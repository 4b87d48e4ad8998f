#pragma once
// The editor tool interface: a component through which a player edits or inspects the world (the
// object assembler, the second object editor, the benchmark fly-through). A tool is released
// through release(); the interface has no virtual destructor.
#include <cstdint>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
namespace world {
class IPlayer;
}
namespace io {
struct GameInput;
struct PlayerInput;
}  // namespace io
namespace rend {
class IRenderView;
}
namespace fx {
class IFont;
}
}  // namespace vosk::zarn

namespace vosk::zarn::tool {

inline constexpr uint32_t IID_ITool = 850006;

class ITool : public IPersist {
public:
    // The player who operates the tool; not owned.
    virtual void setOperator(world::IPlayer* player) = 0;
    virtual void setActive(bool active) = 0;
    // The frame's input.
    virtual void updateInput(float dt, io::GameInput& gameInput, io::PlayerInput& playerInput,
                             rend::IRenderView* view) = 0;
    // The frame's update.
    virtual void update(float dt) = 0;
    // The tool's overlay.
    virtual void draw(fx::IFont* font, rend::IRenderView* view) = 0;

protected:
    ~ITool() = default;
};

}  // namespace vosk::zarn::tool
