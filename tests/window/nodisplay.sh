# Without a display the game says so in one line and ends non-zero, instead
# of running in SDL's invisible fallback driver.
# Usage: bash nodisplay.sh PATH-TO-garonpa [ignored]
set -euo pipefail
. "$(dirname "$0")/lib.bash"

copy_program "$1"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout 20 "$GAME" >"$WORK/out.log" 2>&1 || status=$?
[ "$status" != 124 ] || fail "the game still ran after 20 s without a display"
[ "$status" != 0 ] || fail "the game ended with status 0 without a display"
grep -q '^garonpa: no display: ' "$WORK/out.log" || fail "no 'garonpa: no display' line; output: $(cat "$WORK/out.log")"
echo "ok"
