#pragma once
// What the take-cover, evasion and scout plans share: the templates of the control information and
// of the mobility of the object the bot controls (null when the object lacks the plug-in), a
// control mask of the template widened with its sign to the 64 bits of a statement's controls,
// the report of a plan node its pool could not give, and how near its goal a bot counts as
// arrived in cover.
#include "AIBotBehaviourPattern/ControlMask.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

class Information;

const AITemplateControlInfo* controlTemplateOf(const Information& record);
const AITemplateMobile* mobileTemplateOf(const Information& record);
// The same for a record that must have them: null after "No control info in " and the object's
// type name, or after "No mobile", on the debug channel.
const AITemplateControlInfo* requiredControlTemplate(const Information& record);
const AITemplateMobile* requiredMobileTemplate(const Information& record);

// The node; when its pool gave none, "AI::Allocation failed" is reported and the plan is built on
// without it.
template <class Node>
Node* reportedNode(Node* node) {
    if (node == nullptr) zarn::streamError() << "AI::Allocation failed";
    return node;
}

// 4 below a top speed of 4, else half the top speed.
inline float coverArrivalRadius(float maxSpeed) { return maxSpeed < 4.0f ? 4.0f : maxSpeed * 0.5f; }

}  // namespace vosk::qv::ai
