/*
 * Draws panes and the form into plain pixel surfaces. Each pane keeps its own surface beside a
 * copy of its labels as last painted; ShowLabels compares against that copy and repaints just the
 * boxes that changed, so other drawing on the pane survives. Compose builds a frame from back to
 * front: the form's picture and labels, the pane borders, then the pane surfaces with their
 * shapes. It reads the panes without changing them.
 */
#include "platform/toolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void Pane::Create(int32_t width, int32_t height, uint32_t backColour) {
    back = backColour;
    surface_ = Surface(width, height, back);
    Repaint();
}

// Rounds to a whole pixel, a half going to the even one by default (2.5 gives 2). An unchanged
// width returns early and so keeps what was drawn on the pane; a new width starts from a fresh
// surface.
void Pane::SetWidth(double width) {
    int32_t w = int32_t(std::nearbyint(width));
    if (w < 0) w = 0;
    if (w == surface_.w) return;
    surface_ = Surface(w, surface_.h, back);
    Repaint();
}

void Pane::Repaint() {
    std::fill(surface_.px.begin(), surface_.px.end(), back);
    RasterCopy(&surface_, 0, 0, picture.w, picture.h, &picture, 0, 0, SRCCOPY);
    drawn_.clear();
    for (const Label* l : labels) {
        if (l->visible) PaintLabel(surface_, *l, 0, 0, surface_.w, surface_.h);
        // Hidden labels are recorded too, because ShowLabels matches drawn_ to labels by index.
        drawn_.push_back(*l);
    }
}

void Pane::ShowLabels() {
    // Stands in for labels added since the last paint: a visible newcomer differs from it and gets
    // painted.
    Label never;
    never.visible = false;
    drawn_.resize(labels.size(), never);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& now = *labels[i];
        Label& was = drawn_[i];
        if (now == was) continue;
        const bool moved = was.x != now.x || was.y != now.y || was.w != now.w || was.h != now.h;
        // The old box needs its own repaint only when the label left it or was hidden; a change of
        // text alone is covered by the next line.
        if (was.visible && (moved || !now.visible)) RepaintArea(was.x, was.y, was.w, was.h);
        if (now.visible) RepaintArea(now.x, now.y, now.w, now.h);
        was = now;
    }
}

// As a toolkit repaints an invalidated rectangle: background, picture and
// every label on it, composed apart so that only the rectangle changes.
void Pane::RepaintArea(int32_t left, int32_t top, int32_t w, int32_t h) {
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t x1 = std::min(left + w, surface_.w), y1 = std::min(top + h, surface_.h);
    if (x0 >= x1 || y0 >= y1) return;
    Surface area(x1 - x0, y1 - y0, back);
    // Negative offsets shift pane coordinates into the small surface: with x0 = 30, pane column 30
    // lands in column 0.
    RasterCopy(&area, -x0, -y0, picture.w, picture.h, &picture, 0, 0, SRCCOPY);
    for (const Label* l : labels)
        if (l->visible && l->x < x1 && l->x + l->w > x0 && l->y < y1 && l->y + l->h > y0)
            PaintLabel(area, *l, -x0, -y0, area.w, area.h);
    RasterCopy(&surface_, x0, y0, area.w, area.h, &area, 0, 0, SRCCOPY);
}

void ShowLabels(Form& form) {
    for (Pane* p : form.panes) p->ShowLabels();
}

void RepaintPanes(Form& form) {
    for (Pane* p : form.panes)
        if (!p->keepsDrawing) p->Repaint();
}

namespace {

struct Clip { int32_t x0, y0, x1, y1; };

void Outline(Surface& s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c, Clip clip) {
    auto put = [&](int32_t px, int32_t py) {
        // Tested for each pixel because an outline may start outside: the border of a pane at 0
        // begins at -1.
        if (px >= clip.x0 && py >= clip.y0 && px < clip.x1 && py < clip.y1 &&
            px >= 0 && py >= 0 && px < s.w && py < s.h)
            s.at(px, py) = c;
    };
    for (int32_t i = 0; i < w; ++i) { put(x + i, y); put(x + i, y + h - 1); }
    for (int32_t j = 0; j < h; ++j) { put(x, y + j); put(x + w - 1, y + j); }
}

}  // namespace

Surface Compose(const Form& form) {
    Surface out;
    Compose(form, out);
    return out;
}

void Compose(const Form& form, Surface& out) {
    // A surface of the right size is reused; the loop below overwrites every pixel, so nothing of
    // the last frame remains.
    if (out.w != form.clientW || out.h != form.clientH) out = Surface(form.clientW, form.clientH, form.back);
    const Clip all{0, 0, out.w, out.h};
    // The picture, and the back colour where it does not reach.
    const int32_t pw = std::clamp(form.picture.w, 0, out.w), ph = std::clamp(form.picture.h, 0, out.h);
    for (int32_t y = 0; y < out.h; ++y) {
        uint32_t* row = &out.at(0, y);
        int32_t from = 0;
        if (y < ph && pw > 0) {
            std::memcpy(row, &form.picture.px[size_t(y) * size_t(form.picture.w)], size_t(pw) * sizeof(uint32_t));
            from = pw;
        }
        std::fill(row + from, row + out.w, form.back);
    }
    for (const Label* l : form.labels)
        if (l->visible) PaintLabel(out, *l, 0, 0, all.x1, all.y1);
    auto shown = [](const Pane& p) { return p.visible && p.Dc()->w > 0 && p.Dc()->h > 0; };
    // The border lies one pixel outside the surface so the pane keeps its
    // full size; a pane next to it or under it still shows its whole inside.
    for (auto it = form.panes.rbegin(); it != form.panes.rend(); ++it) {
        const Pane& p = **it;
        if (shown(p)) Outline(out, p.x - 1, p.y - 1, p.Dc()->w + 2, p.Dc()->h + 2, kPaneBorder, all);
    }
    // Runs from the last pane to the first, so where two overlap the earlier in the list ends up
    // on top.
    for (auto it = form.panes.rbegin(); it != form.panes.rend(); ++it) {
        const Pane& p = **it;
        if (!shown(p)) continue;
        const Surface* d = p.Dc();
        RasterCopy(&out, p.x, p.y, d->w, d->h, d, 0, 0, SRCCOPY);
        if (p.shape && p.shape->visible) {
            // Child controls are clipped to their pane.
            const Clip inside{p.x, p.y, p.x + d->w, p.y + d->h};
            const Shape& sh = *p.shape;
            // The shape's place is relative to its pane, and a half in its top rounds away from
            // zero: 2.5 gives 3.
            Outline(out, p.x + sh.left, p.y + int32_t(std::lround(sh.top)), sh.w, sh.h, sh.color, inside);
        }
    }
}

// One status for every broken start (no display, a missing picture), in
// both backends.
void Fatal(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    // Callers rely on this not returning: ShowForm goes straight on to use the window it failed to
    // get.
    std::exit(1);
}
