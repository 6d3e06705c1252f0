// Golden scenarios: each file in tests/scenarios/ scripts held keys and
// random values by game step, sets state, and names the values that state
// variables and the effect log must show after given steps.
//
//   set VAR VALUE              before the first step
//   at N set VAR VALUE         before step N
//   hold A[-B] KEY...          keys held during steps A..B (Left Right Up S Z X Esc)
//   random N Evt1|Evt2 R...    drawn in step N, from that call on; all must be drawn
//   expect N VAR VALUE         after step N (a real is compared exactly)
//   sounds N [NAME:WAIT]...    the effects started during step N, in order
//   ends N                     Esc ends the program in step N
//   steps N                    run at least N steps
//
// Each step is the game's own M::Step, so a wrong order of its calls shows.
// The clock stands still, so the event clock never counts a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/headless/control.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "tests/fixture.h"

namespace {

using Ref = std::variant<int32_t*, int16_t*, float*, uint8_t*>;

Ref Lookup(M& m, const std::string& name) {
    static const std::regex indexed(R"((\w+)\[(\d)\])");
    std::smatch g;
    if (std::regex_match(name, g, indexed)) {
        const size_t i = size_t(std::stoi(g[2]));
        const std::map<std::string, std::array<int16_t, 10>*> arrays = {
            {"ItemX", &m.ItemX}, {"ItemY", &m.ItemY}, {"ItemVx", &m.ItemVx},
            {"ItemVy", &m.ItemVy}, {"ItemKind", &m.ItemKind}};
        auto it = arrays.find(g[1]);
        if (it != arrays.end()) return &(*it->second)[i];
    }
    const std::map<std::string, Ref> vars = {
        {"P1X", &m.P1X}, {"P2X", &m.P2X}, {"P1Y", &m.P1Y}, {"P2Y", &m.P2Y},
        {"P1Out", &m.P1Out}, {"P2Out", &m.P2Out}, {"P1Jump", &m.P1Jump}, {"P2Jump", &m.P2Jump},
        {"P1InJump", &m.P1InJump}, {"P2InJump", &m.P2InJump}, {"P1Push", &m.P1Push},
        {"P2Push", &m.P2Push}, {"P1Face", &m.P1Face}, {"P2Face", &m.P2Face}, {"OneP", &m.OneP},
        {"AnimFrame", &m.AnimFrame}, {"AnimTick", &m.AnimTick}, {"Speed", &m.Speed},
        {"B1X", &m.B1X}, {"B2X", &m.B2X}, {"B1Y", &m.B1Y}, {"B2Y", &m.B2Y},
        {"B1Vy", &m.B1Vy}, {"B2Vy", &m.B2Vy}, {"B1Vx", &m.B1Vx}, {"B2Vx", &m.B2Vx},
        {"BallTick", &m.BallTick}, {"ItemParity", &m.ItemParity},
        {"P1Gold", &m.P1Gold}, {"P1Meat", &m.P1Meat}, {"P1Veg", &m.P1Veg}, {"P1Dung", &m.P1Dung},
        {"P2Gold", &m.P2Gold}, {"P2Meat", &m.P2Meat}, {"P2Veg", &m.P2Veg}, {"P2Dung", &m.P2Dung},
        {"EvtNo", &m.EvtNo}, {"Level", &m.Level}, {"Extra", &m.Extra}};
    auto it = vars.find(name);
    if (it == vars.end()) throw std::runtime_error("unknown variable " + name);
    return it->second;
}

// Values as text, so that failures read like the script.
std::string Show(const Ref& r) {
    return std::visit(
        [](auto* p) {
            std::ostringstream s;
            if constexpr (std::is_same_v<decltype(p), float*>)
                s.precision(9), s << *p;
            else
                s << int64_t(*p);
            return s.str();
        },
        r);
}

void Assign(const Ref& r, const std::string& text) {
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, float>)
                *p = std::strtof(text.c_str(), nullptr);
            else
                *p = T(std::stol(text));
        },
        r);
}

bool Equals(const Ref& r, const std::string& text) {
    return std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, float>)
                return *p == std::strtof(text.c_str(), nullptr);
            else
                return int64_t(*p) == int64_t(std::stol(text));
        },
        r);
}

int32_t KeyCode(const std::string& name) {
    const std::map<std::string, int32_t> codes = {{"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP},
                                                  {"S", VK_S},       {"Z", VK_Z},         {"X", VK_X},
                                                  {"Esc", VK_ESCAPE}};
    auto it = codes.find(name);
    if (it == codes.end()) throw std::runtime_error("unknown key " + name);
    return it->second;
}

struct Setting { int step; std::string var, value; };
struct Hold { int from, to; std::vector<int32_t> keys; };
struct Draws { int step; bool evt2; std::vector<float> values; };
struct Expect { int step; std::string var, value; int line; };
struct Sounds { int step; std::vector<std::string> effects; int line; };

struct Script {
    std::vector<Setting> settings;
    std::vector<Hold> holds;
    std::vector<Draws> draws;
    std::vector<Expect> expects;
    std::vector<Sounds> sounds;
    int ends = 0;
    int steps = 0;
};

Script Parse(const std::string& path) {
    Script s;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream w(line);
        std::vector<std::string> t;
        for (std::string word; w >> word;) t.push_back(word);
        if (t.empty()) continue;
        const std::string& op = t[0];
        auto need = [&](size_t n) {
            if (t.size() < n) throw std::runtime_error(path + ":" + std::to_string(number) + ": too short");
        };
        if (op == "set") {
            need(3);
            s.settings.push_back({1, t[1], t[2]});
        } else if (op == "at") {
            need(5);
            s.settings.push_back({std::stoi(t[1]), t[3], t[4]});
        } else if (op == "hold") {
            need(3);
            Hold h;
            const size_t dash = t[1].find('-');
            h.from = std::stoi(t[1].substr(0, dash));
            h.to = dash == std::string::npos ? h.from : std::stoi(t[1].substr(dash + 1));
            for (size_t k = 2; k < t.size(); ++k) h.keys.push_back(KeyCode(t[k]));
            s.holds.push_back(h);
            s.steps = std::max(s.steps, h.to);
        } else if (op == "random") {
            need(4);
            Draws d{std::stoi(t[1]), t[2] == "Evt2", {}};
            for (size_t k = 3; k < t.size(); ++k) d.values.push_back(std::strtof(t[k].c_str(), nullptr));
            s.draws.push_back(d);
        } else if (op == "expect") {
            need(4);
            s.expects.push_back({std::stoi(t[1]), t[2], t[3], number});
            s.steps = std::max(s.steps, s.expects.back().step);
        } else if (op == "sounds") {
            need(2);
            s.sounds.push_back({std::stoi(t[1]), {t.begin() + 2, t.end()}, number});
            s.steps = std::max(s.steps, s.sounds.back().step);
        } else if (op == "ends") {
            need(2);
            s.ends = std::stoi(t[1]);
            s.steps = std::max(s.steps, s.ends);
        } else if (op == "steps") {
            need(2);
            s.steps = std::max(s.steps, std::stoi(t[1]));
        } else {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown " + op);
        }
    }
    return s;
}

bool CloseAllSince(size_t from) {
    const auto& log = headless::SoundLog();
    for (size_t k = from; k < log.size(); ++k)
        if (log[k].kind == headless::SoundCall::Midi && log[k].text == "close all") return true;
    return false;
}

// The cases by name, the file name without ".txt", so test names and their
// parameters read the same in every checkout.
std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(SOURCE_DIR "/tests/scenarios"))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Scenario : public GameTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Scenario, Plays) {
    const Script s = Parse(SOURCE_DIR "/tests/scenarios/" + GetParam() + ".txt");
    headless::SetAutoStep(0);

    int ended = 0;
    for (int n = 1; n <= s.steps && ended == 0; ++n) {
        for (const auto& set : s.settings)
            if (set.step == n) Assign(Lookup(*m, set.var), set.value);
        keys::ReleaseAll();
        for (const auto& h : s.holds)
            if (h.from <= n && n <= h.to)
                for (int32_t k : h.keys) keys::SetHeld(k, true);
        // The step draws them in this order: Evt1's before Evt2's.
        for (bool evt2 : {false, true})
            for (const auto& d : s.draws)
                if (d.step == n && d.evt2 == evt2) headless::QueueRandom(d.values);

        const size_t logFrom = headless::SoundLog().size();
        try {
            m->Step();
        } catch (const ProgramEnded&) {
            ended = n;
            EXPECT_TRUE(CloseAllSince(logFrom)) << "step " << n << ": no \"close all\" before the end";
        }
        EXPECT_EQ(headless::QueuedRandomLeft(), 0u) << "step " << n << " left scripted random values undrawn";
        headless::ClearRandom();

        for (const auto& e : s.expects) {
            if (e.step != n) continue;
            const Ref r = Lookup(*m, e.var);
            EXPECT_TRUE(Equals(r, e.value)) << "line " << e.line << ": after step " << n << ", " << e.var
                                            << " is " << Show(r) << ", expected " << e.value;
        }
        for (const auto& snd : s.sounds) {
            if (snd.step != n) continue;
            EXPECT_EQ(fixture::Sounds(logFrom), snd.effects) << "line " << snd.line << ": effects of step " << n;
        }
    }
    EXPECT_EQ(ended, s.ends) << "the step in which the program ended (0: it did not end)";
    for (const auto& e : s.expects)
        if (ended != 0 && e.step > ended) ADD_FAILURE() << "line " << e.line << ": step " << e.step << " never ran";
}

INSTANTIATE_TEST_SUITE_P(Golden, Scenario, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
