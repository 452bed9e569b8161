#!/usr/bin/env python3
"""Collects the texts the program shows from src/ and writes the catalogue lang/texts/kinovar.pot.

A literal is a shown text when it is given to the translation (TranslateString, TranslateListFormat),
to a message box (PromptService), to a maker of a test window's controls, to one of Qt's text
setters or to a maker of report layouts, window rows and messages that one file keeps
(FILE_CALLS), when it fills a text member of a layout table (menus, browses, forms, reports, the
fixed texts), or when it is marked with shownText() for a text that is kept in a variable first. List
formats are split into their "~title~" parts. Left out: the texts of prompts that keep their words
(translateTexts = false), "@" pictures, field labels, names of files, procedures and objects, and
the live page plug-in, whose texts come from its host.

    scan_texts.py [--root DIR] [--output FILE] [--check]

--check compares a fresh scan with the committed catalogue and fails, listing the differences.
"""

from __future__ import annotations

import argparse
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cpp_literals import Literal, literals  # noqa: E402
import po_files  # noqa: E402

# Folders of src/ that show nothing of their own to translate.
SKIPPED_FOLDERS = {"livepage", "pch"}
# Files that hold names and stored data, never shown texts: table declarations, SQL, device and
# folder names, and the standard exercises and sports, which each language file holds in its own words.
SKIPPED_FILES = {"src/link/port_paths.cpp", "src/platform/program_folder.cpp", "src/tables/reference_files.cpp",
                 "src/tables/standard_exercises.cpp",
                 "src/tables/table_sql.cpp", "src/tables/cascade.cpp",
                 "src/setup/window_positions.cpp"}
SKIPPED_PREFIXES = ("src/tables/catalogue/",)
# Tables whose members hold texts only at some positions: the menu's items (text, status-bar message).
FILE_POSITIONS = {"src/shell/menu_definition.cpp": {3, 4}}

# Calls whose arguments (by position, from 0; None: every argument) are shown texts.
SHOWN_CALLS: dict[str, set[int] | None] = {
    "TranslateString": {0}, "TranslateListFormat": {0}, "TranslatePromptText": {0}, "shownText": {0}, "translate": {0},
    "tr": {0}, "tell": {0, 1}, "ask": {0, 1},
    "setText": {0}, "setWindowTitle": {0}, "setTitle": {0}, "setToolTip": {0}, "setStatusTip": {0},
    "setWhatsThis": {0}, "setPlaceholderText": {0}, "setLabelText": {0}, "setSuffix": {0}, "setPrefix": {0},
    "setSpecialValueText": {0}, "setTabText": {1}, "setTabToolTip": {1}, "setItemText": {1},
    "addTab": {1}, "insertTab": {2}, "addAction": {0, 1}, "addMenu": {0, 1}, "addItem": {0, 1},
    "insertItem": {1}, "addItems": None, "setHorizontalHeaderLabels": None, "addButton": {0},
    "QLabel": {0}, "QPushButton": {0}, "QCheckBox": {0}, "QRadioButton": {0}, "QGroupBox": {0},
    "QAction": {0}, "QMenu": {0}, "QToolButton": set(),
    # testkit/window_controls.h: button(name, text, ...), radios(name, title, {texts}, ...)
    "button": {1}, "radios": {1, 2},
    # translation/tp_str.h: a literal translated; shell/fixed_texts.cpp: the lists of side,
    # test-type, jump-type and phase names
    "translated": {0}, "translatedSense": {0}, "translatedList": {0},
    # browse_form/record_form.h: a form's own rows and captions beside its layout table's
    "addControl": {1}, "addControlBelow": {1}, "addBeside": {2},
    # registers/person_register.cpp: a row of choices under another row
    "addChoiceBelow": {2},
    # stored_tests/stored_test_browse.h: a browse's button that chooses a person
    "selectPersonButton": {0},
}

# Helpers of one file that take shown texts (file -> call -> argument positions, from 0): the
# local makers of report layouts, window rows and messages, each used only in its file.
FILE_CALLS: dict[str, dict[str, set[int]]] = {
    "src/browse_form/browse_window.cpp": {"addButton": {2}},
    "src/conversion/conversion_chain.cpp": {"showInfo": {0}},
    "src/core/shown_names.cpp": {"shown": {0}},
    "src/curve_analysis/platform_results.cpp": {"caption": {2}},
    "src/curve_windows/advanced_report_window.cpp": {"addItem": {1, 2}, "checkBox": {1}, "choice": {1}},
    "src/curve_windows/curve_window.cpp": {"addItem": {2}},
    "src/curve_windows/platform_report_window.cpp": {"addItem": {2}},
    "src/exchange/exchange_import.cpp": {"info": {0}},
    "src/field_windows/run_analysis_window_build.cpp": {"add": {2}, "named": {1}},
    "src/field_windows/shuttle_window_build.cpp": {"figureWithUnit": {2, 4}},
    "src/field_windows/sprint_window_build.cpp": {"QLabel": {0}},
    "src/field_windows/stair_window_build.cpp": {"named": {1}},
    "src/field_windows/tapping_window_build.cpp": {"button": {1}},
    "src/file_windows/data_file_import.cpp": {"label": {0}, "button": {0}},
    "src/file_windows/excel_control.cpp": {"QPushButton": {1}},
    "src/file_windows/import_groups.cpp": {"button": {0}},
    "src/file_windows/text_file_print.cpp": {"pageNumber": {1}},
    "src/file_windows/text_file_view.cpp": {"button": {0}},
    "src/jump_test/force_platform.cpp": {"setStatus": {0}},
    "src/jump_windows/jump_window_build.cpp": {"radioRow": {1}, "sensor": {1}},
    "src/jump_windows/jump_window_groups.cpp": {"add": {1}, "figure": {1}, "radioRow": {1}},
    "src/jump_windows/jump_window_lists.cpp": {"add": {2}},
    "src/link_windows/comm_monitor_window.cpp": {"QLabel": {0}, "add": {1}, "run": {0}},
    "src/link_windows/firmware_download_window.cpp": {"button": {2, 3}, "row": {0}, "tellWithValue": {0}},
    "src/link_windows/select_com_port_window.cpp": {"QLabel": {0}},
    "src/load_test/endurance_set.cpp": {"showStatus": {0}},
    "src/load_windows/load_chart.cpp": {"titled": {1, 2}},
    "src/load_windows/load_window_build.cpp": {"QLabel": {0}, "check": {1}, "checkable": {1}},
    "src/multichannel_windows/advanced_test_window.cpp": {"setInfo": {0}},
    "src/multichannel_windows/advanced_window_graphs.cpp": {"graphText": {0}},
    "src/multichannel_windows/platform_test_window.cpp": {"setInfo": {0}},
    "src/multichannel_windows/platform_window_graphs.cpp": {"graphText": {0}},
    "src/platform/help_viewer.cpp": {"tellHelp": {0}},
    "src/registers/export_file_names.cpp": {"fileName": {0}},
    "src/registers/person_register.cpp": {"addControl": {1}},
    "src/registers/sensor_form_calibration.cpp": {"button": {3}, "channels": {2}, "group": {0}, "liveValue": {2, 4}, "setValue": {2}},
    "src/registers/sensor_register.cpp": {"text": {1}},
    "src/report/report_preview.cpp": {"toolButton": {1}},
    "src/reports_field_rehab/reaction_reports.cpp": {"label": {1}, "text": {1}},
    "src/reports_field_rehab/run_report_output.cpp": {"text": {1}},
    "src/reports_field_rehab/run_report_window.cpp": {"addItem": {2}},
    "src/reports_field_rehab/shuttle_reports.cpp": {"productNameItem": {1}},
    "src/reports_field_rehab/sprint_reports.cpp": {"text": {1}},
    "src/reports_field_rehab/stair_reports.cpp": {"checkBox": {2}, "label": {1}, "productNameItem": {1}, "text": {1}},
    "src/reports_strength_jump/biofeedback.cpp": {"text": {1}},
    "src/reports_strength_jump/jump_report_window.cpp": {"addItem": {2}},
    "src/reports_strength_jump/jump_reports.cpp": {"heading": {1}, "personDateGroups": {0}, "testsLayout": {0}, "text": {1}},
    "src/reports_strength_jump/power_report_window.cpp": {"addItem": {2}, "check": {1}},
    "src/reports_strength_jump/power_reports.cpp": {"checkBox": {2}, "columnHeading": {1}, "fatigue": {3}, "label": {3}, "labelled": {1, 4, 5}, "landscapeLayout": {0}, "reportTitleBand": {0}, "text": {1}},
    "src/stored_tests/stored_rehab_reaction.cpp": {"addOption": {2}},
    "src/trials/list_actions.cpp": {"yes": {0}},
    "src/trials/trial_parking.cpp": {"tellFailure": {0}},
}

# Members of layout tables and requests that hold shown texts (designated or assigned).
SHOWN_MEMBERS = {
    "caption", "title", "text", "prompt", "tip", "header", "viewTitle", "insertTitle", "changeTitle", "deleteTitle", "locatorTip", "chooserText", "select", "insert", "change", "remove",
    "close", "statusTip", "toolTip", "message", "question", "negative", "label", "texts", "heading",
    "lineThicknessText", "angle2Text", "addressTip",
}

# Calls that translate what they are given: every literal given to them is a shown text.
TRANSLATING_CALLS = {"TranslateString", "TranslateListFormat", "TranslatePromptText", "shownText", "tr",
                     "translate", "tell", "ask", "translated", "translatedSense"}

_IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
_FIELD_LABEL = re.compile(r"^[A-Za-z0-9_]+:[A-Za-z0-9_:]+$")
_FILE_NAME = re.compile(r"(\\|/|\.(tps|htm|html|png|gif|wav|txt|db|dat|rep|xlsx|csv|pdf|ini|log|str|exe|chm|bmp|wmf)$)",
                        re.I)
_SQL = re.compile(r"^\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|PRAGMA|ALTER|BEGIN|COMMIT|ROLLBACK|WITH)\b")


# Names that read like words: a settings group, a property.
NAMES = {"Globals", "picture"}


def looks_shown(text: str) -> bool:
    """Whether a literal in a table member reads as words for a person rather than a name."""
    stripped = text.strip()
    if stripped in NAMES:
        return False
    if not stripped or not re.search(r"[A-Za-z]", stripped):
        return False
    if stripped.startswith("@") or _FIELD_LABEL.match(stripped) or _SQL.match(stripped):
        return False
    if len(stripped) == 1 or re.match(r"^%[A-Za-z]+$|^[A-Z0-9]+:$|^-", stripped) or '"_' in stripped:
        return False  # placeholders of table messages, record prefixes, file suffixes, SQL pieces
    # A unit in brackets ("Stiffness[N/m]:") is no path.
    if " " not in stripped and _FILE_NAME.search(re.sub(r"\[[^\]]*\]", "", stripped)):
        return False
    if _IDENTIFIER.match(stripped):
        if "_" in stripped:
            return False
        if re.search(r"[a-z][A-Z]", stripped) or re.search(r"[A-Za-z]\d|\d[A-Za-z]", stripped):
            return False  # CamelCase procedure names, table names (TRAIN1, Advanced1)
        if stripped.isupper() and len(stripped) >= 3 or re.match(r"^[A-Z]{2,}[a-z]+$", stripped):
            return False  # table, object and language codes (STDMachine, DEU)
    return True


def is_list_format(text: str) -> bool:
    return "~" in text and re.search(r"~[^~]*~", text) is not None and "|" in text


def list_format_titles(text: str) -> list[str]:
    return [t for t in re.findall(r"~([^~]*)~", text) if t.strip()]


def _call_argument(frame, file: str = "") -> bool:
    """Whether the walk is in an argument of a call that takes shown texts there."""
    if frame.argument in FILE_CALLS.get(file, {}).get(frame.name, set()):
        return True
    if frame.name not in SHOWN_CALLS:
        return False
    positions = SHOWN_CALLS[frame.name]
    return positions is None or frame.argument in positions


def shown(literal: Literal) -> bool:
    """Whether `literal` is a text the program shows."""
    text = literal.text
    if not text.strip() or text.strip().startswith("@"):
        return False
    frames = literal.frames
    innermost = frames[-1]
    if innermost.kind == "call":
        if innermost.name in TRANSLATING_CALLS:
            return innermost.argument in SHOWN_CALLS[innermost.name]
        # Makers and setters take names too (objectName, settings keys): only words count.
        return _call_argument(innermost, literal.file) and looks_shown(text)
    if innermost.kind == "init":
        if innermost.designator:
            return innermost.designator in SHOWN_MEMBERS and looks_shown(text)
        # A list given directly to a call that takes texts: radios(name, title, {"A", "B"}).
        if len(frames) >= 2 and frames[-2].kind == "call" and _call_argument(frames[-2], literal.file):
            return True
        # Members of a table given by position: the menu, columns, sort tabs, form entries.
        positions = FILE_POSITIONS.get(literal.file)
        if positions is not None and innermost.argument not in positions:
            return False
        return looks_shown(text)
    # A text member set by assignment, or a named constant of a file (kAir = "Air machine details").
    if innermost.kind == "block" and (literal.assigned in SHOWN_MEMBERS or re.match(r"^k[A-Z]", literal.assigned)):
        return looks_shown(text)
    return False


def scan(root: Path) -> dict[str, set[str]]:
    """text -> the files (relative to root) that use it."""
    texts: dict[str, set[str]] = {}
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        relative = path.relative_to(root)
        if relative.parts[1] in SKIPPED_FOLDERS or relative.as_posix() in SKIPPED_FILES or \
                relative.as_posix().startswith(SKIPPED_PREFIXES):
            continue
        source = path.read_text(encoding="utf-8", errors="replace")
        for literal in literals(source):
            literal.file = relative.as_posix()
            if not shown(literal):
                continue
            pieces = list_format_titles(literal.text) if is_list_format(literal.text) else [literal.text]
            for piece in pieces:
                key = po_files.source_key(piece)
                if key:
                    texts.setdefault(key, set()).add(relative.as_posix())
    return texts


# The calls that label a push button, and the argument that holds the label (a file of FILE_CALLS
# may name its own "button" with other places).
BUTTON_CALLS: dict[str, set[int]] = {"button": {1}, "QPushButton": {0}}


def button_labels(root: Path) -> set[str]:
    """The labels of the program's push buttons, without their Alt letter's "&"."""
    labels: set[str] = set()
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        for literal in literals(path.read_text(encoding="utf-8", errors="replace")):
            # The label itself, or the label given to the translation inside the maker's call.
            for frame in literal.frames[-2:]:
                if frame.kind != "call" or frame.name not in BUTTON_CALLS:
                    continue
                if frame.argument in FILE_CALLS.get(relative, {}).get(frame.name, BUTTON_CALLS[frame.name]):
                    label = literal.text.replace("&", "")
                    if looks_shown(label) and len(label) >= 3:
                        labels.add(label)
                    break
    return labels


def catalogue_text(texts: dict[str, set[str]]) -> str:
    entries = [po_files.Entry(text, "", sorted(places)) for text, places in texts.items()]
    entries.sort(key=lambda e: e.source)
    return po_files.write(entries, header="Kinovar: the texts the program shows, collected from src/ by "
                                          "tools/texts/scan_texts.py. Do not edit: run the tool.")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = Path(__file__).resolve().parent
    parser.add_argument("--root", type=Path, default=here.parent.parent)
    parser.add_argument("--output", type=Path)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    output = args.output or args.root / "lang" / "texts" / "kinovar.pot"
    fresh = catalogue_text(scan(args.root))
    if args.check:
        committed = output.read_text(encoding="utf-8") if output.exists() else ""
        if committed == fresh:
            return 0
        old = {e.source for e in po_files.read_text(committed)}
        new = {e.source for e in po_files.read_text(fresh)}
        print(f"{output} differs from a fresh scan of src/; run tools/texts/scan_texts.py")
        for text in sorted(new - old):
            print(f"  new shown text: {text!r}")
        for text in sorted(old - new):
            print(f"  no longer shown: {text!r}")
        if old == new:
            print("  (only the places where texts are used changed)")
        return 1
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(fresh, encoding="utf-8")
    print(f"{output}: {fresh.count(chr(10) + 'msgid ') } texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
