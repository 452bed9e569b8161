"""Reading and writing the text catalogue and its translations (gettext .pot/.po layout, UTF-8).

An entry is a source text, its translation, the files that use it ("#: " lines) and its flags
("#, " lines; "same" marks a translation deliberately equal to its source). Free comments ("# ")
before the first entry are the file's head: the translators keep their glossary there.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from pathlib import Path

# The language table keys a text by its first 255 characters, trailing blanks not counting.
KEY_LENGTH = 255


def source_key(text: str) -> str:
    return text.rstrip(" ")[:KEY_LENGTH].rstrip(" ")


@dataclass
class Entry:
    source: str
    translation: str = ""
    places: list[str] = field(default_factory=list)
    flags: list[str] = field(default_factory=list)
    line: int = 0  # where the entry starts in the file it was read from


def _quote(text: str) -> str:
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    if len(lines) == 1:
        return f'"{escaped}"'
    parts = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join(f'"{p}"' for p in parts)


def _unquote(quoted: str) -> str:
    body = quoted.strip()
    if not (body.startswith('"') and body.endswith('"')):
        raise ValueError(f"not a quoted string: {quoted!r}")
    body = body[1:-1]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append({"n": "\n", "t": "\t", "\\": "\\", '"': '"'}.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def write(entries: list[Entry], header: str = "", head_comments: list[str] | None = None) -> str:
    lines = []
    for comment in header.splitlines():
        lines.append(f"# {comment}".rstrip())
    for comment in head_comments or []:
        lines.append(comment)
    lines += ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for e in entries:
        for place in e.places:
            lines.append(f"#: {place}")
        if e.flags:
            lines.append("#, " + ", ".join(e.flags))
        lines.append("msgid " + _quote(e.source))
        lines.append("msgstr " + _quote(e.translation))
        lines.append("")
    return "\n".join(lines)


def read_text(text: str) -> list[Entry]:
    entries, _ = read_with_head(text)
    return entries


def read_with_head(text: str) -> tuple[list[Entry], list[str]]:
    """The entries (the header entry left out) and the comment lines before the first entry."""
    entries: list[Entry] = []
    head: list[str] = []
    places: list[str] = []
    flags: list[str] = []
    current: Entry | None = None
    target = None  # "msgid" or "msgstr" while continuation lines follow
    seen_entry = False
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if line.startswith('"'):
            if current is None or target is None:
                continue  # the header entry's lines
            if target == "msgid":
                current.source += _unquote(line)
            else:
                current.translation += _unquote(line)
            continue
        if line.startswith("#:"):
            places += line[2:].split()
        elif line.startswith("#,"):
            flags += [f.strip() for f in line[2:].split(",") if f.strip()]
        elif line.startswith("#"):
            if not seen_entry:
                head.append(raw)
        elif line.startswith("msgid "):
            seen_entry = True
            if current is not None and current.source:
                entries.append(current)
            current = Entry(_unquote(line[6:]), "", places, flags, number)
            places, flags, target = [], [], "msgid"
        elif line.startswith("msgstr "):
            if current is None:
                raise ValueError(f"line {number}: msgstr without msgid")
            current.translation = _unquote(line[7:])
            target = "msgstr"
        elif not line:
            target = None if target == "msgstr" else target
    if current is not None and current.source:
        entries.append(current)
    return entries, head


def read(path: Path) -> list[Entry]:
    return read_text(path.read_text(encoding="utf-8"))
