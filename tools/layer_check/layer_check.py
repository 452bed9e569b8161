#!/usr/bin/env python3
"""Checks that every include between the folders of src/ goes down the layer table.

src/layers.txt gives each folder under src/ its layer, one "<layer> <folder>" a line, from the
bottom up. A source may include a header of its own folder or of a folder of a lower layer; an
include of a folder in the same row or above, or of a folder the table does not name, is an
error, and so is a folder of sources the table leaves out or a table whose layers go down.

Usage: layer_check.py --source <src folder>
"""
import argparse
import pathlib
import re
import sys

LINE = re.compile(r'^(\d+)\s+([a-z_0-9]+)$')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/')
SOURCES = ('.h', '.cpp')


def read_layers(table):
    """The folders with their layers, and the table's own problems."""
    layers, problems, last = {}, [], 0
    for number, text in enumerate(table.read_text().splitlines(), 1):
        text = text.strip()
        if not text or text.startswith('#'):
            continue
        match = LINE.match(text)
        if not match:
            problems.append(f'{table}:{number}: not "<layer> <folder>": {text}')
            continue
        layer, folder = int(match.group(1)), match.group(2)
        if folder in layers:
            problems.append(f'{table}:{number}: {folder} is named twice')
        if layer < last:
            problems.append(f'{table}:{number}: {folder} (layer {layer}) comes after layer {last}')
        last = max(last, layer)
        layers[folder] = layer
    return layers, problems


def check(source):
    """Every problem of the tree under `source`, one line each."""
    layers, problems = read_layers(source / 'layers.txt')
    for folder in sorted(p for p in source.iterdir() if p.is_dir()):
        files = sorted(f for f in folder.rglob('*') if f.suffix in SOURCES)
        if not files:
            continue
        if folder.name not in layers:
            problems.append(f'{folder}: a folder of sources without a layer in layers.txt')
            continue
        own = layers[folder.name]
        for path in files:
            for number, text in enumerate(path.read_text(errors='replace').splitlines(), 1):
                match = INCLUDE.match(text)
                if not match or match.group(1) == folder.name:
                    continue
                used = match.group(1)
                where = f'{path.relative_to(source)}:{number}'
                if used not in layers:
                    if (source / used).is_dir():
                        problems.append(f'{where}: includes {used}/, which has no layer in layers.txt')
                elif layers[used] == own:
                    problems.append(f'{where}: {folder.name} includes {used}/ of its own layer {own}')
                elif layers[used] > own:
                    problems.append(f'{where}: {folder.name} (layer {own}) includes {used}/ of layer {layers[used]} above it')
    return problems


def report(problems):
    """Prints the problems, one a line; the exit status: 1 when there are any."""
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--source', required=True, type=pathlib.Path)
    return report(check(parser.parse_args().source))


if __name__ == '__main__':
    sys.exit(main())
