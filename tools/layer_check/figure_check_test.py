#!/usr/bin/env python3
"""The figure check finds a second road for a figure on a small made-up src/ folder."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import figure_check  # noqa: E402
from made_up_tree import MadeUpTree  # noqa: E402

HEADER = '#pragma once\nstruct Lift {\n  float load = 0;\n  int trialNo = 0;\n  double power() const;\n};\n'
# Figures through the pictures, and numbers that are no floating value.
CLEAN = '''#include "lists/lift.h"
QString row(const Lift& lift, int count, const QString& name, QDate day, const std::vector<double>& values) {
  // QString::number(lift.load, 'f', 1) in a comment is no code.
  const QString said = "QString::number(load, 'f', 1) in a text";
  return shownFigure(lift.load, 1) + QString::number(lift.trialNo) + QString::number(count) +
         QStringLiteral("%1 %2").arg(name).arg(values.size()) + QString::number(qRound(lift.power())) +
         QLocale().toString(day, QLocale::ShortFormat) + QString::number(std::lround(lift.load * 10.0)) + said;
}
'''


class FigureCheck(MadeUpTree):
    def setUp(self):
        super().setUp()
        self.exceptions = self.root / 'exceptions.txt'
        self.code('lists/lift.h', HEADER)
        self.code('lists/lift.cpp', CLEAN)

    def problems(self):
        return figure_check.check(self.src, self.exceptions)

    def test_figures_through_the_pictures_and_whole_numbers_pass(self):
        self.assertEqual(self.problems(), [])

    def test_each_second_road_is_named_with_its_line(self):
        cases = [
            ('QString a(const Lift& l) {\n  return QString::number(l.load, \'f\', 1);\n}\n', 2,
             "QString::number(l.load, 'f', 1)"),
            ('QString a(const Lift& l) { return QString::number(l.load); }\n', 1, 'QString::number(l.load)'),
            ('QString a(const Lift& l) { return QString::number(l.power()); }\n', 1, 'QString::number(l.power())'),
            ('QString a(int n) { return QString::number(n / 2.0); }\n', 1, 'QString::number(n / 2.0)'),
            ('QString a(float f) { return QString::number(double(f)); }\n', 1, 'QString::number(double(f))'),
            ('QString a(const Record& r) {\n  return QString::number(r.get<float>(u"T:X"));\n}\n', 2,
             'QString::number(r.get<float>(u"T:X"))'),
            ('QString a(double v) { return QStringLiteral("%1 W").arg(v, 0, \'f\', 1); }\n', 1,
             "arg(v, 0, 'f', 1)"),
            ('QString a(const Lift& l) { return QStringLiteral("%1").arg(l.load); }\n', 1, 'arg(l.load)'),
            ('QString a(double v) { return QLocale().toString(v, \'f\', 2); }\n', 1, "toString(v, 'f', 2)"),
            ('std::string a(double weight) { return std::to_string(weight); }\n', 1, 'std::to_string(weight)'),
            ('void a(char* b, double v) { snprintf(b, 9, "%6.2f", v); }\n', 1, 'snprintf(b, 9, "%6.2f", v)'),
            ('void a(std::ostream& o, double v) { o << std::fixed << v; }\n', 1, 'std::fixed'),
            ('void a(char* b, float v) { std::to_chars(b, b + 9, v); }\n', 1, 'std::to_chars(b, b + 9, v)'),
            # A name declared auto from a double, a variant turned into text, a text stream, a locale
            # under a name of its own, a chart axis's printf format.
            ('QString a(const QString& t) {\n  const auto v = t.toDouble() * 2;\n  return QString::number(v);\n}\n', 3,
             'QString::number(v)'),
            ('QString a(double w2) { return QVariant(w2).toString(); }\n', 1, 'QVariant(w2).toString()'),
            ('void a(QString* s, double w3) { QTextStream(s) << "x " << w3; }\n', 1, '<< w3'),
            ('void a(QString* s, const Lift& l) {\n  QTextStream out(s);\n  out << l.trialNo << l.load;\n}\n', 3,
             '<< l.load'),
            ('QString a(double w5) {\n  const QLocale here;\n  return here.toString(w5);\n}\n', 3, 'toString(w5)'),
            ('void a(QValueAxis* axis) { axis->setLabelFormat("%.1f"); }\n', 1, 'setLabelFormat("%.1f")'),
        ]
        for text, line, call in cases:
            with self.subTest(call=call):
                self.code('windows/shown.cpp', text)
                self.assertEqual(self.problems(),
                                 [f'windows/shown.cpp:{line}: a floating value formatted outside the pictures of core/: '
                                  f'{call}'])

    def test_a_real_widened_before_its_picture_is_named_and_a_whole_number_is_not(self):
        self.code('windows/times.cpp', 'QString a(float time, int day) {\n'
                                       '  return formatPicture(u"@D6", double(day)) + shownFigure(time, 3) +\n'
                                       '         formatPicture(u"@n_8`3", double(time));\n}\n')
        self.assertEqual(self.problems(), ['windows/times.cpp:3: a 4-byte real widened to a double before its '
                                           'picture: formatPicture(u"@n_8`3", double(time))'])

    def test_a_real_widened_in_a_variant_is_named_and_a_whole_number_or_a_double_is_not(self):
        # A list column reads a Float variant as the decimal it was stored for; widened to a double
        # first, it rounds the real's binary value (0.1125 kept as 0.112499997 shows 0.112).
        widened = 'a 4-byte real widened to a double in a QVariant, which a list rounds as a double'
        cases = [
            ('QVariant a(const Lift& l) { return QVariant(double(l.load)); }\n', 'QVariant(double(l.load))'),
            ('QVariant a(const Lift& l) { return QVariant::fromValue(double(l.load)); }\n',
             'QVariant::fromValue(double(l.load))'),
            ('QVariant a(const Lift& l) { return QVariant(static_cast<double>(l.load)); }\n',
             'QVariant(static_cast<double>(l.load))'),
            ('QVariant a(const Lift& l) { return QVariant::fromValue<double>(l.load); }\n',
             'QVariant::fromValue<double>(l.load)'),
            ('QString a(float w6) { return shownPicture(u"@n7.3", QVariant(double(w6)).toDouble()); }\n',
             'QVariant(double(w6))'),
        ]
        for text, call in cases:
            with self.subTest(call=call):
                self.code('windows/list.cpp', text)
                self.assertEqual(self.problems(), [f'windows/list.cpp:1: {widened}: {call}'])
        self.code('windows/list.cpp', 'QVariant a(const Lift& l, double mean) {\n'
                                      '  return QVariant(double(l.trialNo)) + QVariant(l.load) + QVariant(mean);\n}\n')
        self.assertEqual(self.problems(), [])

    def test_a_name_counts_as_its_declaration_above_the_call(self):
        # "value" is a double in one function and a whole number in the next: only the first is a
        # figure. A name the sources declare both ways elsewhere is not taken for a floating one.
        self.code('windows/both.cpp', 'QString a(double value) { return QString::number(value); }\n'
                                      'QString b(int value) { return QString::number(value); }\n'
                                      'QString c(const Row& r) { return QString::number(r.count); }\n')
        self.code('windows/row.h', 'struct Row { int count; };\nstruct Other { double count; };\n')
        self.assertEqual(self.problems(), ['windows/both.cpp:1: a floating value formatted outside the pictures of '
                                           'core/: QString::number(value)'])

    def test_an_exception_excuses_its_call_alone_and_a_stale_one_is_named(self):
        self.code('platform/store.cpp', 'void a(double v) { write(QString::number(v, \'g\', 15)); }\n'
                                        'void b(double v) { write(QString::number(v, \'f\', 2)); }\n')
        self.code('core/picture.cpp', 'QString p(double v) { return QString::number(v, \'f\', 2); }\n')
        self.exceptions.write_text('# why each is no figure\n'
                                   "platform/store.cpp | QString::number(v, 'g', 15) | a setting read back whole\n"
                                   'core/picture.cpp | * | the road itself\n'
                                   'lists/gone.cpp | QString::number(x) | since removed\n'
                                   'lists/lift.cpp | no reason given\n')
        problems = self.problems()
        self.assertIn(f'{self.exceptions}:5: not "<file> | <call or *> | <why>": lists/lift.cpp | no reason given',
                      problems)
        self.assertIn("platform/store.cpp:2: a floating value formatted outside the pictures of core/: "
                      "QString::number(v, 'f', 2)", problems)
        self.assertIn('exceptions.txt:4: the exception "lists/gone.cpp | QString::number(x)" matches no call any more',
                      problems)
        self.assertEqual(len(problems), 3, problems)


if __name__ == '__main__':
    unittest.main()
