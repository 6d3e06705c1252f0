# Without a display the game says so in exactly one line on stderr and ends
# with status 1, instead of running in SDL's invisible fallback driver; nothing
# a probed library prints comes before it (no XDG_RUNTIME_DIR, as in CI).
# Usage: bash nodisplay.sh PATH-TO-garonpa [ignored]
set -euo pipefail
. "$(dirname "$0")/lib.bash"

copy_program "$1"
unset_line="garonpa: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
unreachable_line="garonpa: no display: cannot reach the one DISPLAY or WAYLAND_DISPLAY names"
# Each case: the environment it sets, then the one line expected.
while IFS='|' read -r vars want; do
    want="${!want}"
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy $vars \
        timeout 20 "$GAME" >"$WORK/out.log" 2>"$WORK/err.log" || status=$?
    [ "$status" != 124 ] || fail "[$vars] the game still ran after 20 s without a display"
    [ "$status" = 1 ] || fail "[$vars] the game ended with status $status, not 1, without a display"
    [ "$(cat "$WORK/err.log")" = "$want" ] || fail "[$vars] stderr is not just '$want': $(cat "$WORK/err.log")"
done <<'CASES'
|unset_line
DISPLAY=:6543|unreachable_line
WAYLAND_DISPLAY=wayland-77|unreachable_line
DISPLAY=:6543 WAYLAND_DISPLAY=wayland-77|unreachable_line
WAYLAND_DISPLAY=/nonexistent/wayland-77|unreachable_line
CASES
echo "ok"
