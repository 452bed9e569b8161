#!/usr/bin/env python3
"""Reads a spreadsheet file with openpyxl and checks it against what the writer meant.

Usage: check_xlsx.py FILE EXPECTED.json

EXPECTED lists the sheet names in order, the active sheet, cells and column widths (a cell
without a value is empty; "numberAbove" asks for any number greater than the one given; "exactly"
asks for the number as the file writes it, without the tolerance of "number", so -61.40000000000001
is not -61.4). A date cell
gives the system's day number and a time cell its hundredths of a second since midnight; this
script works out the calendar day and the time of day with Python's datetime, so the check does
not lean on the program's own conversion. Prints every difference and exits 1 when there is one.
"""
import datetime
import json
import sys

import openpyxl

DAY_ZERO = datetime.datetime(1800, 12, 28)  # day 0 of the system's day numbers


def expected_value(spec):
    if "day" in spec:
        return DAY_ZERO + datetime.timedelta(days=spec["day"])
    if "hundredths" in spec:
        return (datetime.datetime.min + datetime.timedelta(milliseconds=10 * spec["hundredths"])).time()
    if "number" in spec:
        return spec["number"]
    if "exactly" in spec:
        return spec["exactly"]
    if "text" in spec:
        return spec["text"]
    return None


def same(read, wanted):
    if isinstance(wanted, datetime.time) and isinstance(read, datetime.time):
        seconds = lambda t: t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6
        return abs(seconds(read) - seconds(wanted)) < 0.001
    if isinstance(wanted, float) and isinstance(read, (int, float)) and not isinstance(read, bool):
        return abs(read - wanted) < 1e-9
    return type(read) is type(wanted) and read == wanted


def check_cell(book, spec, problems):
    sheet = book[spec["sheet"]]
    cell = sheet[spec["cell"]]
    where = "%s!%s" % (spec["sheet"], spec["cell"])
    wanted = expected_value(spec)
    if "numberAbove" in spec:
        if not isinstance(cell.value, (int, float)) or not cell.value > spec["numberAbove"]:
            problems.append("%s: %r, wanted a number above %r" % (where, cell.value, spec["numberAbove"]))
    elif "exactly" in spec:
        if not isinstance(cell.value, (int, float)) or isinstance(cell.value, bool) or cell.value != wanted:
            problems.append("%s: %r, wanted exactly %r" % (where, cell.value, wanted))
    elif not same(cell.value, wanted):
        problems.append("%s: %r (%s), wanted %r (%s)" % (where, cell.value, type(cell.value).__name__,
                                                        wanted, type(wanted).__name__))
    if "format" in spec and cell.number_format != spec["format"]:
        problems.append("%s: format %r, wanted %r" % (where, cell.number_format, spec["format"]))
    if "colour" in spec:
        rgb = cell.font.color.rgb if cell.font.color is not None else None
        if rgb != spec["colour"]:
            problems.append("%s: font colour %r, wanted %r" % (where, rgb, spec["colour"]))
    for flag in ("bold", "italic"):
        if flag in spec and bool(getattr(cell.font, flag)) != spec[flag]:
            problems.append("%s: %s %r, wanted %r" % (where, flag, getattr(cell.font, flag), spec[flag]))


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as f:
        expected = json.load(f)
    problems = []
    if book.sheetnames != expected["sheets"]:
        problems.append("sheets %r, wanted %r" % (book.sheetnames, expected["sheets"]))
    if book.active.title != expected["active"]:
        problems.append("active sheet %r, wanted %r" % (book.active.title, expected["active"]))
    for spec in expected.get("cells", []):
        check_cell(book, spec, problems)
    for spec in expected.get("widths", []):
        width = book[spec["sheet"]].column_dimensions[spec["column"]].width
        # The file keeps a width in characters plus the cell's padding (under one character).
        if width is None or not 0 <= width - spec["width"] < 1:
            problems.append("%s column %s: width %r, wanted %r" % (spec["sheet"], spec["column"], width, spec["width"]))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
