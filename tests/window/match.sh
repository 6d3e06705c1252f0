# A whole one-player match in the real game under Xvfb with nobody moving:
# the playfield with its counts, the tally, Space back to the title with the
# record in the caption, and the same record heading the next run's caption.
# Usage: bash match.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/lib.bash"

open_game "$@"
RECORD_FILE="$WORK/game/Garo.Gdat"

# "R G B" as three numbers.
rgb() { pixel "$WORK/shot.png" "$1" "$2" | tr ',' ' '; }

await_pixel "$WIN" 20 286 122 "255,0,0"
tap space

# The playfield (client 8, 8; 409 x 225): blue sky at the top, green ground
# at the bottom, and player 1's counts in white under it.
sky_shows() {
    screenshot "$WIN" "$WORK/shot.png"
    read -r r g b <<<"$(rgb 200 20)"
    [ "$b" -gt "$r" ] && [ "$b" -gt "$g" ]
}
await 20 sky_shows
read -r r g b <<<"$(rgb 200 228)"
[ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || fail "no green ground in the playfield: $r,$g,$b"
white=$(convert "$WORK/shot.png" -crop 137x17+8+248 +repage -fill black +opaque white -fill white -opaque white \
    -format "%[fx:mean*w*h]" info:)
[ "${white%.*}" -gt 10 ] || fail "no counts under the playfield"

# The ball falls out by itself; the record file is written after the tally.
record_written() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the match: $(cat "$WORK/game.log")"
    [ -s "$RECORD_FILE" ]
}
await 120 record_written
# The masking decoy is slot 17 (line 19), the masked record slot 42 (line 44).
record=$(awk 'NR == 19 { a = $1 } NR == 44 { b = $1 } END { d = b - a; print (d > 0 ? d : 0) }' \
    <(tr -d '\r' <"$RECORD_FILE"))

# Space once the wait after the tally has begun, which the record file shows.
tap space
await_pixel "$WIN" 20 286 122 "255,0,0"
want="ガロンパ大作戦  -------最高記録 $record"
for i in $(seq 50); do
    [ "$(xdotool getwindowname "$WIN")" = "$want" ] && break
    sleep 0.1
done
name=$(xdotool getwindowname "$WIN")
[ "$name" = "$want" ] || fail "title caption '$name', not '$want'"

close_game

# The next run reads the record back into its first caption.
start_game
WIN=$(find_window)
name=$(xdotool getwindowname "$WIN")
[ "$name" = "$want" ] || fail "next run's caption '$name', not '$want'"
close_game
echo "ok (record $record)"
