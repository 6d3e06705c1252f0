/*
 * Turns the sound module's command strings into a verb and a file name, and works out a wave
 * file's length from its chunk headers without reading the samples.
 */
#include "platform/soundrules.h"

#include <fstream>

namespace snd {

Command ParseCommand(const std::string& text) {
    static const std::string kOpen = "open ", kAlias = " alias MIDI";
    if (text == "close all") return {Verb::CloseAll, ""};
    if (text == "play MIDI notify") return {Verb::Play, ""};
    // The strict size test makes an empty name Unknown and keeps the two fixed parts from
    // overlapping: "open a.mid alias MIDI" is 5 + 5 + 11 characters and yields "a.mid".
    if (text.size() > kOpen.size() + kAlias.size() && text.compare(0, kOpen.size(), kOpen) == 0 &&
        text.compare(text.size() - kAlias.size(), kAlias.size(), kAlias) == 0)
        return {Verb::Open, text.substr(kOpen.size(), text.size() - kOpen.size() - kAlias.size())};
    return {};
}

uint32_t WaveMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[12];
    auto le = [](const unsigned char* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    if (!in.read(reinterpret_cast<char*>(h), 12) || std::string(reinterpret_cast<char*>(h), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(h) + 8, 4) != "WAVE")
        return 0;
    uint32_t byteRate = 0, dataBytes = 0;
    bool haveFormat = false, haveData = false;
    while (!(haveFormat && haveData) && in.read(reinterpret_cast<char*>(h), 8)) {
        std::string id(reinterpret_cast<char*>(h), 4);
        uint32_t size = le(h + 4);
        // Chunks are padded to an even length, so a size of 5 moves on 6 bytes. Worked out before
        // the format is read, so the seek below lands right however much was consumed.
        std::streamoff next = std::streamoff(in.tellg()) + std::streamoff(size) + std::streamoff(size & 1u);
        if (id == "fmt " && size >= 16) {
            unsigned char f[16];
            if (!in.read(reinterpret_cast<char*>(f), 16)) return 0;
            byteRate = le(f + 8);
            haveFormat = true;
        } else if (id == "data") {
            dataBytes = size;
            haveData = true;
        }
        in.seekg(next);
    }
    if (!haveFormat || !haveData || byteRate == 0) return 0;
    // 64 bits, as the product outgrows 32 once the data passes about 4.29 million bytes; 88200
    // bytes at 44100 a second give 2000.
    return uint32_t(uint64_t(dataBytes) * 1000u / byteRate);
}

}  // namespace snd
