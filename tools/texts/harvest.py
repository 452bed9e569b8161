#!/usr/bin/env python3
"""The text harvest of the test run: every test process with KINOVAR_TEXT_HARVEST naming a folder
writes the texts it showed and found no translation for (all of them: its language table is
empty) into <folder>/harvest-<pid>.tps. This tool empties the folder before the tests ("start")
and afterwards names each harvested text the catalogue lacks ("check").

    harvest.py start|check [--pot FILE]

Without KINOVAR_TEXT_HARVEST both steps are skipped (exit code 77).
"""

from __future__ import annotations

import argparse
import os
import re
import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import po_files  # noqa: E402
from cpp_literals import literals  # noqa: E402
from scan_texts import looks_shown  # noqa: E402

SKIPPED = 77


def harvested(folder: Path) -> tuple[dict[str, int], int]:
    """text -> how many processes showed it, and the number of processes."""
    texts: dict[str, int] = {}
    files = sorted(folder.glob("harvest-*.tps"))
    for path in files:
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        try:
            for (source,) in db.execute("SELECT SOURCE FROM TP_"):
                texts[source] = texts.get(source, 0) + 1
        finally:
            db.close()
    return texts, len(files)


def literals_under(folder: Path) -> set[str]:
    found: set[str] = set()
    for path in folder.rglob("*"):
        if path.suffix in (".cpp", ".h") and path.is_file():
            found |= {po_files.source_key(l.text) for l in literals(path.read_text(encoding="utf-8", errors="replace"))}
    return found


def made_up_by_tests(texts: set[str], root: Path) -> set[str]:
    """The texts a test writes itself (a scripted prompt, a window of its own) and the program never."""
    return (texts & literals_under(root / "tests")) - literals_under(root / "src")


# A catalogue text's places: %1-%9, %Name (the table messages' %File, %Key), and C formats (%d, %3.1f).
_PLACE = re.compile(r"%(?:[1-9]|[A-Z][A-Za-z]*|[-+ 0#]*\d*(?:\.\d+)?[dfgsux])")


def filled_patterns(catalogue: set[str]) -> list[re.Pattern[str]]:
    """A pattern per catalogue text with places: a control translated again after its places were
    filled in (a check box "A/D CH%1" made "A/D CH2") shows a text the catalogue holds."""
    patterns = []
    for text in catalogue:
        pieces = _PLACE.split(text)
        if len(pieces) > 1 and any(p.strip() for p in pieces):
            patterns.append(re.compile("(?s)" + ".+?".join(re.escape(p) for p in pieces)))
    return patterns


def is_value(text: str) -> bool:
    """A value or name shown where a text could stand, never a text to translate: a number or sign
    without letters, a file's path, an "@S" picture (looked up so a table can widen a text field),
    or what the scanner takes for a name (a code such as "EMG", a table or procedure name)."""
    stripped = text.strip()
    return (not re.search(r"[A-Za-z]", stripped) or stripped.upper().startswith("@S")
            or stripped.startswith("/") and " " not in stripped or not looks_shown(stripped))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("step", choices=["start", "check"])
    parser.add_argument("--pot", type=Path,
                        default=Path(__file__).resolve().parent.parent.parent / "lang" / "texts" / "kinovar.pot")
    args = parser.parse_args()
    folder_name = os.environ.get("KINOVAR_TEXT_HARVEST", "")
    if not folder_name:
        print("KINOVAR_TEXT_HARVEST is not set: no harvest in this run")
        return SKIPPED
    folder = Path(folder_name)
    if args.step == "start":
        folder.mkdir(parents=True, exist_ok=True)
        for old in folder.glob("harvest-*.tps*"):
            old.unlink()
        return 0
    texts, processes = harvested(folder)
    catalogue = {e.source for e in po_files.read(args.pot)}
    filled = filled_patterns(catalogue)
    missing = {t for t in texts if po_files.source_key(t) not in catalogue and not is_value(t)
               and not any(p.fullmatch(t) for p in filled)}
    own = made_up_by_tests(missing, Path(__file__).resolve().parent.parent.parent) if missing else set()
    missing = sorted(missing - own)
    print(f"{len(texts)} texts shown by {processes} test processes ({len(own)} of the tests' own left out); "
          f"{len(missing)} not in {args.pot.name}")
    for text in missing:
        print(f"  not in the catalogue: {text!r}")
    if missing:
        print("Each is shown without going through the scanner's ways (tools/texts/scan_texts.py): give it to "
              "TranslateString where it is shown, or mark it with shownText(); then run scan_texts.py and "
              "update_translations.py and translate it.")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
