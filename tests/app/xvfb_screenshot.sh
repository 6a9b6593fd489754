#!/usr/bin/env bash
# Starts the application under Xvfb, writes a picture of the screen to build/app-xvfb-screen.png and ends
# it with SIGTERM. Run from the repository root after a build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$ROOT/build/app_tests" --gtest_filter='XvfbRun.*:Screenshot.*'
