// A fresh headless run for each test: a private program folder (links to the
// built game's effects, tunes and pictures, so record files written by one
// test never meet another's), the headless backend reset, and the window.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "platform/sound.h"
#include "play/m.h"
#include "tests/app_path.h"

namespace fixture {

// A new folder under the system's temporary folder, holding links to every
// file of the built program folder except the record file.
inline std::string MakeProgramFolder() {
    namespace fs = std::filesystem;
    static int serial = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("garonpa-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(GAME_DIR)) {
        std::string name = e.path().filename().string();
        if (name == "Garo.Gdat" || name == "garonpa") continue;
        fs::create_symlink(e.path(), dir / name);
    }
    return dir.string();
}

// A label painter for the headless backend, which has no fonts: the label's
// box in its colour with one white pixel per byte of its text along the
// box's top row, enough to see what was drawn, where and when.
inline void BlockPainter(Surface& out, const Label& l, int32_t ox, int32_t oy, int32_t clipRight,
                         int32_t clipBottom) {
    for (int32_t y = std::max(oy + l.y, 0); y < std::min({oy + l.y + l.h, clipBottom, out.h}); ++y)
        for (int32_t x = std::max(ox + l.x, 0); x < std::min({ox + l.x + l.w, clipRight, out.w}); ++x)
            out.at(x, y) = (y == oy + l.y && x - ox - l.x < int32_t(l.text.size())) ? kWhite : l.color;
}

// The sound log from entry `from` on: each effect as NAME:WAIT (its file
// name without folder and ".wav"; WAIT 0 started in the background, -1
// played to its end) and, with `commands`, each media command as sent.
inline std::vector<std::string> Sounds(size_t from = 0, bool commands = false) {
    std::vector<std::string> out;
    const auto& log = headless::SoundLog();
    for (size_t k = from; k < log.size(); ++k) {
        const headless::SoundCall& c = log[k];
        if (c.kind == headless::SoundCall::Midi) {
            if (commands) out.push_back(c.text);
            continue;
        }
        std::string name = c.text.substr(c.text.rfind('/') + 1);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
        out.push_back(name + (c.flags == SND_ASYNC_NODEFAULT ? ":0" : ":-1"));
    }
    return out;
}

// A parameterised test's name from its parts, texts as they are and numbers
// written out: "m" for a minus sign, "p" for the point ("X", -2.5 -> "Xm2p5").
inline std::string NamePart(const std::string& text) { return text; }
inline std::string NamePart(const char* text) { return text; }
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
std::string NamePart(T value) {
    char buf[32];
    if constexpr (std::is_floating_point_v<T>)
        std::snprintf(buf, sizeof buf, "%.9g", double(value));
    else
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    std::string out;
    for (const char* c = buf; *c; ++c) out += *c == '-' ? "m" : *c == '.' ? "p" : *c == '+' ? "" : std::string(1, *c);
    return out;
}
template <class... T>
std::string Name(const T&... parts) {
    return (std::string() + ... + NamePart(parts));
}

inline int Count(const std::vector<std::string>& v, const std::string& what) {
    return int(std::count(v.begin(), v.end(), what));
}

}  // namespace fixture

// Tests derive from this: `m` is a loaded window (Load already run) in a
// private program folder, with the headless clock at 0 and auto-step 1.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        folder = fixture::MakeProgramFolder();
        SetAppPath(folder);
        m = std::make_unique<M>();
        m->Load();
        headless::LimitPumps(kPumpBound);
    }
    void TearDown() override {
        m.reset();
        std::filesystem::remove_all(folder);
    }
    // Whole title cycles take about 11,000 processings; a runaway loop
    // reaches this bound in at most a few seconds, even under the sanitizers.
    static constexpr int64_t kPumpBound = 200'000;
    // Runs hook at every message processing; past `limit` more processings
    // message processing throws, so a loop that would never end fails the
    // test at once.
    void Guard(std::function<void(int64_t)> hook = {}, int64_t limit = kPumpBound) {
        headless::LimitPumps(limit);
        headless::OnPump([hook = std::move(hook), pumps = int64_t(0)]() mutable {
            ++pumps;
            if (hook) hook(pumps);
        });
    }
    std::string folder;
    std::unique_ptr<M> m;
};
