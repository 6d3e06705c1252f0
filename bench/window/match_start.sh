# Two one-player matches in one run of the real game under Xvfb, nobody
# moving: for each, the time and the processor time from the press of Space
# on the menu to the match's first step, and the run's peak resident memory.
# The match tune opens in that pause; the first match pays for any loading.
# Usage: bash bench/window/match_start.sh PATH-TO-garonpa PATH-TO-garonpa_close_window [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tests/window/lib.bash"

runs="${3:-1}"
c++ -O2 -std=c++20 -shared -fPIC -o "$WORK/pace_shim.so" "$here/pace_shim.cpp" -ldl
open_game "$1" "$2"
close_game
record="$WORK/game/Garo.Gdat"

await_record() {
    for i in $(seq 1200); do
        [ -s "$record" ] && return 0
        sleep 0.1
    done
    fail "no record written within 120 s"
}

for run in $(seq "$runs"); do
    rm -f "$record"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null PACE_LOG="$WORK/pace.log" LD_PRELOAD="$WORK/pace_shim.so" \
        "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(find_window)
    for match in 1 2; do
        await_pixel "$WIN" 20 286 122 "255,0,0"
        tap space
        await_record
        rm -f "$record"
        tap space  # the tally's wait, back to the title
    done
    await_pixel "$WIN" 20 286 122 "255,0,0"
    close_game
    # Spaces alternate: the menu's, then the tally's.
    awk -v run="$run" '
        $1 == "VmHWM" { hwm = $2; next }
        $1 == "space" { if (ns % 2 == 0) { sp[ns / 2] = $2; sc[ns / 2] = $3 } ns++; next }
        { st[n] = $1; cpu[n] = $3; n++ }
        END {
            line = sprintf("run %d: VmHWM %.1f MB", run, hwm / 1024)
            for (m = 0; m < ns / 2; m++) {
                for (i = 0; i < n && st[i] < sp[m]; i++);
                line = line sprintf("; match %d: Space to first step %.1f ms, processor %.1f ms",
                                    m + 1, (st[i] - sp[m]) / 1e6, (cpu[i] - sc[m]) / 1e6)
            }
            print line
        }' "$WORK/pace.log"
done
