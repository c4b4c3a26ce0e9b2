# SPDX-License-Identifier: MIT
"""Mutation testing of the program's own code (sdl/ and ants/).

Makes one small change at a time that models a real fault, rebuilds, and runs
the tests: the unit tests first, and the rest of the suite only for a change
that they all pass. A change that no test notices is a survivor; it is printed
with its file, line and the change, unless tests/mutants-equivalent.txt lists
it as one that alters nothing the program does.

Every build happens in copies of the sources under the cache folder, never in
the work tree, so the work tree is never left changed, not even by ^C.
"""

import argparse
import fcntl
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EQUIVALENT_LIST = os.path.join("tests", "mutants-equivalent.txt")

# ---------------------------------------------------------------- tokens

TOKEN = re.compile(
    r"""\s*(?:
      (?P<str>"(?:\\.|[^"\\])*")
    | (?P<chr>'(?:\\.|[^'\\])*')
    | (?P<num>0[xX][0-9a-fA-F]+[uUlL]*|\d+[uUlL]*)
    | (?P<id>[A-Za-z_]\w*)
    | (?P<op><<=|>>=|->|::|<=|>=|==|!=|&&|\|\||\+\+|--|\+=|-=|\*=|/=|&=|\|=|\^=|<<|>>|[-+*/%&|^!~<>=?:;,.(){}\[\]])
    )""",
    re.X,
)


class Tok:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end


def tokenize(code):
    toks, pos = [], 0
    while pos < len(code):
        m = TOKEN.match(code, pos)
        if not m or m.end() == pos:
            if code[pos:].strip() == "":
                break
            return None  # something this little lexer does not know
        kind = m.lastgroup
        toks.append(Tok(kind, m.group(kind), m.start(kind), m.end(kind)))
        pos = m.end()
    return toks


def code_of(line):
    """The line without a trailing // comment (string literals respected)."""
    out, i, in_str = [], 0, None
    while i < len(line):
        c = line[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < len(line):
                out.append(line[i + 1])
                i += 1
            elif c == in_str:
                in_str = None
        elif c in "\"'":
            in_str = c
            out.append(c)
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out).rstrip()


# Flags and formats, each with the plausible wrong ones a slip would give.
CONSTANTS = {
    "SDL_INIT_VIDEO": ["SDL_INIT_EVENTS", "SDL_INIT_TIMER", "SDL_INIT_EVERYTHING"],
    "SDL_INIT_EVENTS": ["SDL_INIT_VIDEO"],
    "SDL_WINDOW_SHOWN": ["SDL_WINDOW_HIDDEN", "SDL_WINDOW_RESIZABLE", "SDL_WINDOW_BORDERLESS",
                         "SDL_WINDOW_FULLSCREEN", "0"],
    "SDL_WINDOWPOS_UNDEFINED": ["SDL_WINDOWPOS_CENTERED"],
    "SDL_RENDERER_ACCELERATED": ["SDL_RENDERER_SOFTWARE", "SDL_RENDERER_PRESENTVSYNC",
                                 "SDL_RENDERER_TARGETTEXTURE", "0"],
    "SDL_PIXELFORMAT_ARGB8888": ["SDL_PIXELFORMAT_ABGR8888", "SDL_PIXELFORMAT_RGBA8888",
                                 "SDL_PIXELFORMAT_BGRA8888", "SDL_PIXELFORMAT_XRGB8888",
                                 "SDL_PIXELFORMAT_RGB888", "SDL_PIXELFORMAT_ARGB2101010"],
    "SDL_PIXELFORMAT_BGRA32": ["SDL_PIXELFORMAT_RGBA32", "SDL_PIXELFORMAT_ARGB32",
                               "SDL_PIXELFORMAT_ABGR32", "SDL_PIXELFORMAT_ARGB8888",
                               "SDL_PIXELFORMAT_XRGB8888"],
    "SDL_TEXTUREACCESS_STATIC": ["SDL_TEXTUREACCESS_STREAMING", "SDL_TEXTUREACCESS_TARGET"],
    "SDL_IGNORE": ["SDL_ENABLE", "SDL_QUERY"],
    "SDL_ENABLE": ["SDL_IGNORE"],
    "SDL_QUIT": ["SDL_WINDOWEVENT", "SDL_APP_TERMINATING", "SDL_USEREVENT"],
    "SDL_HINT_OVERRIDE": ["SDL_HINT_NORMAL", "SDL_HINT_DEFAULT"],
    "SDL_HINT_NORMAL": ["SDL_HINT_OVERRIDE", "SDL_HINT_DEFAULT"],
    "O_RDWR": ["O_RDONLY", "O_WRONLY"],
    "F_GETFD": ["F_GETFL"],
    "EBADF": ["EINVAL"],
    "true": ["false"],
    "false": ["true"],
}

RELATIONAL = {
    "<": ["<=", ">="], "<=": ["<", ">"], ">": [">=", "<="], ">=": [">", "<"],
    "==": ["!="], "!=": ["=="],
}
ARITHMETIC = {
    "+": ["-"], "-": ["+"], "*": ["/"], "/": ["*"], "%": ["*"],
    "++": ["--"], "--": ["++"], "+=": ["-="], "-=": ["+="],
    "&": ["|"], "|": ["&"], "^": ["|"], "&&": ["||"], "||": ["&&"],
}
# A byte of a packed colour word left out of what is read: blue, green, red, alpha.
BYTE_MASKS = ["0xFFFFFF00u", "0xFFFF00FFu", "0xFF00FFFFu", "0x00FFFFFFu"]


def template_brackets(toks):
    """Indexes of < and > that are template brackets (casts and the like)."""
    skip = set()
    for i, t in enumerate(toks):
        if t.text == "<" and i > 0 and toks[i - 1].kind == "id" and (
                toks[i - 1].text.endswith("_cast") or toks[i - 1].text in
                ("NextSymbol", "vector", "function", "array", "numeric_limits", "template")):
            depth = 0
            for j in range(i, len(toks)):
                if toks[j].text == "<":
                    depth += 1
                elif toks[j].text == ">":
                    depth -= 1
                    if depth == 0:
                        skip.update((i, j))
                        break
                elif toks[j].text == ">>" and depth <= 2:
                    skip.update((i, j))
                    break
    return skip


TYPE_NAMES = {"char", "void", "int", "auto", "CColor", "CCanvas", "CSDL", "CEvents", "Uint8",
              "Uint32", "SDL_Window", "SDL_Renderer", "SDL_Texture", "SDL_Event", "SDL_Rect"}


def declarator(toks, i):
    """True when the & or * at i makes a reference or pointer type, not an operation."""
    prev = toks[i - 1] if i > 0 else None
    return prev is not None and prev.kind == "id" and (prev.text in TYPE_NAMES or
                                                       prev.text.endswith("_t"))


def postfix_start(toks, i):
    """Index of the first token of the postfix expression that ends at toks[i - 1]."""
    j = i
    while j > 0:
        prev = toks[j - 1]
        if prev.text in (")", "]"):
            close, open_ = prev.text, "(" if prev.text == ")" else "["
            depth, k = 0, j - 1
            while k >= 0:
                if toks[k].text == close:
                    depth += 1
                elif toks[k].text == open_:
                    depth -= 1
                    if depth == 0:
                        break
                k -= 1
            if k < 0:
                return None
            j = k
        elif prev.kind == "id":
            j -= 1
            if j > 0 and toks[j - 1].text in (".", "->", "::"):
                j -= 1
                continue
            return j
        else:
            return j
    return j


def token_mutants(code):
    """(start, end, replacement, operator) for one line of code."""
    toks = tokenize(code)
    if not toks:
        return []
    out = []
    skip = template_brackets(toks)
    for i, t in enumerate(toks):
        if i in skip:
            continue
        prev = toks[i - 1] if i > 0 else None
        if t.kind == "op" and t.text in RELATIONAL:
            for r in RELATIONAL[t.text]:
                out.append((t.start, t.end, r, "relational"))
        elif t.kind == "op" and t.text in ("&", "*") and declarator(toks, i):
            continue
        elif t.kind == "op" and t.text in ARITHMETIC:
            # Unary minus on a literal is an off-by-sign constant; unary plus does not occur.
            for r in ARITHMETIC[t.text]:
                out.append((t.start, t.end, r, "arithmetic"))
        elif t.kind == "op" and t.text == "!":
            out.append((t.start, t.end, "", "negation dropped"))
        elif t.kind == "num":
            m = re.match(r"(0[xX][0-9a-fA-F]+|\d+)(\w*)$", t.text)
            digits, suffix = m.group(1), m.group(2)
            value = int(digits, 0)
            for v in (value + 1, value - 1):
                if v < 0:
                    continue
                text = (("0x%0" + str(len(digits) - 2) + "X") % v if digits[:2].lower() == "0x"
                        else str(v)) + suffix
                out.append((t.start, t.end, text, "constant"))
        elif t.kind == "id" and t.text in CONSTANTS:
            for r in CONSTANTS[t.text]:
                out.append((t.start, t.end, r, "flag"))
        elif t.kind == "id" and t.text == "Word" and prev is not None and prev.text == "." \
                and i + 2 < len(toks) and toks[i + 1].text == "(" and toks[i + 2].text == ")":
            start = postfix_start(toks, i - 1)
            if start is None:
                continue
            end = toks[i + 2].end
            expr = code[toks[start].start:end]
            for mask in BYTE_MASKS:
                out.append((toks[start].start, end, "(%s & %s)" % (expr, mask), "byte ignored"))
    # Two neighbouring arguments of a call swapped.
    for i, t in enumerate(toks):
        if t.text != "(" or i == 0 or toks[i - 1].kind != "id":
            continue
        depth, args, cur = 0, [], [i + 1, None]
        for j in range(i, len(toks)):
            if toks[j].text in "([{":
                depth += 1
            elif toks[j].text in ")]}":
                depth -= 1
                if depth == 0:
                    args.append((cur[0], j))
                    break
            elif toks[j].text == "," and depth == 1:
                args.append((cur[0], j))
                cur = [j + 1, None]
        else:
            continue
        for (a0, a1), (b0, b1) in zip(args, args[1:]):
            if a0 >= a1 or b0 >= b1:
                continue
            simple = all(toks[k].kind in ("id", "num") or toks[k].text in (".", "->", "::")
                         for k in list(range(a0, a1)) + list(range(b0, b1)))
            if not simple:
                continue
            # Parameters of a declaration: their names mean nothing there.
            declared = any(toks[k].kind == "id" and toks[k + 1].kind == "id"
                           for k in list(range(a0, a1 - 1)) + list(range(b0, b1 - 1)))
            close = next((k for k in range(b1, len(toks)) if toks[k].text == ")"), None)
            if declared and close is not None and close + 1 < len(toks) and \
                    toks[close + 1].text == ";":
                continue
            if declared and close is not None and close + 1 == len(toks) and \
                    code.rstrip().endswith(","):
                continue
            ta, tb = code[toks[a0].start:toks[a1 - 1].end], code[toks[b0].start:toks[b1 - 1].end]
            if ta == tb:
                continue
            out.append((toks[a0].start, toks[b1 - 1].end, tb + ", " + ta, "arguments swapped"))
    return out


# ---------------------------------------------------------------- mutants


class Mutant:
    __slots__ = ("path", "line", "first", "last", "new_lines", "op", "before", "after", "index")

    def __init__(self, path, line, first, last, new_lines, op, lines):
        self.path, self.line, self.first, self.last = path, line, first, last
        self.new_lines, self.op = new_lines, op
        squash = lambda text: " ".join(text.split())
        self.before = squash(" ".join(lines[first:last + 1]))
        self.after = squash(" ".join(new_lines))
        self.index = 0

    def key(self):
        return (self.path, self.before, self.after)

    def describe(self):
        return "%s:%d: %s: %s  =>  %s" % (self.path, self.line, self.op, self.before,
                                         self.after or "(removed)")


def statements(lines, code):
    """(first, last) line index of each statement that ends a line with ';'."""
    out = []
    for last, c in enumerate(code):
        s = c.strip()
        if not s.endswith(";") or s.startswith("}") or s.startswith("#"):
            continue
        first = last
        while first > 0:
            p = code[first - 1].strip()
            if p == "" or p.startswith("#") or p.endswith((";", "{", "}", ")")) \
                    or lines[first - 1].strip().startswith("//"):
                break
            first -= 1
        head = code[first].strip()
        if head.startswith(("for ", "for(", "if ", "if(", "while", "else", "case ", "default")):
            continue
        out.append((first, last))
    return out


def function_kinds(code):
    """For each line, 'void', 'value' or None: the kind of function body it is in."""
    kinds, kind, depth = [], None, 0
    header = re.compile(r"^(?:static\s+|inline\s+|constexpr\s+)*([\w:<>\*& ]+?)\s*[\*&]?\s*"
                        r"[\w:~]+\s*\([^;]*$")
    pending = None
    for c in code:
        s = c.strip()
        if depth == 0:
            m = header.match(c) if c and not c[0].isspace() else None
            if m:
                pending = "void" if re.search(r"\bvoid\b", m.group(1)) else "value"
                if "=" in c.split("(")[0]:
                    pending = None
        opens, closes = s.count("{"), s.count("}")
        if depth == 0 and opens and pending:
            kind = pending
        kinds.append(kind if depth > 0 else None)
        depth += opens - closes
        if depth <= 0:
            depth, kind = 0, None
            if opens or s.endswith(";"):
                pending = None
    return kinds


EFFECTS = re.compile(r"\b(sdl|canvas|events|std::rand|std::srand|std::memset|new|delete|open|"
                     r"fcntl|SDL_\w+|Init|Poll|Present|Clear|Destroy|MoveAnt|PlaceAnts)\b|"
                     r"\+\+|--")


def pure(statement):
    """True for a statement that only names a value: a declaration with no call
    that can have an effect, or a cast to void."""
    s = statement.strip()
    if s.startswith("static_cast<void>"):
        return True
    declaration = re.match(r"(const\s+|static\s+|constexpr\s+)*[\w:]+[\s\*&]+\w+\s*(\[[^\]]*\])?"
                           r"\s*(=|;)", s)
    return bool(declaration) and not EFFECTS.search(s.split("=", 1)[-1] if "=" in s else "")


# The objects' fields, which a call can read.
FIELDS = {"width", "height", "window", "renderer", "texture", "pixels", "quit"}


def written_and_read(statement):
    """(names written, names read) by an assignment or a declaration."""
    s = statement.strip().rstrip(";")
    m = re.match(r"(?:(?:const|static|constexpr)\s+)*(?:[\w:]+[\s\*&]+)?(\w+)\s*(?:\[[^\]]*\])?"
                 r"\s*=(?!=)(.*)$", s)
    if m:
        return {m.group(1)}, set(re.findall(r"[A-Za-z_]\w*", m.group(2)))
    return set(), set(re.findall(r"[A-Za-z_]\w*", s))


def independent(first, second):
    """True when two neighbouring statements can run in either order with the
    same effect: at most one of them calls something that can have an effect,
    and neither writes what the other reads or writes (nor a field, which a
    call can read)."""
    effects = [bool(EFFECTS.search(x)) and not pure(x) for x in (first, second)]
    if all(effects):
        return False
    (w1, r1), (w2, r2) = written_and_read(first), written_and_read(second)
    if (w1 & (r2 | w2)) or (w2 & (r1 | w1)):
        return False
    if any(effects) and (w1 | w2) & FIELDS:
        return False
    if any(effects) and not (w1 or w2):
        return False  # a call next to another statement that writes nothing known
    return True


def mutants_of(path, text, wanted_lines):
    lines = text.split("\n")
    code, in_block = [], False
    for line in lines:
        c = line
        if in_block:
            if "*/" in c:
                c, in_block = c.split("*/", 1)[1], False
            else:
                code.append("")
                continue
        if "/*" in c and "*/" not in c:
            c, in_block = c.split("/*", 1)[0], True
        s = c.strip()
        code.append("" if s.startswith("#") or s.startswith("//") else code_of(c))
    out = []

    def add(line, first, last, new_lines, op):
        if wanted_lines is None or line + 1 in wanted_lines:
            out.append(Mutant(path, line + 1, first, last, new_lines, op, lines))

    for n, c in enumerate(code):
        if not c.strip() or c.strip().startswith(("static_assert", "extern ")):
            continue
        for start, end, repl, op in token_mutants(c):
            new = lines[n][:start] + repl + lines[n][end:]
            add(n, n, n, [new], op)

    # Each element of a constant table (an array's list of values) dropped,
    # one at a time: a test must miss every one of them.
    for first, last in constant_tables(code):
        depth = 1
        for n in range(first + 1, last):
            s = code[n].strip()
            if depth == 1 and s.endswith(","):
                add(n, n, n, [""], "element dropped")
            depth += s.count("{") - s.count("}")
    for n, c in enumerate(code):
        m = ONE_LINE_TABLE.search(c)
        if not m:
            continue
        elements = [e.strip() for e in m.group(2).split(",")]
        for i in range(len(elements)):
            kept = ", ".join(elements[:i] + elements[i + 1:])
            add(n, n, n, [lines[n][:m.start(2)] + kept + lines[n][m.end(2):]], "element dropped")

    kinds = function_kinds(code)
    stmts = [s for s in statements(lines, code) if kinds[s[0]] is not None]
    for first, last in stmts:
        head = code[first].strip()
        # A statement dropped; the lone body of an if or a for becomes empty.
        if not head.startswith("return"):
            add(first, first, last, [re.match(r"\s*", lines[first]).group(0) + ";"],
                "statement dropped")
        # An early return just before it.
        value = "return;" if kinds[first] == "void" else "return {};"
        indent = re.match(r"\s*", lines[first]).group(0)
        if not head.startswith("return"):
            add(first, first, last, [indent + value] + lines[first:last + 1], "early return")
    # Two neighbouring statements swapped, where the order can matter: not two
    # that only name values (a swap that breaks a dependence does not compile).
    for (f1, l1), (f2, l2) in zip(stmts, stmts[1:]):
        if l1 + 1 != f2 or kinds[f1] != kinds[f2]:
            continue
        if independent(" ".join(code[f1:l1 + 1]), " ".join(code[f2:l2 + 1])):
            continue
        if re.match(r"\s*", lines[f1]).group(0) != re.match(r"\s*", lines[f2]).group(0):
            continue
        if code[f1].strip().startswith("return") or code[f2].strip().startswith("return"):
            continue
        add(f1, f1, l2, lines[f2:l2 + 1] + lines[f1:l1 + 1], "statements swapped")
    return out


# A table on one line, of simple values: "... name[N] = {a, b, c};".
ONE_LINE_TABLE = re.compile(r"\bconst(expr)?\b[^=;(]*\b\w+\s*\[[^\]]*\]\s*=\s*\{([^{}]+)\};\s*$")
TABLE_START = re.compile(r"\bconst(expr)?\b[^=;(]*\b\w+\s*\[\s*\]\s*=\s*\{\s*$")


def constant_tables(code):
    """(first, last) line index of each constant array's "= {" and its "};"."""
    out = []
    for first, c in enumerate(code):
        if not TABLE_START.search(c):
            continue
        depth = 0
        for last in range(first, len(code)):
            depth += code[last].count("{") - code[last].count("}")
            if depth == 0:
                out.append((first, last))
                break
    return out


def source_files():
    files = subprocess.run(["git", "ls-files", "sdl", "ants"], cwd=ROOT, check=True,
                           capture_output=True, text=True).stdout.split()
    return sorted(f for f in files if f.endswith((".cpp", ".h")))


def parse_selection(args):
    """{path: set of line numbers or None} from FILE[:FROM[-TO]] arguments."""
    selection = {}
    for arg in args:
        path, _, span = arg.partition(":")
        path = os.path.relpath(os.path.abspath(path), ROOT)
        if span:
            a, _, b = span.partition("-")
            lines = set(range(int(a), int(b or a) + 1))
            if selection.get(path, set()) is not None:
                selection[path] = selection.get(path, set()) | lines
        else:
            selection[path] = None
    return selection


def read_equivalent():
    """The listed equivalent mutants: (path, before, after) -> reason."""
    listed = {}
    path = os.path.join(ROOT, EQUIVALENT_LIST)
    if not os.path.exists(path):
        return listed
    entries = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            # A line that starts with blanks goes on with the entry above,
            # blanks and all.
            if line[0] in " \t" and entries:
                entries[-1][1] += line.rstrip("\n")
            else:
                entries.append([n, line.rstrip("\n")])
    for n, line in entries:
        # The code may hold " | " itself: the file is before the first,
        # the reason after the last, and "  =>  " parts the two codes.
        path, _, rest = line.partition(" | ")
        change, _, reason = rest.rpartition(" | ")
        before, arrow, after = change.partition("  =>  ")
        if not arrow or not reason.strip():
            sys.exit("%s:%d: want 'file | code  =>  mutated code | reason'" %
                     (EQUIVALENT_LIST, n))
        listed[(path.strip(), " ".join(before.split()), " ".join(after.split()))] = \
            reason.strip()
    return listed


# ---------------------------------------------------------------- running

class Interrupted(Exception):
    pass


RUNNING = set()
RUNNING_LOCK = threading.Lock()
STOP = threading.Event()


def run(cmd, cwd, timeout, log):
    """Runs cmd in a process group of its own; True when it exits 0."""
    if STOP.is_set():
        raise Interrupted()
    with open(log, "ab") as out:
        p = subprocess.Popen(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, start_new_session=True)
        with RUNNING_LOCK:
            RUNNING.add(p)
        try:
            p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            out.write(b"\n[timed out]\n")
        finally:
            with RUNNING_LOCK:
                RUNNING.discard(p)
    if STOP.is_set():
        raise Interrupted()
    return p.returncode == 0


def sync_tree(dest):
    """Makes dest hold the work tree's tracked and new files; unchanged files keep
    their times, so that the build there stays incremental."""
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                           check=True, capture_output=True).stdout.split(b"\0")
    for f in files:
        if not f:
            continue
        f = f.decode()
        src, dst = os.path.join(ROOT, f), os.path.join(dest, f)
        if not os.path.isfile(src) or os.path.islink(src):
            continue
        with open(src, "rb") as a:
            data = a.read()
        if os.path.exists(dst):
            with open(dst, "rb") as b:
                if b.read() == data:
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)


class Worker:
    def __init__(self, number, base, jobs):
        self.dir = os.path.join(base, "worker-%d" % number)
        self.src = os.path.join(self.dir, "src")
        self.build = os.path.join(self.dir, "build")
        self.log = os.path.join(self.dir, "log")
        self.jobs = jobs

    def prepare(self):
        os.makedirs(self.src, exist_ok=True)
        sync_tree(self.src)
        open(self.log, "w").close()
        if not os.path.exists(os.path.join(self.build, "CMakeCache.txt")):
            run(["cmake", "-S", self.src, "-B", self.build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                 "-DBUILD_TESTING=ON", "-DQUILLIMORE_BUILD_BENCH=ON",
                 "-DQUILLIMORE_LTO=OFF"], self.dir, 600, self.log)
        if not run(["cmake", "--build", self.build, "-j", str(self.jobs)], self.dir, 1200,
                   self.log):
            sys.exit("the unchanged sources do not build in %s: see %s" % (self.build, self.log))

    def suite_fails(self, selection):
        """True when the tests selected fail, and fail again when rerun: a test
        that fails once by chance on a loaded machine kills nothing."""
        cmd = ["ctest", "--test-dir", self.build, "-j", str(max(2, self.jobs))] + selection
        if run(cmd + ["--stop-on-failure"], self.dir, 1200, self.log):
            return False
        return not run(["ctest", "--test-dir", self.build, "--rerun-failed"], self.dir, 1200,
                       self.log)

    def test(self, mutant, original, full):
        """'not compiling', 'killed: unit', 'killed: suite' or 'survived'."""
        target = os.path.join(self.src, mutant.path)
        lines = original.split("\n")
        changed = lines[:mutant.first] + mutant.new_lines + lines[mutant.last + 1:]
        open(self.log, "w").close()
        try:
            with open(target, "w", encoding="utf-8") as f:
                f.write("\n".join(changed))
            if not run(["cmake", "--build", self.build, "-j", str(self.jobs)], self.dir, 600,
                       self.log):
                return "not compiling"
            if not run(["ctest", "--test-dir", self.build, "-L", "unit", "-j", str(self.jobs),
                        "--stop-on-failure", "--timeout", "30"], self.dir, 300, self.log):
                return "killed: unit"
            if not full:
                return "survived"
            # The quick end-to-end tests, then the whole rest of the suite.
            if self.suite_fails(["-L", "e2e", "-LE", "long|wayland", "-E", "valgrind"]):
                return "killed: suite"
            if self.suite_fails(["-LE", "unit"]):
                return "killed: suite"
            return "survived"
        finally:
            with open(target, "w", encoding="utf-8") as f:
                f.write(original)


def main():
    ap = argparse.ArgumentParser(
        prog="scripts/mutate",
        description="Mutation testing of sdl/ and ants/: each change that models a fault, "
        "rebuilt and tested; prints the survivors.")
    ap.add_argument("files", nargs="*", metavar="FILE[:FROM[-TO]]",
                    help="only these files, or these lines of them (default: all of sdl/ and ants/)")
    ap.add_argument("-j", "--workers", type=int, default=max(1, (os.cpu_count() or 2) // 2),
                    help="mutants built and tested at once, each in its own tree "
                    "(default: half the cores)")
    ap.add_argument("--jobs", type=int, default=1, help="build and test jobs per worker")
    ap.add_argument("--unit-only", action="store_true",
                    help="stop at the unit tests: a mutant they miss counts as a survivor")
    ap.add_argument("--list", action="store_true", help="print the mutants, build nothing")
    ap.add_argument("-v", "--verbose", action="store_true", help="print every mutant's outcome")
    args = ap.parse_args()

    selection = parse_selection(args.files)
    files = source_files()
    if selection:
        unknown = [p for p in selection if p not in files]
        if unknown:
            sys.exit("not a source file of sdl/ or ants/: %s" % ", ".join(unknown))
        files = [f for f in files if f in selection]
    originals, mutants = {}, []
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            originals[path] = f.read()
        mutants += mutants_of(path, originals[path], selection.get(path))
    # The same change made twice (a token that a wider change also covers) is tested once.
    seen, unique = set(), []
    for m in mutants:
        if (m.path, m.first, m.last, tuple(m.new_lines)) not in seen:
            seen.add((m.path, m.first, m.last, tuple(m.new_lines)))
            unique.append(m)
    mutants = unique
    for i, m in enumerate(mutants):
        m.index = i
    if args.list:
        for m in mutants:
            print(m.describe())
        print("%d mutants" % len(mutants))
        return 0

    equivalent = read_equivalent()
    # The copies have no git history to take the build's source date from.
    if "SOURCE_DATE_EPOCH" not in os.environ:
        os.environ["SOURCE_DATE_EPOCH"] = subprocess.run(
            ["git", "log", "-1", "--format=%ct"], cwd=ROOT, check=True, capture_output=True,
            text=True).stdout.strip()
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    base = os.path.join(cache, "quillimore", "mutate")
    os.makedirs(base, exist_ok=True)
    lock = open(os.path.join(base, "lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        print("another scripts/mutate is running; waiting for it", file=sys.stderr)
        fcntl.flock(lock, fcntl.LOCK_EX)

    workers = [Worker(n, base, args.jobs) for n in range(max(1, min(args.workers, len(mutants))))]
    started = time.monotonic()
    print("%d mutants in %d files; %d workers, trees in %s" % (len(mutants), len(files),
                                                             len(workers), base), flush=True)

    def interrupt(signum, frame):
        STOP.set()
        with RUNNING_LOCK:
            for p in RUNNING:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    signal.signal(signal.SIGINT, interrupt)
    signal.signal(signal.SIGTERM, interrupt)

    todo = queue.Queue()
    for m in mutants:
        todo.put(m)
    results = {}
    print_lock = threading.Lock()
    failures = []

    def work(w):
        try:
            w.prepare()
            while not STOP.is_set():
                try:
                    m = todo.get_nowait()
                except queue.Empty:
                    return
                outcome = w.test(m, originals[m.path], not args.unit_only)
                results[m.index] = outcome
                with print_lock:
                    if args.verbose or outcome == "survived":
                        print("%-15s %s" % (outcome, m.describe()), flush=True)
                    elif len(results) % 50 == 0:
                        print("... %d of %d" % (len(results), len(mutants)), flush=True)
        except Interrupted:
            pass
        except BaseException as e:  # noqa: BLE001 - reported, then all stop
            failures.append("%s: %s" % (w.dir, e))
            STOP.set()

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        while t.is_alive():
            t.join(0.2)
    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 2
    if STOP.is_set():
        print("interrupted after %d of %d mutants" % (len(results), len(mutants)),
              file=sys.stderr)
        return 130

    counts = {}
    survivors, listed_used = [], set()
    for m in mutants:
        outcome = results[m.index]
        if outcome == "survived" and m.key() in equivalent:
            outcome = "equivalent"
            listed_used.add(m.key())
        counts[outcome] = counts.get(outcome, 0) + 1
        if outcome == "survived":
            survivors.append(m)
    elapsed = time.monotonic() - started
    killed = counts.get("killed: unit", 0) + counts.get("killed: suite", 0)
    print("\n%d mutants: %d killed (%d by the unit tests, %d by the rest of the suite), "
          "%d equivalent, %d survived, %d not compiling; %.0f s" % (
              len(mutants), killed, counts.get("killed: unit", 0),
              counts.get("killed: suite", 0), counts.get("equivalent", 0), len(survivors),
              counts.get("not compiling", 0), elapsed))
    # Listed ones that were killed, or no longer exist, are stale when the whole set ran.
    if not selection and not args.unit_only:
        present = {m.key() for m in mutants}
        for key, reason in equivalent.items():
            if key not in listed_used:
                state = "killed" if key in present else "no longer made"
                print("listed as equivalent but %s: %s | %s  =>  %s" % ((state,) + key))
    for m in survivors:
        print("SURVIVED " + m.describe())
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
