# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing. The one list of them, one package a line, in two groups.

# Building and playing the game.
PLAY_PACKAGES=(
  build-essential
  cmake
  pkg-config
  libsdl2-dev
  libsdl2-mixer-dev
  libsdl2-ttf-dev
  libfontconfig-dev
  fonts-ipafont-gothic
  libasound2-dev
  libfluidsynth-dev
  timgm6mb-soundfont
)

# The tests, benchmarks and fuzz target, in addition.
TEST_PACKAGES=(
  googletest
  libgtest-dev
  libbenchmark-dev
  clang
  libclang-rt-14-dev
  libx11-dev
  xvfb
  xdotool
  imagemagick
  x11-utils
  xauth
)

# Installs those of the packages named that are missing. Where that cannot
# be done (not root and no sudo, or apt-get fails), says in one line what is
# missing and what to run as root, and ends the script with status 1.
install_missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo="" why=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else why="not root and no sudo"; fi
  fi
  if [ -z "$why" ]; then
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" &&
      return 0
    why="apt-get failed"
  fi
  echo "garonpa: missing Debian packages (${why}): ${missing[*]}; as root run: apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}
