#include "play/pic.h"

#include "platform/bitmap.h"

namespace {

void Fill(Pane& p, const char* name, int32_t w, int32_t h, uint32_t back) {
    p.visible = false;
    p.keepsDrawing = true;
    if (name) p.picture = LoadPicture(name);
    p.Create(w, h, back);
}

}  // namespace

void PicSheet::Load() {
    // The window colour: white, as the banners need it.
    const uint32_t window = kWhite;
    Fill(C1[0], "C1_0", 151, 52, window);
    Fill(C1[1], "C1_1", 151, 52, window);
    Fill(C1D, "C1D", 151, 52, window);
    Fill(God, "God", 63, 56, window);
    Fill(Dev, "Dev", 63, 56, window);
    Fill(Kage, "Kage", 17, 7, window);
    Fill(Mono, "Mono", 76, 19, window);
    Fill(Mono2, "Mono2", 38, 19, window);
    Fill(MonoD, "MonoD", 19, 19, window);
    Fill(Cloud[4], "Cloud_4", 71, 32, window);
    Fill(Cloud[5], "Cloud_5", 71, 32, window);
    Fill(Hika, "Hika", 16, 14, window);
    Fill(Jyaji, "Jyaji", 255, 76, window);
    Fill(Main[0], nullptr, 409, 225, kBlack);
    Fill(Drawn, "Drawn", 305, 88, window);
    Fill(M2, "M2", 409, 255, kBlack);
    Fill(Picture, nullptr, 33, 33, window);
}

void PicSheet::Unload() {
    // The sheet is never shown, so there is no window to drop; its surfaces
    // stay readable until the program ends.
}
