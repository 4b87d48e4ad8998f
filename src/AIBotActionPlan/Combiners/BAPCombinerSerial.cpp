/*
 * Steps the iterator mCurrent through mChildren, one runChild call per execute. getControls reads
 * the same iterator between steps, so it has to point at a child or at the end of the list.
 */
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"

#include "AIBotActionPlan/PlanChildren.h"

namespace vosk::qv::ai {

unsigned long long BAPCombinerSerial::getControls() const {
    return mCurrent != mChildren.end() && *mCurrent != nullptr ? (*mCurrent)->getControls() : 0;
}

void BAPCombinerSerial::addStatement(BAPStatement* child) {
    adopt(child);
    // Set again after adopting, since on an empty list the iterator stood at the end and execute
    // would finish at once.
    mCurrent = mChildren.begin();
}

bool BAPCombinerSerial::execute(Bot* bot, bool& success, bool& finished) {
    if (mCurrent == mChildren.end()) {
        success = true;
        finished = true;
        mCurrent = mChildren.begin();
        return true;
    }
    PlanInterpreter* interpreter = childInterpreter(bot, "AIBotActionPlan/BAPCombinerSerial", 88);
    runChild(interpreter, *mCurrent, bot, success, finished);
    if (m_waitForAll) {
        if (!finished) return true;
        if (++mCurrent != mChildren.end()) {
            // The child's end only closes its own turn, so the flag is cleared while another child
            // is left to run.
            finished = false;
            return true;
        }
    } else {
        ++mCurrent;
        if (!finished && mCurrent != mChildren.end()) return true;
    }
    finished = true;
    mCurrent = mChildren.begin();
    return true;
}

}  // namespace vosk::qv::ai
