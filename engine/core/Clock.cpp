// Civil-date arithmetic on local seconds, without any time-zone database.
#include "engine/core/Clock.h"

#include "engine/core/StaticState.h"

#include <ctime>

namespace engine {
namespace {

// Supplies local time as one signed count of seconds and converts it to and from calendar fields.
// localNow() asks the replaceable source if one is set; otherwise it reads the system clock and
// packs its local fields with toLocalSeconds(). The zone is already applied by then, so every day
// counts 86400 seconds and the conversions are plain arithmetic.
Clock::Source& source() {
    static Clock::Source s;
    return s;
}

int64_t systemLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
    return Clock::toLocalSeconds(t);
}

// Rounds towards minus infinity, where C++ division rounds towards zero. Second -1 must fall on
// day -1 with 86399 seconds left over, not on day 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

int64_t Clock::localNow() {
    return source() ? source()() : systemLocalNow();
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}

void Clock::setFixed(const LocalDateTime& t) {
    const int64_t seconds = toLocalSeconds(t);
    setSource([seconds] { return seconds; });
}

bool Clock::isValidDate(int year, int month, int day) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int limit = days[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= limit;
}

// Howard Hinnant's days_from_civil.
int64_t Clock::daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always hold 146097 days. For 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

int64_t Clock::toLocalSeconds(const LocalDateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime Clock::fromLocalSeconds(int64_t seconds) {
    int64_t z = floorDiv(seconds, 86400);
    int64_t rem = seconds - z * 86400;
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: doy 306 gives mp 10, which is January, and d = 306 - 306 + 1 = 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    LocalDateTime t;
    t.year = static_cast<int>(y);
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

} // namespace engine

namespace {
const engine::StaticState::Registration registration{"engine::Clock",
                                                     engine::StaticState::Stage::Platform,
                                                     [] { engine::Clock::setSource(nullptr); }};
} // namespace
