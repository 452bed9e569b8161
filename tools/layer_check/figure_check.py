#!/usr/bin/env python3
"""Checks that src/ turns a floating value into text only through the pictures of core/.

A figure is rounded once, in decimal, from the measured or stored value and shown in the program's
language (core/picture.h: Picture::shown, shownPicture, shownFigure in a window; Picture::printed
on a report; Picture::format, formatPicture, commaNumber in a file). Formatting a float or double anywhere else is a second road, which
rounds the binary value of a 4-byte real (812.35 stored shows 812.3) or writes another decimal
sign. This check reads every source under src/ and names each such call:

- QString::number, QByteArray::number, setNum or arg given a floating format ('f', 'e', 'g') or a
  floating value; QLocale's toString given either; std::to_string or std::to_chars of a floating
  value, or to_chars with a format; a printf format with a floating conversion; std::format of a
  floating value; the stream settings std::fixed, std::scientific and setprecision.
- A 4-byte real widened to a double before a picture (formatPicture(p, double(time))): the picture
  then rounds the real's binary value, not the decimal it was stored for.
- A value counts as floating when it is a floating literal or cast, a call that gives a double
  (get<float>, toDouble, storedDecimal, std::sqrt, ...), or a name the sources declare float,
  double or qreal and never as a whole number.

figure_exceptions.txt (beside this script) names the few honest exceptions, each with its reason:
"<file under src/> | <the call as written, or * for the whole file> | <why>". An exception that
no longer matches a call is named too, so the list stays the list of what is there.

Usage: figure_check.py --source <src folder> [--exceptions <file>]
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from layer_check import report  # noqa: E402

SOURCES = ('.h', '.cpp')
FLOAT_TYPES = r'(?:float|double|qreal|long\s+double)'
WHOLE_TYPES = (r'(?:bool|char|short|int|long|long\s+long|unsigned|signed|size_t|qsizetype|ptrdiff_t|'
               r'u?int(?:8|16|32|64)_t|q(?:u)?int(?:8|16|32|64)|uint|ushort|uchar|qlonglong|qulonglong|'
               r'std::size_t|std::u?int(?:8|16|32|64)_t|QString|QStringView|QChar|QLatin1String)')
# A name declared with a type: "double load", "const float& time", "float speed_ = 0", "int count;",
# "std::optional<double> value" (a floating value once taken out).
DECLARED = re.compile(r'\b(?:const\s+|static\s+|constexpr\s+|mutable\s+|inline\s+)*((?:std::)?optional<\s*' + FLOAT_TYPES +
                      r'\s*>|' + FLOAT_TYPES + r'|' + WHOLE_TYPES + r')\s*[&*]?\s+(\w+)\s*(?=[;=,)\[{(:]|$)', re.M)
FLOATING_LITERAL = re.compile(r'(?<![\w.])(?:\d+\.\d*|\.\d+|\d+(?:\.\d*)?[eE][+-]?\d+)[fFlL]?(?![\w.])')
FLOATING_MAKERS = re.compile(r'\b(?:' + FLOAT_TYPES + r')\s*\(|static_cast<\s*' + FLOAT_TYPES + r'\s*>|\(\s*' + FLOAT_TYPES +
                             r'\s*\)|\bget<\s*' + FLOAT_TYPES + r'\s*>|\.(?:toDouble|toFloat)\s*\(|\b(?:storedDecimal|'
                             r'roundedToPlaces|roundedScaled)\s*\(|\bstd::(?:sqrt|pow|exp|log|log10|hypot|fabs|fmod|round|'
                             r'floor|ceil|trunc|atan2?|sin|cos|tan)\s*\(')
WHOLE_WRAPPERS = re.compile(r'^(?:q(?:Round|Floor|Ceil)(?:64)?|std::l?l?round|std::lround|std::llround|int|long|qint64|'
                            r'qlonglong|int32_t|int64_t|uint32_t|size_t|static_cast<\s*(?:' + WHOLE_TYPES + r')\s*>)\s*\(')
FORMAT_CHAR = re.compile(r"^'[fFeEgG]'$")
PRINTF_FLOAT = re.compile(r'%[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?[hlLqjzt]*[fFeEgGaA]')
STD_FORMAT_FLOAT = re.compile(r'\{[^{}]*:[^{}]*[fFeEgGaA]\}')
PICTURES = re.compile(r'^(?:formatPicture|shownPicture|printedPicture|commaNumber|FormatByMagnitude|shownFigure|shownWhole|'
                      r'(?:\.|->)(?:format|shown|printed))$')
WIDENED = re.compile(r'^(?:double|static_cast<\s*double\s*>)\s*\((.*)\)$', re.S)
CALLS = re.compile(r'(?P<head>formatPicture|shownPicture|printedPicture|commaNumber|FormatByMagnitude|shownFigure|shownWhole|'
                   r'(?:\.|->)(?:format|shown|printed)|'
                   r'QString::number|QByteArray::number|\.setNum|->setNum|\.arg|(?:\.|->)toString|'
                   r'std::to_string|std::to_chars|std::format|QString::asprintf|\b(?:std::)?v?s?n?printf|\bv?f?printf|'
                   r'\bqs?printf)\s*\(')
STREAM_SETTINGS = re.compile(r'\bstd::(?:fixed|scientific|setprecision)\b|\bsetRealNumber(?:Notation|Precision)\b|'
                             r'\bqSetRealNumberPrecision\b')
LOCALE_RECEIVER = re.compile(r'(?:QLocale\s*(?:\([^()]*\)|::\w+\s*\(\s*\))|\w*[Ll]ocale\w*(?:\(\s*\))?)\s*(?:\.|->)\s*$')


def without_comments(text):
    """The text with comments blanked (lines kept), string and character literals left as they are."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            end = text.find('\n', i)
            end = n if end < 0 else end
            out.append(' ' * (end - i))
            i = end
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:end]))
            i = end
        elif c == 'R' and text.startswith('R"', i):
            match = re.match(r'R"([^(\s]*)\(', text[i:])
            if not match:
                out.append(c)
                i += 1
                continue
            end = text.find(')' + match.group(1) + '"', i)
            end = n if end < 0 else end + len(match.group(1)) + 2
            out.append(text[i:end])
            i = end
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def without_strings(text):
    """The text with the insides of string literals blanked: a number in a text is no value."""
    return re.sub(r'"(?:[^"\\\n]|\\.)*"', lambda m: '"' + ' ' * (len(m.group(0)) - 2) + '"', text)


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`, and the index after its ')'."""
    depth, i, current, args = 0, start, [], []
    while i < len(text):
        c = text[i]
        if c in '"\'':
            j = i + 1
            while j < len(text) and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            current.append(text[i:j + 1])
            i = j + 1
            continue
        if c in '([{':
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                args.append(''.join(current).strip())
                return [a for a in args if a], i + 1
            current.append(c)
        elif c == ',' and depth == 1:
            args.append(''.join(current).strip())
            current = []
        elif c == '<' and depth == 1 and re.search(r'(?:static_cast|get|std::\w+)\s*$', ''.join(current)):
            # A template's arguments hold no top-level comma of the call.
            end = text.find('>', i)
            current.append(text[i:end + 1])
            i = end + 1
            continue
        else:
            current.append(c)
        i += 1
    return args, i


class Names:
    """What the sources declare each name as: floating, whole, or both; and where."""

    def __init__(self):
        self.kinds = {}
        self.places = {}

    def read(self, text):
        for match in DECLARED.finditer(without_strings(text)):
            kind = 'floating' if re.search(r'\b' + FLOAT_TYPES + r'\b', match.group(1)) else 'whole'
            self.kinds.setdefault(match.group(2), set()).add(kind)
            self.places.setdefault(match.group(2), []).append((match.start(), kind))

    def floating(self, name):
        return self.kinds.get(name) == {'floating'}

    def kind_before(self, name, position):
        """The kind of the last declaration of `name` above `position`: the one in scope there."""
        before = [kind for start, kind in self.places.get(name, []) if start < position]
        return before[-1] if before else None


class Scope:
    """Where a name is looked up from a call: its file above the call, the file's header, then src/."""

    def __init__(self, own, header, known, position=0):
        self.own, self.header, self.known, self.position = own, header, known, position

    def floating(self, name):
        kind = self.own.kind_before(name, self.position)
        if kind:
            return kind == 'floating'
        for names in (self.header, self.known):
            if name in names.kinds:
                return names.floating(name)
        return False


def is_floating(expression, scope):
    """Whether the value `expression` gives is floating, as far as the text tells."""
    e = without_strings(expression).strip()
    while e.startswith(('-', '+', '!', '*')):
        e = e[1:].strip()
    if WHOLE_WRAPPERS.match(e) and arguments(e, e.index('('))[1] == len(e):
        return False
    if FLOATING_LITERAL.search(e) or FLOATING_MAKERS.search(e):
        return True
    # What a call or an index is given says nothing of its value: "number(best.squat, 1)" is what
    # number() gives, "values[i]" what values holds.
    previous = None
    while previous != e:
        previous = e
        e = re.sub(r'\([^()]*\)', '()', e)
        e = re.sub(r'\[[^\[\]]*\]', '', e)
    for piece in re.split(r'[-+*/%?:<>=&|!,^~]+(?![>])', e.replace('->', '.')):
        chain = re.findall(r'\w+', piece)
        if not chain or chain[-1][0].isdigit():
            continue
        if scope.floating(chain[-1]):
            return True
    return False


OUTSIDE_THE_PICTURES = 'a floating value formatted outside the pictures of core/'
WIDENED_TO_A_PICTURE = 'a 4-byte real widened to a double before its picture'


def formatted_floats(path, text, known):
    """(line, call, why) of every call in `text` that turns a floating value into text another way."""
    code = without_comments(text)
    own, header = Names(), Names()
    own.read(code)
    sibling = path.with_suffix('.h')
    if path.suffix == '.cpp' and sibling.exists():
        header.read(without_comments(sibling.read_text(errors='replace')))
    found = []
    # Calls are looked for outside string literals, and read with them (a printf format).
    for match in CALLS.finditer(without_strings(code)):
        head = match.group('head')
        args, end = arguments(code, match.end() - 1)
        call = code[match.start():end].lstrip('.->')
        line = code.count('\n', 0, match.start()) + 1
        scope = Scope(own, header, known, match.start())
        floating = lambda k: len(args) > k and is_floating(args[k], scope)  # noqa: E731
        format_char = any(FORMAT_CHAR.match(a) for a in args)
        strings = ' '.join(a for a in args if a.startswith(('"', 'u"', 'R"', 'u8"', 'L"')) or 'QStringLiteral(' in a)
        if PICTURES.match(head):
            # A picture reads a 4-byte real as the decimal it was stored for; widened to a double
            # first, it rounds the real's binary value (8.155 kept as 8.15499973 shows 8.15).
            hit = any((m := WIDENED.match(a)) and is_floating(m.group(1), scope) for a in args)
        elif head in ('QString::number', 'QByteArray::number', '.setNum', '->setNum'):
            hit = format_char or floating(0)
        elif head == '.arg':
            hit = format_char or floating(0)
        elif head.endswith('toString'):
            hit = bool(LOCALE_RECEIVER.search(code[max(0, match.start() - 80):match.start() + 1])) and (format_char or floating(0))
        elif head == 'std::to_string':
            hit = floating(0)
        elif head == 'std::to_chars':
            hit = len(args) >= 4 or floating(2)
        elif head == 'std::format':
            hit = bool(STD_FORMAT_FLOAT.search(strings)) or any(is_floating(a, scope) for a in args[1:])
        else:  # the printf family
            hit = bool(PRINTF_FLOAT.search(strings))
        if hit:
            why = WIDENED_TO_A_PICTURE if PICTURES.match(head) else OUTSIDE_THE_PICTURES
            found.append((line, ' '.join(call.split()), why))
    for match in STREAM_SETTINGS.finditer(without_strings(code)):
        found.append((code.count('\n', 0, match.start()) + 1, match.group(0), OUTSIDE_THE_PICTURES))
    return found


def read_exceptions(table):
    """[(file, call or '*', line number)] of the exceptions, and the table's own problems."""
    exceptions, problems = [], []
    if not table.exists():
        return exceptions, problems
    for number, text in enumerate(table.read_text().splitlines(), 1):
        text = text.strip()
        if not text or text.startswith('#'):
            continue
        parts = [p.strip() for p in text.split(' | ')]
        if len(parts) != 3 or not all(parts):
            problems.append(f'{table}:{number}: not "<file> | <call or *> | <why>": {text}')
            continue
        exceptions.append((parts[0], ' '.join(parts[1].split()), number))
    return exceptions, problems


def check(source, table):
    """Every problem of the tree under `source`, one line each."""
    exceptions, problems = read_exceptions(table)
    files = sorted(f for f in source.rglob('*') if f.suffix in SOURCES and f.is_file())
    known = Names()
    texts = {}
    for path in files:
        texts[path] = path.read_text(errors='replace')
        known.read(without_comments(texts[path]))
    used = set()
    for path in files:
        name = path.relative_to(source).as_posix()
        for line, call, why in formatted_floats(path, texts[path], known):
            excused = [e for e in exceptions if e[0] == name and e[1] in ('*', call)]
            if excused:
                used.update(e[2] for e in excused)
                continue
            problems.append(f'{name}:{line}: {why}: {call}')
    for file, call, number in exceptions:
        if number not in used:
            problems.append(f'{table.name}:{number}: the exception "{file} | {call}" matches no call any more')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', required=True, type=pathlib.Path)
    parser.add_argument('--exceptions', type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent / 'figure_exceptions.txt')
    arguments_ = parser.parse_args()
    return report(check(arguments_.source, arguments_.exceptions))


if __name__ == '__main__':
    sys.exit(main())
