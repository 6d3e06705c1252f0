# Shared by the scripts that time the real game from outside (sourced): the
# real-window helpers, the preloaded shim and the game started under it.
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/window/lib.bash"

# Builds the shim; starts Xvfb and the game once to copy the program folder.
pace_setup() {
    c++ -O2 -std=c++20 -shared -fPIC -o "$WORK/pace_shim.so" "$(dirname "${BASH_SOURCE[0]}")/pace_shim.cpp" -ldl
    open_game "$1" "$2"
    close_game
}

# Starts the game silently under the shim, its log in $WORK/pace.log, with
# no record file; sets GAME_PID and WIN.
start_paced_game() {
    rm -f "$WORK/game/Garo.Gdat"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null PACE_LOG="$WORK/pace.log" LD_PRELOAD="$WORK/pace_shim.so" \
        "$GAME" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(find_window)
}

# Waits at most 120 s for the record file that ends a match.
await_record() {
    local i
    for i in $(seq 1200); do
        [ -s "$WORK/game/Garo.Gdat" ] && return 0
        sleep 0.1
    done
    fail "no record written within 120 s"
}
