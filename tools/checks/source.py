"""C++ sources as the rule checks read them: the tree's files, the code without comments,
string literals (adjacent pieces joined), the function or definition enclosing a place, and
the includes."""

import bisect
import os
import posixpath
import re
import subprocess

CXX_SUFFIXES = (".cpp", ".cc", ".cxx", ".c++", ".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp")
_SKIPPED_DIRS = re.compile(r"^(build.*|\.git|\.cache)$")


def tree_files(root):
    """Every C++ source of the tree: git's tracked and untracked files (ignored ones aside)
    when `root` is the top of a work tree, else every file outside the build folders."""
    return sorted({f for f in listed_files(root) if f.endswith(CXX_SUFFIXES)})


def listed_files(root):
    """Every file of the tree, whatever its kind, chosen as tree_files chooses them."""
    files = None
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(root):
            out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                                  "--exclude-standard"], capture_output=True, check=True).stdout
            files = out.decode("utf-8", "replace").split("\0")
    except (OSError, subprocess.CalledProcessError):
        pass
    if files is None:
        files = []
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not _SKIPPED_DIRS.match(d)]
            rel = os.path.relpath(folder, root)
            files += [n if rel == "." else os.path.join(rel, n) for n in names]
    return sorted({f for f in files if f and os.path.isfile(os.path.join(root, f))})


class Literal:
    """One string literal, or several written one after the other (adjacent pieces, macro
    names between them, or pieces added with `+` through QStringLiteral and its kin)."""

    def __init__(self, start, end, value):
        self.start, self.end, self.value = start, end, value


_RAW_PREFIX = re.compile(r"(?:^|[^A-Za-z0-9_])(?:u8|u|U|L)?R$")
# What may stand between two pieces of one statement text.
_JOINER = re.compile(
    r"^(?:\s|\)|\(|\+|QStringLiteral|QLatin1String(?:View)?|QString(?:View)?|::|fromUtf8"
    r"|fromLatin1|QByteArrayLiteral|u8|[A-Z][A-Z0-9_]*)*$")


class Source:
    """A C++ file read once: `code` is its text with comments, literals and preprocessor
    lines blanked (same length, newlines kept), so that positions and lines stay true."""

    def __init__(self, path, text):
        self.path = path
        self.text = text
        self.lines = text.split("\n")
        self._line_starts = [0]
        for m in re.finditer("\n", text):
            self._line_starts.append(m.end())
        self.code, pieces, self.uncommented = _blank(text)
        self.literals = _join(pieces, self.code)
        self._scopes = _scopes(self.code)

    def line_of(self, pos):
        return bisect.bisect_right(self._line_starts, pos)

    def line_text(self, line):
        return self.lines[line - 1] if 0 < line <= len(self.lines) else ""

    def scope_at(self, pos):
        """The outermost function or definition holding `pos`: (name, start, end), the name
        qualified by its classes; None at namespace level outside any."""
        i = bisect.bisect_right(self._scopes, (pos, float("inf"))) - 1
        if i >= 0:
            start, end, name = self._scopes[i]
            if start <= pos < end:
                return name, start, end
        return None


class Includes:
    """A file read for its includes alone (comments dropped)."""

    def __init__(self, text):
        self.uncommented = _COMMENT.sub(
            lambda m: m.group(0) if m.group(0).startswith('"') else
            re.sub(r"[^\n]", " ", m.group(0)), text)


_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)


def read_source(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return Source(rel, f.read())


_SPECIAL = re.compile(r'//|/\*|"|\'|\n|#')


def _blank(text):
    """The text with comments, literals and directives blanked; the literal pieces; and the
    text with its comments alone blanked."""
    out = list(text)
    uncommented = list(text)
    pieces = []  # (start, end, value, in_directive)
    n = len(text)
    line_start = 0
    directive = False  # within a preprocessor line: blanked from `directive_from` on
    directive_from = 0

    def blank(a, b, comment=False):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "
                if comment:
                    uncommented[k] = " "

    def end_directive(upto):
        if directive:
            blank(directive_from, upto)

    i = 0
    while i < n:
        m = _SPECIAL.search(text, i)
        if not m:
            break
        i, tok = m.start(), m.group(0)
        if tok == "\n":
            if directive and not (i > 0 and text[i - 1] == "\\"):
                end_directive(i)
                directive = False
            elif directive:
                end_directive(i)
                directive_from = i + 1
            line_start = i + 1
            i += 1
        elif tok == "#":
            if not directive and text[line_start:i].strip() == "":
                directive = True
                directive_from = i
            i += 1
        elif tok == "//":
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end, True)
            i = end
        elif tok == "/*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end, True)
            i = end
        elif tok == '"':
            if _RAW_PREFIX.search(text[line_start:i]):
                open_paren = text.find("(", i)
                delim = text[i + 1:open_paren]
                close = text.find(")" + delim + '"', open_paren)
                end = n if close < 0 else close + len(delim) + 2
                value = text[open_paren + 1:close if close >= 0 else n]
            else:
                k = i + 1
                while k < n and text[k] != '"' and text[k] != "\n":
                    k += 2 if text[k] == "\\" else 1
                end = min(k + 1, n)
                value = text[i + 1:k]
            if not (directive and re.match(r"[ \t]*#[ \t]*include", text[line_start:i])):
                pieces.append((i, end, value, directive))
            if directive:
                end_directive(i)
                directive_from = end
            blank(i, end)
            line_start = text.rfind("\n", 0, end) + 1 if "\n" in text[i:end] else line_start
            i = end
        else:  # a quote
            prev = text[i - 1] if i > 0 else ""
            nxt = text[i + 1] if i + 1 < n else ""
            if prev.isalnum() and nxt.isalnum() and not re.search(r"(^|\W)(u8|u|U|L)$",
                                                                  text[line_start:i]):
                i += 1  # a digit separator
                continue
            k = i + 1
            while k < n and text[k] != "'" and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i, min(k + 1, n))
            i = min(k + 1, n)
    end_directive(n)
    return "".join(out), pieces, "".join(uncommented)


def _join(pieces, code):
    literals = []
    for start, end, value, _ in pieces:
        if literals and _JOINER.match(code[literals[-1].end:start]):
            last = literals[-1]
            last.value += value
            last.end = end
        else:
            literals.append(Literal(start, end, value))
    return literals


def directive_code(src):
    """The preprocessor lines of `src` (a macro's body among them) as code, everything else
    blanked: comments and literals blanked as in `code`, same length and lines."""
    out = [" " if c != "\n" else "\n" for c in src.uncommented]
    for m in re.finditer(r"(?m)^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", src.uncommented):
        body = re.sub(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                      lambda q: " " * len(q.group(0)), m.group(0))
        out[m.start():m.end()] = body
    return "".join(out)


def sql_words(value):
    """A statement text as the server reads its words: its SQL comments (/* */, -- to the end
    of the line) and escaped line ends and tabs turned into spaces."""
    value = re.sub(r"/\*.*?(?:\*/|$)", " ", value, flags=re.S)
    value = re.sub(r"--.*?(?=\\n|\\r|\n|$)", " ", value)
    return re.sub(r"\\[nrtvf]", " ", value)


def arguments(code, open_paren):
    """The arguments of the call whose parenthesis (or brace) opens at `open_paren`:
    [(start, text)], split at the commas outside brackets (a literal's argument blank, as the
    code holds it); [] without an argument or when it does not close."""
    end = closing(code, open_paren)
    args, start, depth = [], open_paren + 1, 0
    for k in range(open_paren + 1, end + 1 if end >= 0 else 0):
        c = code[k]
        depth += (c in "([{") - (c in ")]}")
        if k == end or c == "," and depth == 0:
            args.append((start, code[start:k]))
            start = k + 1
    return [] if len(args) == 1 and not args[0][1].strip() else args


def closing(code, opening):
    """The position of the bracket that closes the one at `opening`, or -1."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    for k in range(opening, len(code)):
        c = code[k]
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return k
    return -1


_NAMESPACE = re.compile(r"(^|[\s;])(namespace|extern)\b")
_CLASS = re.compile(r"^(?:template\s*<.*>\s*)?(class|struct|union)\b([^(]*)$", re.S)
_NAME = re.compile(
    r"(~?[A-Za-z_]\w*(?:\s*::\s*~?[A-Za-z_]\w*)*)\s*(?:\[[^\]]*\]\s*)?(?:\(|=(?!=))")


def _class_name(rest):
    rest = re.split(r"(?<!:):(?!:)", rest)[0]
    words = [w for w in re.findall(r"[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*", rest) if w != "final"]
    return words[-1] if words else ""


def _scopes(code):
    """The outermost functions and definitions, each from its header on: sorted (start, end,
    qualified name)."""
    scopes = []
    stack = []  # (kind, name, start); kind: "ns", "class", "block", "inner"
    header_start = 0
    header_name = None  # the name of a declaration whose braces continue (initialisers)
    for m in re.finditer(r"[{};]", code):
        c, pos = m.group(0), m.start()
        inside_block = any(kind in ("block", "inner") for kind, _, _ in stack)
        if c == "{":
            if inside_block:
                stack.append(("inner", "", pos))
                continue
            header = " ".join(code[header_start:pos].split())
            header = re.sub(r"^(?:(?:public|private|protected|Q_SIGNALS|Q_SLOTS|public Q_SLOTS"
                            r"|private Q_SLOTS)\s*:\s*)+", "", header)
            cls = _CLASS.match(header)
            if header_name is None and _NAMESPACE.search(" " + header) and "(" not in header:
                stack.append(("ns", "", pos))
                header_start = pos + 1
            elif header_name is None and cls:
                stack.append(("class", _class_name(cls.group(2)), pos))
                header_start = pos + 1
            else:
                if header_name is None:
                    found = _NAME.search(header)
                    name = found.group(1).replace(" ", "") if found else ""
                    if not found:
                        enum = re.search(r"\benum\b(?:\s+(?:class|struct))?\s+(\w+)", header)
                        name = enum.group(1) if enum else ""
                    classes = [n for kind, n, _ in stack if kind == "class" and n]
                    header_name = "::".join(classes + [name]) if name else ""
                stack.append(("block", header_name, pos))
        elif c == "}":
            if not stack:
                continue
            kind, name, _ = stack.pop()
            if kind == "inner":
                continue
            if kind == "block":
                after = code[pos + 1:pos + 200].lstrip()
                if after[:1] in (",", ")", "(", "{", ":"):
                    continue  # an initialiser within a declaration that goes on
                scopes.append((header_start, pos + 1, name))
            header_start = pos + 1
            header_name = None
        elif not inside_block:
            if header_name is None and stack[-1:] and stack[-1][0] == "class" or \
                    header_name is None and not any(k == "class" for k, _, _ in stack):
                found = _NAME.search(" ".join(code[header_start:pos].split()))
                if found:
                    classes = [n for kind, n, _ in stack if kind == "class" and n]
                    header_name = "::".join(classes + [found.group(1).replace(" ", "")])
            if header_name is not None:
                scopes.append((header_start, pos + 1, header_name))
            header_start = pos + 1
            header_name = None
    return sorted(scopes)


# Includes in every form they may take, the templates of generated headers, CMake commands.

_DIRECTIVE = re.compile(r"^[ \t]*(?:#|%:)[ \t]*(?:include_next|include|import)(?![\w])[ \t]*")
_DEFINE = re.compile(r"^[ \t]*(?:#|%:)[ \t]*define[ \t]+([A-Za-z_]\w*)(?![\w(])[ \t]*(.*?)[ \t]*$")
_OPERAND = re.compile(r'"([^"\n]*)"|<([^>\n]*)>')


class Directive:
    """An include: `path` as the file names it (a macro resolved), `bracket` '"' or '<', or
    None with `path` the operand as written where it is not read (a macro the file does not
    define, a function-like one, a template's variable)."""

    def __init__(self, line, bracket, path):
        self.line, self.bracket, self.path = line, bracket, path


def _logical_lines(text):
    """(line, text, line of each offset) of each line as the compiler reads its directives:
    the lines a backslash continues joined first, then every comment blanked (one spread over
    lines joins them too); the texts keep their lengths, so each offset has its line."""
    spliced = re.sub(r"\\\r?\n", lambda m: " " * len(m.group(0)), text)
    blanked = _COMMENT.sub(lambda m: m.group(0) if m.group(0).startswith('"') else
                           " " * len(m.group(0)), spliced)
    starts = [0] + [m.end() for m in re.finditer("\n", text)]
    result, offset = [], 0
    for piece in blanked.split("\n"):
        line = bisect.bisect_right(starts, offset)
        result.append((line, piece.rstrip("\r"),
                       lambda at, base=offset: bisect.bisect_right(starts, base + at)))
        offset += len(piece) + 1
    return result


def include_directives(text):
    """Every include of a C++ text outside comments: `#include`, `#include_next`, `#import`,
    with spaces or comments around the hash, the digraph `%:`, continued over lines, and
    `#include MACRO` resolved through the object-like macros the text defines (the last
    definition before the include, else any), to a path or to another macro. The line of a
    directive is the line where its operand starts."""
    logical = _logical_lines(text)
    defines = []  # (line, name, value)
    for first, joined, _ in logical:
        m = _DEFINE.match(joined)
        if m:
            defines.append((first, m.group(1), m.group(2)))

    def expand(operand, line, depth=0):
        m = _OPERAND.match(operand)
        if m:
            return ('"', m.group(1)) if m.group(1) is not None else ("<", m.group(2))
        name = re.fullmatch(r"[A-Za-z_]\w*", operand)
        if not name or depth > 16:
            return None
        found = [d for d in defines if d[1] == operand]
        before = [d for d in found if d[0] < line]
        chosen = (before or found)[-1:] if found else []
        return expand(chosen[0][2], line, depth + 1) if chosen else None

    result = []
    for first, joined, line_at in logical:
        m = _DIRECTIVE.match(joined)
        if not m:
            continue
        line = line_at(m.end())
        operand = joined[m.end():].strip()
        read = expand(operand, first)
        result.append(Directive(line, read[0], read[1]) if read else
                      Directive(line, None, operand))
    return result


_CMAKE_TOKEN = re.compile(r'#\[(=*)\[.*?\]\1\]|#[^\n]*|"(?:\\.|[^"\\])*"|\[(=*)\[.*?\]\2\]'
                          r'|[()]|[^\s()#"]+', re.S)


class CMakeCommand:
    """One command of a CMake file: its name (lower case) and its arguments, each (text,
    line), quotes taken off."""

    def __init__(self, path, name, args):
        self.path, self.name, self.args = path, name, args


def cmake_files(root):
    return [f for f in listed_files(root)
            if os.path.basename(f) == "CMakeLists.txt" or f.endswith(".cmake")]


def cmake_commands(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    tokens = [(m.group(0), text.count("\n", 0, m.start()) + 1)
              for m in _CMAKE_TOKEN.finditer(text) if not m.group(0).startswith("#")]
    commands = []
    i = 0
    while i < len(tokens):
        word, _ = tokens[i]
        if re.fullmatch(r"[A-Za-z_]\w*", word) and i + 1 < len(tokens) and tokens[i + 1][0] == "(":
            depth, k, args = 1, i + 2, []
            while k < len(tokens) and depth:
                value, line = tokens[k]
                depth += value == "("
                depth -= value == ")"
                if depth and value not in "()":
                    args.append((value[1:-1] if value.startswith('"') else value, line))
                k += 1
            commands.append(CMakeCommand(rel, word.lower(), args))
            i = k
        else:
            i += 1
    return commands


def cmake_path(folder, value, binary=False):
    """A path a CMake file names, as a path from the tree's root (a generated file: where its
    template's tree would hold it); None for one this does not read (another variable, a
    generator expression)."""
    here = "CMAKE_CURRENT_BINARY_DIR" if binary else "CMAKE_CURRENT_SOURCE_DIR"
    top = ("CMAKE_BINARY_DIR", "PROJECT_BINARY_DIR") if binary else \
        ("CMAKE_SOURCE_DIR", "PROJECT_SOURCE_DIR")
    for var in (here, "CMAKE_CURRENT_LIST_DIR"):
        value = value.replace("${%s}/" % var, "./")
    for var in top:
        if value.startswith("${%s}/" % var):
            value = "/" + value[len(var) + 4:]
    if "${" in value or "$<" in value or "@" in value:
        return None
    path = posixpath.normpath(value[1:] if value.startswith("/") else
                              posixpath.join(folder, value))
    return None if path.startswith("..") else path


def generated_headers(root):
    """{generated file: its template}: the C++ files the build makes from a template of the
    tree (configure_file, file(GENERATE ... INPUT), or a C++ name followed by .in)."""
    found = {}
    for rel in listed_files(root):
        if rel.endswith(".in") and rel[:-3].endswith(CXX_SUFFIXES):
            found[rel[:-3]] = rel
    for rel in cmake_files(root):
        folder = posixpath.dirname(rel)
        for c in cmake_commands(root, rel):
            args = [a for a, _ in c.args]
            pair = None
            if c.name == "configure_file" and len(args) >= 2:
                pair = args[0], args[1]
            elif c.name == "file" and args[:1] == ["GENERATE"] and "OUTPUT" in args and \
                    "INPUT" in args:
                out, inp = args.index("OUTPUT") + 1, args.index("INPUT") + 1
                if out < len(args) and inp < len(args):
                    pair = args[inp], args[out]
            if not pair:
                continue
            template, output = cmake_path(folder, pair[0]), cmake_path(folder, pair[1], True)
            if template and output and output.endswith(CXX_SUFFIXES) and \
                    os.path.isfile(os.path.join(root, template)):
                found[output] = template
    return found
