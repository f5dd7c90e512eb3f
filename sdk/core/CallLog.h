// What a test double was asked, in order, with its arguments as text, so a test can compare
// the whole conversation with one expectation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class CallLog {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        // "name(arg1, arg2)"
        std::string text() const;
    };

    void add(std::string name, std::vector<std::string> args = {});
    const std::vector<Call>& calls() const { return mCalls; }
    std::vector<std::string> texts() const;
    int count(std::string_view name) const;
    // The latest call of that name, or nullptr.
    const Call* last(std::string_view name) const;
    void clear() { mCalls.clear(); }

  private:
    std::vector<Call> mCalls;
};

} // namespace sdk
