#!/usr/bin/env python3
"""Checks that every number box of the program is a NumberBox or WholeNumberBox, held as one.

widgets/number_box.h holds a figure rounded once, in decimal, to the places it shows; the Qt boxes
underneath round a value the program sets in binary (1.005 to 1.00 where the box shows 1.01), and
their setValue is not virtual. So no source outside widgets/number_box names QDoubleSpinBox (a box
held as one, a pointer handed on as one, a signal named through it), and none makes a Qt spin box
of its own.

Usage: number_box_check.py --source <src folder>
"""
import argparse
import pathlib
import re
import sys

QT_DOUBLE_BOX = re.compile(r'\bQDoubleSpinBox\b')
OWN_QT_BOX = re.compile(r'\bnew\s+Q(Double)?SpinBox\b')
BOX_FILES = ('widgets/number_box.h', 'widgets/number_box.cpp')
SOURCES = ('.h', '.cpp')


def problems_in(source):
    problems = []
    for path in sorted(source.rglob('*')):
        if path.suffix not in SOURCES or path.relative_to(source).as_posix() in BOX_FILES:
            continue
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            code = line.split('//', 1)[0]
            if QT_DOUBLE_BOX.search(code) or OWN_QT_BOX.search(code):
                problems.append(f'{path}:{number}: a Qt spin box where a NumberBox belongs: {line.strip()}')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', required=True, type=pathlib.Path)
    problems = problems_in(parser.parse_args().source)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
