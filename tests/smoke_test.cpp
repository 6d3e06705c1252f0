#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "play/m.h"

TEST(Smoke, WindowLoads) {
    headless::Reset();
    SetAppPath(GAME_DIR);
    M m;
    m.Load();
    EXPECT_EQ(m.form.caption, "ガロンパ大作戦  -------最高記録 0");
}
