#!/usr/bin/env python3
"""The number box check finds a Qt box of its own on a small made-up src/ folder."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import number_box_check  # noqa: E402
from made_up_tree import MadeUpTree  # noqa: E402

# The kit's boxes, and Qt box classes named only for a signal or a cast.
CLEAN = '''#include "widgets/number_box.h"
// new QDoubleSpinBox in a comment is no code, nor is
/* a QDoubleSpinBox in a block comment,
   nor QInputDialog::getDouble */
void build(QWidget* parent) {
  auto* load = makeNumberBox(parent, 1);
  auto* page = new WholeNumberBox;
  connect(page, &QSpinBox::valueChanged, parent, [](int) {});
  if (qobject_cast<QAbstractSpinBox*>(parent)) return;
  const QString said = "new QDoubleSpinBox(p) in a text";
}
'''


class NumberBoxCheck(MadeUpTree):
    def setUp(self):
        super().setUp()
        self.code('widgets/number_box.h', 'class NumberBox : public QDoubleSpinBox {};\n'
                                          'class WholeNumberBox : public QSpinBox {};\n')
        self.code('windows/clean.cpp', CLEAN)

    def problems(self):
        return number_box_check.problems_in(self.src)

    def test_the_kits_boxes_and_qt_classes_named_for_a_signal_pass(self):
        self.assertEqual(self.problems(), [])

    def test_whole_number_patterns_the_form_entries_own_road_and_allowed_uses_pass(self):
        self.code('windows/whole.cpp', 'void a(QLineEdit* e) {\n'
                  '  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));\n}\n')
        self.code('browse_form/form_entries.cpp',
                  'QValidator* v(QObject* p) { return new QRegularExpressionValidator(QRegularExpression(typedNumberPattern()), p); }\n')
        self.code('file_windows/text_file_view.cpp', 'int line = QInputDialog::getInt(this, t, l, 1, 1, INT_MAX, 1, &ok);\n')
        self.assertEqual(self.problems(), [])

    def test_each_box_of_its_own_is_named_with_its_line_under_the_source_folder(self):
        box = 'a Qt spin box where a NumberBox belongs'
        cases = [
            ('void a(QWidget* p) {\n  auto* b = new QDoubleSpinBox(p);\n}\n', 2, box, 'auto* b = new QDoubleSpinBox(p);'),
            ('void a(QDoubleSpinBox* b);\n', 1, box, 'void a(QDoubleSpinBox* b);'),
            ('void a() { auto b = new QSpinBox; }\n', 1, box, 'void a() { auto b = new QSpinBox; }'),
            ('void a() { auto b = std::make_unique<QSpinBox>(); }\n', 1, box,
             'void a() { auto b = std::make_unique<QSpinBox>(); }'),
            ('class B3 : public QSpinBox {};\n', 1, 'a class of its own derived from a Qt spin box',
             'class B3 : public QSpinBox {};'),
            ('class B5 : public QAbstractSpinBox {\n};\n', 1, 'a class of its own derived from a Qt spin box',
             'class B5 : public QAbstractSpinBox {'),
            ('double a(QWidget* p) {\n  return QInputDialog::getDouble(p, t, l, 0, 0, 10, 2);\n}\n', 2,
             'a Qt double box inside a dialog', 'return QInputDialog::getDouble(p, t, l, 0, 0, 10, 2);'),
            ('void a(QLineEdit* e) { e->setValidator(new QDoubleValidator(0, 10, 2, e)); }\n', 1,
             'a Qt double validator where a NumberBox or a form entry belongs',
             'void a(QLineEdit* e) { e->setValidator(new QDoubleValidator(0, 10, 2, e)); }'),
            ('int a(QWidget* p) {\n  return QInputDialog::getInt(p, t, l, 0, 0, 10);\n}\n', 2,
             'a Qt whole-number box inside a dialog', 'return QInputDialog::getInt(p, t, l, 0, 0, 10);'),
        ]
        decimal = 'a decimal pattern on an entry of its own where a NumberBox or a form entry belongs'
        for pattern in ('QStringLiteral("[0-9]+\\\\.[0-9]{0,2}")', 'QStringLiteral("[0-9]*[.,]?[0-9]*")',
                        'R"([0-9]+\\.[0-9]*)"', 'typedNumberPattern()'):
            shown = f'e->setValidator(new QRegularExpressionValidator(QRegularExpression({pattern}), e));'
            cases.append((f'void a(QLineEdit* e) {{\n  {shown}\n}}\n', 2, decimal, shown))
        for text, line, why, shown in cases:
            with self.subTest(shown=shown):
                self.code('windows/box.cpp', text)
                self.assertEqual(self.problems(), [f'windows/box.cpp:{line}: {why}: {shown}'])


if __name__ == '__main__':
    unittest.main()
