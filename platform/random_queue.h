// Scripted random values for tests: queued values are handed out before the
// generator's own. The real game never queues any.
#pragma once
#include <vector>

namespace random_queue {
void Push(const std::vector<float>& values);
void Clear();
bool Pop(float& value);
void NoteReseed();
int Reseeds();   // Randomize calls since the last Clear
int Draws();     // Rnd calls since the last Clear
}  // namespace random_queue
