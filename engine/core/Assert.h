// FRESCO_ASSERT: invariants the code relies on. A broken one means a bug in our code, not bad
// input (bad input is logged and given a fallback): debug, fuzz and sanitizer builds stop at
// once with the condition and its place, so the fault is found where it happens instead of
// being papered over by a null check. Release builds compile the check away.
#pragma once

#if !defined(NDEBUG) || defined(FRESCO_ENABLE_ASSERTS)
#define FRESCO_ASSERTS_ON 1
#else
#define FRESCO_ASSERTS_ON 0
#endif

namespace engine::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);
}

#if FRESCO_ASSERTS_ON
#define FRESCO_ASSERT(condition, message)                                                          \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::engine::detail::assertFailed(#condition, message, __FILE__, __LINE__))
#else
#define FRESCO_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
