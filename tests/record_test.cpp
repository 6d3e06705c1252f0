// The best-record file: what each kind of file reads as, the exact form of a
// written file, the masking, and that no failed or cut-off write loses the
// record already there.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <strings.h>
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
    void Check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

struct UserCase {
    const char* name;
    // Prepares dir (the program folder, this user's), then reads, saves and checks.
    std::function<void(M&, const std::string& dir, Findings&)> run;
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

bool IsKind(const std::string& path, mode_t kind) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A record file holding 4321 with the given mode.
void Place(const std::string& path, mode_t mode) {
    WriteFile(path, Join(Lines(4321, -7)));
    ::chmod(path.c_str(), mode);
}

constexpr int kCannotDrop = 77;

std::vector<UserCase> UserCases() {
    const std::string old = Join(Lines(4321, -7));
    return {
        // Nothing at the path holds up the start: neither a pipe with no
        // writer nor an endless or huge file. What is there is left alone
        // unless it is a plain file.
        {"PipeAtThePath",
         [](M& m, const std::string& dir, Findings& f) {
             ::mkfifo((dir + "/Garo.Gdat").c_str(), 0644);
             f.Check(ReadRecord(m) == 0, "a pipe reads as no file");
             Save(m, 5000);
             f.Check(IsKind(dir + "/Garo.Gdat", S_IFIFO), "the pipe is left in place");
         }},
        {"LinkToAnEndlessDevice",
         [](M& m, const std::string& dir, Findings& f) {
             fs::create_symlink("/dev/zero", dir + "/Garo.Gdat");
             f.Check(ReadRecord(m) == 0, "/dev/zero reads as no file");
             Save(m, 5000);
             f.Check(fs::read_symlink(dir + "/Garo.Gdat") == "/dev/zero", "the link is kept");
             f.Check(IsKind("/dev/zero", S_IFCHR), "the device is left alone");
         }},
        {"HugeSparseFile",
         [](M& m, const std::string& dir, Findings& f) {
             const std::string path = dir + "/Garo.Gdat";
             WriteFile(path, "");
             f.Check(::truncate(path.c_str(), off_t(64) << 30) == 0, "a 64 GiB sparse file can be made");
             f.Check(ReadRecord(m) == 0, "zeros read as no record");
             Save(m, 5000);
             f.Check(ReadRecord(m) == 5000, "a plain file of this user's is saved over");
         }},
        // The owner's say on the file holds: a file that may not be written
        // keeps its record, however the game reads it.
        {"ReadOnlyFile",
         [old](M& m, const std::string& dir, Findings& f) {
             Place(dir + "/Garo.Gdat", 0444);
             f.Check(ReadRecord(m) == 4321, "a read-only file is read");
             Save(m, 9999);
             f.Check(ReadFile(dir + "/Garo.Gdat") == old, "a read-only file is not replaced");
             f.Check(ModeOf(dir + "/Garo.Gdat") == 0444, "its mode stays 444");
         }},
        {"UnreadableFile",
         [old](M& m, const std::string& dir, Findings& f) {
             Place(dir + "/Garo.Gdat", 0);
             f.Check(ReadRecord(m) == 0, "an unreadable file reads as no record");
             Save(m, 100);
             ::chmod((dir + "/Garo.Gdat").c_str(), 0644);
             f.Check(ReadFile(dir + "/Garo.Gdat") == old, "the record it holds is not lost");
         }},
        // A link is followed: the file it names is replaced, in its own
        // folder, with its mode; the link stays.
        {"LinkToTheRecord",
         [](M& m, const std::string& dir, Findings& f) {
             fs::create_directory(dir + "/saves");
             Place(dir + "/saves/best", 0640);
             fs::create_symlink("saves/best", dir + "/Garo.Gdat");
             f.Check(ReadRecord(m) == 4321, "read through the link");
             Save(m, 5000);
             f.Check(IsKind(dir + "/Garo.Gdat", S_IFLNK) && fs::read_symlink(dir + "/Garo.Gdat") == "saves/best",
                     "the link is kept");
             f.Check(ReadRecord(m) == 5000, "the file it names holds the new record");
             f.Check(ModeOf(dir + "/saves/best") == 0640, "the file keeps mode 640");
             f.Check(std::distance(fs::directory_iterator(dir + "/saves"), fs::directory_iterator()) == 1,
                     "nothing else is left in the file's folder");
         }},
        {"NameInCapitals",
         [](M& m, const std::string& dir, Findings& f) {
             Place(dir + "/GARO.GDAT", 0600);
             f.Check(ReadRecord(m) == 4321, "GARO.GDAT is the record file");
             Save(m, 5000);
             f.Check(RecordFiles(dir) == std::vector<std::string>{"GARO.GDAT"}, "saved under its own name, alone");
             f.Check(ReadRecord(m) == 5000, "the new record is read back");
             f.Check(ModeOf(dir + "/GARO.GDAT") == 0600, "it keeps mode 600");
         }},
        {"FolderTakesNoNewFile",
         [](M& m, const std::string& dir, Findings& f) {
             Place(dir + "/Garo.Gdat", 0644);
             ::chmod(dir.c_str(), 0555);
             Save(m, 5000);
             f.Check(ReadRecord(m) == 5000, "the writable file is written in place");
             f.Check(RecordFiles(dir) == std::vector<std::string>{"Garo.Gdat"}, "nothing else is made");
             ::chmod(dir.c_str(), 0755);
         }},
    };
}

}  // namespace

class RecordUserTest : public RecordTest, public ::testing::WithParamInterface<UserCase> {};

// Root passes every permission check, so each case runs in a child that is
// an ordinary user (nobody) in a folder of its own. A child that hangs is
// stopped by an alarm and fails the case rather than the whole run.
TEST_P(RecordUserTest, OwnersFileRespected) {
    const bool root = ::geteuid() == 0;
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
        ::alarm(30);
        if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0))
            ::_exit(kCannotDrop);
        ::umask(022);
        SetAppPath(dir);
        Findings found;
        GetParam().run(*m, dir, found);
        (void)!::write(report[1], found.text.data(), found.text.size());
        ::_exit(found.text.empty() ? 0 : 1);
    }
    ::close(report[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.c_str(), 0755);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) GTEST_SKIP() << "cannot become an ordinary user";
    ASSERT_FALSE(WIFSIGNALED(status)) << "the case was stopped by signal " << WTERMSIG(status)
                                      << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    EXPECT_EQ(text, "");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordUserTest, ::testing::ValuesIn(UserCases()),
                         [](const auto& c) { return std::string(c.param.name); });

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
