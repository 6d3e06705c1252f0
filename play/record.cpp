// The best-record file beside the program: 62 numbers, one a line, the record
// hidden in one slot as its sum with an earlier slot's random decoy.
#include <cstdint>

#include "platform/files.h"
#include "platform/random.h"
#include "platform/textfile.h"
#include "play/m.h"
#include "play/round.h"

static_assert(M::MaskingSlot < M::MaskedSlot, "the masking decoy must be drawn first");
static_assert(M::MaskedSlot < std::tuple_size_v<decltype(M::RecNum)>);

// Names match in any letter case, as for the effects and tunes: an existing
// "GARO.GDAT" is the record file, read and saved under its own name.
std::string M::RecordPath() {
    const std::string path = AppPath() + "/Garo.Gdat";
    std::string found = FindNoCase(path);
    return found.empty() ? path : found;
}

// Nothing is reported: a file that cannot be written, or may not be, is left
// as it was (TextOut replaces it whole, only on Commit) and the game goes on.
void M::HISAVE() {
    Randomize();
    TextOut out;
    out.Open(RecordPath());
    out.WriteNumber(LeadZero);
    bool fits = true;
    for (size_t s = 0; s < RecNum.size(); ++s) {
        if (s != MaskedSlot) {
            // a first, then b; near 0 is the most likely decoy.
            const double a = Rnd();
            const double b = Rnd();
            RecNum[s] = RoundEven(95000.0 * b - 95000.0 * a);
        } else {
            // The masking decoy was drawn a moment ago in this same pass.
            const int64_t sum = int64_t(HiScore) + RecNum[MaskingSlot];
            // A sum beyond 32 bits cannot be stored: the old file is kept
            // rather than replaced by one that reads back wrong.
            if (sum > INT32_MAX || sum < INT32_MIN)
                fits = false;
            else
                RecNum[s] = int32_t(sum);
        }
        out.WriteNumber(RecNum[s]);
    }
    if (fits) out.Commit();
}

// Each step that fails is skipped and the next runs: a missing file leaves
// every slot as it was (0 at start-up), a line that is no number in range
// leaves its slot and reading goes on at the next line.
void M::HISCORE() {
    TextIn in;
    int64_t v = 0;
    in.Open(RecordPath());
    // The leading zero, dropped whatever 16-bit number it holds.
    in.ReadNumber(INT16_MIN, INT16_MAX, v);
    for (size_t s = 0; s < RecNum.size(); ++s)
        if (in.ReadNumber(INT32_MIN, INT32_MAX, v)) RecNum[s] = int32_t(v);
    in.Close();
    // A difference that does not fit in 32 bits is skipped.
    const int64_t diff = int64_t(RecNum[MaskedSlot]) - RecNum[MaskingSlot];
    if (diff >= INT32_MIN && diff <= INT32_MAX) HiScore = int32_t(diff);
    if (HiScore <= 0) HiScore = 0;
    SetCaption();
}
