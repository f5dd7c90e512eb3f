// A ladder row: found once when the row is built, filled again whenever the score moves.
#include "game/features/rvmeter/RvMeterRewardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/core/Localization.h"
#include "game/features/rvmeter/RvMeter.h"
#include "game/features/rvmeter/RvRewardBase.h"

#include <string>

namespace {
// A missing child and a child without a Text both come back as null, so a row lacking a label ends
// up with an empty ref that fill() skips.
engine::Text* textAt(engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = root.find(path);
    return object ? object->getComponent<engine::Text>() : nullptr;
}
} // namespace

// fill() works only through the refs stored here, so a row filled before this has run shows
// nothing new.
void RvMeterRewardItem::onCreate() {
    engine::GameObject& row = gameObject();
    mOddBg = row.find("oddbg");
    mDegreeText = textAt(row, "degree/text");
    mInfoText = textAt(row, "text");
    if (engine::GameObject* claim = row.find("claim_button"))
        mClaimButton = claim->getComponent<engine::Button>();
    mClaimText = textAt(row, "claim_button/text");
    mClaimDisabled = row.find("claim_button_disabled");
    mClaimTextDisabled = textAt(row, "claim_button_disabled/text");
    mClaimed = row.find("claimed");
}

void RvMeterRewardItem::fill(const RvRewardBase& item, int index) {
    // Rows are counted from 0, so the background shows on rows 0, 2, 4 and is hidden on 1, 3, 5.
    if (engine::GameObject* odd = mOddBg.get())
        odd->setActive(index % 2 == 0);
    if (engine::Text* degree = mDegreeText.get())
        degree->setText(std::to_string(item.Score()));
    if (engine::Text* info = mInfoText.get())
        info->setText(item.Title());
    const std::string claim = Game::Loc().getString("rvmeter.claim");
    for (engine::Text* text : {mClaimText.get(), mClaimTextDisabled.get()})
        if (text)
            text->setText(claim);

    // A threshold equal to the score counts as reached. At score 5, a rung at 5 shows either the
    // claim button or the claimed mark, depending on Claimed(), while a rung at 7 shows only the
    // disabled button, so no two of them appear together.
    const bool reached = RvMeter::Inst().Score() >= item.Score();
    if (engine::Button* button = mClaimButton.get())
        button->gameObject().setActive(reached && !item.Claimed());
    if (engine::GameObject* claimed = mClaimed.get())
        claimed->setActive(reached && item.Claimed());
    if (engine::GameObject* disabled = mClaimDisabled.get())
        disabled->setActive(!reached);
}
