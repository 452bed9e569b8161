#!/usr/bin/env python3
"""Brings lang/texts/<code>.po in line with the catalogue kinovar.pot: every catalogue text gets an
entry (blank when new), in catalogue order and with its places; translations, flags and the file's
head (the glossary) are kept; entries of texts no longer shown are dropped.

    update_translations.py [--texts DIR]
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import po_files  # noqa: E402
from make_language_tables import LANGUAGES  # noqa: E402


def update(pot: Path, po: Path) -> None:
    catalogue = po_files.read(pot)
    head: list[str] = []
    known: dict[str, po_files.Entry] = {}
    if po.exists():
        entries, head = po_files.read_with_head(po.read_text(encoding="utf-8"))
        known = {e.source: e for e in entries}
    merged = []
    for entry in catalogue:
        old = known.get(entry.source)
        merged.append(po_files.Entry(entry.source, old.translation if old else "", entry.places,
                                     old.flags if old else []))
    po.write_text(po_files.write(merged, head_comments=head), encoding="utf-8")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--texts", type=Path, default=Path(__file__).resolve().parent.parent.parent / "lang" / "texts")
    args = parser.parse_args()
    for code in LANGUAGES:
        update(args.texts / "kinovar.pot", args.texts / f"{code}.po")
    return 0


if __name__ == "__main__":
    sys.exit(main())
