// Arbitrary text run as script lines of the AI's vocabulary ("aiSettings" with its behaviour-modifier
// sets, personalities, moral administrators and interpreter entries, the template registries
// "AITemplate", "AITemplatePlugIn", "weaponTemplate" and "kitTemplate", the landing zones, the
// strategies of "aiStrategy" with their enumeration rows, the bot manager's tuning
// ("AIBotManager"), bot scripts ("aiScript") built and closed in any order, the bot placements,
// every "AI" row with arguments of its types (bots added, updated and killed, orders to bots) and
// the path-finding set-up of "AI" (search maps, search types, vehicles and
// the A* pool, the strategic position check of any text, the map files' loads, creations and
// validation), with "AI.kill" and "AI.reset" in between) on a fresh AI module: counts, names
// and indexes of every kind reach the
// settings and registries, which must refuse what they cannot hold, never read or write outside
// their tables, and let go of every template and plug-in once. The active AI template then makes
// AI objects whose records outlive a reset of the table and go with their objects. Last, a
// statement of every kind runs at every level through the interpreter of every vehicle type the
// lines wired, for a bot with and without a plan debugger.
//
// Between the lines, "Object.create" of an AI template's name places an object that carries the
// AI object of that template (a part goes under the object placed before it, whose AI object links
// it), which becomes the active object; "Object.delete" takes the active one away with its AI
// object, and "Object.aiSide" reads and sets the active object's side with any integer.
// "Console.access" sets the console's access, so that the lines after it run at mask 7 or 1.
//
// A line that begins with "@" is made from its bytes instead: one of the AI's commands, in the
// order of its command list, with a count of arguments in or just outside its range, each argument
// a text of its registered type (names of its enumeration and near misses, lists, points, map
// cells, numbers at the int and float edges, long and odd names), or one of "AI.init", "AI.kill",
// "AI.reset" and a few steps of the AI. The files the lines write go to a replacer that keeps only
// their sizes.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <vector>
#include <string>

#include "AI/Module/AIModule.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/AITemplateManagers.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Actions/BAPATriggerContinously.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIPlanInterpreter/PlanInterpreter.h"
#include "AIScripting/IAIScriptManager.h"
#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileReplace.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "AIScriptInput.h"

using namespace vosk;

namespace {

// A few dozen lines reach every command with its checks; more only repeat that work.
constexpr int MaxInputLines = 64;

// A bot that is always in play, so that the interpreter dispatches its statements.
class PlayingBot final : public qv::ai::BotMain {
public:
    PlayingBot()
        : BotMain(nullptr, 3, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    bool isJustSpawned() override { return false; }
};

// A statement of any kind, carrying itself out at once.
class AnyKind final : public qv::ai::BAPStatement {
public:
    explicit AnyKind(int type) : mType(type) {}
    bool execute(qv::ai::Bot*, bool& success, bool& finished) override {
        success = true;
        finished = true;
        return true;
    }
    qv::ai::BAPStatementType getId() const override { return static_cast<qv::ai::BAPStatementType>(mType); }
    bool hasDefault() const override { return true; }

private:
    int mType;
};

// A placed object of the lines' world; its AI object is its own to release.
class Placed final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == zarn::world::IID_IObject || iid == zarn::world::IID_ICompositeObject)
            return const_cast<Placed*>(this);
        return nullptr;
    }
};

// The objects the lines placed, in placing order, with the world's active object among them.
struct PlacedWorld {
    static constexpr size_t kMaxObjects = 32;
    PlacedWorld() : manager(new zarn::world::ObjectManager()) { zarn::world::objectManager = manager; }
    ~PlacedWorld() {
        clear();
        zarn::world::objectManager = nullptr;
        manager->release();
    }
    // "Object.create <AI template>": an object carrying its AI object, made active.
    void create(const std::string& name) {
        qv::ai::AITemplate* made =
            qv::ai::aiTemplateManager != nullptr ? qv::ai::aiTemplateManager->getTemplate(name) : nullptr;
        if (made == nullptr || objects.size() >= kMaxObjects) return;
        auto object = std::make_unique<Placed>();
        qv::ai::IAIObject* ai = made->createObject(0, object.get());
        object->mAIObjectComp = ai;
        if (made->secondary && !objects.empty()) objects.back()->addChild(object.get());
        if (ai != nullptr) ai->init();
        // The root links its parts again.
        zarn::world::IObject* root = object.get();
        while (root->getParent() != nullptr) root = root->getParent();
        if (root != object.get() && root->getAIObject() != nullptr) root->getAIObject()->init();
        manager->setActiveObject(object.get());
        objects.push_back(std::move(object));
    }
    // "Object.delete": the active object and its AI object go; its parts stay.
    void remove() {
        zarn::world::IObject* active = manager->getActiveObject();
        manager->setActiveObject(nullptr);
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].get() != active) continue;
            drop(*objects[i]);
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    static void drop(Placed& object) {
        while (zarn::world::ICompositeObject* child = object.getChild()) object.removeChild(child);
        if (auto* parent = object.getParent())
            static_cast<zarn::world::ICompositeObject*>(parent)->removeChild(&object);
        if (object.mAIObjectComp != nullptr) object.mAIObjectComp->release();
        object.mAIObjectComp = nullptr;
    }
    void clear() {
        manager->setActiveObject(nullptr);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) drop(**it);
        objects.clear();
    }
    zarn::world::ObjectManager* manager;
    std::vector<std::unique_ptr<Placed>> objects;
};

// The bytes of an "@" line, one at a time (0 once they are used up).
struct PickBytes {
    const std::string& bytes;
    size_t at = 1;
    unsigned next() { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0u; }
};

// A word as written, or a near miss of it: another case, a letter short or over, doubled.
std::string nearMiss(std::string word, unsigned how) {
    switch (how % 8) {
        case 1:
            if (!word.empty())
                word[0] = char(std::isupper(static_cast<unsigned char>(word[0])) ? std::tolower(word[0])
                                                                                 : std::toupper(word[0]));
            break;
        case 2:
            for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 3:
            if (!word.empty()) word.pop_back();
            break;
        case 4: word += 'x'; break;
        case 5: word += word; break;
        default: break;
    }
    return word;
}

// Names of each enumeration the AI's commands take (the first, the last, short forms and digits),
// which the near misses then bend.
const std::map<std::string, std::vector<const char*>>& enumerationWords() {
    static const std::map<std::string, std::vector<const char*>> words = {
        {"BotLodLevel", {"BLLFull", "BLLMedium", "BLLLight", "BLLNone", "Full", "Light", "0", "2", "3"}},
        {"BAPStatementType",
         {"BAPSTParallel", "BAPSTIf", "BAPSTIdle", "BAPSTResetControls", "MoveTo", "AImAt", "Wait"}},
        {"KitType", {"KTScout", "KTAssault", "KTAT", "KTMedic", "KTEngineer", "Medic", "4", "5"}},
        {"ai::InformationType", {"ITProduction", "ITAir", "ITControlpoint", "ITStructure", "ITUnit"}},
        {"io::PlayerInputMap",
         {"PIYaw", "PIThrottle", "PIFire", "PIAltFire", "PICrouch", "PIZoomMap", "PINone", "PIJump"}},
        {"zarn::io::PlayerInputMap", {"PIYaw", "PIFire", "PINone", "PIMap", "PIUse"}},
        {"RadioMessage",
         {"RMRoger", "RMLocalGo", "RMInfantrySpotted", "RMArtillerySupport", "RMNumberOfRadioMessages"}},
        {"TemperatureTreeNode", {"TTNTop", "TTNFriendGround", "TTNHostileAir", "TTNSuppliesAmmunition"}},
        {"CombatStrengthType", {"CSTInfantry", "CSTAir", "CSTNumberOfTypes", "All", "Infantery", "0", "5", "6"}},
        {"StrategyCondition::CompareType", {"Crisp", "Fuzzy", "FuzzySqr"}},
        {"StrategyCondition::Compare", {"Equal", "DifferenceSmaller", ">=", "</", "-"}},
        {"StrategyCondition::ConditionSide", {"Friendly", "Enemy", "Both"}},
        {"StrategyCondition::Conditional", {"Carrier", "HeavyNaval", "BattleShip", "Time", "Ticket", "UnitConstant"}},
        {"StrategyCondition::ConditionStrength", {"Required", "RequiredNegative", "Advisory", "AdvisoryNegative"}},
        {"AIStrategicObject::StrategicObjectType", {"Flank", "ControlPoint", "East", "Front", "Neutral"}},
        {"StatusMap::Status", {"Owned", "Hostile", "Neutral", "Unknown"}},
        {"LandingZoneDirection", {"LZXMin", "LZZMax", "LZUndefined", "ZMin", "-1", "4"}},
        {"ScriptVariableType", {"Bool", "Bot", "Float", "Info", "Information", "Int", "Vec3", "Unknown"}},
        {"ScriptVariableUpdaterType",
         {"BotExists", "BotPosition", "Time", "ExecutionTime", "PlayerPosition", "Unknown"}},
        {"SCMoveType", {"Follow", "MoveTo", "Patrol", "Unknown"}},
        {"ScriptFlowType", {"Call", "If", "Parallel", "Serial", "When", "While", "Unknown"}},
        {"ScriptCommandType", {"Avoid", "Change", "Fire", "Idle", "MedicSupport", "Move", "Scout", "TakeCover"}},
    };
    return words;
}

// Names the lines give things (vehicles, behaviours, sets, areas, templates, scripts, players),
// long and odd ones among them.
std::string nameText(unsigned pick) {
    static const char* const kNames[] = {
        "Soldier", "Jeep",   "Boat",      "default", "Steady", "Idle",        "MoveTo",   "Infantry",
        "Land",    "Hill",   "NorthBase", "Push",    "Near",   "Box",         "BoxCover", "Gun",
        "Pack",    "Patrol", "alarm",     "clock",   "Yara",   "NoEquipment", "Lookout",  "LakeBeach",
        "v_x",     "c_y",    "a\"b",      "../x",    "a/b",    "a\\b",        "x\x01y",   "",
    };
    const unsigned kinds = std::size(kNames) + 3;
    switch (pick % kinds) {
        case std::size(kNames): return std::string(31, 'n');
        case std::size(kNames) + 1: return std::string(32, 'n');
        case std::size(kNames) + 2: return std::string(300, 'l');
        default: return kNames[pick % kinds];
    }
}

std::string integerText(unsigned pick, bool isUnsigned) {
    static const char* const kEdges[] = {
        "0",   "1",    "-1",  "2147483647", "-2147483648", "2147483648", "4294967295", "4294967296", "99999999999",
        "1e3", "0x10", "abc", "",           " 7",          "+3",         "-0"};
    if (pick < 128) return std::to_string(isUnsigned ? int(pick % 40) : int(pick % 40) - 8);
    return kEdges[pick % std::size(kEdges)];
}

std::string floatText(unsigned pick) {
    static const char* const kEdges[] = {
        "0",     "0.5",    "-0.5", "1e-45", "1.17549435e-38", "3.40282347e38", "-3.40282347e38", "1e39",
        "1e308", "1e-400", "nan",  "inf",   "-inf",           "Infinity",      "2048.7",         "abc",
        ""};
    if (pick < 128) return std::to_string(int(pick % 64) - 16) + "." + std::to_string(pick % 10);
    return kEdges[pick % std::size(kEdges)];
}

// Points, lists and map cells: separators of any kind, components at the edges.
std::string componentsText(unsigned count, PickBytes& bytes, const char* separators) {
    std::string text;
    for (unsigned i = 0; i < count; ++i) {
        if (i != 0) text += separators[bytes.next() % std::strlen(separators)];
        text += floatText(bytes.next());
    }
    return text;
}

std::string argumentText(const std::string& type, PickBytes& bytes) {
    const unsigned pick = bytes.next();
    if (type == "int") return integerText(pick, false);
    if (type == "unsigned int" || type == "zarn::uint") return integerText(pick, true);
    if (type == "float" || type == "double") return floatText(pick);
    if (type == "bool") return pick < 200 ? std::to_string(pick % 2) : integerText(pick, false);
    if (type == "_STL::string") return nearMiss(nameText(pick), bytes.next());
    if (type == "zarn::Pos3" || type == "zarn::Vec3") return componentsText(pick % 5, bytes, "/,x ");
    if (type == "zarn::Pos2" || type == "Pos2") return componentsText(pick % 4, bytes, "/,x ");
    if (type == "ai::MapPos") return componentsText(pick % 5, bytes, "//,");
    if (type == "_STL::vector<zarn::uint>") {
        std::string text;
        for (unsigned i = 0, n = pick % 40; i < n; ++i) text += (i ? "/" : "") + integerText(bytes.next(), true);
        return text;
    }
    if (type == "_STL::list<Vec2>") {
        std::string text;
        for (unsigned i = 0, n = pick % 20; i < n; ++i) text += (i ? "," : "") + componentsText(2, bytes, "/");
        return text;
    }
    const auto words = enumerationWords().find(type);
    if (words == enumerationWords().end()) return "?";
    return nearMiss(words->second[pick % words->second.size()], bytes.next());
}

// What the lines write is kept as sizes only, within a bound.
size_t gWrittenBytes = 0;
bool keepFileSize(const std::string&, const std::string& text, zarn::io::FileAccessMode) {
    gWrittenBytes = std::min<size_t>(gWrittenBytes + text.size(), size_t(1) << 30);
    return true;
}

// Steps of the AI main object, as the game's simulation runs them.
void stepAI(unsigned steps) {
    for (unsigned i = 0; i < steps && qv::ai::IAIMain::instance != nullptr; ++i) {
        qv::ai::IAIMain::instance->tick(1.0f / 30.0f);
        qv::ai::IAIMain::instance->action();
    }
}

// The line an "@" line stands for; empty after it ran AI steps itself.
std::string pickedLine(const std::string& line) {
    PickBytes bytes{line};
    const unsigned first = bytes.next();
    switch (first) {
        case 0xF8: return "AI.init " + integerText(bytes.next(), false);
        case 0xF9: return "AI.kill";
        case 0xFA: return "AI.reset";
        case 0xFB: stepAI(1 + bytes.next() % 30); return std::string();
        default: break;
    }
    const qv::ai::AICommandList& commands = qv::ai::aiConsoleObjects();
    const unsigned index = ((first << 8) | bytes.next()) % commands.size();
    const zarn::ConsoleObject* record = *std::next(commands.begin(), std::ptrdiff_t(index));
    const int minArgs = record->getMinNoArgs(), maxArgs = record->getMaxNoArgs();
    const unsigned countPick = bytes.next();
    // Mostly a count of the range; now and then one short of it or one over.
    int count = minArgs + int(countPick % unsigned(maxArgs - minArgs + 1));
    if (countPick >= 0xF0) count = countPick & 1 ? maxArgs + 1 : minArgs - 1;
    std::string text = std::string(record->getObjectName()) + "." + record->getFunctionName();
    for (int i = 0; i < count; ++i) {
        const char* type = i < maxArgs ? record->getArgType(i) : "int";
        std::string argument = argumentText(type != nullptr ? type : "int", bytes);
        // A console argument is one word: blanks end it, and an empty one is left out.
        for (char& c : argument)
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') c = '_';
        text += " " + (argument.empty() ? std::string("0") : argument);
    }
    return text;
}

// Runs the lines one at a time: the placing lines in the world, the others on the console.
void runLines(const std::string& lines, PlacedWorld& world) {
    zarn::io::OldConsole console;
    console.setEchoErrors(false);
    std::string result;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '@') line = pickedLine(line);
        if (line.rfind("Object.create ", 0) == 0) {
            std::istringstream words(line.substr(14));
            std::string name;
            words >> name;
            world.create(name);
        } else if (line.rfind("Object.delete", 0) == 0) {
            world.remove();
        } else if (line.rfind("Console.access ", 0) == 0) {
            // Lines run at the mask this access gives: 7 with bit value 2, else 1.
            console.setAccess(std::atoi(line.c_str() + 15));
        } else {
            console.executeLine(line + "\n", result, false, false, false, false, false);
        }
        // The AI torn down, made anew or started between the lines, as an admin may at any time.
        static const char* const kLifecycle[] = {"AI.kill\n", "AI.reset\n", "AI.init 1\n"};
        const size_t pick = line.size() % 11;
        if (pick < std::size(kLifecycle))
            console.executeLine(kLifecycle[pick], result, false, false, false, false, false);
    }
}

void runEveryKind() {
    qv::ai::AISettings* settings = qv::ai::aiSettings;
    if (settings == nullptr) return;
    PlayingBot bot;
    qv::ai::BAPATrigger trigger(zarn::io::PIFire, nullptr, nullptr, 0, 0);
    qv::ai::BAPAResetControls reset(true, true, true, 0);
    qv::ai::BAPATriggerContinously held(zarn::io::PIFire, new qv::ai::BAPConTrue, nullptr, new qv::ai::BAPConFalse, 0,
                                        0);
    qv::ai::BAPASoldierPose pose(qv::ai::SPLying, new qv::ai::BAPConTrue, 0);
    qv::ai::BAPAMoveToDirect move(&bot, zarn::Pos3(10.0f, 0.0f, 10.0f), 4.0f, 2.0f, new qv::ai::BAPConFalse, 0, 0,
                                  false);
    qv::ai::BAPAMoveToObjectFinding toObject(&bot, 0xFFFFFFFFu, 5.0f, 4.0f, 2.0f, new qv::ai::BAPConFalse, 0, 0, true,
                                             nullptr, 5.0f);
    for (bool debugged : {false, true}) {
        bot.enableBotScriptDebugger(debugged);
        for (int vehicle = 0; vehicle < settings->getNVehiclesTypes(); ++vehicle) {
            qv::ai::PlanInterpreter* interpreter = settings->getPlanInterpreter(vehicle);
            if (interpreter == nullptr) continue;
            for (int level = 0; level <= qv::ai::BLLNone; ++level) {
                bot.setLodLevel(static_cast<qv::ai::BotLodLevel>(level));
                for (int type = -1; type <= qv::ai::kBAPStatementTypeCount; ++type) {
                    AnyKind any(type);
                    qv::ai::BAPStatement* statement = &any;
                    if (type == qv::ai::BAPSTTrigger) statement = &trigger;
                    if (type == qv::ai::BAPSTResetControls) statement = &reset;
                    if (type == qv::ai::BAPSTTriggerContinously) statement = &held;
                    if (type == qv::ai::BAPSTSoldierPose) statement = &pose;
                    if (type == qv::ai::BAPSTMoveTo) statement = &move;
                    if (type == qv::ai::BAPSTMoveToObject) statement = &toObject;
                    bool success = true, finished = false;
                    interpreter->execute(statement, &bot, success, finished);
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrin_fuzz::registerAIVocabularyOnce();
    static const bool replacing = [] {
        zarn::io::setFileReplacer(&keepFileSize);
        return true;
    }();
    (void)replacing;
    if (size > 8192) return 0;
    const size_t length = korrin_fuzz::takeAIScriptLines(data, size, MaxInputLines);
    PlacedWorld world;
    if (length != 0) {
        std::string lines(reinterpret_cast<const char*>(data), length);
        if (lines.back() != '\n') lines += '\n';
        runLines(lines, world);
    }
    world.clear();
    if (qv::ai::AITemplate* made =
            qv::ai::aiTemplateManager != nullptr ? qv::ai::aiTemplateManager->getActiveTemplate() : nullptr) {
        qv::ai::IAIObject* objects[2] = {made->createObject(1, nullptr), made->createObject(2, nullptr)};
        for (int round = 0; round < 2; ++round) {
            for (qv::ai::IAIObject* object : objects)
                for (int side : {1, 2, 1})
                    if (object != nullptr) object->getInformation(side);
            if (round == 0) qv::ai::Module::reset();
        }
        for (qv::ai::IAIObject* object : objects)
            if (object != nullptr) object->release();
    }
    runEveryKind();
    // Nothing the input made outlives it: the module's objects, the output, the pending message.
    qv::ai::Module::kill();
    delete qv::ai::IAIScriptManager::m_instance;  // the scripts' service outlives the AI's kill
    static_cast<std::ostringstream&>(zarn::channelStream()).str(std::string());
    zarn::Debug::flushPending();
    return 0;
}
