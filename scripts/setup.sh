#!/usr/bin/env bash
# Shared set-up of ./scripts/test and ./scripts/run: installs what is missing, then configures and
# builds the normal tree (build/) and, when asked, the sanitizer tree (build-asan/).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 4)}"

PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libpng-dev
          qt6-base-dev qt6-multimedia-dev qt6-speech-dev qt6-speech-flite-plugin libgl-dev
          qt6-declarative-dev libxkbcommon-dev fonts-dejavu-core fonts-symbola xvfb xauth
          openbox xdotool x11-utils strace desktop-file-utils appstream man-db clang-format ninja-build lld)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Run once:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

configure_tree() { # dir, extra cmake args...
    local dir="$1"; shift
    # A new folder is built with Ninja where it is installed: it starts a target's files as soon as the
    # headers they read exist, not after the libraries below it are linked. A folder configured before
    # keeps the generator it was made with.
    local generator=()
    if [ ! -f "$ROOT/$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
    # Configured every time (a second or two): a layer folder that appeared since the last run is only
    # picked up by a new configure step.
    cmake -S "$ROOT" -B "$ROOT/$dir" "${generator[@]}" "$@" >/dev/null
}

build_tree() { # dir, extra cmake args...: configures and builds every target
    configure_tree "$@"
    cmake --build "$ROOT/$1" -j "$JOBS"
}

# Runs a phase of the script and prints one line with its name and how long it took; a phase that fails
# says so and ends the script with its status.
phase() { # name, command...
    local name="$1"; shift
    local start=$SECONDS status=0
    "$@" || status=$?
    if [ "$status" -eq 0 ]; then
        printf '== %s: %d s\n' "$name" $((SECONDS - start))
    else
        printf '== %s: FAILED (status %d) after %d s\n' "$name" "$status" $((SECONDS - start))
        exit "$status"
    fi
}
