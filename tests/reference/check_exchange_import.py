#!/usr/bin/env python3
"""Checks an exchange file import on its own, from the files alone.

    check_exchange_import.py KIND SOURCE_DB EXCHANGE_FILE TARGET_BEFORE TARGET_AFTER

The exchange file must hold exactly the source's rows of the tests it carries; the target after
the import must hold every row it held before, unchanged, plus: each file test not already in
the target, numbered after the highest test number before (in file order), with its person,
exercise and group mapped to rows that carry the file's values (new ones numbered after the
highest number before), its child rows from the kind's start on, and a membership of its person
in its group. Prints what differs and exits 1, or exits 0.
"""
import sqlite3
import sys

KINDS = {
    "JM5": dict(header="JumpTest1", twin="JumpTest1EXP", test="TESTNO", person="ATHID", exercise=None,
                group="GROUPNO", duplicate=["DATE", "TIME", "TF", "AVGHCG"],
                children=[("JumpTest2", "JumpTest2EXP", "TESTNO", "JUMPNO",
                           lambda t: 0 if t["JUMPTYPE"] == 4 else 1)]),
    "MP5": dict(header="TESTDATA", twin="TestEXP", test="TESTNO", person="ATHLETEID", exercise="MACHINEID",
                group="GROUPNO", duplicate=["DATE", "TIME", "AVGV"], children=[]),
}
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


def main():
    kind, source_path, file_path, before_path, after_path = sys.argv[1:6]
    k = KINDS[kind]
    source, file, before, after = (sqlite3.connect("file:%s?mode=ro" % p, uri=True)
                                   for p in (source_path, file_path, before_path, after_path))
    for db in (source, file, before, after):
        # The text keys' collation: letters compared without their case.
        db.create_collation("LATIN1_NOCASE", lambda a, b: (a.lower() > b.lower()) - (a.lower() < b.lower()))

    # The file carries the source's rows as they are.
    source_tests = {r[k["test"]]: r for r in rows(source, k["header"])}
    file_tests = rows(file, k["twin"])
    for t in file_tests:
        if values(t) != values(source_tests.get(t[k["test"]], {})):
            fail("file test %s differs from the source" % t[k["test"]])
    file_persons = {r["ATHID"]: r for r in rows(file, "AthleteEXP")}
    source_persons = {r["ATHID"]: r for r in rows(source, "ATHLETE")}
    for pid, p in file_persons.items():
        if values(p) != values(source_persons.get(pid, {})):
            fail("file person %s differs from the source" % pid)

    # Everything stored before is still there, unchanged.
    for table in ("ATHLETE", "MACHINE", "Group", "Group2", "RefLevel", k["header"]) + tuple(c[0] for c in k["children"]):
        after_rows = {r["_row"]: values(r) for r in rows(after, table)}
        for r in rows(before, table):
            if after_rows.get(r["_row"]) != values(r):
                fail("%s row %s changed" % (table, r["_row"]))

    def key(t):
        return tuple(t[f] for f in k["duplicate"])
    stored = {key(t) for t in rows(before, k["header"])}
    expected = [t for t in file_tests if key(t) not in stored]
    old_tests = {t[k["test"]] for t in rows(before, k["header"])}
    new_tests = [t for t in rows(after, k["header"], '"%s"' % k["test"]) if t[k["test"]] not in old_tests]
    if len(new_tests) != len(expected):
        fail("%d tests imported, %d expected" % (len(new_tests), len(expected)))
    first = highest(before, k["header"], k["test"]) + 1
    if [t[k["test"]] for t in new_tests] != list(range(first, first + len(new_tests))):
        fail("test numbers %s do not follow %d" % ([t[k["test"]] for t in new_tests], first - 1))

    persons_after = {r["ATHID"]: r for r in rows(after, "ATHLETE")}
    groups_after = {r["GROUPNO"]: r for r in rows(after, "Group")}
    file_groups = {r["GROUPNO"]: r for r in rows(file, "GroupEXP")}
    links_after = {(r["GROUPNO"], r["ATHID"]) for r in rows(after, "Group2")}
    persons_before = {r["ATHID"] for r in rows(before, "ATHLETE")}
    new_persons = sorted(set(persons_after) - persons_before)
    first_person = highest(before, "ATHLETE", "ATHID") + 1
    if new_persons != list(range(first_person, first_person + len(new_persons))):
        fail("person numbers %s do not follow %d" % (new_persons, first_person - 1))
    groups_before = {r["GROUPNO"] for r in rows(before, "Group")}
    new_groups = sorted(set(groups_after) - groups_before)
    first_group = highest(before, "Group", "GROUPNO") + 1
    if new_groups != list(range(first_group, first_group + len(new_groups))):
        fail("group numbers %s do not follow %d" % (new_groups, first_group - 1))
    new_links = sorted(r["IDNO"] for r in rows(after, "Group2") if r["_row"] not in {b["_row"] for b in rows(before, "Group2")})
    first_link = highest(before, "Group2", "IDNO") + 1
    if new_links != list(range(first_link, first_link + len(new_links))):
        fail("link numbers %s do not follow %d" % (new_links, first_link - 1))

    for old, new in zip(expected, new_tests):
        name = "test %s (file %s)" % (new[k["test"]], old[k["test"]])
        if values(new, (k["test"], k["person"], k["group"], k["exercise"])) != \
           values(old, (k["test"], k["person"], k["group"], k["exercise"])):
            fail(name + ": values differ from the file")
        person = persons_after.get(new[k["person"]])
        if person is None:
            fail(name + ": its person is not stored")
        elif person["ATHID"] not in persons_before and \
                values(person, ("ATHID",)) != values(file_persons[old[k["person"]]], ("ATHID",)):
            fail(name + ": its new person differs from the file's")
        if old[k["group"]] == 0:
            if new[k["group"]] != 0:
                fail(name + ": a group it did not have")
        elif old[k["group"]] in file_groups:
            group = groups_after.get(new[k["group"]])
            if group is None:
                fail(name + ": its group is not stored")
            elif group["GROUPNO"] not in groups_before and group["GROUPDESCR"] != file_groups[old[k["group"]]]["GROUPDESCR"]:
                fail(name + ": its new group differs from the file's")
            if (new[k["group"]], new[k["person"]]) not in links_after:
                fail(name + ": its person is not linked to its group")
        for table, twin, test_field, further, start in k["children"]:
            wanted = [values(r, (test_field,)) for r in rows(file, twin, '"%s", "%s"' % (test_field, further))
                      if r[test_field] == old[k["test"]] and r[further] >= start(old)]
            got = [values(r, (test_field,)) for r in rows(after, table, '"%s", "%s"' % (test_field, further))
                   if r[test_field] == new[k["test"]]]
            if wanted != got:
                fail("%s: its rows of %s differ from the file's (%d rows, %d expected)" % (name, table, len(got), len(wanted)))

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
