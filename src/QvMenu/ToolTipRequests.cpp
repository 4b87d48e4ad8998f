// The tool-tip manager's requests for a tip.
#include "Engine/Core/Locale.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudPages.h"

namespace vosk::qv::menu {

void ToolTipManager::enableToolTip(int index, const std::string& textKey, float displayTime, bool small,
                                   int keyLineCount, int priority, bool once) {
    ToolTipRecord* record = nullptr;
    for (ToolTipRecord& r : mToolTips)
        if (r.index == index) record = &r;
    if (record == nullptr)
        record = &mToolTips.emplace_back(
            ToolTipRecord{index, textKey, displayTime, small, keyLineCount, priority, once, true});
    if (record->once && !record->notYetShown) return;
    if (!GeneralOptions::current().getToolTip()) return;
    if (mShowToolTip && (index == mToolTipIndex || mCurrentToolTip == nullptr ||
                         record->priority < mCurrentToolTip->priority))
        return;
    mCurrentToolTip = record;
    record->notYetShown = false;
    mToolTipTime = 0.0f;
    mToolTipIndex = index;
    mShowToolTip = true;
    mMaxToolTipTime = record->displayTime;
    mToolTipKeyString = zarn::locale.getWideLocale(record->textKey);
    mToolTipHeading = zarn::locale.getWideLocale(record->textKey + "_HEADING");
    mSmallToolTip = record->small;
    // The close key is not named until the control settings name their keys.
    const std::u16string closing = u": " + zarn::locale.getWideLocale("TOOLTIP_CLOSE");
    mToolTipFooter = closing;
    enableToolTipText(zarn::locale.getWideLocale("TOOLTIP_ON"), closing);
}

}  // namespace vosk::qv::menu
