# What whole matches of the real game under Xvfb leave of odd record files:
# read-only and unreadable files when root plays, a kill held at the cut of
# an in-place save, temporaries after killed saves and after the next one,
# and links that another user (nobody) made. One line a case. Needs root,
# gdb and the user nobody.
# Usage: bash bench/window/record_cases.sh PATH-TO-garonpa PATH-TO-garonpa_close_window
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tests/window/lib.bash"

[ $# -eq 2 ] || fail "usage: $0 GARONPA CLOSE-WINDOW"
[ "$(id -u)" = 0 ] || fail "run as root"
CLOSE_WINDOW="$2"
copy_program "$1"
start_xvfb
chmod 755 "$WORK"
chown -R nobody:nogroup "$WORK/game"
RECORD="$WORK/game/Garo.Gdat"
AS=()  # the command that runs the game as another user, if any

# 4321 masked: the masking decoy -7 on line 19, the record's line 44.
place() {
    awk 'BEGIN { for (i = 1; i <= 62; i++) printf "%d\r\n", (i == 19 ? -7 : i == 44 ? 4314 : 0) }' >"$1"
}

# The record a file holds, as the game reads it; "-" for no file.
record_of() {
    [ -f "$1" ] || { echo -; return; }
    awk 'NR == 19 { a = $1 } NR == 44 { b = $1 } END { d = b - a; print (d > 0 ? d : 0) }' <(tr -d '\r' <"$1")
}

describe() {
    if [ -e "$1" ]; then
        stat -c "%s bytes mode %a inode %i" "$1" | tr '\n' ' '
        echo "record $(record_of "$1")"
    else
        echo "absent"
    fi
}

temporaries() {
    find "$WORK/game" -maxdepth 1 -name 'Garo.Gdat.*' -printf '%f:%m ' | sort
}

launch() {
    "${AS[@]}" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(find_window)
    await_pixel "$WIN" 20 286 122 "255,0,0"
}

# Back at the title: its red cursor, and no blue sky of the playfield.
at_title() {
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    tap space
    # A window that goes while it is read can hold import up for good.
    timeout 5 import -window "$WIN" "png:$WORK/shot.png" 2>/dev/null || return 1
    [ "$(pixel "$WORK/shot.png" 286 122)" = "255,0,0" ] && [ "$(pixel "$WORK/shot.png" 200 20)" != "0,0,255" ]
}

# One one-player match with nobody moving, to the title again (or to the
# game's end, when a debugger kills it); the game is closed afterwards.
match() {
    launch
    tap space
    sleep 3
    await 120 at_title
    if kill -0 "$GAME_PID" 2>/dev/null; then close_game; else wait "$GAME_PID" 2>/dev/null || true; GAME_PID=""; fi
}

# As match, with gdb attached: it stops at breakpoint $1, then at $2 once
# inside it, runs to $2's end when $3 is "finish", and kills the game.
killed_match() {
    launch
    gdb -p "$GAME_PID" -batch -ex "break $1" -ex continue -ex "break $2" -ex continue \
        ${3:+-ex "$3"} -ex kill >"$WORK/gdb.log" 2>&1 &
    local gdb=$!
    sleep 2
    tap space
    sleep 3
    await 120 at_title
    wait "$gdb" || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
}

for mode in 444 000; do
    place "$RECORD"
    chmod "$mode" "$RECORD"
    before=$(describe "$RECORD")
    match
    echo "root, record file mode $mode: before: $before; after: $(describe "$RECORD")"
    rm -f "$RECORD"
done

# In place: nobody plays, the folder takes no new file.
place "$RECORD"
chown nobody:nogroup "$RECORD"
chmod 555 "$WORK/game"
AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
before=$(describe "$RECORD")
killed_match TextOut::Rewrite ftruncate finish
echo "nobody, in-place save killed just after its ftruncate: before: $before; after: $(describe "$RECORD")"
AS=()
chmod 755 "$WORK/game"
rm -f "$RECORD"

# Temporaries: root plays, the record file is root's, mode 600.
place "$RECORD"
chmod 600 "$RECORD"
for i in 1 2 3; do killed_match TextOut::Commit fchmod; done
echo "root, 3 saves killed at their fchmod: record $(describe "$RECORD"); temporaries: $(temporaries)"
match
echo "after one more match: record $(describe "$RECORD"); temporaries: $(temporaries)"
find "$WORK/game" -maxdepth 1 -name 'Garo.Gdat*' -delete

# Another user's links, root plays: to a root-only file, and to nothing.
private="$WORK/private"
mkdir -m 700 "$private"
printf 'root only\n' >"$private/secret"
chmod 600 "$private/secret"
ln -s "$private/secret" "$RECORD"
chown -h nobody:nogroup "$RECORD"
before=$(describe "$private/secret")
match
echo "root, nobody's link to a root-only file: before: $before; after: $(describe "$private/secret")"
rm -f "$RECORD"
ln -s "$private/nologin" "$RECORD"
chown -h nobody:nogroup "$RECORD"
match
echo "root, nobody's dangling link into a root-only folder: the file it names: $(describe "$private/nologin")"
rm -f "$RECORD"

# The player's own link still works, for root too.
ln -s "$private/best" "$RECORD"
match
echo "root, own dangling link: the file it names: $(describe "$private/best")"
