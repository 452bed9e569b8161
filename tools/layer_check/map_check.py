#!/usr/bin/env python3
"""Checks that the layer table, the QT_FREE libraries and the map's table of folders agree.

- src/layers.txt gives each folder its layer (layer_check.py reads it).
- Each folder's CMakeLists.txt declares its libraries with kinovar_library(<name> [QT_FREE] ...).
  A QT_FREE library may link, directly or through libraries of ours, neither Qt6::Widgets nor a
  library of ours that is not QT_FREE (the configure stops on the same road; this says it without
  a build folder).
- docs/architecture.md holds the map's table of folders, one row a folder:
  | <layer> | `src/<folder>` (`<library>`, `QT_FREE`) | what it holds |
  Every folder of the layer table that builds a library has its row there, with its layer and with
  the `QT_FREE` mark when one of its libraries is QT_FREE; no row names a folder the table lacks.

Usage: map_check.py --root <repository>
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from layer_check import read_layers, report  # noqa: E402

LIBRARY = re.compile(r'kinovar_library\(\s*([A-Za-z0-9_]+)([^)]*)\)', re.S)
LINK_WORD = re.compile(r'[A-Za-z0-9_:]+')
ROW = re.compile(r'^\|\s*(\d+)\s*\|\s*`src/([a-z_0-9]+)`([^|]*)\|')
WIDGETS = 'Qt6::Widgets'


def read_libraries(source, folders):
    """{library: (folder, qt_free, [linked names])} of the folders' CMakeLists.txt."""
    libraries = {}
    for folder in folders:
        cmake = source / folder / 'CMakeLists.txt'
        if not cmake.exists():
            continue
        for match in LIBRARY.finditer(cmake.read_text()):
            name, arguments = match.group(1), match.group(2)
            words = LINK_WORD.findall(arguments)
            qt_free = 'QT_FREE' in words
            linked = []
            if 'PUBLIC' in words or 'PRIVATE' in words:
                first = min(words.index(k) for k in ('PUBLIC', 'PRIVATE') if k in words)
                linked = [w for w in words[first:] if w not in ('PUBLIC', 'PRIVATE')]
            libraries[name] = (folder, qt_free, linked)
    return libraries


def widget_road(library, libraries):
    """The road from `library` to Qt Widgets through our libraries, or None."""
    roads = {library: [library]}
    queue = [library]
    while queue:
        current = queue.pop(0)
        for item in libraries[current][2]:
            if item in roads:
                continue
            road = roads[current] + [item]
            if item == WIDGETS or (item in libraries and not libraries[item][1]):
                return road
            if item in libraries:
                roads[item] = road
                queue.append(item)
    return None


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
    libraries = read_libraries(source, layers)
    for name, (folder, qt_free, _) in sorted(libraries.items()):
        if not qt_free:
            continue
        road = widget_road(name, libraries)
        if road:
            problems.append(f'src/{folder}/CMakeLists.txt: {name} is QT_FREE but links Qt Widgets: ' + ' -> '.join(road))
    rows = read_rows(page)
    built = {folder for folder, _, _ in libraries.values()}
    for folder, layer in layers.items():
        if folder not in built:
            continue
        if folder not in rows:
            problems.append(f'{page.name}: no row for src/{folder} (layer {layer})')
            continue
        row_layer, marked, number = rows[folder]
        if row_layer != layer:
            problems.append(f'{page.name}:{number}: src/{folder} is in layer {layer}, the row says {row_layer}')
        qt_free = any(free for f, free, _ in libraries.values() if f == folder)
        if marked != qt_free:
            problems.append(f'{page.name}:{number}: src/{folder} ' +
                            ('is QT_FREE, the row has no `QT_FREE` mark' if qt_free else
                             'is not QT_FREE, the row marks it `QT_FREE`'))
    for folder, (_, _, number) in sorted(rows.items()):
        if folder not in layers:
            problems.append(f'{page.name}:{number}: a row for src/{folder}, which layers.txt does not name')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', required=True, type=pathlib.Path)
    return report(check(parser.parse_args().root))


if __name__ == '__main__':
    sys.exit(main())
