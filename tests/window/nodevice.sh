# Without a sound device the game keeps the pace its effects give it: one
# short press of Down moves the title cursor one entry, as with sound. The
# missing device is said in one line of the game's own, with no library noise.
# Usage: bash nodevice.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/lib.bash"

AUDIO=nosuchdriver open_game "$@"

red="255,0,0"
await_pixel "$WIN" 20 286 122 "$red"
# A quick press, shorter than the effect that paces the cursor.
press Down
await_pixel "$WIN" 10 286 151 "$red"
sleep 0.5
screenshot "$WIN" "$WORK/shot.png"
[ "$(pixel "$WORK/shot.png" 286 180)" != "$red" ] || fail "one press of Down moved the cursor past the second entry"
[ "$(pixel "$WORK/shot.png" 286 151)" = "$red" ] || fail "the cursor left the second entry"
close_game
lines=$(wc -l <"$WORK/game.log")
grep -q '^garonpa: no sound' "$WORK/game.log" && [ "$lines" = 1 ] ||
    fail "not one 'garonpa: no sound' line on stderr: $(cat "$WORK/game.log")"

# SDL left to choose: whatever it finds or not, the libraries add no lines.
GAME_LOG_FIRST="$WORK/game.log.1"
mv "$WORK/game.log" "$GAME_LOG_FIRST"
AUDIO=unset start_game
WIN=$(find_window)
await_pixel "$WIN" 20 286 122 "$red"
close_game
lines=$(wc -l <"$WORK/game.log")
[ "$lines" -le 1 ] || fail "more than one line on stderr with SDL's own choice of driver: $(cat "$WORK/game.log")"
echo "ok"
