#!/usr/bin/env bash
# Shared set-up of ./scripts/test and ./scripts/run: installs what is missing, then configures and
# builds the normal tree (build/) and, when asked, the sanitizer tree (build-asan/).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 4)}"

PACKAGES=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libpng-dev
          qt6-base-dev qt6-multimedia-dev qt6-speech-dev qt6-speech-flite-plugin libpulse-dev libgl-dev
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

# Prints a phase's line: its name and how long it took, or that it failed; a phase that failed ends the
# script with its status.
phase_line() { # name, status, seconds, how it ran (empty or a note)
    if [ "$2" -eq 0 ]; then
        printf '== %s: %d s%s\n' "$1" "$3" "$4"
    else
        printf '== %s: FAILED (status %d) after %d s%s\n' "$1" "$2" "$3" "$4"
        exit "$2"
    fi
}

# Runs a phase of the script and prints one line with its name and how long it took; a phase that fails
# says so and ends the script with its status.
phase() { # name, command...
    local name="$1"; shift
    local start=$SECONDS status=0
    "$@" || status=$?
    phase_line "$name" "$status" $((SECONDS - start)) ""
}

# Starts a phase beside the ones that follow, in the idle scheduling class: it runs on the cores they leave
# free and gives them up the moment they want them. Its output is kept aside; phase_join waits for it, then
# prints that output and its line (the time from its start to its end) and, if it failed, ends the script
# with its status as phase does. One such phase at a time; the script's end stops it if it still runs.
phase_beside() { # name, command...
    BESIDE_NAME="$1"; shift
    BESIDE_OUT="$(mktemp)"
    BESIDE_END="$(mktemp)"
    trap phase_beside_stop EXIT
    set -m # its own process group, so that phase_beside_stop reaches the compilers too
    (
        chrt --idle -p 0 "$BASHPID" >/dev/null 2>&1 || renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
        start=$(date +%s) status=0
        "$@" || status=$?
        echo "$status $(($(date +%s) - start))" >"$BESIDE_END"
    ) >"$BESIDE_OUT" 2>&1 </dev/null &
    BESIDE_PID=$!
    set +m
}

phase_join() {
    local status=0 seconds=0
    wait "$BESIDE_PID" || true
    BESIDE_PID=""
    read -r status seconds <"$BESIDE_END" || status=1
    cat "$BESIDE_OUT"
    rm -f "$BESIDE_OUT" "$BESIDE_END"
    phase_line "$BESIDE_NAME" "$status" "$seconds" " (beside the phases before it)"
}

phase_beside_stop() {
    if [ -n "${BESIDE_PID:-}" ]; then
        kill -TERM -- "-$BESIDE_PID" 2>/dev/null || true
        wait "$BESIDE_PID" 2>/dev/null || true
        rm -f "$BESIDE_OUT" "$BESIDE_END"
    fi
}
