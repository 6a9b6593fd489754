#!/usr/bin/env bash
# The command-line runner end to end: what it prints, on which stream, and its exit status.
# Usage: runner_tests.sh RUNNER DATA_FOLDER MANUAL_PAGE
set -uo pipefail
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
run="$(absolute "$1")"
data="$(absolute "$2")"
manual="$(absolute "$3")"
root="$(cd "$data/../.." && pwd)"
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
check "step budget" 3 "250.0000" "line 001: the program was still running after 1000 steps" -- \
    --listing "$data/endless.txt" --keys "f A" --max-steps 1000
check "unknown argument" 2 "" "unknown argument '--frob'" -- --frob
check "bad key" 2 "" "no key named 'Q'" -- --keys "1 Q"
check "bad format" 2 "" "--format takes" -- --format "FIX"
check "missing file" 2 "" "cannot open" -- --listing "$tmp/none.txt"
check "unreadable listing" 2 "" "line 2: 'GTO Q': no label Q" -- --listing "$data/bad.txt"
check "bad memory file" 2 "" "^orvane-t3k-run: '$data/bad.txt': the text is not valid JSON$" -- --memory "$data/bad.txt"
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

# Numbers as words, dotted registers, the flag test's legend, and values at full precision.
check "numbers as words" 0 "X -36" "" -- --keys "12 ENTER -3 *" --print x
check "a number with its exponent" 0 "X 0.0015" "" -- --keys "1.5E-3" --print x
check "a negative exponent after a negative number" 0 "X -2e-05" "" -- --keys "-2E-5 ENTER" --print x
check "a dotted register" 0 "R10 7" "" -- --keys "7 STO .0 CLX RCL .0" --print regs
check "full precision" 0 "X 0.3333333333333333" "" -- --keys "1 ENTER 3 /" --print x
check "the stack" 0 "$(printf 'X 4\nY 3\nZ 2\nT 1\nLASTX 0')" "" -- --keys "1 ENTER 2 ENTER 3 ENTER 4" --print stack
check "a complex value" 0 "X 1 2" "" -- --keys "1 ENTER 2 f I" --print x
check "a matrix descriptor" 0 "X A 2 3" "" -- --keys "2 ENTER 3 f DIM A RCL MATRIX A" --print x
printf 'LBL A\n1\nF? 3\n2\nRTN\n' >"$tmp/flag.txt"
check "the flag test's legend, flag set" 0 "X 2" "" -- --listing "$tmp/flag.txt" --keys "g SF 3 f A" --print x
check "the flag test's legend, flag clear" 0 "X 1" "" -- --listing "$tmp/flag.txt" --keys "g CF 3 f A" --print x
check "the overflow flag" 0 "$(printf 'F0 0\nF1 0\nF2 0\nF3 0\nF4 0\nF5 0\nF6 0\nF7 0\nF8 0\nF9 1')" "" -- \
    --keys "9 EEX 99 ENTER *" --print flags
check "a matrix" 0 "$(printf 'B 1 2\nB1,1 0.5\nB1,2 0')" "" -- --keys "1 ENTER 2 f DIM B f MATRIX 1 .5 STO B" \
    --print "matrix B"
check "a matrix, the letter apart" 0 "B 0 0" "" -- --print matrix B
check "no words that are neither" 2 "" "no key named '1.2.3'" -- --keys "1.2.3"

# Options as GNU tools take them; the exit statuses.
check "an equals sign" 0 "5.0000" "" -- --keys="2 ENTER 3 +"
check "an operand is a listing" 0 "385.0000" "" -- --keys "f B" "$data/loop.txt"
check "two dashes end the options" 0 "385.0000" "" -- --keys "f B" -- "$data/loop.txt"
check "version" 0 "orvane-t3k-run 3.1.1" "" -- --version
"$run" --listing "$data/endless.txt" --keys "f A" --max-steps 999999999999 --timeout 0.2 >/dev/null 2>"$tmp/err"
[ $? = 3 ] && grep -q "seconds (--timeout)" "$tmp/err" && echo "ok   timeout" ||
    { echo "FAIL timeout: $(cat "$tmp/err")"; failures=$((failures + 1)); }
"$run" --keys "2 ENTER 3 +" >/dev/full 2>"$tmp/err"
[ $? = 2 ] && grep -q "cannot write standard output" "$tmp/err" && echo "ok   a full disk" ||
    { echo "FAIL a full disk: $(cat "$tmp/err")"; failures=$((failures + 1)); }

# An error in a program names its line, after the trace rows that led to it, in one log.
printf 'LBL A\n1\nENTER\n0\n/\nRTN\n' >"$tmp/div.txt"
"$run" --trace --listing "$tmp/div.txt" --keys "f A" >"$tmp/log" 2>&1
status=$?
if [ "$status" = 1 ] && [ "$(grep -n 'line 005: Divisor Magnitude = 0.0' "$tmp/log" | cut -d: -f1)" -gt \
    "$(grep -n '\[ ÷ \] =' "$tmp/log" | cut -d: -f1)" ]; then
    echo "ok   the error's line, after the trace"
else
    echo "FAIL the error's line, after the trace (status $status): $(cat "$tmp/log")"
    failures=$((failures + 1))
fi
printf 'LBL A\nGTO 5\n' >"$tmp/gto.txt"
check "a missing label names the GTO's line" 1 "0.0000" "line 002: Label '5' Not Found" -- --listing "$tmp/gto.txt" \
    --keys "f A"

# A listing through a pipe, and the stack read back by a script.
values="$(printf 'LBL A\nSTO 1\nx^2\nRCL 1\nRTN\n' | "$run" --listing - --keys "-1.5 f A" --print stack)"
declare -A got
while read -r name value; do got[$name]="$value"; done <<<"$values"
if [ "${got[X]:-}" = "-1.5" ] && [ "${got[Y]:-}" = "2.25" ] && [ "${got[LASTX]:-}" = "-1.5" ]; then
    echo "ok   a piped listing and its stack"
else
    echo "FAIL a piped listing and its stack: $values"
    failures=$((failures + 1))
fi
check "process substitution" 0 "X 42" "" -- --listing <(printf 'LBL A\n2\nx\n') --keys "21 f A" --print x

# The written listing reads back the same, and so do the program display's own lines.
"$run" --listing "$data/quad.txt" --listing "$data/loop.txt" --write-listing - >"$tmp/written.txt"
"$run" --listing - --write-listing "$tmp/again.txt" <"$tmp/written.txt" >/dev/null
if cmp -s "$tmp/written.txt" "$tmp/again.txt" && grep -q "^001- 42,21,11  \[ f \]\[ LBL \] \[ A \]$" "$tmp/written.txt"; then
    echo "ok   the written listing reads back"
else
    echo "FAIL the written listing reads back: $(diff "$tmp/written.txt" "$tmp/again.txt" | head -5)"
    failures=$((failures + 1))
fi
printf 'LBL A\nUSER STO A\nF? 1\nSTO .0\n7\n+\n' >"$tmp/user.txt"
"$run" --listing "$tmp/user.txt" --write-listing "$tmp/user-written.txt" >/dev/null
: >"$tmp/shown.txt"
keys="g P/R"
for line in 1 2 3 4 5 6; do
    keys="$keys SST"
    "$run" --listing "$tmp/user.txt" --keys "$keys" >>"$tmp/shown.txt"
done
"$run" --listing "$tmp/shown.txt" --write-listing - >"$tmp/shown-written.txt"
if cmp -s "$tmp/user-written.txt" "$tmp/shown-written.txt" && grep -q "^002U 44 11$" "$tmp/shown.txt"; then
    echo "ok   the program display's lines read back"
else
    echo "FAIL the program display's lines read back: $(cat "$tmp/shown.txt")"
    failures=$((failures + 1))
fi
printf '001- 7  7\n' >"$tmp/digit.txt"
check "a digit as its code and name" 0 "X 7" "" -- --listing "$tmp/digit.txt" --keys "R/S" --print x

# --check: every call of a missing label, with its line, and nothing run.
printf 'LBL A\nGTO 7\nGSB B\nGSB A\nLBL 7\nGTO .3\n' >"$tmp/labels.txt"
"$run" --check --listing "$tmp/labels.txt" >"$tmp/out" 2>"$tmp/err"
status=$?
if [ "$status" = 2 ] && [ ! -s "$tmp/out" ] &&
    [ "$(cat "$tmp/err")" = "$(printf 'orvane-t3k-run: line 003: GSB B: no LBL B\norvane-t3k-run: line 006: GTO .3: no LBL .3')" ]; then
    echo "ok   check"
else
    echo "FAIL check (status $status): $(cat "$tmp/err")"
    failures=$((failures + 1))
fi
check "check, every label found" 0 "" "" -- --check --listing "$data/quad.txt" --listing "$data/loop.txt"

# Bad input: its own message at once, short and safe.
mkfifo "$tmp/fifo"
check "a folder" 2 "" "cannot open '$tmp': it is a folder" -- --listing "$tmp"
timeout 20 "$run" --listing "$tmp/fifo" >/dev/null 2>"$tmp/err"
[ $? = 2 ] && grep -q "a named pipe" "$tmp/err" && echo "ok   a named pipe" ||
    { echo "FAIL a named pipe: $(cat "$tmp/err")"; failures=$((failures + 1)); }
check "/dev/null" 2 "" "cannot open '/dev/null': it is not a regular file" -- --listing /dev/null
check "/dev/null as standard input" 2 "" "cannot open standard input: it is not a regular file" -- --listing - \
    </dev/null
: >"$tmp/empty.txt"
check "an empty listing" 2 "" "the text holds no program" -- --listing "$tmp/empty.txt"
check "a memory file as a listing" 2 "" "is a memory file, not a listing: load it with --memory" -- \
    --listing "$tmp/m.t3k"
printf '\xff\xfeL\0B\0L\0 \0A\0' >"$tmp/utf16.txt"
check "UTF-16" 2 "" "is UTF-16 text" -- --listing "$tmp/utf16.txt"
check "standard input once" 2 "" "can be read only once" -- --listing - --memory -
{ printf 'LBL A\n\033]0;owned\007'; head -c 500000 /dev/zero | tr '\0' 'x'; printf '\0\n'; } >"$tmp/hostile.txt"
"$run" --listing "$tmp/hostile.txt" >/dev/null 2>"$tmp/err"
if [ $? = 2 ] && [ "$(wc -c <"$tmp/err")" -lt 400 ] && ! LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$tmp/err" &&
    grep -q "line 2: '\\\\x1B\]0;owned\\\\x07x*\.\.\.'" "$tmp/err"; then
    echo "ok   a hostile line is cut and escaped"
else
    echo "FAIL a hostile line: $(head -c 300 "$tmp/err" | cat -v)"
    failures=$((failures + 1))
fi

# The README's examples print what it says.
while IFS= read -r example; do
    command="${example%%#*}"
    want="${example##*# prints }"
    got="$(cd "$root" && bash -c "${command//build\/orvane-t3k-run/\"$run\"}")"
    if [ "$got" = "$want" ]; then
        echo "ok   README: $command"
    else
        echo "FAIL README: $command: '$got' (want '$want')"
        failures=$((failures + 1))
    fi
done < <(grep "build/orvane-t3k-run.*# prints " "$root/README.md")

# Help and the manual page name every option and the exit statuses.
"$run" --help >"$tmp/out"
MANWIDTH=300 man -l "$manual" >"$tmp/man" 2>"$tmp/man-warnings"
[ -s "$tmp/man" ] && [ ! -s "$tmp/man-warnings" ] || { echo "FAIL man -l: $(cat "$tmp/man-warnings")"; failures=$((failures + 1)); }
for option in --listing --memory --keys --format --print --write-listing --check --trace --max-steps --timeout \
    --version --help -h "Exit status" ' 3 '; do
    grep -q -- "$option" "$tmp/out" || { echo "FAIL help lacks $option"; failures=$((failures + 1)); }
    grep -qi -- "$option" "$tmp/man" || { echo "FAIL the manual page lacks $option"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] && echo "all passed" || echo "$failures failed"
[ "$failures" -eq 0 ]
