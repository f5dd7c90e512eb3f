// The call journal of the test doubles.
#include "sdk/core/CallLog.h"

namespace sdk {

// Keeps the calls in one vector in the order add() received them; text(), texts(), count() and
// last() read them without changing anything.
std::string CallLog::Call::text() const {
    std::string out = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += args[i];
    }
    return out + ")";
}

void CallLog::add(std::string name, std::vector<std::string> args) {
    mCalls.push_back(Call{std::move(name), std::move(args)});
}

std::vector<std::string> CallLog::texts() const {
    std::vector<std::string> out;
    out.reserve(mCalls.size());
    for (const Call& c : mCalls)
        out.push_back(c.text());
    return out;
}

int CallLog::count(std::string_view name) const {
    int n = 0;
    for (const Call& c : mCalls)
        n += c.name == name ? 1 : 0;
    return n;
}

// Searches from the newest end, so the first match is the latest. The pointer reaches into mCalls,
// so a later add() or clear() can leave it dangling.
const CallLog::Call* CallLog::last(std::string_view name) const {
    for (auto it = mCalls.rbegin(); it != mCalls.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

} // namespace sdk
