/*
 * Writes a bot's state into script variables, with one path for a live bot and one for a dead or
 * unknown one. The four execute methods start from liveInformation(), whose null selects the dead
 * value, and then report completion whatever the value was.
 */
#include "AIScripting/Script/BotUpdaters.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

Information* ISVUBot::liveInformation() const {
    // Death is tested first, so a dead bot's equipment handle is not looked up; m_bot itself must
    // not be null.
    if (m_bot->isDead()) return nullptr;
    return informationOf(m_bot->getCurrentEquipment());
}

void SVUBotExists::execute(bool& finished, bool& stop, bool& ok, float, int&, std::string&) {
    m_variable->m_value = liveInformation() != nullptr;
    completed(finished, stop, ok);
}

void SVUBotHealth::execute(bool& finished, bool& stop, bool& ok, float, int&, std::string&) {
    // isPhysical() guards the cast below, because the plug-in pointer is used without a null test.
    const Information* information = liveInformation();
    if (information == nullptr)
        m_variable->m_value = 0.0f;
    else if (information->isPhysical())
        m_variable->m_value = static_cast<const IPIPhysical*>(information->getPlugIn(IPTPhysical))->getHealth();
    else
        m_variable->m_value = 1.0f;
    completed(finished, stop, ok);
}

void SVUBotPos::execute(bool& finished, bool& stop, bool& ok, float, int&, std::string&) {
    Information* information = liveInformation();
    if (information == nullptr) {
        m_variable->m_value = zarn::Vec3(0, 0, 0);
    } else {
        const zarn::Pos3& at = information->getPosition();
        m_variable->m_value = zarn::Vec3(at.x, at.y, at.z);
    }
    completed(finished, stop, ok);
}

void SVUBotVehicle::execute(bool& finished, bool& stop, bool& ok, float, int&, std::string&) {
    m_variable->m_value = liveInformation() != nullptr ? m_bot->getCurrentEquipment() : 4294967295u;
    completed(finished, stop, ok);
}

}  // namespace vosk::qv::ai
