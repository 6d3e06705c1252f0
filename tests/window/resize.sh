# With no window manager nothing holds the window to its fixed-size hints:
# a huge resize request must be undone at once, and the game keeps running
# and showing its picture at 423 x 268.
# Usage: bash resize.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/lib.bash"

open_game "$@"
red="255,0,0"
await_pixel "$WIN" 20 286 122 "$red"

size() { xwininfo -id "$WIN" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
for want in 32767x32767 600x400 100x50; do
    xdotool windowsize "$WIN" "${want%x*}" "${want#*x}"
    for i in $(seq 50); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        [ "$(size)" = 423x268 ] && break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after a resize to $want: $(cat "$WORK/game.log")"
    [ "$(size)" = 423x268 ] || fail "the window stays $(size) after a resize to $want"
done

# Still running and drawing: Down moves the cursor to the second entry.
press Down
await_pixel "$WIN" 10 286 151 "$red"
close_game
echo "ok"
