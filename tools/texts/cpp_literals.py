"""The string literals of a C++ file, each with what encloses it.

A small lexer and bracket walker, enough for the shapes this code base writes texts in: a literal
given to a call (by argument position), the value of a designated initializer (".caption = ..."),
an assignment to a member ("layout.title = ..."), or a member of a brace list. Wrappers that only
make a QString of a literal (QStringLiteral, u"..."_s, QString::fromLatin1, ...) are looked through.
Adjacent literals are joined, as the compiler joins them.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field

# Calls that only turn a literal into a string object.
WRAPPERS = {
    "QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "fromLatin1", "fromUtf8",
    "fromLocal8Bit", "QStringView", "QByteArrayLiteral", "u8", "QLatin1Char", "latin1",
}

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a",
            "b": "\b", "f": "\f", "v": "\v", "0": "\0"}


@dataclass
class Frame:
    kind: str  # "call", "init" (a brace list), "block" (statements), "index"
    name: str = ""  # the callee, or the type named before a brace list
    argument: int = 0  # which argument (or list member) the walk is in
    designator: str = ""  # ".name =" met in this argument
    assigned: str = ""  # "member =" met in this statement


@dataclass
class Literal:
    text: str
    line: int
    frames: list[Frame] = field(default_factory=list)  # innermost last, wrappers removed
    assigned: str = ""  # the member a statement-level assignment gives it to
    file: str = ""


def _unescape(body: str) -> str:
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = body[i + 1] if i + 1 < len(body) else ""
        if n == "x":
            m = re.match(r"[0-9A-Fa-f]{1,2}", body[i + 2:])
            out.append(chr(int(m.group(0), 16)) if m else "x")
            i += 2 + (len(m.group(0)) if m else 0)
        elif n in "uU":
            size = 4 if n == "u" else 8
            out.append(chr(int(body[i + 2:i + 2 + size], 16)))
            i += 2 + size
        elif n.isdigit() and n != "0" or (n == "0" and re.match(r"0[0-7]", body[i + 1:])):
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        else:
            out.append(_ESCAPES.get(n, n))
            i += 2
    return "".join(out)


_TOKEN = re.compile(
    r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<preprocessor>^[ \t]*\#(?:[^\n]*\\\n)*[^\n]*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)"(?:_s|_L1)?)
  | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\d[\w.']*)
  | (?P<punct>::|->|==|!=|<=|>=|&&|\|\||<<|>>|[-+*/%=<>!&|^~?:;,.(){}\[\]])
  | (?P<space>\s+)
  """,
    re.S | re.M | re.X,
)

_BLOCK_AFTER = {")", "const", "noexcept", "override", "final", "else", "do", "try", "mutable", ";", "{", "}",
                ":"}
_TYPE_KEYWORDS = {"struct", "class", "namespace", "enum", "union"}


def tokens(source: str):
    """(kind, value, line) for every token that matters; comments and preprocessor lines dropped."""
    line = 1
    for m in _TOKEN.finditer(source):
        kind = next(name for name in ("comment", "preprocessor", "raw", "string", "char", "ident", "number", "punct",
                                      "space") if m.group(name) is not None)
        text = m.group(0)
        if kind == "string":
            yield "string", _unescape(m.group("body")), line
        elif kind in ("ident", "number", "punct", "char"):
            yield kind, text, line
        line += text.count("\n")


def literals(source: str) -> list[Literal]:
    """Every string literal of `source` with its enclosing frames."""
    found: list[Literal] = []
    stack: list[Frame] = [Frame("block")]
    previous: list[tuple[str, str]] = [("punct", ";"), ("punct", ";")]  # the last two tokens
    last_literal: Literal | None = None
    for kind, value, line in tokens(source):
        top = stack[-1]
        if kind == "string":
            if last_literal is not None and previous[-1][0] == "string":
                last_literal.text += value  # adjacent literals are one
            else:
                frames = [Frame(f.kind, f.name, f.argument, f.designator, f.assigned) for f in stack
                          if not (f.kind == "call" and f.name in WRAPPERS)]
                last_literal = Literal(value, line, frames, frames[-1].assigned)
                found.append(last_literal)
            previous = [previous[-1], ("string", value)]
            continue
        if kind == "punct":
            if value == "(":
                name = previous[-1][1] if previous[-1][0] == "ident" else ""
                if previous[-1] == ("punct", ">"):
                    name = "template"
                stack.append(Frame("call", name))
            elif value == "[":
                stack.append(Frame("index"))
            elif value == "{":
                prev_kind, prev_value = previous[-1]
                before_kind, before_value = previous[-2]
                if prev_kind == "ident" and before_value not in _TYPE_KEYWORDS and \
                        prev_value not in _BLOCK_AFTER and prev_value not in _TYPE_KEYWORDS:
                    stack.append(Frame("init", prev_value))
                elif prev_value in ("=", ",", "(", "{", "return", "[") and prev_kind != "string":
                    stack.append(Frame("init", ""))
                elif prev_kind == "string" or prev_value == "}" and top.kind == "init":
                    stack.append(Frame("init", ""))
                else:
                    stack.append(Frame("block"))
            elif value in ")]}":
                if len(stack) > 1:
                    stack.pop()
                if value == "}" and stack[-1].kind == "block":
                    stack[-1].assigned = ""
            elif value == ",":
                if top.kind in ("call", "init"):
                    top.argument += 1
                    top.designator = ""
            elif value == ";":
                if top.kind == "block":
                    top.assigned = ""
            elif value == "=":
                prev_kind, prev_value = previous[-1]
                if prev_kind == "ident":
                    if previous[-2] == ("punct", ".") and top.kind == "init":
                        top.designator = prev_value
                    elif top.kind == "block":
                        top.assigned = prev_value
        previous = [previous[-1], (kind, value)]
    return found
