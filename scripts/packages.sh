# Shared by play.sh and test.sh: makes sure the Debian packages the build needs are there.
# Usage: ensure_packages PKG...
ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are needed; install them as root with:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libx11-dev libsdl2-gfx-dev hershey-fonts-data zlib1g-dev
  libgif-dev)
# Besides the test libraries: what the Debian package is built with (dpkg-shlibdeps, file),
# the checkers of the installed files, and a virtual X server with its tools for the runs
# of the real window.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev dpkg-dev file
  desktop-file-utils appstream groff lintian xvfb xdotool imagemagick x11-utils shared-mime-info)
# The browser build (web.sh) and its tests in a headless browser (test.sh).
WEB_PACKAGES=(emscripten python3)
BROWSER_TEST_PACKAGES=(chromium)
