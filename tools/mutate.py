#!/usr/bin/env python3
"""Plant one fault at a time in a source file and see whether the tests notice.

    python3 tools/mutate.py SOURCE_FILE TEST_PROGRAM... [--build build] [--limit N]
                            [--lines A-B,C,...] [--sample N] [--timeout SECONDS] [--list]

For every mutant: write the changed line into SOURCE_FILE, rebuild only the named
test programs (cmake --build BUILD --target ...), run each of them with a timeout,
and put the original file back. A mutant is killed when a test program fails or
times out, killed by the compiler when the build fails, equivalent when the
compiler makes the very same test programs (nothing is run then), and survives
when every program passes. Without debug information (-g) more equivalent
mutants are seen this way, and the builds are faster. Survivors are listed as file:line with the changed line.
--sample N keeps at most N mutants of each operator, spread evenly over the file,
for files with hundreds of them; the same N always picks the same mutants.

The source file is always put back: after every mutant, on Ctrl-C, on any error.
A copy of it is kept in BUILD/mutate-backup while the script runs; if a run was
killed outright, the next run restores the file from that copy first.

TEST_PROGRAM is a target name (unit_game_walls) or a path to its executable
(build/unit_game_walls); the executable is BUILD/<target>.
"""

import argparse
import hashlib
import os
import re
import signal
import subprocess
import sys
import time

# ---------------------------------------------------------------------------
# Reading a line of C++: where code is, outside comments and string literals.


def code_mask(line, in_block_comment):
    """Return (mask, still_in_block_comment): mask[i] is True where line[i] is code."""
    mask = [False] * len(line)
    i = 0
    n = len(line)
    in_block = in_block_comment
    while i < n:
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                return mask, True
            i = end + 2
            in_block = False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_block = True
            i += 2
            continue
        if c in "\"'":
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            i = j + 1
            continue
        mask[i] = True
        i += 1
    return mask, in_block


def code_of(line, mask):
    """The line with comments and literals blanked out, same length."""
    return "".join(ch if m else " " for ch, m in zip(line, mask))


# ---------------------------------------------------------------------------
# Mutation operators. Each yields (operator name, mutated line) for one line.

NUMBER = re.compile(
    r"(?<![\w.])(0[xX][0-9a-fA-F]+[uUlL]*|(?:\d+\.\d*|\.\d+|\d+)(?:[eE][+-]?\d+)?[fFuUlL]*)(?![\w.])")


def replace_at(line, start, end, text):
    return line[:start] + text + line[end:]


def sign_swaps(line, code):
    """Swap + and -, += and -=, ++ and --; drop a unary minus."""
    i = 0
    n = len(code)
    while i < n:
        c = code[i]
        if c not in "+-":
            i += 1
            continue
        two = code[i:i + 2]
        if two == "->":
            i += 2
            continue
        if two in ("++", "--"):
            yield "swap ++/--", replace_at(line, i, i + 2, "--" if two == "++" else "++")
            i += 2
            continue
        if two in ("+=", "-="):
            yield "swap +=/-=", replace_at(line, i, i + 2, "-=" if two == "+=" else "+=")
            i += 2
            continue
        # An exponent sign inside a number (1e-5) is part of the number.
        if i > 0 and code[i - 1] in "eE" and i > 1 and (code[i - 2].isdigit() or code[i - 2] == "."):
            j = i - 2
            while j >= 0 and (code[j].isalnum() or code[j] in "._"):
                j -= 1
            if NUMBER.fullmatch(code[j + 1:i + 1] + "0") or code[j + 1].isdigit():
                i += 1
                continue
        prev = code[:i].rstrip()
        unary = prev == "" or prev[-1] in "(,=<>?:!&|*/%[{;+-" or re.search(r"\breturn$", prev)
        if unary:
            if c == "-":
                yield "drop unary minus", replace_at(line, i, i + 1, "")
            else:
                yield "unary plus to minus", replace_at(line, i, i + 1, "-")
        else:
            yield "swap +/-", replace_at(line, i, i + 1, "-" if c == "+" else "+")
        i += 1


COMPARISONS = re.compile(r"<=|>=|==|!=|<<|>>|->|<|>")
COMPARISON_SWAP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}


def comparison_swaps(line, code):
    """Swap < and <=, > and >=, == and !=."""
    for m in COMPARISONS.finditer(code):
        op = m.group(0)
        if op in COMPARISON_SWAP:
            # Template brackets and #include <...> are not comparisons.
            if op in "<>" and re.search(r"\b(template|static_cast|reinterpret_cast|const_cast|"
                                        r"dynamic_cast|std::\w+|vector|array)\s*$",
                                        code[:m.start()]):
                continue
            yield "swap " + op + "/" + COMPARISON_SWAP[op], replace_at(
                line, m.start(), m.end(), COMPARISON_SWAP[op])


def number_changes(line, code):
    """A numeric constant plus one, and times minus one."""
    for m in NUMBER.finditer(code):
        text = m.group(0)
        # A hex digit F is no float suffix.
        body = text.rstrip("uUlL") if text.lower().startswith("0x") else text.rstrip("fFuUlL")
        suffix = text[len(body):]
        if body.lower().startswith("0x"):
            value = int(body, 16)
            yield "constant +1", replace_at(line, m.start(), m.end(), hex(value + 1) + suffix)
            continue
        is_float = any(ch in body for ch in ".eE") or "f" in suffix.lower()
        if is_float:
            value = float(body)
            plus = repr(value + 1.0)
            if "f" in suffix.lower() and "." not in plus and "e" not in plus:
                plus += ".0"
            yield "constant +1", replace_at(line, m.start(), m.end(), plus + suffix)
            if value != 0.0 and not code[:m.start()].endswith("-"):
                yield "constant *-1", replace_at(line, m.start(), m.end(), "(-" + text + ")")
        else:
            value = int(body)
            yield "constant +1", replace_at(line, m.start(), m.end(), str(value + 1) + suffix)
            if value != 0 and not code[:m.start()].endswith("-"):
                yield "constant *-1", replace_at(line, m.start(), m.end(), "(-" + text + ")")


TRIG_SWAP = {"sin": "cos", "cos": "sin", "sinf": "cosf", "cosf": "sinf"}
CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")


def call_arguments(code, open_paren):
    """Top-level argument spans of the call whose '(' is at open_paren, or None."""
    depth = 0
    spans = []
    start = open_paren + 1
    for i in range(open_paren, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                spans.append((start, i))
                return spans
        elif c == "," and depth == 1:
            spans.append((start, i))
            start = i + 1
    return None


def call_swaps(line, code):
    """Swap sin and cos; negate an angle; swap the two arguments of a two-argument call."""
    for m in CALL.finditer(code):
        name = m.group(1)
        if name in ("if", "while", "for", "switch", "return", "sizeof"):
            continue
        # "Type Name(" declares or defines a function: nothing to swap there.
        if re.search(r"[\w*&>]\s+$", code[:m.start()]) and \
                not re.search(r"\b(return|else|case)\s+$", code[:m.start()]):
            continue
        if name in TRIG_SWAP:
            yield "swap sin/cos", replace_at(line, m.start(1), m.end(1), TRIG_SWAP[name])
        spans = call_arguments(code, m.end() - 1)
        # Turn the other way: the angle of a sine or a rotation, negated (a cosine's
        # would be the same cosine).
        if spans and (name in ("sin", "sinf") or "Rotation" in name):
            a0, a1 = spans[-1]
            angle = line[a0:a1].strip()
            if angle:
                start = a0 + line[a0:a1].index(angle)
                yield "negate the angle of " + name, replace_at(
                    line, start, start + len(angle), "-(" + angle + ")")
        if spans and len(spans) == 2:
            (a0, a1), (b0, b1) = spans
            first = line[a0:a1].strip()
            second = line[b0:b1].strip()
            if first and second and first != second:
                swapped = line[:a0] + line[a0:a1].replace(first, second, 1) + "," + \
                    line[b0:b1].replace(second, first, 1) + line[b1:]
                yield "swap the arguments of " + name, swapped


DECLARATION = re.compile(r"\s*(static\s+)?(const\s+)?[A-Za-z_][\w:]*(<[^;]*>)?[\s*&]+[A-Za-z_]\w*\s*(=|;|\[|\()")


def is_statement(code):
    """One whole simple statement on its own line (not a declaration opener or a brace)."""
    s = code.strip()
    if not s.endswith(";") or s.startswith(("for", "}", "{", "case", "default")):
        return False
    return s.count("(") == s.count(")")


LINE_OPERATORS = (sign_swaps, comparison_swaps, number_changes, call_swaps)


def mutants(lines, chosen):
    """Every (line number, operator, new lines) for the chosen lines (1-based)."""
    in_block = False
    codes = []
    for line in lines:
        mask, in_block = code_mask(line, in_block)
        codes.append(code_of(line, mask))

    def starts_statement(index):
        j = index - 1
        while j >= 0 and not codes[j].strip():
            j -= 1
        return j < 0 or codes[j].rstrip().endswith((";", "{", "}", ")", ":"))

    found = []
    for index, line in enumerate(lines):
        number = index + 1
        if number not in chosen:
            continue
        code = codes[index]
        if not code.strip() or code.lstrip().startswith("#"):
            continue
        body = line.rstrip("\r\n")
        ending = line[len(body):]
        code_body = code[:len(body)]
        seen = set()
        for operator in LINE_OPERATORS:
            for name, changed in operator(body, code_body):
                if changed != body and changed not in seen:
                    seen.add(changed)
                    new = list(lines)
                    new[index] = changed + ending
                    found.append((number, name, body.strip(), changed.strip(), new))
        if is_statement(code_body) and starts_statement(index) and \
                not re.match(r"\s*return\b", code_body) and not DECLARATION.match(code_body):
            new = list(lines)
            new[index] = ending
            found.append((number, "delete statement", body.strip(), "(deleted)", new))
        following = index + 1
        if following < len(lines) and is_statement(code_body) and starts_statement(index) \
                and is_statement(codes[following]) and not re.match(r"\s*return\b", codes[following]):
            if lines[following].strip() != line.strip():
                new = list(lines)
                new[index], new[following] = lines[following], lines[index]
                found.append((number, "swap with the next statement", body.strip(),
                              lines[following].strip() + "  <->  " + body.strip(), new))
    return found


# ---------------------------------------------------------------------------
# Building and running.


def build(build_dir, targets):
    command = ["cmake", "--build", build_dir, "-j4"]
    for target in targets:
        command += ["--target", target]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode == 0, result.stdout.decode(errors="replace")


def programs_digest(build_dir, targets):
    """One digest of the built test programs: the same digest, the same programs."""
    digest = hashlib.sha1()
    for target in targets:
        with open(os.path.join(build_dir, target), "rb") as f:
            digest.update(f.read())
    return digest.hexdigest()


def run_tests(build_dir, targets, timeout):
    """'passed', or why the tests did not pass."""
    environment = dict(os.environ, ALSOFT_DRIVERS="null")
    for target in targets:
        program = os.path.join(build_dir, target)
        try:
            result = subprocess.run([os.path.abspath(program), "--gtest_brief=1"],
                                    cwd=build_dir, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=timeout, env=environment)
        except subprocess.TimeoutExpired:
            return "timed out in " + target
        if result.returncode != 0:
            return "failed in " + target
    return "passed"


class SourceGuard:
    """Holds the original text of the source and puts it back, whatever happens."""

    def __init__(self, path, build_dir):
        self.path = path
        self.backup = os.path.join(build_dir, "mutate-backup",
                                   os.path.abspath(path).strip(os.sep).replace(os.sep, "_"))
        if os.path.exists(self.backup):
            with open(self.backup, "rb") as f:
                saved = f.read()
            with open(path, "rb") as f:
                current = f.read()
            if saved != current:
                print("restoring %s from an interrupted run's copy" % path)
                self._write(saved)
            os.remove(self.backup)
        with open(path, "rb") as f:
            self.original = f.read()
        os.makedirs(os.path.dirname(self.backup), exist_ok=True)
        with open(self.backup, "wb") as f:
            f.write(self.original)
        self.modified = False

    def _write(self, data):
        temporary = self.path + ".mutate-tmp"
        with open(temporary, "wb") as f:
            f.write(data)
        os.replace(temporary, self.path)

    def plant(self, text):
        self.modified = True
        self._write(text.encode())

    def restore(self):
        if self.modified:
            self._write(self.original)
            self.modified = False

    def close(self):
        self.restore()
        if os.path.exists(self.backup):
            os.remove(self.backup)


def target_name(argument):
    return os.path.basename(argument.rstrip(os.sep))


def parse_lines(text, count):
    """The set of line numbers in "A-B,C,-D,E-" (1-based, inclusive), or all lines."""
    if not text:
        return set(range(1, count + 1))
    lines = set()
    for part in text.split(","):
        m = re.fullmatch(r"(\d+)?-(\d+)?|(\d+)", part.strip())
        if not m:
            sys.exit("--lines wants A-B, A- , -B or A, or several of them with commas")
        if m.group(3):
            lines.add(int(m.group(3)))
        else:
            lines.update(range(int(m.group(1) or 1), int(m.group(2) or count) + 1))
    return lines


def sample_per_operator(planned, per_operator):
    """At most per_operator mutants of each operator, evenly spaced, in file order."""
    by_operator = {}
    for index, mutant in enumerate(planned):
        by_operator.setdefault(re.sub(r" of \S+$", "", mutant[1]), []).append(index)
    kept = set()
    for indices in by_operator.values():
        step = max(1.0, len(indices) / per_operator)
        kept.update(indices[int(k * step)] for k in range(min(per_operator, len(indices))))
    return [mutant for index, mutant in enumerate(planned) if index in kept]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source", help="the source file to plant faults in")
    parser.add_argument("tests", nargs="+", help="test programs (targets) that should notice")
    parser.add_argument("--build", default="build", help="the CMake build folder (build)")
    parser.add_argument("--limit", type=int, default=0, help="stop after N mutants")
    parser.add_argument("--lines", help="only lines A-B of the source (1-based, inclusive); "
                        "several ranges or lines with commas: 8,27-37,60")
    parser.add_argument("--sample", type=int, default=0,
                        help="at most N mutants per operator, spread evenly over the file")
    parser.add_argument("--timeout", type=float, default=0,
                        help="seconds per test program run (default: 10 x the clean run, at least 10)")
    parser.add_argument("--list", action="store_true", help="list the mutants and stop")
    args = parser.parse_args()

    targets = [target_name(t) for t in args.tests]
    with open(args.source, encoding="utf-8") as f:
        lines = f.read().splitlines(True)
    chosen = parse_lines(args.lines, len(lines))
    planned = mutants(lines, chosen)
    if args.sample:
        planned = sample_per_operator(planned, args.sample)
    if args.limit:
        planned = planned[:args.limit]
    label = os.path.relpath(args.source)

    if args.list:
        for number, name, before, after, _ in planned:
            print("%s:%d: [%s] %s  =>  %s" % (label, number, name, before, after))
        print("%d mutants" % len(planned))
        return 0

    # Termination by a signal goes through the same restoring path as Ctrl-C.
    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    signal.signal(signal.SIGHUP, interrupted)

    if not os.path.isfile(os.path.join(args.build, "CMakeCache.txt")):
        print("%s is not a configured build folder; configure it first, for example:\n"
              "    cmake -S . -B %s -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo\n"
              "(Ninja rebuilds several times faster; without -G Ninja, Make is used)"
              % (args.build, args.build))
        return 2

    guard = SourceGuard(args.source, args.build)
    survivors = []
    not_compiled = []
    same = []
    killed = 0
    done = 0
    try:
        ok, log = build(args.build, targets)
        if not ok:
            print(log[-3000:])
            if re.search(r"unknown target|No rule to make target", log):
                print("%s has no target named %s; nothing planted" % (args.build, " or ".join(targets)))
                return 2
            print("the unchanged source does not build; nothing planted")
            return 2
        clean_digest = programs_digest(args.build, targets)
        started = time.time()
        verdict = run_tests(args.build, targets, timeout=600)
        clean_seconds = time.time() - started
        if verdict != "passed":
            print("the tests do not pass on the unchanged source (%s); nothing planted" % verdict)
            return 2
        timeout = args.timeout or max(10.0, 10.0 * clean_seconds)
        print("%d mutants of %s, lines %s; tests: %s; timeout %.0fs per program" %
              (len(planned), label, args.lines or "all", " ".join(targets), timeout))

        for number, name, before, after, new in planned:
            guard.plant("".join(new))
            try:
                ok, _ = build(args.build, targets)
                if not ok:
                    verdict = "not compiled"
                elif programs_digest(args.build, targets) == clean_digest:
                    verdict = "same programs"
                else:
                    verdict = run_tests(args.build, targets, timeout)
            finally:
                guard.restore()
            done += 1
            where = "%s:%d" % (label, number)
            if verdict == "not compiled":
                not_compiled.append((where, name, before, after))
                mark = "compiler"
            elif verdict == "same programs":
                same.append((where, name, before, after))
                mark = "same"
            elif verdict == "passed":
                survivors.append((where, name, before, after))
                mark = "SURVIVED"
            else:
                killed += 1
                mark = "killed"
            print("[%d/%d] %-8s %s [%s] %s" % (done, len(planned), mark, where, name, after),
                  flush=True)
    except KeyboardInterrupt:
        print("\ninterrupted after %d of %d mutants" % (done, len(planned)))
    finally:
        guard.close()
        # Leave the build matching the unchanged source.
        build(args.build, targets)

    print()
    if not_compiled:
        print("Killed by the compiler (%d):" % len(not_compiled))
        for where, name, before, after in not_compiled:
            print("  %s [%s] %s" % (where, name, after))
    if same:
        print("Equivalent: the compiler made the same programs (%d):" % len(same))
        for where, name, before, after in same:
            print("  %s [%s] %s" % (where, name, after))
    if survivors:
        print("Survivors (%d):" % len(survivors))
        for where, name, before, after in survivors:
            print("  %s [%s]" % (where, name))
            print("      was: %s" % before)
            print("      now: %s" % after)
    print("%d mutants run: %d killed by the tests, %d by the compiler, %d equivalent (same programs), "
          "%d survived" % (done, killed, len(not_compiled), len(same), len(survivors)))
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
