#!/usr/bin/env python3
"""Checks that the layer table, the QT_FREE flags and the map's table of folders agree.

- src/layers.txt gives each folder its layer (layer_check.py reads it). Layer 0 holds the build's
  own folders (the precompiled headers), which the map names beside its table.
- Each folder's CMakeLists.txt declares its libraries with kinovar_library(<name> [QT_FREE] ...);
  a folder of headers only declares none.
- docs/architecture.md holds the map's table of folders, one row a folder:
  | <layer> | `src/<folder>` (`<library>`, `QT_FREE`) | what it holds |
  Every folder of the layer table above layer 0, with a library or of headers only, has its row
  there, with its layer and with the `QT_FREE` mark exactly when one of its libraries is QT_FREE;
  no row names a folder the table lacks.

What a QT_FREE library or test program links is not read here: the configure walks the real link
graph (kinovar_check_qt_free_links in cmake/KinovarTargets.cmake) and stops on any road to Qt
Widgets.

Usage: map_check.py --root <repository>
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from layer_check import read_layers, report  # noqa: E402

LIBRARY = re.compile(r'kinovar_library\(\s*([A-Za-z0-9_]+)([^)]*)\)', re.S)
ROW = re.compile(r'^\|\s*(\d+)\s*\|\s*`src/([a-z_0-9]+)`([^|]*)\|')


def qt_free_folders(source, folders):
    """The folders whose CMakeLists.txt declares a QT_FREE library."""
    marked = set()
    for folder in folders:
        cmake = source / folder / 'CMakeLists.txt'
        if not cmake.exists():
            continue
        for match in LIBRARY.finditer(cmake.read_text()):
            if re.search(r'\bQT_FREE\b', match.group(2)):
                marked.add(folder)
    return marked


def read_rows(page):
    """{folder: (layer, qt_free mark, line number)} of the map's table of folders."""
    rows = {}
    for number, text in enumerate(page.read_text().splitlines(), 1):
        match = ROW.match(text)
        if match:
            rows[match.group(2)] = (int(match.group(1)), '`QT_FREE`' in match.group(3), number)
    return rows


def check(root):
    """Every disagreement, one line each."""
    source, page = root / 'src', root / 'docs' / 'architecture.md'
    layers, problems = read_layers(source / 'layers.txt')
    qt_free = qt_free_folders(source, layers)
    rows = read_rows(page)
    for folder, layer in layers.items():
        if layer == 0:
            continue
        if folder not in rows:
            problems.append(f'{page.name}: no row for src/{folder} (layer {layer})')
            continue
        row_layer, marked, number = rows[folder]
        if row_layer != layer:
            problems.append(f'{page.name}:{number}: src/{folder} is in layer {layer}, the row says {row_layer}')
        if marked != (folder in qt_free):
            problems.append(f'{page.name}:{number}: src/{folder} ' +
                            ('is QT_FREE, the row has no `QT_FREE` mark' if folder in qt_free else
                             'is not QT_FREE, the row marks it `QT_FREE`'))
    for folder, (_, _, number) in sorted(rows.items()):
        if folder not in layers:
            problems.append(f'{page.name}:{number}: a row for src/{folder}, which layers.txt does not name')
        elif layers[folder] == 0:
            problems.append(f'{page.name}:{number}: a row for src/{folder}, a build folder of layer 0')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True, type=pathlib.Path)
    return report(check(parser.parse_args().root))


if __name__ == '__main__':
    sys.exit(main())
