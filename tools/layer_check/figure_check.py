#!/usr/bin/env python3
"""Checks that src/ turns a floating value into text only through the pictures of core/.

A figure is rounded once, in decimal, from the measured or stored value and shown in the program's
language (core/picture.h: Picture::shown, shownPicture, shownFigure in a window; Picture::printed
on a report; Picture::format, formatPicture, commaNumber in a file). Formatting a float or double anywhere else is a second road, which
rounds the binary value of a 4-byte real (812.35 stored shows 812.3) or writes another decimal
sign. This check reads every source under src/ and names each such call:

- QString::number, QByteArray::number, setNum or arg given a floating format ('f', 'e', 'g') or a
  floating value; a locale's toString given either (a QLocale however it is named, or a name with
  "locale" in it); QVariant(x).toString() of a floating x; std::to_string or std::to_chars of a
  floating value, or to_chars with a format; a printf format with a floating conversion, also one
  handed to a set...Format call (a chart axis's label format); std::format of a floating value;
  a floating value written with << into a QTextStream or a std string stream; the stream settings
  std::fixed, std::scientific and setprecision.
- A 4-byte real widened to a double before a picture (formatPicture(p, double(time))), or inside a
  QVariant (QVariant(double(time)), QVariant::fromValue(double(time)), static_cast<double>): the
  picture, or the list's column that reads the variant, then rounds the real's binary value, not
  the decimal it was stored for.
- A value counts as floating when it is a floating literal or cast, a call that gives a double
  (get<float>, toDouble, storedDecimal, std::sqrt, ...), a name the sources declare float, double
  or qreal and never as a whole number, or a name declared auto whose initializer is one of those.
  Inside a widening, a name declared floating anywhere counts (the widening itself says it is no
  double).

What a text scan cannot see, and the check by value of every window's figures
(tests/app/figure_windows_test.cpp, figure_entries_test.cpp) is there for:
- a float widened without a word: handed to a function that takes a double, or stored into a
  double member (a row's `.vo2 = r.get<float>(...)`), then formatted;
- a name declared floating in one file and whole in another, reached as a member (r.time);
- an auto copied from another name (auto v = load), a QVariant held in a name and read as text
  later, a stream or locale reached through a function or a member;
- a format string built at run time.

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
                   r'(?:\.|->)(?:format|shown|printed)|(?:\.|->)set\w*Format|'
                   r'QString::number|QByteArray::number|\.setNum|->setNum|\.arg|(?:\.|->)toString|'
                   r'std::to_string|std::to_chars|std::format|QString::asprintf|\b(?:std::)?v?s?n?printf|\bv?f?printf|'
                   r'\bqs?printf)\s*\(')
STREAM_SETTINGS = re.compile(r'\bstd::(?:fixed|scientific|setprecision)\b|\bsetRealNumber(?:Notation|Precision)\b|'
                             r'\bqSetRealNumberPrecision\b')
LOCALE_RECEIVER = re.compile(r'(?:QLocale\s*(?:\([^()]*\)|::\w+\s*\(\s*\))|\w*[Ll]ocale\w*(?:\(\s*\))?)\s*(?:\.|->)\s*$')
# A name held as a locale ("const QLocale here;"), and a receiver name just before '.' or '->'.
LOCALE_DECLARED = re.compile(r'\bQLocale\s*[&*]?\s+(\w+)\s*[;=,){(]')
RECEIVER_NAME = re.compile(r'(\w+)\s*(?:\.|->)\s*$')
# A name declared auto, with its initializer.
AUTO_DECLARED = re.compile(r'\bauto\s*[&*]?\s+(\w+)\s*(?:=|\{|\()([^;{}]*)')
# A variant made of a value: its argument is read by the list column or the text it becomes.
VARIANT = re.compile(r'\bQVariant(?:::fromValue\s*(?:<\s*(?P<held>[\w:]+)\s*>)?)?\s*\(')
VARIANT_TEXT = re.compile(r'\s*\.\s*toString\s*\(')
# Text streams: a name held as one, and a stream made for one statement.
STREAM_DECLARED = re.compile(r'\b(?:QTextStream|std::(?:o|)stringstream|std::ostringstream)\s*[&*]?\s+(\w+)\s*[;=,){(]')
STREAM_TEMPORARY = re.compile(r'\bQTextStream\s*\(')
# A printf format handed to a set...Format call (a chart axis's label format).
FORMAT_SETTER = re.compile(r'^(?:\.|->)set\w*Format$')


# Comments, raw strings, strings and characters, in the order they start.
TOKENS = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|R"(?P<delim>[^(\s"]*)\(.*?(?:\)(?P=delim)"|\Z)|'
                    r'"(?:[^"\\\n]|\\.)*"?|\'(?:[^\'\\\n]|\\.)*\'?', re.S)


def without_comments(text):
    """The text with comments blanked (lines kept), string and character literals left as they are."""
    def blank(match):
        token = match.group(0)
        return re.sub(r'[^\n]', ' ', token) if token.startswith(('//', '/*')) else token
    return TOKENS.sub(blank, text)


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
        text = without_strings(text)
        declared = [(m.start(), m.group(2), 'floating' if re.search(r'\b' + FLOAT_TYPES + r'\b', m.group(1)) else 'whole')
                    for m in DECLARED.finditer(text)]
        # An auto takes its initializer's kind where the initializer shows it (a literal, a cast, a
        # call that gives a double); an auto copied from another name is not followed.
        declared += [(m.start(), m.group(1), 'floating') for m in AUTO_DECLARED.finditer(text)
                     if shows_floating(m.group(2))]
        for start, name, kind in sorted(declared):
            self.kinds.setdefault(name, set()).add(kind)
            self.places.setdefault(name, []).append((start, kind))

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

    def ever_floating(self, name):
        """Whether `name` may be floating here: declared so above, in the header, or anywhere."""
        kind = self.own.kind_before(name, self.position)
        if kind:
            return kind == 'floating'
        return any('floating' in names.kinds.get(name, ()) for names in (self.header, self.known))


def shows_floating(expression):
    """Whether the expression's own text says it gives a floating value (a literal, a cast, a call
    that gives a double), without looking up any name; None when a whole-number wrapper says not."""
    e = without_strings(expression).strip()
    while e.startswith(('-', '+', '!', '*')):
        e = e[1:].strip()
    if WHOLE_WRAPPERS.match(e) and arguments(e, e.index('('))[1] == len(e):
        return None
    return bool(FLOATING_LITERAL.search(e) or FLOATING_MAKERS.search(e))


def is_floating(expression, scope, lenient=False):
    """Whether the value `expression` gives is floating, as far as the text tells; `lenient` takes a
    name declared floating anywhere for one."""
    shown = shows_floating(expression)
    if shown is None:
        return False
    if shown:
        return True
    e = without_strings(expression).strip()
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
        if (scope.ever_floating if lenient else scope.floating)(chain[-1]):
            return True
    return False


OUTSIDE_THE_PICTURES = 'a floating value formatted outside the pictures of core/'
WIDENED_TO_A_PICTURE = 'a 4-byte real widened to a double before its picture'
WIDENED_IN_A_VARIANT = 'a 4-byte real widened to a double in a QVariant, which a list rounds as a double'


def widened_real(argument, scope):
    """Whether `argument` is double(x) or static_cast<double>(x) of a value that may be a float."""
    match = WIDENED.match(argument)
    return bool(match) and is_floating(match.group(1), scope, lenient=True)


def stream_operands(code, start):
    """The operands of the '<<' chain of the statement from `start` on (up to its ';')."""
    end = code.find(';', start)
    statement = code[start:len(code) if end < 0 else end]
    depth, pieces, current, i = 0, [], [], 0
    while i < len(statement):
        c = statement[i]
        depth += c in '([{'
        depth -= c in ')]}'
        if depth == 0 and statement.startswith('<<', i):
            pieces.append(''.join(current))
            current, i = [], i + 2
            continue
        current.append(c)
        i += 1
    pieces.append(''.join(current))
    return [p.strip() for p in pieces[1:] if p.strip()]


def formatted_floats(code, own, header, known):
    """(line, call, why) of every call in `code` (comments blanked) that turns a floating value into
    text another way; `own`, `header` and `known` are the names of the file, its header and src/."""
    found = []
    stripped = without_strings(code)
    line_of = lambda at: code.count('\n', 0, at) + 1  # noqa: E731
    locales = set(LOCALE_DECLARED.findall(stripped))
    # Calls are looked for outside string literals, and read with them (a printf format).
    for match in CALLS.finditer(stripped):
        head = match.group('head')
        args, end = arguments(code, match.end() - 1)
        call = code[match.start():end].lstrip('.->')
        scope = Scope(own, header, known, match.start())
        floating = lambda k: len(args) > k and is_floating(args[k], scope)  # noqa: E731
        format_char = any(FORMAT_CHAR.match(a) for a in args)
        strings = ' '.join(a for a in args if a.startswith(('"', 'u"', 'R"', 'u8"', 'L"')) or 'QStringLiteral(' in a)
        before = code[max(0, match.start() - 80):match.start() + 1]
        if PICTURES.match(head):
            # A picture reads a 4-byte real as the decimal it was stored for; widened to a double
            # first, it rounds the real's binary value (8.155 kept as 8.15499973 shows 8.15).
            hit = any((m := WIDENED.match(a)) and is_floating(m.group(1), scope) for a in args)
        elif head in ('QString::number', 'QByteArray::number', '.setNum', '->setNum'):
            hit = format_char or floating(0)
        elif head == '.arg':
            hit = format_char or floating(0)
        elif head.endswith('toString'):
            receiver = RECEIVER_NAME.search(before)
            by_locale = bool(LOCALE_RECEIVER.search(before)) or bool(receiver and receiver.group(1) in locales)
            hit = by_locale and (format_char or floating(0))
        elif head == 'std::to_string':
            hit = floating(0)
        elif head == 'std::to_chars':
            hit = len(args) >= 4 or floating(2)
        elif head == 'std::format':
            hit = bool(STD_FORMAT_FLOAT.search(strings)) or any(is_floating(a, scope) for a in args[1:])
        else:  # the printf family, and a format handed to a set...Format call
            hit = bool(PRINTF_FLOAT.search(strings))
        if hit:
            why = WIDENED_TO_A_PICTURE if PICTURES.match(head) else OUTSIDE_THE_PICTURES
            found.append((line_of(match.start()), ' '.join(call.split()), why))
    # A variant of a value: widened from a 4-byte real, or turned into text as it stands.
    for match in VARIANT.finditer(stripped):
        args, end = arguments(code, match.end() - 1)
        if len(args) != 1:
            continue
        call = ' '.join(code[match.start():end].split())
        scope = Scope(own, header, known, match.start())
        widened = widened_real(args[0], scope) or (
            match.group('held') in ('double', 'qreal') and is_floating(args[0], scope, lenient=True)
            and not re.match(r'^(?:double|static_cast<\s*double\s*>)\s*\(', args[0]) and shows_floating(args[0]) is not True)
        if widened:
            found.append((line_of(match.start()), call, WIDENED_IN_A_VARIANT))
        elif VARIANT_TEXT.match(code, end) and is_floating(args[0], scope):
            found.append((line_of(match.start()), call + '.toString()', OUTSIDE_THE_PICTURES))
    # A floating value written into a text stream.
    streams = set(STREAM_DECLARED.findall(stripped))
    if streams or 'QTextStream' in stripped:
        heads = [m.end() - 1 for m in STREAM_TEMPORARY.finditer(stripped)]
        heads = [arguments(code, at)[1] for at in heads]
        if streams:
            names = re.compile(r'\b(?:' + '|'.join(map(re.escape, sorted(streams))) + r')\s*(?=<<)')
            heads += [m.end() for m in names.finditer(stripped)]
        for at in sorted(set(heads)):
            if not re.match(r'\s*<<', code[at:]):
                continue
            scope = Scope(own, header, known, at)
            for operand in stream_operands(code, at):
                if is_floating(operand, scope):
                    found.append((line_of(at), '<< ' + ' '.join(operand.split()), OUTSIDE_THE_PICTURES))
    for match in STREAM_SETTINGS.finditer(stripped):
        found.append((line_of(match.start()), match.group(0), OUTSIDE_THE_PICTURES))
    return sorted(found)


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
    codes, names = {}, {}
    for path in files:
        codes[path] = without_comments(path.read_text(errors='replace'))
        names[path] = Names()
        names[path].read(codes[path])
        for name, kinds in names[path].kinds.items():
            known.kinds.setdefault(name, set()).update(kinds)
    used = set()
    nothing = Names()
    for path in files:
        name = path.relative_to(source).as_posix()
        header = names.get(path.with_suffix('.h'), nothing) if path.suffix == '.cpp' else nothing
        for line, call, why in formatted_floats(codes[path], names[path], header, known):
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
