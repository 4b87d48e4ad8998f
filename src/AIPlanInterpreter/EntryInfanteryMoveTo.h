#pragma once
// The entry that walks a soldier along a move statement: each step it moves the statement's
// second point on, turns the soldier towards it through the look input and walks with full
// throttle, and stops on arriving; the statement ends once the bot has reached the end of its path.
#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIPlanInterpreter/BAPEntry.h"
#include "AIPlanInterpreter/EntryInfanteryResetControls.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

// Turns a soldier facing `facing` (ground plane, from its transformation) towards `direction`
// (a unit vector of the ground plane): the look input takes the signed angle between the two,
// positive to the right, held to one; the soldier walks while the point lies ahead and turns on the
// spot while it lies behind, which `turning` tells. Always true.
inline bool infanteryWalkTowards(zarn::io::PlayerInput& input, const zarn::Pos2& facing, const zarn::Pos2& direction,
                                 bool& turning) {
    using namespace zarn::io;
    const float angle = std::atan2(facing.y * direction.x - facing.x * direction.y,
                                   facing.x * direction.x + facing.y * direction.y);
    turning = std::fabs(angle) > 1.5707964f;
    writeBotInput(input, PIMouseLookX, std::clamp(angle, -1.0f, 1.0f));
    writeBotInput(input, PIThrottle, turning ? 0.0f : 1.0f);
    return true;
}

class EntryInfanteryMoveTo final : public BAPEntry {
public:
    bool execute(BotScript* statement, Bot* bot, bool& success, bool& finished) override {
        checkpointPassed("AIPlanInterpreter/EntryInfanteryMoveTo", __LINE__);
        auto* move = dynamic_cast<BAPAMoveTo*>(statement);
        zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
        if (move == nullptr || input == nullptr) {
            success = false;
            finished = true;
            return false;
        }
        if (bot->getBotType() != 0)
            reportAIAssertion("AIPlanInterpreter/EntryInfanteryMoveTo", __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                              "Bot has not BotMain implementation");
        if (BAPCondition* stop = move->getBreakCondition(); stop != nullptr && stop->evaluate(bot)) {
            success = true;
            finished = true;
            return true;
        }
        finished = false;
        Information* info =
            informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
        if (info == nullptr || info->getPlugIn(IPTMobile) == nullptr) {
            success = false;
            finished = true;
            return false;
        }
        if (AIObject* object = info->getAIObject()) {
            if ((object->getFlags() & (1u << AOKPhysical)) == 0)
                reportAIAssertion("AIPlanInterpreter/EntryInfanteryMoveTo", __LINE__, "pInfo->getObject()->isPhysical()",
                                  "Object is not physical.");
            if (AIObjectPlugIn* physical = object->getPlugIn(AOKPhysical); physical != nullptr && !physical->hasPhysicsEnabled())
                physical->enablePhysics(info->getSide());
        }
        const zarn::Pos3& position = info->getPosition();
        const zarn::Pos2 p(position.x, position.z);
        move->update(bot, 0);
        const zarn::Pos2* target = move->getSecondPoint(success);
        if (!success) {
            finished = true;
            zarn::streamDebug() << "Step out!";
            return false;
        }
        const float dx = target->x - p.x, dz = target->y - p.y;
        const float r = std::sqrt(dx * dx + dz * dz);
        if (r < move->getMaxPointRemovalDistance()) {
            success = infanteryResetControls(*input, true, false, false);
            finished = bot->reachedEndOfPath();
            return true;
        }
        const zarn::Mat4& m = info->getTransformation();
        bool turning = false;
        success = infanteryWalkTowards(*input, zarn::Pos2(m[8], m[10]), zarn::Pos2(dx / r, dz / r), turning);
        move->setIsBehind(turning);
        return true;
    }
    BAPStatementType getTargetId() const override { return BAPSTMoveTo; }
};

}  // namespace vosk::qv::ai
