// The time left until the day's missions renew, as hours:minutes:seconds, on two copies of
// one text (its shadow and its face).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Text;
}

class DailyMissionTimerScript : public engine::Component {
  public:
    const char* typeName() const override { return "DailyMissionTimerScript"; }
    void onCreate() override;
    void update(float dt) override;

    void updateText();
    // 3725 -> "01:02:05"; hours are not capped at two digits; a negative count shows zero.
    static std::string format(int seconds);

    engine::Text* TextDark() const { return mTextDark.get(); }
    engine::Text* Text() const { return mText.get(); }

  private:
    engine::Ref<engine::Text> mTextDark;
    engine::Ref<engine::Text> mText;
};
