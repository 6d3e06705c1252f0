// The best-record file: what each kind of file reads as, the exact form of a
// written file, the masking, and that no failed or cut-off write loses the
// record already there.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/fixture.h"

namespace {

namespace fs = std::filesystem;

// File line numbers (from 1) of the two slots.
constexpr size_t kMaskingLine = M::MaskingSlot + 2;
constexpr size_t kMaskedLine = M::MaskedSlot + 2;

// The 62 lines of a well-formed file holding `record`, the masking slot's
// decoy being `masking`; the other decoys are arbitrary.
std::vector<std::string> Lines(int64_t record, int64_t masking) {
    std::vector<std::string> lines = {"0"};
    for (size_t s = 0; s < 61; ++s) {
        int64_t v = int64_t(s * 7919 % 190001) - 95000;
        if (s == M::MaskingSlot) v = masking;
        if (s == M::MaskedSlot) v = record + masking;
        lines.push_back(std::to_string(v));
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + eol;
    return out;
}

std::vector<std::string> With(std::vector<std::string> lines, size_t line, const std::string& text) {
    lines[line - 1] = text;
    return lines;
}

std::vector<std::string> Upto(std::vector<std::string> lines, size_t count) {
    lines.resize(count);
    return lines;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in dir that are the record file or look like one of its
// temporaries, in any letter case, sorted.
std::vector<std::string> RecordFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (::strncasecmp(name.c_str(), "Garo.Gdat", 9) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// As at start-up, which HISCORE relies on.
int32_t ReadRecord(M& m) {
    m.HiScore = 0;
    m.RecNum = {};
    m.HISCORE();
    return m.HiScore;
}

void Save(M& m, int32_t record) {
    m.HiScore = record;
    m.HISAVE();
}

}  // namespace

class RecordTest : public GameTest {
protected:
    int32_t ReadBack() { return ReadRecord(*m); }
    std::string Path() const { return M::RecordPath(); }
};

struct FileCase {
    std::string name;
    enum Kind { Missing, Text, Directory } kind;
    std::string text;
    int32_t record;
};

class RecordFileTest : public RecordTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(RecordFileTest, ReadsAs) {
    const FileCase& c = GetParam();
    if (c.kind == FileCase::Text) WriteFile(Path(), c.text);
    if (c.kind == FileCase::Directory) fs::create_directory(Path());
    EXPECT_EQ(ReadBack(), c.record);
    EXPECT_EQ(m->form.caption, "ガロンパ大作戦  -------最高記録 " + std::to_string(c.record));
}

std::vector<FileCase> FileCases() {
    const auto full = Lines(1234, -500);
    const std::string big = "2147483647", low = "-2147483648";
    return {
        {"Missing", FileCase::Missing, "", 0},
        {"Empty", FileCase::Text, "", 0},
        {"Whole", FileCase::Text, Join(full), 1234},
        {"ZeroRecord", FileCase::Text, Join(Lines(0, 777)), 0},
        {"OneAgainstTheLowestDecoy", FileCase::Text, Join(Lines(1, -95000)), 1},
        {"LargestThatFits", FileCase::Text, Join(With(Lines(0, 0), kMaskedLine, big)), 2147483647},
        {"LineFeedsOnly", FileCase::Text, Join(full, "\n"), 1234},
        {"NoEndOnTheLastLine", FileCase::Text, Join(full).substr(0, Join(full).size() - 2), 1234},
        // Ends after the masking line: the masking decoy negated if positive, else 0.
        {"ShortNegativeMasking", FileCase::Text, Join(Upto(Lines(1234, -123), kMaskingLine)), 123},
        {"ShortPositiveMasking", FileCase::Text, Join(Upto(Lines(1234, 456), kMaskingLine)), 0},
        {"ShortBeforeMasking", FileCase::Text, Join(Upto(full, kMaskingLine - 1)), 0},
        {"OnlyTheFirstLine", FileCase::Text, "0\r\n", 0},
        // A failed read leaves its slot and reading goes on at the next line.
        {"WordOnADecoyLine", FileCase::Text, Join(With(full, 5, "abc")), 1234},
        {"BlankLineOnADecoyLine", FileCase::Text, Join(With(full, 30, "")), 1234},
        {"WordOnTheMaskedLine", FileCase::Text, Join(With(full, kMaskedLine, "12x4")), 500},
        {"FractionOnTheMaskedLine", FileCase::Text, Join(With(full, kMaskedLine, "734.0")), 500},
        {"BlankMaskingLine", FileCase::Text, Join(With(full, kMaskingLine, "")), 734},
        {"FirstLineBeyond16Bits", FileCase::Text, Join(With(full, 1, "40000")), 1234},
        {"FirstLineLowest16Bit", FileCase::Text, Join(With(full, 1, "-32768")), 1234},
        {"FirstLineAWord", FileCase::Text, Join(With(full, 1, "zero")), 1234},
        {"MaskedBeyond32Bits", FileCase::Text, Join(With(full, kMaskedLine, "2147483648")), 500},
        {"DecoyBeyond32Bits", FileCase::Text, Join(With(full, 10, "99999999999")), 1234},
        {"HugeNumber", FileCase::Text, Join(With(full, kMaskedLine, std::string(200, '9'))), 500},
        {"NumberTrailedByALongTail", FileCase::Text,
         Join(With(full, kMaskedLine, "734" + std::string(70, ' ') + "x")), 500},
        // A line too long to be a number ends the reading: a file of zeros
        // must not be read to its end.
        {"OverlongLineEndsTheReading", FileCase::Text, Join(With(full, 5, std::string(100, '0'))), 0},
        {"MaskedEqualsMasking", FileCase::Text, Join(Lines(0, 3000)), 0},
        {"MaskedBelowMasking", FileCase::Text, Join(Lines(-1, 3000)), 0},
        // A difference beyond 32 bits is skipped.
        {"DifferenceAboveRange", FileCase::Text,
         Join(With(With(full, kMaskedLine, big), kMaskingLine, "-1")), 0},
        {"DifferenceBelowRange", FileCase::Text,
         Join(With(With(full, kMaskedLine, low), kMaskingLine, "1")), 0},
        {"ExtraLinesAfterTheLast", FileCase::Text, Join(full) + "99999\r\nxyz\r\n-5\r\n", 1234},
        {"BinaryGarbage", FileCase::Text, std::string("\0\xff\r\n\x01-\r\n", 8), 0},
        {"DirectoryInItsPlace", FileCase::Directory, "", 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, RecordFileTest, ::testing::ValuesIn(FileCases()),
                         [](const auto& p) { return p.param.name; });

class RecordRoundTripTest : public RecordTest, public ::testing::WithParamInterface<int32_t> {};

// Every value up to the largest whose masked sum always fits comes back exactly,
// and a second write holds the same record among new decoys.
TEST_P(RecordRoundTripTest, WrittenAndReadBack) {
    m->HiScore = GetParam();
    m->HISAVE();
    const std::string first = ReadFile(Path());
    EXPECT_EQ(ReadBack(), GetParam());
    m->HiScore = GetParam();
    m->HISAVE();
    EXPECT_NE(ReadFile(Path()), first);
    EXPECT_EQ(ReadBack(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Records, RecordRoundTripTest,
                         ::testing::Values(0, 1, 1234567, 2147483647 - 95000),
                         [](const auto& p) { return fixture::Name("Record", p.param); });

TEST_F(RecordTest, WrittenFileIsSixtyTwoNumbersEachEndingCrLf) {
    headless::ClearRandom();
    m->HiScore = 1234;
    m->HISAVE();
    EXPECT_EQ(headless::Reseeds(), 1);
    EXPECT_EQ(headless::RandomDraws(), 120);

    const std::string text = ReadFile(Path());
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find("\r\n", at);
        ASSERT_NE(eol, std::string::npos) << "every line ends with CR LF";
        lines.push_back(text.substr(at, eol - at));
        at = eol + 2;
    }
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(lines[0], "0");
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        ASSERT_FALSE(l.empty());
        size_t d = l[0] == '-' ? 1 : 0;
        ASSERT_LT(d, l.size()) << "line " << i + 1;
        EXPECT_TRUE(l.find_first_not_of("0123456789", d) == std::string::npos) << "line " << i + 1 << ": " << l;
        EXPECT_TRUE(l[d] != '0' || l.size() == d + 1) << "no leading zeros: " << l;
        EXPECT_NE(l, "-0");
        if (i > 0) {
            EXPECT_EQ(std::stoll(l), m->RecNum[i - 1]);
            if (i - 1 != M::MaskedSlot) {
                EXPECT_GE(m->RecNum[i - 1], -95000);
                EXPECT_LE(m->RecNum[i - 1], 95000);
            }
        }
    }
    EXPECT_EQ(int64_t(m->RecNum[M::MaskedSlot]) - m->RecNum[M::MaskingSlot], 1234);
    EXPECT_EQ(RecordFiles(folder), std::vector<std::string>{"Garo.Gdat"});
}

// Decoys are 95000 b - 95000 a in double, a drawn first, to the nearest,
// halves to the even neighbour.
TEST_F(RecordTest, DecoysFromTwoDraws) {
    headless::QueueRandom({0.0f, 0.1875f,     // 17812.5
                        0.1875f, 0.0f,     // -17812.5
                        0.0f, 0.0625f,     // 5937.5
                        0.25f, 0.75f,      // 47500
                        0.99999994f, 0.0f  // -94999.99
                        });
    m->HiScore = 0;
    m->HISAVE();
    EXPECT_EQ(m->RecNum[0], 17812);
    EXPECT_EQ(m->RecNum[1], -17812);
    EXPECT_EQ(m->RecNum[2], 5938);
    EXPECT_EQ(m->RecNum[3], 47500);
    EXPECT_EQ(m->RecNum[4], -95000);
}

struct OverflowCase {
    const char* name;
    float a, b;      // the masking slot's draws
    bool written;
};

class RecordOverflowTest : public RecordTest, public ::testing::WithParamInterface<OverflowCase> {};

// A record above 2147388647 fits only beside a small enough decoy; when the
// sum would leave 32 bits nothing is written and the old file stays.
TEST_P(RecordOverflowTest, MaskedSumBeyond32BitsKeepsTheOldFile) {
    const OverflowCase& c = GetParam();
    WriteFile(Path(), Join(Lines(777, 10)));
    const int32_t record = 2147483647 - 1000;
    std::vector<float> draws(2 * M::MaskingSlot, 0.5f);
    draws.push_back(c.a);
    draws.push_back(c.b);
    headless::QueueRandom(draws);
    m->HiScore = record;
    m->HISAVE();
    EXPECT_EQ(m->HiScore, record);
    EXPECT_EQ(RecordFiles(folder), std::vector<std::string>{"Garo.Gdat"});
    EXPECT_EQ(ReadBack(), c.written ? record : 777);
}

INSTANTIATE_TEST_SUITE_P(Decoys, RecordOverflowTest,
                         ::testing::Values(OverflowCase{"PositiveDecoyOverflows", 0.0f, 0.5f, false},
                                           OverflowCase{"NegativeDecoyFits", 0.5f, 0.0f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct NameCase {
    const char* name;
    std::vector<std::string> files;  // made in this order, each with its own record
    std::string dangling;            // a link to nothing, when not empty
    std::string found;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class RecordNameTest : public RecordTest, public ::testing::WithParamInterface<NameCase> {};

// Among names that differ only in letter case the exact one is the record
// file, else the first in byte order, whatever order the folder lists them
// in; a dangling link among them is passed over.
TEST_P(RecordNameTest, OneFileChosen) {
    const NameCase& c = GetParam();
    if (!c.dangling.empty()) fs::create_symlink("nowhere", folder + "/" + c.dangling);
    for (size_t i = 0; i < c.files.size(); ++i) WriteFile(folder + "/" + c.files[i], Join(Lines(int64_t(100 + i), 9)));
    const auto at = std::find(c.files.begin(), c.files.end(), c.found);
    ASSERT_NE(at, c.files.end());
    EXPECT_EQ(Path(), folder + "/" + c.found);
    EXPECT_EQ(ReadBack(), 100 + (at - c.files.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RecordNameTest,
    ::testing::Values(
        NameCase{"ExactNameFirst", {"GARO.GDAT", "Garo.Gdat", "garo.gdat"}, "", "Garo.Gdat"},
        NameCase{"ByteOrderWithoutTheExactName",
                 {"GARO.GDAT", "garo.gdat", "gARO.GDAT", "GaRo.gDaT", "GARO.gdat", "garo.GDAT", "gArO.GdAt", "GARo.GDAt"},
                 "",
                 "GARO.GDAT"},
        NameCase{"ByteOrderWhateverTheMakingOrder",
                 {"garo.gdat", "gARO.GDAT", "GaRo.gDaT", "GARO.gdat", "garo.GDAT", "gArO.GdAt", "GARo.GDAt", "GARO.GDAT"},
                 "",
                 "GARO.GDAT"},
        NameCase{"PastADanglingLink", {"garo.gdat"}, "GARO.GDAT", "garo.gdat"},
        NameCase{"PastADanglingExactName", {"gARO.GDAT"}, "Garo.Gdat", "gARO.GDAT"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RecordTest, DirectoryInItsPlaceIsLeftAlone) {
    fs::create_directory(Path());
    m->HiScore = 500;
    m->HISAVE();
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_EQ(RecordFiles(folder), std::vector<std::string>{"Garo.Gdat"});
    EXPECT_EQ(m->HiScore, 500);
}

// A folder that cannot hold files (its path runs through a plain file, which
// stops root as well): no save, no crash, the record stays in memory.
TEST_F(RecordTest, UnwritableFolderSavesNothing) {
    const std::string plain = folder + "/plain";
    WriteFile(plain, "x");
    SetAppPath(plain);
    m->HiScore = 4321;
    m->HISAVE();
    m->SetCaption();
    EXPECT_EQ(m->HiScore, 4321);
    EXPECT_EQ(m->form.caption, "ガロンパ大作戦  -------最高記録 4321");
    EXPECT_EQ(ReadFile(plain), "x");
    SetAppPath(folder);
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(RecordTest, UncommittedWriteLeavesTheOldFile) {
    const std::string old = Join(Lines(4321, -7));
    WriteFile(Path(), old);
    {
        TextOut out;
        ASSERT_TRUE(out.Open(Path()));
        for (int i = 0; i < 30; ++i) out.WriteNumber(i);
    }
    EXPECT_EQ(ReadFile(Path()), old);
    EXPECT_EQ(RecordFiles(folder), std::vector<std::string>{"Garo.Gdat"});
    EXPECT_EQ(ReadBack(), 4321);
}

// A child writes the record over and over and is killed at some moment of
// it: whatever the moment, the file reads as the old record or one written
// whole, never as anything else.
TEST_F(RecordTest, KilledWhileWritingLeavesAWholeFile) {
    WriteFile(Path(), Join(Lines(4321, -7)));
    for (int round = 0; round < 6; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int32_t n = 0;; ++n) {
                m->HiScore = n % 2 ? 1111 : 2222;
                m->HISAVE();
            }
        }
        usleep(useconds_t(3000 + 7000 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int32_t got = ReadBack();
        EXPECT_TRUE(got == 4321 || got == 1111 || got == 2222) << got;
    }
}

// Random files of digits, signs, blanks, garbage and overlong numbers: none
// crashes the reader, and the record it gives is never negative and is
// always the masked slot less the masking slot when positive.
TEST_F(RecordTest, RandomFilesNeverBreakTheReader) {
    std::mt19937 gen(20240611u);
    auto pick = [&](int n) { return int(gen() % unsigned(n)); };
    const std::string pieces[] = {"-", "+", " ", "\t", "0", "x", ".", "e", "\r", "\x80", std::string(1, '\0')};
    for (int iter = 0; iter < 2000; ++iter) {
        std::string text;
        int lines = pick(75);
        for (int l = 0; l < lines; ++l) {
            switch (pick(6)) {
                case 0: {  // a number that fits
                    int64_t v = int64_t(gen()) - 2147483648LL;
                    text += std::to_string(pick(3) ? v % 100000 : v);
                    break;
                }
                case 1: {  // digits, maybe far too many
                    if (pick(2)) text += "-";
                    int n = 1 + pick(pick(4) ? 12 : 90);
                    for (int i = 0; i < n; ++i) text += char('0' + pick(10));
                    break;
                }
                case 2: {  // pieces mixed with digits
                    int n = pick(8);
                    for (int i = 0; i < n; ++i)
                        text += pick(2) ? std::string(1, char('0' + pick(10))) : pieces[pick(11)];
                    break;
                }
                case 3: {  // any bytes
                    int n = pick(100);
                    for (int i = 0; i < n; ++i) text += char(gen() & 0xFF);
                    break;
                }
                case 4:  // the limits and just beyond
                    text += std::vector<std::string>{"2147483647", "-2147483648", "2147483648", "-2147483649",
                                                     "32767", "-32768", "32768", "95000"}[size_t(pick(8))];
                    break;
                default:  // nothing
                    break;
            }
            text += std::vector<std::string>{"\r\n", "\n", "\r", ""}[size_t(pick(4))];
        }
        WriteFile(Path(), text);
        const int32_t got = ReadBack();
        ASSERT_GE(got, 0) << "iteration " << iter;
        if (got > 0) {
            ASSERT_EQ(int64_t(got), int64_t(m->RecNum[M::MaskedSlot]) - m->RecNum[M::MaskingSlot]);
        }
        ASSERT_EQ(m->form.caption, "ガロンパ大作戦  -------最高記録 " + std::to_string(got));
    }
}

namespace {

// What a case found wrong, one line each; empty when all was right.
struct Findings {
    std::string text;
    std::string skipped;  // why the case could not be set up here
    void Check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

// Who plays, in whose folder.
struct Player {
    std::string dir;  // the program folder, an ordinary user's
    bool root;        // the game runs as root
    uid_t other;      // another user: nobody when root plays, else root
};

struct UserCase {
    const char* name;
    // Prepares p.dir, then reads, saves and checks.
    std::function<void(M&, const Player& p, Findings&)> run;
    bool rootToo = true;  // false where root passes the check that matters
};

struct UserRun {
    UserCase c;
    bool root;
};

void PrintTo(const UserRun& r, std::ostream* os) { *os << r.c.name; }

bool IsKind(const std::string& path, mode_t kind) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct stat StatOf(const std::string& path) {
    struct stat st{};
    ::lstat(path.c_str(), &st);
    return st;
}

// A record file holding 4321 with the given mode.
void Place(const std::string& path, mode_t mode) {
    WriteFile(path, Join(Lines(4321, -7)));
    ::chmod(path.c_str(), mode);
}

// Gives path (a link itself, not what it names) to the other user, as root
// when the player is not: the saved root id allows it.
void GiveToOther(const Player& p, const std::string& path, Findings& f) {
    const uid_t me = ::geteuid();
    const bool ok = (me == 0 || ::seteuid(0) == 0) && ::lchown(path.c_str(), p.other, gid_t(-1)) == 0;
    if (me != 0) (void)!::seteuid(me);
    if (!ok) f.skipped = "cannot give a file to another user";
}

// A child saving `record` over and over in p.dir, killed at some moment of
// it, `rounds` times; `after` checks what each kill left.
void KillWhileSaving(M& m, int rounds, const std::function<void(int round)>& after) {
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child < 0) return;
        if (child == 0) {
            for (int32_t n = 0;; ++n) Save(m, n % 2 ? 1111 : 2222);
        }
        ::usleep(useconds_t(1000 + 600 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        after(round);
    }
}

// The record from before the kills, or one that a killed save wrote whole;
// on a loaded machine the first kill may come before any save ended.
bool WholeRecord(M& m, int32_t before) {
    const int32_t got = ReadRecord(m);
    return got == before || got == 1111 || got == 2222;
}

constexpr int kCannotDrop = 77;

std::vector<UserCase> UserCases() {
    const std::string old = Join(Lines(4321, -7));
    return {
        // Nothing at the path holds up the start: neither a pipe nor an
        // endless or huge file. What is there is left alone unless it is a
        // plain file.
        {"PipeAtThePath",
         [old](M& m, const Player& p, Findings& f) {
             const std::string path = p.dir + "/Garo.Gdat";
             ::mkfifo(path.c_str(), 0644);
             // Held open with a whole record in it: opening never waits,
             // and only the kind of file keeps the record from being read.
             const int pipe = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
             f.Check(::write(pipe, old.data(), old.size()) == ssize_t(old.size()), "the pipe takes a record");
             f.Check(ReadRecord(m) == 0, "a pipe reads as no file, whatever it holds");
             Save(m, 5000);
             f.Check(IsKind(path, S_IFIFO), "the pipe is left in place");
             std::string held(old.size() + 100, '\0');
             const ssize_t n = ::read(pipe, held.data(), held.size());
             f.Check(n >= 0 && held.substr(0, size_t(n)) == old, "nothing is taken from the pipe or put in it");
             ::close(pipe);
         }},
        {"LinkToAnEndlessDevice",
         [](M& m, const Player& p, Findings& f) {
             fs::create_symlink("/dev/zero", p.dir + "/Garo.Gdat");
             f.Check(ReadRecord(m) == 0, "/dev/zero reads as no file");
             Save(m, 5000);
             f.Check(fs::read_symlink(p.dir + "/Garo.Gdat") == "/dev/zero", "the link is kept");
             f.Check(IsKind("/dev/zero", S_IFCHR), "the device is left alone");
         }},
        {"HugeSparseFile",
         [](M& m, const Player& p, Findings& f) {
             const std::string path = p.dir + "/Garo.Gdat";
             WriteFile(path, "");
             f.Check(::truncate(path.c_str(), off_t(64) << 30) == 0, "a 64 GiB sparse file can be made");
             f.Check(ReadRecord(m) == 0, "zeros read as no record");
             Save(m, 5000);
             f.Check(ReadRecord(m) == 5000, "a plain file of this user's is saved over");
         }},
        // A file with no write bit for anyone keeps its record, whoever
        // plays, and however the game reads it.
        {"ReadOnlyFile",
         [old](M& m, const Player& p, Findings& f) {
             const std::string path = p.dir + "/Garo.Gdat";
             Place(path, 0444);
             const ino_t inode = StatOf(path).st_ino;
             f.Check(ReadRecord(m) == 4321, "a read-only file is read");
             Save(m, 9999);
             f.Check(ReadFile(path) == old && StatOf(path).st_ino == inode, "a read-only file is not replaced");
             f.Check(ModeOf(path) == 0444, "its mode stays 444");
             f.Check(RecordFiles(p.dir) == std::vector<std::string>{"Garo.Gdat"}, "nothing else is made");
         }},
        {"UnreadableFile",
         [old](M& m, const Player& p, Findings& f) {
             const std::string path = p.dir + "/Garo.Gdat";
             Place(path, 0);
             const ino_t inode = StatOf(path).st_ino;
             // Root may read any file; anyone else finds no record.
             f.Check(ReadRecord(m) == (p.root ? 4321 : 0), "read as its mode lets this user");
             Save(m, 100);
             f.Check(ModeOf(path) == 0 && StatOf(path).st_ino == inode, "the file stays, mode 000");
             ::chmod(path.c_str(), 0644);
             f.Check(ReadFile(path) == old, "the record it holds is not lost");
         }},
        // A link of the player's own is followed: the file it names is
        // replaced, in its own folder, with its mode, or made; the link stays.
        {"LinkToTheRecord",
         [](M& m, const Player& p, Findings& f) {
             fs::create_directory(p.dir + "/saves");
             Place(p.dir + "/saves/best", 0640);
             fs::create_symlink("saves/best", p.dir + "/Garo.Gdat");
             f.Check(ReadRecord(m) == 4321, "read through the link");
             Save(m, 5000);
             f.Check(IsKind(p.dir + "/Garo.Gdat", S_IFLNK) && fs::read_symlink(p.dir + "/Garo.Gdat") == "saves/best",
                     "the link is kept");
             f.Check(ReadRecord(m) == 5000, "the file it names holds the new record");
             f.Check(ModeOf(p.dir + "/saves/best") == 0640, "the file keeps mode 640");
             f.Check(std::distance(fs::directory_iterator(p.dir + "/saves"), fs::directory_iterator()) == 1,
                     "nothing else is left in the file's folder");
         }},
        {"OwnLinkToAFileStillToBeMade",
         [](M& m, const Player& p, Findings& f) {
             fs::create_directory(p.dir + "/saves");
             fs::create_symlink("saves/best", p.dir + "/Garo.Gdat");
             Save(m, 5000);
             f.Check(IsKind(p.dir + "/saves/best", S_IFREG), "the file is made where the link points");
             f.Check(ReadRecord(m) == 5000, "and holds the record");
         }},
        // Another user's link is followed only to a file of that user's own:
        // it can make the game write nowhere that user could not.
        {"LinkOfTheFilesOwner",
         [](M& m, const Player& p, Findings& f) {
             const std::string theirs = p.dir + "/theirs";
             fs::create_directory(theirs);
             Place(theirs + "/best", 0666);
             fs::create_symlink("theirs/best", p.dir + "/Garo.Gdat");
             for (const std::string& path : {theirs, theirs + "/best", p.dir + "/Garo.Gdat"}) GiveToOther(p, path, f);
             Save(m, 5000);
             f.Check(ReadRecord(m) == 5000, "saved through the link");
             f.Check(StatOf(theirs + "/best").st_uid == p.other, "the file is still its owner's");
             f.Check(IsKind(p.dir + "/Garo.Gdat", S_IFLNK), "the link is kept");
         }},
        {"OtherUsersLinkToThePlayersFile",
         [old](M& m, const Player& p, Findings& f) {
             const std::string mine = p.dir + "/mine";
             fs::create_directory(mine);
             ::chmod(mine.c_str(), 0700);
             Place(mine + "/secret", 0600);
             const ino_t inode = StatOf(mine + "/secret").st_ino;
             fs::create_symlink(mine + "/secret", p.dir + "/Garo.Gdat");
             GiveToOther(p, p.dir + "/Garo.Gdat", f);
             Save(m, 5000);
             f.Check(ReadFile(mine + "/secret") == old && StatOf(mine + "/secret").st_ino == inode,
                     "the file it names is left as it was");
             f.Check(RecordFiles(p.dir) == std::vector<std::string>{"Garo.Gdat"} &&
                         std::distance(fs::directory_iterator(mine), fs::directory_iterator()) == 1,
                     "nothing is made");
         }},
        {"OtherUsersDanglingLink",
         [](M& m, const Player& p, Findings& f) {
             const std::string mine = p.dir + "/mine";
             fs::create_directory(mine);
             fs::create_symlink(mine + "/made", p.dir + "/Garo.Gdat");
             GiveToOther(p, p.dir + "/Garo.Gdat", f);
             Save(m, 5000);
             f.Check(!fs::exists(fs::symlink_status(mine + "/made")), "no file is made through it");
             f.Check(IsKind(p.dir + "/Garo.Gdat", S_IFLNK), "the link is kept");
         }},
        {"NameInCapitals",
         [](M& m, const Player& p, Findings& f) {
             Place(p.dir + "/GARO.GDAT", 0600);
             f.Check(ReadRecord(m) == 4321, "GARO.GDAT is the record file");
             Save(m, 5000);
             f.Check(RecordFiles(p.dir) == std::vector<std::string>{"GARO.GDAT"}, "saved under its own name, alone");
             f.Check(ReadRecord(m) == 5000, "the new record is read back");
             f.Check(ModeOf(p.dir + "/GARO.GDAT") == 0600, "it keeps mode 600");
         }},
        // Saves killed at any moment leave the old record or a new one,
        // temporaries no easier to read than the record, and the next save
        // takes those away; files of the player's own are kept.
        {"KilledSavesThenAnother",
         [](M& m, const Player& p, Findings& f) {
             Place(p.dir + "/Garo.Gdat", 0600);
             Place(p.dir + "/Garo.Gdat.original", 0600);
             KillWhileSaving(m, 20, [&](int round) {
                 const std::string r = " after kill " + std::to_string(round);
                 f.Check(WholeRecord(m, 4321), "a whole record" + r);
                 for (const std::string& name : RecordFiles(p.dir))
                     f.Check((ModeOf(p.dir + "/" + name) & ~mode_t(0600)) == 0, name + " is no easier to read" + r);
             });
             Save(m, 5000);
             f.Check(RecordFiles(p.dir) == std::vector<std::string>{"Garo.Gdat", "Garo.Gdat.original"},
                     "only the record file and the player's own are left");
             f.Check(ReadRecord(m) == 5000, "the last save holds");
         }},
        // Temporaries are told apart by their name; one that a running game
        // holds (locked) is that game's, and stays.
        {"TemporaryOfARunningGameStays",
         [](M& m, const Player& p, Findings& f) {
             const std::string held = p.dir + "/Garo.Gdat.abcd1234.tmp", left = p.dir + "/Garo.Gdat.efgh5678.tmp";
             WriteFile(held, "");
             WriteFile(left, "");
             const int lock = ::open(held.c_str(), O_RDONLY);
             f.Check(::flock(lock, LOCK_EX) == 0, "the temporary can be locked");
             Save(m, 5000);
             f.Check(fs::exists(held), "the held one stays");
             f.Check(!fs::exists(left), "the one left behind goes");
             ::close(lock);
         }},
        // Only a folder that refuses a new file has the file written in place.
        {"FolderTakesNoNewFile",
         [](M& m, const Player& p, Findings& f) {
             Place(p.dir + "/Garo.Gdat", 0644);
             ::chmod(p.dir.c_str(), 0555);
             Save(m, 5000);
             f.Check(ReadRecord(m) == 5000, "the writable file is written in place");
             f.Check(RecordFiles(p.dir) == std::vector<std::string>{"Garo.Gdat"}, "nothing else is made");
             KillWhileSaving(m, 20, [&](int round) {
                 f.Check(WholeRecord(m, 5000), "a whole record after kill " + std::to_string(round));
             });
             ::chmod(p.dir.c_str(), 0755);
         },
         false},
        {"NoDescriptorLeftForTheTemporary",
         [old](M& m, const Player& p, Findings& f) {
             Place(p.dir + "/Garo.Gdat", 0644);
             // Room for the record file's descriptor and no more.
             const int lowest = ::open("/dev/null", O_RDONLY);
             ::close(lowest);
             rlimit was{};
             ::getrlimit(RLIMIT_NOFILE, &was);
             rlimit tight = was;
             tight.rlim_cur = rlim_t(lowest + 1);
             f.Check(::setrlimit(RLIMIT_NOFILE, &tight) == 0, "the limit can be lowered");
             Save(m, 5000);
             ::setrlimit(RLIMIT_NOFILE, &was);
             f.Check(ReadFile(p.dir + "/Garo.Gdat") == old, "the file is not written over in place");
         }},
    };
}

std::vector<UserRun> UserRuns() {
    std::vector<UserRun> runs;
    for (const UserCase& c : UserCases()) {
        if (c.rootToo) runs.push_back({c, true});
        runs.push_back({c, false});
    }
    return runs;
}

}  // namespace

class RecordUserTest : public RecordTest, public ::testing::WithParamInterface<UserRun> {};

// Root passes every permission check, so each case runs in a child, as root
// or as an ordinary user (nobody, who keeps root as its saved id only to
// make another user's files), in a folder of nobody's. A child that hangs
// is stopped by an alarm and fails the case rather than the whole run.
TEST_P(RecordUserTest, OwnersFileRespected) {
    const UserRun& run = GetParam();
    const bool root = ::geteuid() == 0;
    if (run.root && !root) GTEST_SKIP() << "needs root";
    const uid_t uid = root ? 65534 : ::geteuid();
    const gid_t gid = root ? 65534 : ::getegid();
    const std::string dir = folder + "/user";
    fs::create_directory(dir);
    ASSERT_EQ(::chown(dir.c_str(), uid, gid), 0);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::alarm(60);
        if (root && !run.root &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, 0) != 0))
            ::_exit(kCannotDrop);
        ::umask(022);
        SetAppPath(dir);
        Findings found;
        run.c.run(*m, Player{dir, run.root, run.root ? uid : 0}, found);
        const std::string& text = found.skipped.empty() ? found.text : found.skipped;
        (void)!::write(report[1], text.data(), text.size());
        ::_exit(!found.skipped.empty() ? kCannotDrop : found.text.empty() ? 0 : 1);
    }
    ::close(report[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.c_str(), 0755);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop)
        GTEST_SKIP() << (text.empty() ? "cannot become an ordinary user" : text);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the case was stopped by signal " << WTERMSIG(status)
                                      << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    EXPECT_EQ(text, "");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordUserTest, ::testing::ValuesIn(UserRuns()), [](const auto& r) {
    return std::string(r.param.c.name) + (r.param.root ? "AsRoot" : "AsUser");
});

// Two games saving at once into one folder while a third reads: every read
// finds one complete file, and no temporary is left behind.
TEST_F(RecordTest, TwoWritersAtOnceLeaveOneWholeFile) {
    WriteFile(Path(), Join(Lines(4321, -7)));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int round = 0; round < 400; ++round) Save(*m, w ? 2222 : 1111);
            ::_exit(0);
        }
    }
    int reads = 0, broken = 0;
    std::string example;
    for (int running = 2; running > 0;) {
        const std::string text = ReadFile(Path());
        ++reads;
        const bool whole = std::count(text.begin(), text.end(), '\n') == 62 &&
                           text.find("\r\n", text.size() - 2) != std::string::npos;
        const int32_t got = ReadBack();
        if (!whole || (got != 4321 && got != 1111 && got != 2222)) {
            if (broken++ == 0) example = text;
        }
        running = 0;
        for (pid_t w : writers) running += ::waitpid(w, nullptr, WNOHANG) == 0;
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads; one of them:\n" << example;
    EXPECT_EQ(RecordFiles(folder), std::vector<std::string>{"Garo.Gdat"});
    const int32_t last = ReadBack();
    EXPECT_TRUE(last == 1111 || last == 2222) << last;
}
