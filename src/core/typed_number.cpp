#include "core/typed_number.h"

#include <QList>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/decimal_rounding.h"

namespace kinovar {

namespace {

std::atomic<DecimalSign> shownSign{DecimalSign::Point};

bool isBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009); }
bool isMinus(QChar c) { return c == u'-' || c == QChar(0x2212); }

// The typed text in pieces: runs of digits and the single marks between them.
struct Pieces {
  QList<QString> runs;  // digit runs; an empty run where a mark leads or ends the text
  QList<QChar> marks;   // marks[i] stands between runs[i] and runs[i + 1]; blanks as ' '
};

// Splits `body` (no sign) into digit runs and marks; false when a character is neither, or two
// marks meet, or a blank leads or ends the text.
bool split(QStringView body, Pieces& pieces) {
  QString run;
  bool lastWasMark = true;  // a leading mark gives an empty first run
  for (const QChar c : body) {
    if (c.isDigit() && c.unicode() < 128) {
      run += c;
      lastWasMark = false;
      continue;
    }
    const QChar mark = isBlank(c) ? QChar(u' ') : c;
    if (mark != u' ' && mark != u'.' && mark != u',') return false;
    if (lastWasMark && !pieces.marks.isEmpty()) return false;  // two marks in a row
    if (mark == u' ' && run.isEmpty()) return false;
    pieces.runs << run;
    pieces.marks << mark;
    run.clear();
    lastWasMark = true;
  }
  if (!pieces.marks.isEmpty() && pieces.marks.back() == u' ' && run.isEmpty()) return false;
  pieces.runs << run;
  return true;
}

// Whether runs[0..count] written with thousands separators between them are well grouped:
// the first of one to three digits, not a lone leading zero before a group, each later of three.
bool wellGrouped(const QList<QString>& runs, qsizetype count) {
  if (count == 0) return true;
  if (runs[0].isEmpty() || runs[0].size() > 3 || runs[0].startsWith(u'0')) return false;
  for (qsizetype i = 1; i <= count; ++i)
    if (runs[i].size() != 3) return false;
  return true;
}

// The digits' value; infinite where they are too many for a double (311 nines).
double valueOf(const QString& whole, const QString& fraction) {
  const QString text = (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + fraction + u'0';
  return text.toDouble();
}

}  // namespace

void setFieldDecimalSign(DecimalSign sign) { shownSign = sign; }
DecimalSign fieldDecimalSign() { return shownSign; }
QChar decimalChar(DecimalSign sign) { return sign == DecimalSign::Comma ? QChar(u',') : QChar(u'.'); }

NumberReading readTypedNumber(QStringView typed, DecimalSign sign) {
  NumberReading reading;
  QStringView text = typed.trimmed();
  while (!text.isEmpty() && isBlank(text.front())) text = text.mid(1);
  while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
  if (text.isEmpty()) return reading;
  reading.kind = NumberReading::Kind::NotANumber;

  bool negative = false;
  if (isMinus(text.front()) || text.front() == u'+') {
    negative = isMinus(text.front());
    text = text.mid(1).trimmed();
  } else if (isMinus(text.back())) {
    negative = true;
    text = text.chopped(1).trimmed();
  }
  Pieces pieces;
  if (text.isEmpty() || !split(text, pieces)) return reading;
  bool anyDigit = false;
  for (const QString& run : pieces.runs) anyDigit = anyDigit || !run.isEmpty();
  if (!anyDigit) return reading;

  // Where the decimal sign stands (an index into marks), if any.
  qsizetype decimalAt = -1;
  qsizetype points = 0, commas = 0, lastSign = -1;
  for (qsizetype i = 0; i < pieces.marks.size(); ++i) {
    if (pieces.marks[i] == u'.') ++points;
    if (pieces.marks[i] == u',') ++commas;
    if (pieces.marks[i] != u' ') lastSign = i;
  }
  bool ambiguous = false;
  if (points > 0 && commas > 0) {
    // The last sign is the decimal one, written once; the other groups.
    if ((pieces.marks[lastSign] == u'.' ? points : commas) != 1) return reading;
    decimalAt = lastSign;
  } else if (points + commas == 1) {
    decimalAt = lastSign;
    const bool languageSign = pieces.marks[lastSign] == decimalChar(sign);
    // A lone other sign before three last digits could group thousands as well.
    ambiguous = !languageSign && lastSign == pieces.marks.size() - 1 && wellGrouped(pieces.runs, lastSign + 1);
  }
  // Every mark before the decimal sign (or every mark, without one) groups thousands, and the
  // digits after the decimal sign are one run.
  const qsizetype groupMarks = decimalAt < 0 ? pieces.marks.size() : decimalAt;
  if (decimalAt >= 0 && decimalAt != pieces.marks.size() - 1) return reading;
  if (groupMarks > 0 && !wellGrouped(pieces.runs, groupMarks)) return reading;

  QString whole;
  for (qsizetype i = 0; i <= groupMarks; ++i) whole += pieces.runs[i];
  const QString fraction = decimalAt < 0 ? QString() : pieces.runs.back();
  const double factor = negative ? -1.0 : 1.0;
  const double value = valueOf(whole, fraction);
  const double grouped = ambiguous ? valueOf(whole + fraction, QString()) : 0.0;
  // Digits no double can hold are no number a field could take.
  if (!std::isfinite(value) || !std::isfinite(grouped)) return reading;
  reading.value = factor * value;
  if (decimalAt >= 0) reading.decimalRead = pieces.marks[decimalAt];
  if (ambiguous) {
    reading.kind = NumberReading::Kind::Ambiguous;
    reading.grouped = factor * grouped;
    return reading;
  }
  reading.kind = NumberReading::Kind::Number;
  return reading;
}

QString typedNumberPattern() {
  return QStringLiteral("[-+\\x{2212}]?[0-9.,\\x{0020}\\x{00a0}\\x{202f}\\x{2009}]*[-\\x{2212}]?");
}

QString fieldNumberText(double value, int decimals, DecimalSign sign) {
  if (!std::isfinite(value)) return {};
  decimals = std::max(decimals, 0);
  // Rounded as the pictures round, so that 1.005 shows the way a person reads it.
  const double rounded = roundedToPlaces(value, decimals);
  QString text = QString::number(std::fabs(rounded), 'f', decimals);
  if (sign == DecimalSign::Comma) text.replace(u'.', u',');
  return rounded < 0 ? u'-' + text : text;
}

}  // namespace kinovar
