#include "platform/toolkit.h"

#include <cmath>

void Pane::Create(int32_t width, int32_t height, uint32_t backColour) {
    back = backColour;
    surface_ = Surface(width, height, back);
    Repaint();
}

void Pane::SetWidth(double width) {
    int32_t w = int32_t(std::nearbyint(width));
    if (w < 0) w = 0;
    if (w == surface_.w) return;
    surface_ = Surface(w, surface_.h, back);
    Repaint();
}

void Pane::Repaint() {
    std::fill(surface_.px.begin(), surface_.px.end(), back);
    BitBlt(&surface_, 0, 0, picture.w, picture.h, &picture, 0, 0, SRCCOPY);
}

namespace {

struct Clip { int32_t x0, y0, x1, y1; };

void Outline(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c, Clip clip) {
    auto put = [&](int32_t px, int32_t py) {
        if (px >= clip.x0 && py >= clip.y0 && px < clip.x1 && py < clip.y1 &&
            px >= 0 && py >= 0 && px < s.w && py < s.h)
            s.at(px, py) = c;
    };
    for (int32_t i = 0; i < w; ++i) { put(x + i, y); put(x + i, y + h - 1); }
    for (int32_t j = 0; j < h; ++j) { put(x, y + j); put(x + w - 1, y + j); }
}

}  // namespace

Surface Compose(const Form& form, const LabelPainter& paint) {
    Surface out(form.clientW, form.clientH, form.back);
    const Clip all{0, 0, out.w, out.h};
    BitBlt(&out, 0, 0, form.picture.w, form.picture.h, &form.picture, 0, 0, SRCCOPY);
    for (const Label* l : form.labels)
        if (l->visible && paint) paint(out, *l, 0, 0, all.x1, all.y1);
    for (auto it = form.panes.rbegin(); it != form.panes.rend(); ++it) {
        const Pane& p = **it;
        if (!p.visible) continue;
        const Surface* d = p.Dc();
        if (d->w <= 0 || d->h <= 0) continue;
        BitBlt(&out, p.x, p.y, d->w, d->h, d, 0, 0, SRCCOPY);
        // Child controls are clipped to their pane.
        const Clip inside{p.x, p.y, p.x + d->w, p.y + d->h};
        for (const Label* l : p.labels)
            if (l->visible && paint) paint(out, *l, p.x, p.y, inside.x1, inside.y1);
        if (p.shape && p.shape->visible) {
            const Shape& sh = *p.shape;
            Outline(out, p.x + sh.left, p.y + int32_t(std::lround(sh.top)), sh.w, sh.h, sh.color, inside);
        }
        // The border lies one pixel outside the surface so the pane keeps its full size.
        if (p.border) Outline(out, p.x - 1, p.y - 1, d->w + 2, d->h + 2, Rgb(24, 40, 72), all);
    }
    return out;
}
