# Times a whole one-player match of the real game under Xvfb, nobody moving:
# peak resident memory, each step with its message pump (start to the first
# clock read after the pump), and the spacing of step starts.
# Usage: bash bench/window/pace.sh PATH-TO-garonpa PATH-TO-garonpa_close_window [runs]
set -euo pipefail
. "$(dirname "$0")/pace_lib.bash"
pace_setup "$1" "$2"

for run in $(seq "${3:-1}"); do
    start_paced_game
    await_pixel "$WIN" 20 286 122 "255,0,0"
    tap space
    await_record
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
