#!/usr/bin/env python3
"""The help check finds what it must on small made-up folders."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import help_check  # noqa: E402

PAGE = '<html><head><title>{title}</title><link rel="stylesheet" href="help.css"></head><body>{body}</body></html>'


class HelpCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        root = pathlib.Path(self.folder.name)
        self.src, self.help = root / 'src', root / 'help'
        self.src.mkdir()
        self.help.mkdir()
        (self.help / 'help.css').write_text('body { margin: 1em; }')
        self.page('toc.htm', 'Contents', '<a href="1070.htm">Browse</a> <a href="index.htm">Index</a>')
        self.page('index.htm', 'Index', '<a href="1070.htm">Browse</a> <a href="toc.htm">Contents</a>')
        self.page('1070.htm', 'Browse', '<a href="toc.htm#top">Contents</a>')
        self.code('window.cpp', 'const auto topic = QStringLiteral("1070.htm");\n')

    def tearDown(self):
        self.folder.cleanup()

    def page(self, name, title, body):
        (self.help / name).write_text(PAGE.format(title=title, body=body))

    def code(self, name, text):
        (self.src / name).write_text(text)

    def problems(self):
        return help_check.check(self.src, self.help)

    def test_a_sound_folder_passes(self):
        self.assertEqual(self.problems(), [])

    def test_topics_in_comments_and_of_the_plug_in_name_no_page(self):
        self.code('test_window.h', '// "1084.htm"\n/* s("1099.htm") */\nauto page = QStringLiteral("livehelp%1.htm");\n'
                  'auto text = "// not a comment"; auto p = "1070.htm";\n')
        self.assertEqual(self.problems(), [])

    def test_a_topic_without_its_page_is_named_with_its_place(self):
        self.code('jump.cpp', 'int a;\nauto t = QStringLiteral("ASCII_VIEW.htm");\n')
        problems = self.problems()
        self.assertEqual(len(problems), 1)
        self.assertIn('ascii_view.htm', problems[0])
        self.assertIn('jump.cpp:2', problems[0])

    def test_pages_faults_are_each_told(self):
        cases = [
            ('1071.htm', 'Form', '<a href="toc.htm">Contents</a>', ['not reachable from toc.htm', 'not listed in index.htm']),
            ('1072.htm', '', '', ['has no title']),
            ('1073.htm', 'Script', '<script>alert(1)</script>', ['holds a script']),
            ('1074.htm', 'Broken', '<a href="1999.htm">gone</a>', ['does not resolve']),
            ('1075.htm', 'Web', '<a href="http://example.com/">web</a>', ['links outside']),
            ('Upper.htm', 'Case', '', ['lower case']),
        ]
        for name, title, body, expected in cases:
            with self.subTest(name):
                self.page(name, title, body)
                problems = [p for p in self.problems() if p.startswith(name)]
                for text in expected:
                    self.assertTrue(any(text in p for p in problems), f'{text!r} not in {problems}')
                (self.help / name).unlink()


if __name__ == '__main__':
    unittest.main()
