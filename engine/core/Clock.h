// The local wall clock. The game counts days from local midnight, so what it needs is the
// local date and time as seconds since 1970-01-01 00:00 (local, not UTC). Tests replace the
// source to walk across midnights and new years.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
  public:
    using Source = std::function<int64_t()>;

    // Local seconds since 1970-01-01 00:00 local.
    static int64_t localNow();
    static LocalDateTime localDateTime() { return fromLocalSeconds(localNow()); }

    // Replaces the source (nullptr restores the system clock).
    static void setSource(Source source);
    // Convenience for tests: a fixed local date and time.
    static void setFixed(const LocalDateTime& t);

    static int64_t toLocalSeconds(const LocalDateTime& t);
    static LocalDateTime fromLocalSeconds(int64_t seconds);
    static int64_t daysFromCivil(int year, int month, int day);
    static bool isValidDate(int year, int month, int day);
};

// Restores the system clock when it goes out of scope.
class ScopedClock {
  public:
    explicit ScopedClock(Clock::Source source) { Clock::setSource(std::move(source)); }
    explicit ScopedClock(const LocalDateTime& t) { Clock::setFixed(t); }
    ~ScopedClock() { Clock::setSource(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace engine
