// The best-record file beside the program.
#include "platform/files.h"
#include "play/m.h"

std::string M::RecordPath() { return AppPath() + "/Garo.Gdat"; }
void M::HISCORE() { SetCaption(); }
void M::HISAVE() {}
