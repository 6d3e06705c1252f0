# Shared helpers of the real-window tests (sourced, not a test itself):
# a private Xvfb, the game's window, screenshots and pixels.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
# The server is stopped when the script exits.
start_xvfb() {
    local fdfile="$WORK/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$fdfile" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$fdfile" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        sleep 0.1
    done
    [ -s "$fdfile" ] || fail "Xvfb gave no display within 10 s"
    export DISPLAY=":$(head -n1 "$fdfile")"
}

# A copy of the whole program folder, so that the test starts with no record
# file and leaves nothing behind in the build.
copy_program() {
    local bin="$1"
    cp -r "$(dirname "$bin")" "$WORK/game"
    rm -f "$WORK/game/Garo.Gdat"
    GAME="$WORK/game/$(basename "$bin")"
}

# Starts the game silently (disk audio into /dev/null, unless AUDIO names
# another driver; AUDIO=unset leaves SDL to choose); sets GAME_PID.
start_game() {
    local audio="${AUDIO:-disk}"
    if [ "$audio" = unset ]; then
        env -u SDL_AUDIODRIVER "$GAME" >"$WORK/game.log" 2>&1 &
    else
        SDL_AUDIODRIVER="$audio" SDL_DISKAUDIOFILE=/dev/null "$GAME" >"$WORK/game.log" 2>&1 &
    fi
    GAME_PID=$!
}

# The game's window id, waiting at most 20 s for it to appear.
find_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1)
    [ -n "$id" ] || fail "no window of the game within 20 s; its log: $(cat "$WORK/game.log")"
    echo "$id"
}

# Saves the window's contents as a PNG.
screenshot() {
    import -window "$1" "png:$2" 2>/dev/null
}

# "R,G,B" of pixel (x, y) of a picture file.
pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n1 |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*$/\1,\2,\3/'
}

# Waits at most $2 seconds until pixel ($3, $4) of window $1 reads $5.
await_pixel() {
    local id="$1" secs="$2" x="$3" y="$4" want="$5" got="" i
    for i in $(seq $((secs * 10))); do
        screenshot "$id" "$WORK/shot.png" && got=$(pixel "$WORK/shot.png" "$x" "$y")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "pixel ($x, $y) reads '$got', not '$want', after $secs s"
}

# Holds a key on window WIN long enough for the game's polling to see it.
tap() {
    xdotool keydown --window "$WIN" "$1"
    sleep 0.15
    xdotool keyup --window "$WIN" "$1"
}

# A quick press on window WIN, well within the 185 ms of the "aha" that
# paces a held menu key, so the cursor moves one entry however loaded the
# machine is; only for a game that polls at once (the title menu).
press() {
    xdotool keydown --window "$WIN" "$1"
    sleep 0.05
    xdotool keyup --window "$WIN" "$1"
}

# Runs the command "$2..." every 0.1 s until it succeeds, at most $1 seconds;
# fails otherwise, with the reason the command left in WHY, if any.
await() {
    local secs="$1" i
    shift
    WHY=""
    for i in $(seq $((secs * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    fail "not within $secs s: $*${WHY:+: $WHY}"
}

# Waits at most $1 seconds for the game to end; sets GAME_STATUS.
await_exit() {
    local i
    for i in $(seq $(($1 * 10))); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game still runs $1 s after the close"
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}

# The usual start of a test: "$1" the game, "$2" the close helper. Copies
# the program folder, starts Xvfb and the game; sets CLOSE_WINDOW and WIN.
open_game() {
    [ $# -eq 2 ] || fail "usage: $0 GARONPA CLOSE-WINDOW"
    CLOSE_WINDOW="$2"
    copy_program "$1"
    start_xvfb
    start_game
    WIN=$(find_window)
}

# The close box on window WIN: the program must end within 10 s, status 0.
close_game() {
    "$CLOSE_WINDOW" "$WIN" || fail "could not send the close request"
    await_exit 10
    [ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS; its log: $(cat "$WORK/game.log")"
}

# A failed kill (the game already gone) must not end the clean-up early
# under set -e and leave the server running.
cleanup() {
    [ -z "${GAME_PID:-}" ] || kill "$GAME_PID" 2>/dev/null || true
    [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/garonpa-window.XXXXXX")
trap cleanup EXIT
