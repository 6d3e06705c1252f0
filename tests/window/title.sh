# The real game under Xvfb: its caption, no GL library, the menu cursor moved by Down, and
# the close box ending the program with status 0.
# Usage: bash title.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/lib.bash"

open_game "$@"

# No record file yet, so the record reads 0.
want="ガロンパ大作戦  -------最高記録 0"
name=$(xdotool getwindowname "$WIN")
[ "$name" = "$want" ] || fail "caption '$name', not '$want'"

# Fixed at the client size, with the 32 x 32 icon.
hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
grep -q "minimum size: 423 by 268" <<<"$hints" || fail "no fixed 423 x 268 size: $hints"
grep -q "maximum size: 423 by 268" <<<"$hints" || fail "no fixed 423 x 268 size: $hints"
xprop -id "$WIN" _NET_WM_ICON | head -n1 | grep -q "Icon (32 x 32)" || fail "no 32 x 32 icon"

# The cursor Sen (216, 122, 147 x 27, one red pixel wide) on the first
# entry, once the splash pane has gone.
red="255,0,0"
await_pixel "$WIN" 20 286 122 "$red"
[ "$(pixel "$WORK/shot.png" 286 151)" != "$red" ] || fail "the second entry is marked before Down"

# Shown with no GL stack: a software GL alone would triple the memory.
gl=$(grep -E -c 'libGL|libEGL|libLLVM|_dri\.so' "/proc/$GAME_PID/maps" || true)
[ "$gl" = 0 ] || fail "the game maps a GL library: $(grep -E -o '/[^ ]*(libGL|libEGL|libLLVM|_dri)[^ ]*' "/proc/$GAME_PID/maps" | sort -u)"

# Down moves it 29 pixels to the second entry.
press Down
await_pixel "$WIN" 10 286 151 "$red"
[ "$(pixel "$WORK/shot.png" 286 122)" != "$red" ] || fail "the first entry is still marked after Down"

# The close box: the program ends, with status 0.
close_game
echo "ok"
