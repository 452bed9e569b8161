#!/usr/bin/env python3
"""The layer check finds what it must on a small made-up src/ folder."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import layer_check  # noqa: E402
from made_up_tree import MadeUpTree  # noqa: E402

TABLE = '# bottom up\n1 core\n2 link\n2 numeric\n3 trials\n'


class LayerCheck(MadeUpTree):
    def setUp(self):
        super().setUp()
        (self.src / 'layers.txt').write_text(TABLE)
        self.code('core/day.h', '#pragma once\n')
        self.code('link/frames.h', '#include "core/day.h"\n#include "link/frames_detail.h"\n')
        self.code('trials/clock.cpp', '#include "link/frames.h"\n#include <vector>\n#include "gtest/gtest.h"\n')

    def problems(self):
        return layer_check.check(self.src)

    def test_includes_down_the_table_and_within_a_folder_pass(self):
        self.assertEqual(self.problems(), [])

    def test_an_include_up_or_within_its_row_is_named_with_its_line(self):
        cases = [('core/day.cpp', '\n#include "trials/clock.h"\n',
                  'core/day.cpp:2: core (layer 1) includes trials/ of layer 3 above it'),
                 ('link/port.cpp', '#include "numeric/fit.h"\n', 'link/port.cpp:1: link includes numeric/ of its own layer 2')]
        for name, text, expected in cases:
            with self.subTest(name=name):
                self.code(name, text)
                self.assertEqual(self.problems(), [expected])
                (self.src / name).unlink()

    def test_a_folder_of_sources_without_a_layer_is_named(self):
        self.code('shell/glo.h', '#pragma once\n')
        self.assertIn(f'{self.src / "shell"}: a folder of sources without a layer in layers.txt', self.problems())

    def test_an_include_of_a_folder_without_a_layer_is_named(self):
        self.code('shell/glo.h', '#pragma once\n')
        self.code('trials/save.cpp', '#include "shell/glo.h"\n')
        self.assertIn('trials/save.cpp:1: includes shell/, which has no layer in layers.txt', self.problems())

    def test_a_table_whose_layers_go_down_or_name_a_folder_twice_is_refused(self):
        (self.src / 'layers.txt').write_text('1 core\n3 trials\n2 link\n2 numeric\n2 link\nlink 4\n')
        problems = '\n'.join(self.problems())
        self.assertIn('link (layer 2) comes after layer 3', problems)
        self.assertIn('link is named twice', problems)
        self.assertIn('not "<layer> <folder>": link 4', problems)


if __name__ == '__main__':
    unittest.main()
