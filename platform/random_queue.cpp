/*
 * Push appends to a first-in, first-out queue that Pop empties, while two counters record draws
 * and reseeds until Clear.
 */
#include "platform/random_queue.h"

#include <deque>

namespace {
std::deque<float> queued;
int reseeds = 0;
int draws = 0;
}  // namespace

void random_queue::Push(const std::vector<float>& values) {
    queued.insert(queued.end(), values.begin(), values.end());
}

void random_queue::Clear() {
    queued.clear();
    reseeds = 0;
    draws = 0;
}

bool random_queue::Pop(float& value) {
    // Counted before the check, so a draw that finds the queue empty counts too; value is then
    // left untouched.
    ++draws;
    if (queued.empty()) return false;
    value = queued.front();
    queued.pop_front();
    return true;
}

void random_queue::NoteReseed() { ++reseeds; }
int random_queue::Reseeds() { return reseeds; }
int random_queue::Draws() { return draws; }
