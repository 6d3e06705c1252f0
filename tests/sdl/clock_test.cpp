// The real millisecond clock counts from the system's start, so the reseed
// at start-up differs from one launch to the next.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/clock.h"

namespace {

uint32_t BootMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

TEST(MillisecondClock, CountsFromTheSystemStart) {
    const uint32_t before = BootMs();
    const uint32_t now = timeGetTime();
    const uint32_t after = BootMs();
    // Differences modulo 2^32, so the check holds across the wrap as well.
    EXPECT_LE(uint32_t(now - before), uint32_t(after - before));
}

std::string FirstDraws() {
    std::string out;
    FILE* p = popen(FIRST_DRAWS, "r");
    if (!p) return out;
    char buf[64];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0);
    return out;
}

TEST(RandomSource, TwoLaunchesDrawDifferently) {
    const std::string first = FirstDraws();
    // At least a millisecond apart, as any two launches are.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string second = FirstDraws();
    ASSERT_EQ(std::count(first.begin(), first.end(), '\n'), 8) << first;
    EXPECT_NE(first, second);
}

}  // namespace
