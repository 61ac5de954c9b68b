/*
 * Opens three Services in turn on one folder, each closed before the next, to check that sound
 * starts on and that both muting and unmuting carry over.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/services/Services.h"

namespace {

TEST(Services, TheMuteSwitchIsRememberedForTheNextRun) {
    TempDir dir;
    {
        engine::Services run(engine::Database(dir.Path()));
        EXPECT_FALSE(run.audio.Muted()) << "sound is on until muted";
        run.SetMuted(true);
        EXPECT_TRUE(run.audio.Muted());
    }
    {
        engine::Services next(engine::Database(dir.Path()));
        EXPECT_TRUE(next.audio.Muted());
        next.SetMuted(false);
    }
    engine::Services third(engine::Database(dir.Path()));
    EXPECT_FALSE(third.audio.Muted());
}

}  // namespace
