# The real game under Xvfb with odd things where the record file lies: the
# window must show at once with the record it holds, whatever is there.
# Usage: bash record.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
. "$(dirname "$0")/lib.bash"

[ $# -eq 2 ] || fail "usage: $0 GARONPA CLOSE-WINDOW"
CLOSE_WINDOW="$2"
copy_program "$1"
start_xvfb
RECORD="$WORK/game/Garo.Gdat"

# Starts the game, expects record $2 in its first caption, closes it.
starts_showing() {
    start_game
    WIN=$(find_window)
    local name want="ガロンパ大作戦  -------最高記録 $2"
    name=$(xdotool getwindowname "$WIN")
    [ "$name" = "$want" ] || fail "$1: caption '$name', not '$want'"
    close_game
}

mkfifo "$RECORD"
starts_showing "a pipe at the path" 0
rm -f "$RECORD"

ln -s /dev/zero "$RECORD"
starts_showing "a link to /dev/zero" 0
rm -f "$RECORD"

truncate -s 64G "$RECORD"
starts_showing "a 64 GiB sparse file" 0
rm -f "$RECORD"

# 4321 masked: the masking decoy -7 on line 19, the record's line 44.
awk 'BEGIN { for (i = 1; i <= 62; i++) printf "%d\r\n", (i == 19 ? -7 : i == 44 ? 4314 : 0) }' \
    >"$WORK/game/GARO.GDAT"
starts_showing "a record file named GARO.GDAT" 4321
echo ok
