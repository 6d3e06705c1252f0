# A two-player match with nobody moving, to its end: the banners, drawn onto
# the shown result panel after the tally, cover the tally labels under them,
# so every pixel of their letters is white on screen. Items caught by chance
# decide the outcome, so the banners that fit the screen are the ones checked.
# Usage: bash banners.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/lib.bash"

open_game "$@"
RECORD_FILE="$WORK/game/Garo.Gdat"
red="255,0,0"
await_pixel "$WIN" 20 286 122 "$red"
press Down
await_pixel "$WIN" 10 286 151 "$red"
tap space

# The record file is written after the banners, before the wait for Space.
record_written() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the match: $(cat "$WORK/game.log")"
    [ -s "$RECORD_FILE" ]
}
await 120 record_written

# "letters wrong": the black pixels of a mask (picture, x, y, width, height)
# and how many of them are not white where the banner lies in the window.
letters() {
    convert "$WORK/game/pictures/$1.bmp" -crop "$4x$5+$2+$3" +repage -depth 8 "gray:$WORK/mask.raw"
    convert "$WORK/shot.png" -crop "$4x$5+$6+$7" +repage -depth 8 "rgb:$WORK/shot.raw"
    od -An -v -tu1 -w1 "$WORK/mask.raw" >"$WORK/mask.txt"
    od -An -v -tu1 -w3 "$WORK/shot.raw" >"$WORK/shot.txt"
    awk 'NR == FNR { mask[FNR] = $1; next }
        mask[FNR] == 0 { n++; if ($1 != 255 || $2 != 255 || $3 != 255) bad++ }
        END { print n + 0, bad + 0 }' "$WORK/mask.txt" "$WORK/shot.txt"
}
# The panel lies at (8, 8). A draw: one banner at (55, 99). Otherwise the
# winner's (rows 0..37 of Jyaji) and the loser's (rows 38..75) at x 50 for
# player 1 and 255 for player 2, y 100.
# The banners that fit the screen best must be white in every letter pixel;
# they show once the window presents the panel after the record is saved.
banners_white() {
    screenshot "$WIN" "$WORK/shot.png"
    best=""
    for outcome in draw p1 p2; do
        case "$outcome" in
        draw) parts=("Drawn 0 0 305 40 63 107") ;;
        p1) parts=("Jyaji 0 0 111 38 58 108" "Jyaji 0 38 111 38 263 108") ;;
        p2) parts=("Jyaji 0 0 111 38 263 108" "Jyaji 0 38 111 38 58 108") ;;
        esac
        n=0 bad=0
        for part in "${parts[@]}"; do
            # shellcheck disable=SC2086
            read -r a b < <(letters $part)
            n=$((n + a)) bad=$((bad + b))
        done
        [ -z "$best" ] || [ "$bad" -lt "$best_bad" ] && { best=$outcome best_n=$n best_bad=$bad; }
    done
    WHY="$best_bad of the $best_n pixels of the $best banners' letters are not white"
    [ "$best_n" -gt 100 ] && [ "$best_bad" = 0 ]
}
await 10 banners_white
tap space
close_game
echo "ok ($best: $best_n letter pixels, all white)"
