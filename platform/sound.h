// Wave effects and the MIDI sequencer, as the sound module drives them.
#pragma once
#include <cstdint>

constexpr uint32_t SND_SYNC_NODEFAULT = 2;   // returns when the effect has ended
constexpr uint32_t SND_ASYNC_NODEFAULT = 3;  // starts the effect, returns at once

// Plays a wave file (path looked up ignoring letter case). Effects share one
// channel: a new one stops the one still sounding. A missing or unplayable
// file plays nothing and returns at once; never a default sound.
int32_t sndPlaySoundA(const char* path, uint32_t flags);

// Takes "close all", "open NAME.mid alias MIDI" (NAME from the current
// directory, ignoring case) and "play MIDI notify" (plays once from the
// start and returns at once). Failures are silent; nothing loops the tune.
int32_t mciSendStringA(const char* command, char* reply, uint32_t replyLen, void* callback);
