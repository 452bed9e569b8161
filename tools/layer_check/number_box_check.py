#!/usr/bin/env python3
"""Checks that every number box of the program is a NumberBox or WholeNumberBox, held as one.

widgets/number_box.h holds a figure rounded once, in decimal, to the places it shows; the Qt boxes
underneath round a value the program sets in binary (1.005 to 1.00 where the box shows 1.01), and
their setValue is not virtual. So no source outside widgets/number_box:
- names QDoubleSpinBox (a box held as one, a pointer handed on as one, a signal named through it);
- makes a Qt spin box of its own (new, std::make_unique or std::make_shared of QSpinBox,
  QDoubleSpinBox or QAbstractSpinBox) or derives a class from one;
- asks for a number through QInputDialog::getDouble or getInt (a Qt box inside a dialog);
- puts a QDoubleValidator on an entry (it takes more places than the entry shows, read in binary),
  or a QRegularExpressionValidator whose pattern takes a decimal sign (an entry of its own for a
  figure, read and rounded outside the form entries' road: browse_form/form_entries.cpp).
Each use kept on purpose is named in ALLOWED with its reason; any other fails.
A QSpinBox or QAbstractSpinBox named only as a signal's class or in a qobject_cast is no box of its
own and passes. Comments of both kinds are no code; paths are named under the source folder.

What this scan cannot see, and the check by value of every window and form
(tests/app/figure_windows_test.cpp, figure_entries_test.cpp) is there for: a box made through a factory or a template of another name, a validator whose
pattern is built on another line than the validator (a QRegularExpression kept in a variable), or
a figure read with toDouble() from a plain entry.

Usage: number_box_check.py --source <src folder>
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from figure_check import without_comments, without_strings  # noqa: E402
from layer_check import report  # noqa: E402

QT_BOX = r'Q(?:Double|Abstract)?SpinBox'
RULES = [
    (re.compile(r'\bQDoubleSpinBox\b'), 'a Qt spin box where a NumberBox belongs'),
    (re.compile(r'\bnew\s+' + QT_BOX + r'\b'), 'a Qt spin box where a NumberBox belongs'),
    (re.compile(r'\bmake_(?:unique|shared)\s*<\s*' + QT_BOX + r'\s*>'), 'a Qt spin box where a NumberBox belongs'),
    (re.compile(r'(?:\bclass|\bstruct|[:,])\s*(?:\w+\s+)?(?:public|protected|private)?\s*' + QT_BOX + r'\s*[{,]'),
     'a class of its own derived from a Qt spin box'),
    (re.compile(r'\bQInputDialog::getDouble\b'), 'a Qt double box inside a dialog'),
    (re.compile(r'\bQInputDialog::getInt\b'), 'a Qt whole-number box inside a dialog'),
    (re.compile(r'\bQDoubleValidator\b'), 'a Qt double validator where a NumberBox or a form entry belongs'),
]
# A validator's pattern is a text, so it is read on the line as written: a dot or comma the pattern
# takes (escaped, or in a class of characters) or the typed-number pattern makes it a decimal entry.
REGEX_VALIDATOR = re.compile(r'\bQRegularExpressionValidator\b')
DECIMAL_PATTERN = re.compile(r'\\{1,2}\.|\[[^\]]*[.,][^\]]*\]|typedNumberPattern')
DECIMAL_WHY = 'a decimal pattern on an entry of its own where a NumberBox or a form entry belongs'
# Kept on purpose, each with its reason: (file, what the line names) -> why.
ALLOWED = {
    ('file_windows/text_file_view.cpp', 'getInt'): 'the line to go to in a text file: a count, no figure',
}
BOX_FILES = ('widgets/number_box.h', 'widgets/number_box.cpp')
ENTRY_FILE = 'browse_form/form_entries.cpp'  # the form entries' own validators
SOURCES = ('.h', '.cpp')


def problems_in(source):
    problems = []
    for path in sorted(source.rglob('*')):
        name = path.relative_to(source).as_posix()
        if path.suffix not in SOURCES or name in BOX_FILES:
            continue
        text = path.read_text(errors='replace')
        lines = text.splitlines()
        code = without_strings(without_comments(text)).splitlines()
        for number, line in enumerate(code, 1):
            written = lines[number - 1]
            whys = [why for rule, why in RULES if rule.search(line)]
            if REGEX_VALIDATOR.search(line) and name != ENTRY_FILE and DECIMAL_PATTERN.search(written):
                whys.append(DECIMAL_WHY)
            whys = [why for why in whys if not any(n == name and word in line for n, word in ALLOWED)]
            if whys:
                problems.append(f'{name}:{number}: {whys[0]}: {written.strip()}')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', required=True, type=pathlib.Path)
    return report(problems_in(parser.parse_args().source))


if __name__ == '__main__':
    sys.exit(main())
