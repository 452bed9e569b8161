#!/usr/bin/env python3
"""Checks the text catalogue and its five translations:

- the catalogue lang/texts/kinovar.pot equals a fresh scan of src/;
- every catalogue text has a translation, not blank, in every language; one equal to its source
  only where the entry is flagged "same" (units, abbreviations, names);
- a translation keeps its source's placeholders (%1 to %4, printf's %3.1f and %d, %%), line breaks
  and its single "&" (the Alt letter);
- no two items of one menu of the main menu share an Alt letter unless their sources do;
- no two texts share the key of their first 255 characters;
- a text that names a button as English does, by its label in the middle of a sentence ("save it,
  or Reset for a new test"), names it by the button's label in every language;
- French puts a space before "?" and "!";
- a sense before "|" ("persons|Browse file") is in lower case, so English shows the text without it.

    check_translations.py [--root DIR]

Each failure is listed by language and text, so the missing ones can be added in one go.
"""

from __future__ import annotations

import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import po_files  # noqa: E402
import scan_texts  # noqa: E402
from cpp_literals import literals  # noqa: E402
from make_language_tables import LANGUAGES  # noqa: E402

# %1 to %9 (QString::arg), printf's (%3.1f, %d), %% and the table layer's %File, %Key ...
_PLACEHOLDER = re.compile(r"%%|%[1-9]|%[-+ 0#]*\d*(?:\.\d+)?[dfsuxgeic]\b|%[A-Z][A-Za-z]+")


def placeholders(text: str) -> list[str]:
    return sorted(_PLACEHOLDER.findall(text))


def alt_letter(text: str) -> str:
    """The letter after a single '&', lower case; empty when there is none."""
    m = re.search(r"(?<!&)&([^&\s])", text)
    return m.group(1).lower() if m else ""


def single_ampersands(text: str) -> int:
    return len(re.findall(r"(?<!&)&(?!&)", text))


def menu_siblings(root: Path) -> list[list[str]]:
    """The texts of each menu of the main menu, menu by menu."""
    source = (root / "src/shell/menu_definition.cpp").read_text(encoding="utf-8")
    items: dict[str, list[str]] = defaultdict(list)
    for m in re.finditer(r"\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*\"[^\"]*\"\s*,\s*\"((?:[^\"\\]|\\.)*)\"", source):
        if m.group(3):
            items[m.group(2)].append(literals(f'"{m.group(3)}"')[0].text)
    return list(items.values())


def upper_case_sense(text: str) -> bool:
    """A sense (words only) before the first '|' that does not start in lower case. A message's lines are
    '|' parts too ("This record could not be deleted.|File: %File"), but a line ends with a sentence's mark."""
    first, bar, rest = text.partition("|")
    return bool(bar and rest and re.fullmatch(r"[A-Z][A-Za-z0-9 ]*", first))


def named_buttons(catalogue: list[po_files.Entry], labels: set[str]) -> list[tuple[str, str]]:
    """(text, label) for each button a text names: its label after a word in lower case or after a
    comma, not followed by another capitalised word (which makes it part of a longer name)."""
    if not labels:
        return []
    alternatives = "|".join(re.escape(label) for label in sorted(labels, key=len, reverse=True))
    pattern = re.compile(r"(?:\b[a-z]+[,;]?|[,;]) (" + alternatives + r")(?!\w| [A-Z])")
    named = []
    for entry in catalogue:
        plain = entry.source.replace("&", "")
        named += [(entry.source, m.group(1)) for m in pattern.finditer(plain) if m.group(1) != plain]
    return named


def label_translation(translations: dict[str, po_files.Entry], label: str) -> str:
    """The label as the language shows it on its button, without the Alt letter's "&"."""
    for source, entry in translations.items():
        if source.replace("&", "") == label and entry.translation:
            return entry.translation.replace("&", "")
    return label


def check(root: Path) -> list[str]:
    problems: list[str] = []
    texts = root / "lang" / "texts"
    pot = texts / "kinovar.pot"
    fresh = scan_texts.catalogue_text(scan_texts.scan(root))
    committed = pot.read_text(encoding="utf-8") if pot.exists() else ""
    if fresh != committed:
        new = {e.source for e in po_files.read_text(fresh)}
        old = {e.source for e in po_files.read_text(committed)}
        problems.append("catalogue: lang/texts/kinovar.pot differs from a fresh scan of src/ (run "
                        "tools/texts/scan_texts.py, then tools/texts/update_translations.py)")
        problems += [f"catalogue: new shown text {t!r}" for t in sorted(new - old)]
        problems += [f"catalogue: no longer shown {t!r}" for t in sorted(old - new)]
    catalogue = po_files.read(pot) if pot.exists() else []
    keys: dict[str, str] = {}
    for entry in catalogue:
        key = po_files.source_key(entry.source)
        if key in keys and keys[key] != entry.source:
            problems.append(f"catalogue: {entry.source[:60]!r}... and {keys[key][:60]!r}... share their first "
                            f"{po_files.KEY_LENGTH} characters, so one translation serves both")
        keys[key] = entry.source
    problems += [f"catalogue: {entry.source!r} starts with a sense in upper case, which English shows: "
                 "write the sense in lower case" for entry in catalogue if upper_case_sense(entry.source)]
    menus = menu_siblings(root)
    named = named_buttons(catalogue, scan_texts.button_labels(root))
    for code in LANGUAGES:
        po = texts / f"{code}.po"
        if not po.exists():
            problems.append(f"{code}: {po.name} is missing")
            continue
        translations = {e.source: e for e in po_files.read(po)}
        for entry in catalogue:
            source = entry.source
            found = translations.get(source)
            if found is None or not found.translation.strip():
                problems.append(f"{code}: no translation of {source!r}")
                continue
            text = found.translation
            if text == source and "same" not in found.flags:
                problems.append(f"{code}: {source!r} is translated as itself; flag it '#, same' if it is meant")
            if placeholders(text) != placeholders(source):
                problems.append(f"{code}: {source!r}: placeholders {placeholders(source)} became "
                                f"{placeholders(text)} in {text!r}")
            if text.count("\n") != source.count("\n"):
                problems.append(f"{code}: {source!r}: line breaks differ in {text!r}")
            if (single_ampersands(source) == 1) != (single_ampersands(text) == 1) or \
                    single_ampersands(text) > max(1, single_ampersands(source)):
                problems.append(f"{code}: {source!r}: the Alt letter '&' differs in {text!r}")
        for source, label in named:
            entry = translations.get(source)
            shown = label_translation(translations, label)
            if entry and entry.translation and shown.lower() not in entry.translation.replace("&", "").lower():
                problems.append(f"{code}: {source!r} names the button {label!r}, labelled {shown!r}, "
                                f"but says {entry.translation!r}")
        if code == "fra":
            problems += [f"{code}: {t.translation!r}: French puts a space before '?' and '!'"
                         for t in translations.values() if re.search(r"[^\s?!\\][?!](?:\s|$)", t.translation)]
        stale = sorted(set(translations) - {e.source for e in catalogue})
        problems += [f"{code}: {t!r} is no longer in the catalogue (run tools/texts/update_translations.py)"
                     for t in stale]
        for siblings in menus:
            seen: dict[str, str] = {}
            for source in siblings:
                entry = translations.get(source)
                letter = alt_letter(entry.translation if entry and entry.translation else source)
                if not letter:
                    continue
                other = seen.get(letter)
                if other is not None and alt_letter(other) != alt_letter(source):
                    shown = translations[other].translation if other in translations else other
                    problems.append(f"{code}: the menu items {shown!r} and "
                                    f"{entry.translation if entry else source!r} share the Alt letter '{letter}'")
                seen[letter] = source
    return problems


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent.parent)
    args = parser.parse_args()
    problems = check(args.root)
    by_language: dict[str, int] = defaultdict(int)
    for problem in problems:
        print(problem)
        by_language[problem.split(":", 1)[0]] += 1
    if problems:
        print("Problems: " + ", ".join(f"{k} {v}" for k, v in sorted(by_language.items())))
        return 1
    print("The catalogue and its translations agree.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
