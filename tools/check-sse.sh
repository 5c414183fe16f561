#!/usr/bin/env bash
# Checks that the 32-bit Windows build does its float and double arithmetic on
# SSE2, not on the x87 unit, whose 80-bit intermediates would give the game's
# rules other results than on the other targets.
#
#     bash tools/check-sse.sh BUILD_DIR
#
# BUILD_DIR is a build made with cmake/mingw-i686.cmake. The game's own objects
# (math/, app/, game/ under BUILD_DIR/CMakeFiles/vellomandry.dir) are
# disassembled; the C runtime's libraries are not looked at, since what they do
# inside sin, cos or sqrt is theirs. Any x87 instruction outside the short list
# below fails the check, naming the object, the function and the instruction.
#
# Allowed, because the 32-bit calling convention and instruction set leave no
# other way and none of them computes anything:
#   - fld/flds/fldl from memory and fstp/fstps/fstpl to memory, and fstp %st(0):
#     a function returns its float or double in st(0), so the callee loads the
#     finished SSE result there and the caller stores it back (or drops it).
#     A 32- or 64-bit value goes in and comes out unchanged.
#   - fildll and fistpll/fisttpll, with fnstcw/fldcw around them: conversions
#     between 64-bit integers and float or double, which SSE2 has only in 64-bit
#     mode. fildll loads any 64-bit integer exactly and the one rounding is the
#     store, as with the SSE conversion; fistpll truncates under the control word
#     set for it. The 32-bit integer forms (fild, fistp of a word or long) are not
#     allowed: SSE2 has those conversions, so seeing them means the flags are off.
# Everything else is flagged: fadd, fsub, fmul, fdiv, fchs, fabs, fsqrt, fsin,
# fcos, fxch, fcom, fucom, fld1, fldz, fld of a register, fldt, fstpt, ...
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
objects_dir="$1/CMakeFiles/vellomandry.dir"
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

objects=()
for part in math app game; do
    [ -d "$objects_dir/$part" ] || continue
    while IFS= read -r -d '' object; do objects+=("$object"); done \
        < <(find "$objects_dir/$part" -name '*.obj' -print0 | sort -z)
done
if [ ${#objects[@]} -eq 0 ]; then
    echo "check-sse: no objects of math/, app/ or game/ under $objects_dir" >&2
    exit 2
fi

found=0
for object in "${objects[@]}"; do
    format=$("$objdump" -f "$object" | sed -n 's/.*file format //p')
    if [ "$format" != "pe-i386" ]; then
        echo "check-sse: $object is $format, not a 32-bit Windows object" >&2
        exit 2
    fi
    # Lines "<address>:<tab><mnemonic> <operands>", under "<address> <function>:".
    report=$("$objdump" -d -C --no-show-raw-insn "$object" | awk -v object="$object" '
        /^[0-9a-f]+ <.*>:$/ { function_name = substr($0, index($0, "<")); sub(/:$/, "", function_name); next }
        /^ *[0-9a-f]+:\t/ {
            line = substr($0, index($0, "\t") + 1)
            split(line, words, /[ \t]+/)
            mnemonic = words[1]
            operand = words[2]
            if (mnemonic !~ /^f/) next
            if (mnemonic ~ /^(fld|flds|fldl)$/ && operand !~ /^%st/) next
            if (mnemonic ~ /^(fstp|fstps|fstpl)$/ && (operand !~ /^%st/ || operand == "%st(0)")) next
            if (mnemonic ~ /^(fildll|fistpll|fisttpll|fnstcw|fldcw)$/) next
            printf "%s: %s: %s\n", object, function_name, line
        }')
    if [ -n "$report" ]; then
        echo "$report"
        found=1
    fi
done

if [ "$found" -ne 0 ]; then
    echo "check-sse: x87 arithmetic in the game's 32-bit objects (built without -msse2 -mfpmath=sse?)" >&2
    exit 1
fi
echo "check-sse: ${#objects[@]} objects of math/, app/ and game/ do their floating point on SSE2"
