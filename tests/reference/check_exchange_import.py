#!/usr/bin/env python3
"""Checks an exchange file import on its own, from the files alone.

    check_exchange_import.py KIND SOURCE_DB EXCHANGE_FILE TARGET_BEFORE TARGET_AFTER

The kinds are read from exchange_kinds.json beside this script. The exchange file must hold
exactly the source's rows of the tests it carries; the target after the import must hold every
row it held before, unchanged, plus: each file test not already in the target, numbered after the
highest test number before (in file order), with its person, exercise, group and EMG calibration
project mapped to rows that carry the file's values (new ones numbered after the highest number
before), every child row of it in key order, a membership of its person in its group, and its
reference level. Prints what differs and exits 1, or exits 0.
"""
import json
import os
import sqlite3
import sys

KINDS = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "exchange_kinds.json")))
problems = []


def fail(text):
    problems.append(text)


def rows(db, table, order="_row"):
    try:
        cur = db.execute('SELECT * FROM "%s" ORDER BY %s' % (table, order))
    except sqlite3.OperationalError:
        return []
    names = [d[0] for d in cur.description]
    return [dict(zip(names, r)) for r in cur.fetchall()]


def values(row, leave=()):
    return {k: v for k, v in row.items() if k not in ("_row", "_rev") and k not in leave}


def highest(db, table, field):
    return max([r[field] for r in rows(db, table)], default=0)


def by(db, table, field):
    found = {}
    for r in rows(db, table):
        found.setdefault(r[field], r)
    return found


def numbered_after(before, after, table, field, what):
    """The numbers new in `after` follow the highest number of `before` without a gap."""
    old = {r[field] for r in rows(before, table)}
    new = sorted({r[field] for r in rows(after, table)} - old)
    first = highest(before, table, field) + 1
    if new != list(range(first, first + len(new))):
        fail("%s numbers %s do not follow %d" % (what, new, first - 1))
    return old


class Mapping:
    """Checks that one file number always maps to one stored row carrying the file row's values."""

    def __init__(self, what, table, twin, field, file, before, after):
        self.what, self.field = what, field
        self.file = by(file, twin, field)
        self.after = by(after, table, field)
        self.old = {r[field] for r in rows(before, table)}
        self.pairs = {}

    def check(self, name, file_number, new_number):
        if self.pairs.setdefault(file_number, new_number) != new_number:
            fail("%s: its %s %s maps to %s, elsewhere to %s" % (name, self.what, file_number, new_number,
                                                                self.pairs[file_number]))
        stored = self.after.get(new_number)
        if stored is None:
            fail("%s: its %s %s is not stored" % (name, self.what, new_number))
            return None
        if new_number not in self.old and file_number in self.file:
            return stored
        return None


def main():
    kind, source_path, file_path, before_path, after_path = sys.argv[1:6]
    k = KINDS[kind]
    source, file, before, after = (sqlite3.connect("file:%s?mode=ro" % p, uri=True)
                                   for p in (source_path, file_path, before_path, after_path))
    for db in (source, file, before, after):
        # The text keys' collation: letters compared without their case.
        db.create_collation("LATIN1_NOCASE", lambda a, b: (a.lower() > b.lower()) - (a.lower() < b.lower()))

    # The file carries the source's rows as they are.
    source_tests = {r["TESTNO"]: r for r in rows(source, k["header"])}
    file_tests = rows(file, k["twin"])
    for t in file_tests:
        if values(t) != values(source_tests.get(t["TESTNO"], {})):
            fail("file test %s differs from the source" % t["TESTNO"])
    source_persons = by(source, "ATHLETE", "ATHID")
    for pid, p in by(file, "AthleteEXP", "ATHID").items():
        if values(p) != values(source_persons.get(pid, {})):
            fail("file person %s differs from the source" % pid)

    # Everything stored before is still there, unchanged.
    for table in ("ATHLETE", "MACHINE", "Group", "Group2", "RefLevel", "EMGCalibration", k["header"]) + \
            tuple(c[0] for c in k["children"]):
        after_rows = {r["_row"]: values(r) for r in rows(after, table)}
        for r in rows(before, table):
            if after_rows.get(r["_row"]) != values(r):
                fail("%s row %s changed" % (table, r["_row"]))

    stored = {tuple(t[f] for f in k["duplicate"]) for t in rows(before, k["header"])}
    expected = [t for t in file_tests if tuple(t[f] for f in k["duplicate"]) not in stored]
    old_tests = numbered_after(before, after, k["header"], "TESTNO", "test")
    new_tests = [t for t in rows(after, k["header"], '"TESTNO"') if t["TESTNO"] not in old_tests]
    if len(new_tests) != len(expected):
        fail("%d tests imported, %d expected" % (len(new_tests), len(expected)))
    numbered_after(before, after, "ATHLETE", "ATHID", "person")
    numbered_after(before, after, "MACHINE", "MACHINEID", "exercise")
    numbered_after(before, after, "Group", "GROUPNO", "group")
    numbered_after(before, after, "Group2", "IDNO", "link")
    numbered_after(before, after, "EMGCalibration", "PROJECTNO", "project")

    persons = Mapping("person", "ATHLETE", "AthleteEXP", "ATHID", file, before, after)
    exercises = Mapping("exercise", "MACHINE", "MachineEXP", "MACHINEID", file, before, after)
    groups = Mapping("group", "Group", "GroupEXP", "GROUPNO", file, before, after)
    projects = Mapping("project", "EMGCalibration", "EMGCalibrationEXP", "PROJECTNO", file, before, after)
    links_after = {(r["GROUPNO"], r["ATHID"]) for r in rows(after, "Group2")}
    file_links = rows(file, "Group2EXP", '"ATHID", _row')
    file_levels = {(r["PERSONID"], r["EXERCISEID"]): r for r in rows(file, "RefLevelEXP")}
    levels_after = {(r["PERSONID"], r["EXERCISEID"]): r for r in rows(after, "RefLevel")}
    levels_before = {(r["PERSONID"], r["EXERCISEID"]) for r in rows(before, "RefLevel")}

    def person_of(name, file_number, new_number):
        new = persons.check(name, file_number, new_number)
        if new is not None and values(new, ("ATHID",)) != values(persons.file[file_number], ("ATHID",)):
            fail(name + ": its new person differs from the file's")

    def exercise_of(name, file_number, new_number):
        new = exercises.check(name, file_number, new_number)
        if new is not None and values(new, ("MACHINEID",)) != values(exercises.file[file_number], ("MACHINEID",)):
            fail(name + ": its new exercise differs from the file's")

    mapped = tuple(f for f in ("TESTNO", k["person"], k["group"], k["exercise"], k["project"]) if f)
    for old, new in zip(expected, new_tests):
        name = "test %s (file %s)" % (new["TESTNO"], old["TESTNO"])
        if values(new, mapped) != values(old, mapped):
            fail(name + ": values differ from the file")
        person_of(name, old[k["person"]], new[k["person"]])
        if k["exercise"]:
            exercise_of(name, old[k["exercise"]], new[k["exercise"]])
        if k["levels"] and (old[k["person"]], old[k["exercise"]]) in file_levels:
            level = levels_after.get((new[k["person"]], new[k["exercise"]]))
            if level is None:
                fail(name + ": its reference level is not stored")
            elif (new[k["person"]], new[k["exercise"]]) not in levels_before and \
                    values(level, ("PERSONID", "EXERCISEID")) != \
                    values(file_levels[(old[k["person"]], old[k["exercise"]])], ("PERSONID", "EXERCISEID")):
                fail(name + ": its new reference level differs from the file's")
        file_group = old[k["group"]]
        if file_group == 0 and k["membership_group"]:
            file_group = next((r["GROUPNO"] for r in file_links if r["ATHID"] == old[k["person"]]), 0)
        if file_group == 0 or file_group not in groups.file:
            if new[k["group"]] != 0:
                fail(name + ": a group it did not have")
        else:
            group = groups.check(name, file_group, new[k["group"]])
            if group is not None and group["GROUPDESCR"] != groups.file[file_group]["GROUPDESCR"]:
                fail(name + ": its new group differs from the file's")
            if (new[k["group"]], new[k["person"]]) not in links_after:
                fail(name + ": its person is not linked to its group")
        if k["project"] and old[k["project"]] != 0:
            project = projects.check(name, old[k["project"]], new[k["project"]])
            if project is not None:
                file_project = projects.file[old[k["project"]]]
                leave = ("PROJECTNO", "SUBJECTIDCODE", "MACHINEIDCODE")
                if values(project, leave) != values(file_project, leave):
                    fail(name + ": its new project differs from the file's")
                person_of(name + " project", file_project["SUBJECTIDCODE"], project["SUBJECTIDCODE"])
                exercise_of(name + " project", file_project["MACHINEIDCODE"], project["MACHINEIDCODE"])
        for table, twin, order in k["children"]:
            columns = ", ".join('"%s"' % c for c in order) + ", _row"
            wanted = [values(r, ("TESTNO",)) for r in rows(file, twin, columns) if r["TESTNO"] == old["TESTNO"]]
            got = [values(r, ("TESTNO",)) for r in rows(after, table, columns) if r["TESTNO"] == new["TESTNO"]]
            if wanted != got:
                fail("%s: its rows of %s differ from the file's (%d rows, %d expected)" % (name, table, len(got), len(wanted)))

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
