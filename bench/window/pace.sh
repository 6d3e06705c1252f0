# Times a whole one-player match of the real game under Xvfb, nobody moving:
# peak resident memory, each step with its message pump (start to the first
# clock read after the pump), and the spacing of step starts.
# Usage: bash bench/window/pace.sh PATH-TO-garonpa PATH-TO-garonpa_close_window [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tests/window/lib.bash"

runs="${3:-1}"
c++ -O2 -std=c++20 -shared -fPIC -o "$WORK/pace_shim.so" "$here/pace_shim.cpp" -ldl
open_game "$1" "$2"
close_game

for run in $(seq "$runs"); do
    rm -f "$WORK/game/Garo.Gdat"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null PACE_LOG="$WORK/pace.log" LD_PRELOAD="$WORK/pace_shim.so" \
        "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(find_window)
    await_pixel "$WIN" 20 286 122 "255,0,0"
    tap space
    for i in $(seq 1200); do
        [ -s "$WORK/game/Garo.Gdat" ] && break
        sleep 0.1
    done
    [ -s "$WORK/game/Garo.Gdat" ] || fail "no record written within 120 s"
    close_game
    awk -v run="$run" '
        $1 == "VmHWM" { hwm = $2; next }
        $1 == "space" { next }
        { start[n] = $1; len[n] = ($2 - $1) / 1e6; n++ }
        function sort(a, m,   i, j, t) { for (i = 1; i < m; i++) { t = a[i]; for (j = i - 1; j >= 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
        function q(a, m, p) { return a[int((m - 1) * p + 0.5)] }
        END {
            # The first and last steps border the menu and the tally.
            m = 0; for (i = 1; i < n - 1; i++) step[m++] = len[i]
            k = 0; for (i = 2; i < n - 1; i++) gap[k++] = (start[i] - start[i - 1]) / 1e6
            sort(step, m); sort(gap, k)
            printf "run %d: VmHWM %.1f MB; %d steps; step+pump median %.3f ms p99 %.3f ms max %.3f ms; spacing median %.3f ms p99 %.3f ms max %.3f ms\n",
                run, hwm / 1024, m, q(step, m, .5), q(step, m, .99), step[m - 1], q(gap, k, .5), q(gap, k, .99), gap[k - 1]
        }' "$WORK/pace.log"
done
