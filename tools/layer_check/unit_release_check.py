#!/usr/bin/env python3
"""Checks that the window tests let a held simulated unit go by one road only.

A test that holds the unit (holdUnits) lets it go through the harness (TestWindowHarness::letGo,
letGoOnceArmed or scriptPlayed, tests/support/test_window_harness.h): after its choices and, where
the test measures the first movement, once the family is armed and the rest was read. A release
of its own elsewhere plays the script before the family armed, so the first movement is lost
under load only. The tests of the simulated unit and of the link release it themselves: they test
the hold. Comments are no code.

Usage: unit_release_check.py --tests <tests folder> | --self-test
"""
import argparse
import pathlib
import re
import sys

# Files that may release the unit themselves, under the tests folder.
ALLOWED = {
    "support/test_window_harness.h",  # the one road
    "link/unit_link_test.cpp",  # the hold of the unit on the link
}
ALLOWED_FOLDERS = ("unitsim/",)  # the simulated unit's own tests

HELD = re.compile(r"\b(sim|sim_|unit|again|\w*[Uu]nit\w*)\b\s*(\.|->)\s*release\s*\(\s*\)")


def code_of(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return [re.sub(r"//.*", "", line) for line in text.splitlines()]


def findings(root):
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        name = path.relative_to(root).as_posix()
        if name in ALLOWED or name.startswith(ALLOWED_FOLDERS):
            continue
        for number, line in enumerate(code_of(path.read_text(errors="replace")), 1):
            if HELD.search(line):
                found.append(f"{name}:{number}: {line.strip()}")
    return found


def self_test():
    import tempfile

    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "support").mkdir()
        (root / "unitsim").mkdir()
        (root / "load").mkdir()
        (root / "support/test_window_harness.h").write_text("sim.release();\n")
        (root / "unitsim/hold_test.cpp").write_text("unit->release();\n")
        (root / "load/fixture.h").write_text("// unit->release() in a comment\nlock.release();\n")
        assert findings(root) == [], findings(root)
        (root / "load/own_road_test.cpp").write_text("x();\n  if (unit) unit->release();\n  sim_ -> release( );\n")
        assert findings(root) == ["load/own_road_test.cpp:2: if (unit) unit->release();",
                                  "load/own_road_test.cpp:3: sim_ -> release( );"], findings(root)
    print("unit_release_check self-test passed")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", type=pathlib.Path)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    found = findings(args.tests)
    for line in found:
        print(f"a held unit released outside the harness's letGo: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
