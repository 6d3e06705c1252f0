// The window toolkit the game is written against: a window with caption,
// picture panes with drawing surfaces, labels, a rectangle shape and the 1 ms
// timer, plus message processing and ending the program. The types are plain
// data the game owns; a backend only shows them and feeds input back.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/blit.h"

enum class Align { Left, Center, Right };
enum class Font { Default, System };  // System: the 13.5 pt label font

struct Label {
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::string text;  // UTF-8
    bool visible = true;
    uint32_t color = kWhite;
    bool transparent = true;
    uint32_t back = kBlack;
    Align align = Align::Left;
    Font font = Font::Default;

    bool operator==(const Label&) const = default;
};

// The menu cursor: an unfilled outline whose top reads back exactly as set.
struct Shape {
    int32_t left = 0, w = 0, h = 0;
    double top = 0;
    uint32_t color = kBlack;
    bool visible = true;
};

// A picture pane. Its surface is pane-sized: the back colour with the
// picture at the top-left and its labels drawn on that, so what is drawn
// into the pane afterwards goes over them. A pane that keeps its drawing
// (hidden back buffer, picture sheet) never loses it; any other pane shows
// drawing at once but a repaint brings back only its picture and labels.
struct Pane {
    int32_t x = 0, y = 0;
    bool visible = true;
    bool keepsDrawing = false;
    uint32_t back = kBlack;
    Surface picture;
    std::vector<Label*> labels;  // drawn on the surface, under what is drawn later
    Shape* shape = nullptr;

    void Create(int32_t width, int32_t height, uint32_t backColour);
    double Width() const { return surface_.w; }
    double Height() const { return surface_.h; }
    // Rounds half to even; a change repaints the surface.
    void SetWidth(double width);
    void Repaint();  // surface = back colour + picture + labels
    // Shows the labels changed since they were last drawn, as message
    // processing does: the area each covered and covers is repainted from
    // the picture and back colour with the labels on it, losing what else
    // was drawn there.
    void ShowLabels();
    Surface* Dc() { return &surface_; }
    const Surface* Dc() const { return &surface_; }

private:
    void RepaintArea(int32_t left, int32_t top, int32_t w, int32_t h);

    Surface surface_;
    std::vector<Label> drawn_;  // each label as last drawn
};

struct Timer {
    int32_t interval = 1;  // milliseconds
    bool enabled = true;
};

// A top-level window: a fixed client area, its picture at the top-left, its
// own labels under every pane, and the panes listed from the top down.
struct Form {
    std::string caption;  // UTF-8
    int32_t clientW = 0, clientH = 0;
    uint32_t back = kBlack;
    Surface picture;
    Surface icon;
    std::vector<Label*> labels;
    std::vector<Pane*> panes;  // top of the stacking order first
};

// The outline every shown pane has, one pixel outside it.
constexpr uint32_t kPaneBorder = Rgb(24, 40, 72);

// Draws one label into out, its place offset by (ox, oy) and cut at
// (clipRight, clipBottom) and at out. The real backend renders with its
// fonts; the headless one with the painter a test set, else not at all.
void PaintLabel(Surface& out, const Label& label, int32_t ox, int32_t oy, int32_t clipRight,
                int32_t clipBottom);

// The window as it would show now: picture and labels, the panes' borders,
// then the panes bottom-up with their shapes. A border lies outside its
// pane and under every pane, so it never hides another pane's inside.
// Both backends compose with it.
Surface Compose(const Form& form);
// The same into out, whose pixels are reused when it has the client's size.
void Compose(const Form& form, Surface& out);

// What message processing does to the panes before showing them: their
// changed labels are drawn.
void ShowLabels(Form& form);

// What a repaint of the window does to its panes: each that does not keep
// its drawing is back to its picture and labels. Both backends repaint
// with it.
void RepaintPanes(Form& form);

// Shows the form centred on the screen and makes it the one whose close box
// raises onUnload (which must end the program). With no display the real
// backend prints one line and exits non-zero.
void ShowForm(Form& form, std::function<void()> onUnload);

// Processes pending messages: input, the close box, repaints, and presents
// what was drawn since the last call.
void DoEvents();

// Repaints the whole window at once: panes that do not keep their drawing
// lose it.
void RefreshForm(Form& form);

// Drops the window of a form; later draws into its panes show nothing.
void UnloadForm(Form& form);

// Runs the timer: raises onTimer every interval while no handler runs, and
// processes messages in between. Never returns.
[[noreturn]] void RunTimer(Timer& timer, const std::function<void()>& onTimer);

// Ends the program at once; the caller never resumes. The headless backend
// throws ProgramEnded so that tests can observe it.
[[noreturn]] void EndProgram();

// The one fatal path: prints the reason in one line and exits with status 1.
[[noreturn]] void Fatal(const std::string& why);

struct ProgramEnded {};
