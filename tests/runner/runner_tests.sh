#!/usr/bin/env bash
# The command-line runner end to end: what it prints, on which stream, and its exit status.
# Usage: runner_tests.sh RUNNER DATA_FOLDER
set -uo pipefail
run="$1"
data="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

# check NAME EXPECTED_STATUS EXPECTED_STDOUT [STDERR_PATTERN] -- ARGS...
check() {
    local name="$1" status="$2" out="$3" err="$4"
    shift 5
    "$run" "$@" >"$tmp/out" 2>"$tmp/err"
    local got=$?
    if [ "$got" != "$status" ] || [ "$(cat "$tmp/out")" != "$out" ] ||
        { [ -n "$err" ] && ! grep -q -- "$err" "$tmp/err"; }; then
        echo "FAIL $name: status $got (want $status)"
        echo "  stdout: $(cat "$tmp/out")"
        echo "  want:   $out"
        echo "  stderr: $(cat "$tmp/err")"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check "factory display" 0 "0.0000" "" --
check "keys compute" 0 "5.0000" "" -- --keys "2 ENTER 3 +"
check "format" 0 "3.14159" "" -- --keys "g pi" --format "FIX 5"
check "sci format" 0 "1.23     03" "" -- --keys "1 2 3 4 ENTER" --format "SCI 2"
check "quadratic, first root" 0 "2.0000" "" -- --listing "$data/quad.txt" --keys "1 ENTER 3 CHS ENTER 2 f A"
check "quadratic, second root" 0 "1.0000" "" -- --listing "$data/quad.txt" --keys "1 ENTER 3 CHS ENTER 2 f A R/S"
check "quadratic, other roots" 0 "-0.5000" "" -- --listing "$data/quad.txt" --keys "2 ENTER 3 ENTER 1 A"
check "quadratic, other second root" 0 "-1.0000" "" -- --listing "$data/quad.txt" --keys "2 ENTER 3 ENTER 1 A R/S"
check "ISG loop with a subroutine" 0 "385.0000" "" -- --listing "$data/loop.txt" --keys "f B"
check "two listings follow one another" 0 "385.0000" "" -- --listing "$data/quad.txt" --listing "$data/loop.txt" \
    --keys "GSB B"
check "program mode shows a line" 0 "001-42,21,11" "" -- --listing "$data/quad.txt" --keys "g P/R SST"
check "error box" 1 "0.0000" "ERROR" -- --keys "0 1/x"
check "error inside a program" 1 "0.0000" "ERROR" -- --listing "$data/quad.txt" --keys "0 ENTER 0 ENTER 0 f A"
check "missing label" 1 "0.0000" "Label .D. Not Found" -- --keys "GTO D"
check "step budget" 1 "250.0000" "still running after 1000 steps" -- --listing "$data/endless.txt" --keys "f A" \
    --max-steps 1000
check "unknown argument" 2 "" "unknown argument '--frob'" -- --frob
check "bad key" 2 "" "no key named 'Q'" -- --keys "1 Q"
check "bad format" 2 "" "--format takes" -- --format "FIX"
check "missing file" 2 "" "cannot open" -- --listing "$tmp/none.txt"
check "unreadable listing" 2 "" "line 2: 'GTO Q': no label Q" -- --listing "$data/bad.txt"
check "bad memory file" 2 "" "is not a JSON object\|JSON" -- --memory "$data/bad.txt"
check "bad step budget" 2 "" "--max-steps takes" -- --max-steps x

# A memory file with a program and a register.
cat >"$tmp/m.t3k" <<'T3K'
{"ID":"T3K","TYPE":"MEMORY","LOGIC":"RPN","REG":{"R5":"r|+7.0E+00|+0.0E+00"},"PRG":{"001":"42|21|13","002":"45|5","003":"43|11","004":"43|32"}}
T3K
check "memory file" 0 "49.0000" "" -- --memory "$tmp/m.t3k" --keys "f C"

# Trace: the tape rows, then the display.
"$run" --trace --keys "2 ENTER 3 +" >"$tmp/out" 2>&1
if grep -q "ENTER" "$tmp/out" && [ "$(tail -n 1 "$tmp/out")" = "5.0000" ]; then
    echo "ok   trace"
else
    echo "FAIL trace: $(cat "$tmp/out")"
    failures=$((failures + 1))
fi

# Help names every option.
"$run" --help >"$tmp/out"
for option in --listing --memory --keys --format --trace --max-steps --help; do
    grep -q -- "$option" "$tmp/out" || { echo "FAIL help lacks $option"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed"
[ "$failures" -eq 0 ]
