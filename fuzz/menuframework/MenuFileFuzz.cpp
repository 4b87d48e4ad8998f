// The input after its first byte is one menu file, loaded by the menu system with the test classes
// registered, a list-box data object of three rows named "Lists/Rows" (for the list box node to
// name) and, under "Hud", an edit data, a colour, seat states and numbers for the game's fields,
// buttons and gauges to name: a "MoskFile 2.0" file or, failing its header, one of the older layout. Bit 0 of the
// first byte records the load into a cache file and then loads a second system from that cache
// alone. The first system then updates and paints one frame, takes presses and characters (a
// paste among them) and the edit data's forwarded presses and releases. Whatever was loaded is freed by the
// systems' exit (the run is leak-checked).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/GameMenu/EngineNodes.h"
#include "Engine/GameMenu/LocaleStream.h"
#include "QvMenu/QvAnimationNodes.h"
#include "QvMenu/QvButtonNode.h"
#include "QvMenu/QvColorData.h"
#include "QvMenu/QvDataDrivenNodes.h"
#include "QvMenu/QvEditData.h"
#include "QvMenu/QvEditNode.h"
#include "QvMenu/QvGameStyles.h"
#include "QvMenu/QvGaugeNode.h"
#include "QvMenu/QvListBoxData.h"
#include "QvMenu/QvListBoxNode.h"
#include "QvMenu/QvOccupiedVehicleData.h"
#include "QvMenu/QvPictureNodes.h"
#include "QvMenu/QvPlayerInfo.h"
#include "QvMenu/QvRampNodes.h"
#include "QvMenu/QvScrollNodes.h"
#include "QvMenu/QvSliderNodes.h"
#include "menuframework/Action.h"
#include "menuframework/ContentNode.h"
#include "menuframework/Effect.h"
#include "menuframework/EffectNode.h"
#include "menuframework/LayoutNode.h"
#include "menuframework/PathAction.h"
#include "menuframework/PathNode.h"
#include "menuframework/TabstopNode.h"
#include "menuframework/VariableAction.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The units of the actions, effects and nodes a file may name, kept in the program.
    static const bool kept =
        vosk::mosk::ActionListAction::absoluteClass() != nullptr &&
        vosk::mosk::SplitEffect::absoluteClass() != nullptr && vosk::mosk::StackPathNode::absoluteClass() != nullptr &&
        vosk::mosk::SetPathAction::absoluteClass() != nullptr &&
        vosk::mosk::TransformNode::absoluteClass() != nullptr &&
        vosk::mosk::TabstopManagerNode::absoluteClass() != nullptr &&
        vosk::mosk::EffectNode::absoluteClass() != nullptr && vosk::mosk::SliderNode::absoluteClass() != nullptr &&
        vosk::mosk::NodeListNode::absoluteClass() != nullptr &&
        vosk::mosk::LocaleStringData::absoluteClass() != nullptr &&
        vosk::mosk::QvNewListBoxNode::absoluteClass() != nullptr &&
        vosk::mosk::QvEditNode::absoluteClass() != nullptr &&
        vosk::mosk::QvOccupiedVehicleNode::absoluteClass() != nullptr &&
        vosk::mosk::QvMultiplyColorEffect::absoluteClass() != nullptr &&
        vosk::mosk::QvButtonNode::absoluteClass() != nullptr && vosk::mosk::QvGaugeNode::absoluteClass() != nullptr &&
        vosk::mosk::QvVerticalScrollNode::absoluteClass() != nullptr &&
        vosk::mosk::QvAddSubEffectNode::absoluteClass() != nullptr &&
        vosk::mosk::QvAnimationNode::absoluteClass() != nullptr &&
        vosk::mosk::QvPlayerInfoData::absoluteClass() != nullptr &&
        vosk::mosk::QvPictureFillNode::absoluteClass() != nullptr &&
        vosk::mosk::QvSliderNode::absoluteClass() != nullptr && vosk::mosk::QvStyle::absoluteClass() != nullptr &&
        vosk::mosk::QvTransformNode::absoluteClass() != nullptr &&
        vosk::mosk::ToggleVariableAction::absoluteClass() != nullptr;
    (void)kept;
    if (size == 0) return 0;
    const bool cached = (data[0] & 1) != 0;
    std::vector<unsigned char> cache;
    {
        menutest::FileSystem system;
        system.init();
        system.files["Fuzz/page"] = std::vector<unsigned char>(data + 1, data + size);
        auto* rows = new vosk::mosk::QvListBoxData("Rows");
        for (int r = 0; r < 3; ++r) rows->addCellData(0, std::string(static_cast<size_t>(r) * 100, 'r'), 1, 1, 1, 1);
        if (system.registerData(rows, "Lists") == nullptr) delete rows;
        auto* seats = new vosk::mosk::QvOccupiedVehicleData("Seats");
        seats->setState(1, 1);
        vosk::mosk::Data* hud[] = {new vosk::mosk::QvEditData("Edit"),     seats,
                                   new vosk::mosk::QvColorData("Colour"),  new vosk::mosk::FloatData(0.5f, "Alpha"),
                                   new vosk::mosk::FloatData(0, "Over"),   new vosk::mosk::FloatData(3, "Clicked"),
                                   new vosk::mosk::FloatData(0, "Active"), new vosk::mosk::FloatData(1, "Group")};
        for (vosk::mosk::Data* data : hud) {
            if (system.registerData(data, "Hud") == nullptr) delete data;
        }
        system.load("Fuzz/page", cached ? "load.cache" : nullptr);
        // A frame of the loaded tree: its switches, layout and effects; then presses that move,
        // select and edit, and a second frame.
        system.update(0.25f);
        system.paint();
        for (int button : {6, 8, 12, 1, 18, 1, 15, 14, 16, 10}) {
            system.buttonPress(button, 1, 1);
            system.unicodePress(button == 1 ? 22 : 'k', 1, 1);
            system.buttonRelease(button, 1);
        }
        system.update(1.5f);
        system.paint();
        // The file may have put an object of its own under the name.
        if (auto* named = vosk::mosk::classCast<vosk::mosk::QvEditData>(system.findNamedObject("Hud/Edit"))) {
            named->unicodePress('7');
            named->buttonPress(5);
            system.update(0.1f);
            named->releaseFocusMultiple(system);
            named->setIsInt(true);
            named->releaseFocus(system);
        }
        if (cached) cache = system.files["load.cache"];
        system.exit();
    }
    if (cached) {
        menutest::FileSystem system;
        system.init();
        system.files["load.cache"] = cache;
        system.load("Fuzz/page", "load.cache");
        system.exit();
    }
    return 0;
}
