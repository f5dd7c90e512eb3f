// One JSON object on one line, built field by field: the record format of the analytics
// journal. Text is escaped so any event name or property value gives a valid line.
#pragma once

#include "sdk/core/Properties.h"

#include <string>
#include <string_view>

namespace sdk {

class JsonLine {
  public:
    JsonLine& text(std::string_view key, std::string_view value);
    JsonLine& number(std::string_view key, double value);
    JsonLine& integer(std::string_view key, long long value);
    JsonLine& flag(std::string_view key, bool value);
    // A nested object of text values, in order.
    JsonLine& object(std::string_view key, const Properties& entries);
    std::string str() const { return "{" + mBody + "}"; }

    static std::string quote(std::string_view value);

  private:
    void key(std::string_view key);
    std::string mBody;
};

} // namespace sdk
