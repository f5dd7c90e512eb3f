// One rung of the rewarded-video meter's ladder: the score that reaches it, whether it was
// claimed, and what it gives. The kinds are told apart in the save file by their Class name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class XmlNode;
class XmlWriter;
} // namespace engine

class UIWindow;

class RvRewardBase {
  public:
    virtual ~RvRewardBase() = default;

    int Score() const { return mScore; }
    void setScore(int score) { mScore = score; }
    bool Claimed() const { return mClaimed; }
    void setClaimed(bool claimed) { mClaimed = claimed; }

    // Reads an "item" element; false when one of its attributes does not parse, so the
    // meter can drop this item and go on with the next.
    virtual bool loadFromXml(const engine::XmlNode& node);
    // Writes the attributes into the "item" element the meter has opened.
    virtual void saveToXml(engine::XmlWriter& writer) const;
    // Grants the reward; the caller marks the item claimed and saves.
    virtual void give() = 0;
    // The window that tells the player what was given, not yet shown: the claimer opens it
    // through its scene's window host. None where there is nothing to show.
    virtual std::shared_ptr<UIWindow> createWindow() = 0;
    virtual std::string Class() const = 0;
    virtual std::string Title() const = 0;

    // The text of `key` with "{0}" replaced by the amount (the meter screens use it too).
    static std::string formatAmount(std::string_view key, int amount);

  protected:
    // Reads an optional integer attribute into `value`; false when present and not a number.
    static bool readInt(const engine::XmlNode& node, std::string_view name, int& value);

    int mScore = 0;
    bool mClaimed = false;
};
