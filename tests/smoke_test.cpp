/*
 * Checks that the form's first caption shows a record of 0.
 */
#include "tests/fixture.h"

TEST_F(GameTest, FirstCaptionHoldsTheRecord) {
    EXPECT_EQ(m->form.caption, "ガロンパ大作戦  -------最高記録 0");
}
