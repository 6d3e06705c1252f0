# Two one-player matches in one run of the real game under Xvfb, nobody
# moving: for each, the time and the processor time from the press of Space
# on the menu to the match's first step; the run's peak resident memory and
# the lines it printed on stderr.
# The match tune opens in that pause; the first match pays for any loading.
# Usage: bash bench/window/match_start.sh PATH-TO-garonpa PATH-TO-garonpa_close_window [runs]
set -euo pipefail
. "$(dirname "$0")/pace_lib.bash"
pace_setup "$1" "$2"

for run in $(seq "${3:-1}"); do
    start_paced_game
    for match in 1 2; do
        await_pixel "$WIN" 20 286 122 "255,0,0"
        tap space
        await_record
        rm -f "$WORK/game/Garo.Gdat"
        tap space  # the tally's wait, back to the title
    done
    await_pixel "$WIN" 20 286 122 "255,0,0"
    close_game
    # Spaces alternate: the menu's, then the tally's.
    awk -v run="$run" -v said="$(wc -l <"$WORK/game.log")" '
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
            print line sprintf("; %d lines on stderr", said)
        }' "$WORK/pace.log"
done
