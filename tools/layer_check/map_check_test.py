#!/usr/bin/env python3
"""The map check finds what it must in a small made-up repository."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import map_check  # noqa: E402

LIBRARIES = {
    'core': 'kinovar_library(kinovar_core QT_FREE\n  SOURCES day.cpp\n  PUBLIC Qt6::Core)\n',
    'presenters': 'kinovar_library(kinovar_presenters\n  SOURCES box.cpp\n  PUBLIC kinovar_core Qt6::Widgets)\n',
    'trials': 'kinovar_library(kinovar_trials QT_FREE\n  SOURCES clock.cpp\n  PUBLIC kinovar_core\n  PRIVATE Qt6::Core)\n',
}
MAP = """# Architecture

| layer | folder (library) | what it holds |
|---|---|---|
| 1 | `src/core` (`kinovar_core`, `QT_FREE`) | dates |
| 2 | `src/presenters` (`kinovar_presenters`) | the message box |
| 3 | `src/trials` (`kinovar_trials`, `QT_FREE`) | trial lists |
"""


class MapCheck(unittest.TestCase):
    def setUp(self):
        self.fresh()

    def fresh(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        self.write('src/layers.txt', '0 pch\n1 core\n2 presenters\n3 trials\n')
        for folder, text in LIBRARIES.items():
            self.write(f'src/{folder}/CMakeLists.txt', text)
        self.write('docs/architecture.md', MAP)

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def edit(self, name, old, new):
        path = self.root / name
        self.assertIn(old, path.read_text())
        path.write_text(path.read_text().replace(old, new))

    def test_a_table_cmake_and_map_in_step_pass(self):
        self.assertEqual(map_check.check(self.root), [])

    def test_a_folder_of_headers_only_passes_with_its_row(self):
        self.edit('src/layers.txt', '3 trials\n', '3 trials\n4 units\n')
        self.write('src/units/units.h', '#pragma once\n')
        self.edit('docs/architecture.md', '| trial lists |\n', '| trial lists |\n| 4 | `src/units` (headers only) | units |\n')
        self.assertEqual(map_check.check(self.root), [])

    def test_each_disagreement_is_named(self):
        cases = [
            ('docs/architecture.md', '| 3 | `src/trials`', '| 4 | `src/trials`',
             'architecture.md:7: src/trials is in layer 3, the row says 4'),
            ('docs/architecture.md', '(`kinovar_trials`, `QT_FREE`)', '(`kinovar_trials`)',
             'architecture.md:7: src/trials is QT_FREE, the row has no `QT_FREE` mark'),
            ('docs/architecture.md', '(`kinovar_presenters`)', '(`kinovar_presenters`, `QT_FREE`)',
             'architecture.md:6: src/presenters is not QT_FREE, the row marks it `QT_FREE`'),
            ('docs/architecture.md', '| 2 | `src/presenters` (`kinovar_presenters`) | the message box |\n', '',
             'architecture.md: no row for src/presenters (layer 2)'),
            ('docs/architecture.md', '| 1 | `src/core`', '| 1 | `src/shell` (`kinovar_shell`) | x |\n| 1 | `src/core`',
             'architecture.md:5: a row for src/shell, which layers.txt does not name'),
            ('src/layers.txt', '3 trials\n', '3 trials\n4 units\n',
             'architecture.md: no row for src/units (layer 4)'),
            ('docs/architecture.md', '| 1 | `src/core`', '| 0 | `src/pch` | x |\n| 1 | `src/core`',
             'architecture.md:5: a row for src/pch, a build folder of layer 0'),
        ]
        for name, old, new, expected in cases:
            with self.subTest(expected=expected):
                self.fresh()
                self.edit(name, old, new)
                self.assertIn(expected, map_check.check(self.root))


if __name__ == '__main__':
    unittest.main()
