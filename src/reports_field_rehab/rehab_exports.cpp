#include "reports_field_rehab/rehab_exports.h"

#include <QStringList>
#include <cmath>

#include "core/decimal_rounding.h"
#include "core/picture.h"
#include "core/work_progress.h"
#include "exchange/exchange_kind.h"
#include "file_windows/exchange_export.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "lists/drop_lists.h"
#include "multichannel_test/rehab_choices.h"
#include "platform/shown_text.h"
#include "reports_field_rehab/rehab_report_rows.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_run.h"
#include "tables/catalogue/catalogue.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using namespace Qt::StringLiterals;
using tables::Record;
using tables::TableAccess;
using multichannel_test::RehabType;
using multichannel_test::RehabVariant;

namespace {

constexpr int kResultTexts = 6;  // RESULTTEXT and RESULTDATA 1-3 eccentric, 4-6 concentric
const QString kNotAvailable = QStringLiteral("n/a");

QString clip(const QString& text) { return file_windows::clipped(text); }

// A RehabRep number text ("n/a" and other words are 0), as it reads: "-61.39" is -61.39.
double numberOf(const QString& text) {
  bool ok = false;
  const double value = clip(text).trimmed().replace(u',', u'.').toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0.0;
}

// A number written as text (the curve export's cells are all texts), rounded to `decimals`.
QString textNumber(double value, int decimals) {
  return QString::number(spreadsheet::roundedTo(value, std::pow(10.0, -decimals)), 'f', decimals);
}

// Reads every RehabRep record in the given order (stored order without a key), each a step of
// the export.
template <typename Each>
void forEachRehabRep(const char16_t* key, Each each) {
  TableAccess& rep = TableAccess::of(u"RehabRep");
  if (!rep.open()) return;
  WorkSteps steps(rep.records());
  rep.scanInOrder(key ? rep.key(key) : nullptr, 0, [&](Record& r) {
    if (!steps.next()) return false;
    each(rep, r);
    return true;
  });
  rep.close();
}

QString resultText(const TableAccess& rep, const Record& r, int i) {
  return clip(r.text(rep.field(u"REHREP:RESULTTEXT"), i));
}

// The result labels of the last RehabRep record (every row of one build shares them); none when
// the build is empty. One read, not a step of the export.
QStringList lastResultTexts() {
  QStringList results;
  TableAccess& rep = TableAccess::of(u"RehabRep");
  if (!rep.open()) return results;
  if (rep.last(nullptr))
    for (int i = 0; i < kResultTexts; ++i) results << resultText(rep, rep.record(), i);
  rep.close();
  return results;
}

// Before a column of the eccentric or the concentric phase: the phase named as the printout heads
// its block, so the workbook, the text file and the printout call each phase one thing.
QString eccentricPrefix() { return u'(' + translated("Eccentric") + u") "_s; }
QString concentricPrefix() { return u'(' + translated("Concentric") + u") "_s; }

QString conditionText(int32_t testType, int32_t subType) {
  if (testType == int32_t(RehabType::Isometric)) return u"Isometric"_s;
  if (subType == int32_t(RehabVariant::Concentric)) return u"Con"_s;
  if (subType == int32_t(RehabVariant::EccentricConcentric)) return u"Ecc-Con"_s;
  return {};
}

// One test's sheet: label rows 1-10, samples from row 11.
void writeCurveSheet(spreadsheet::EasyExcel& excel, const TableAccess& rehab, const Record& r) {
  const auto number = [&](const char16_t* label) { return r.number(rehab.field(label)); };
  const auto testType = int32_t(number(u"REH1:TESTTYPE"));
  const double externalLoad = rehabShownLoad(testType, float(number(u"REH1:EXTERNALLOAD")), glo().loadUnit);
  const auto date = int32_t(number(u"REH1:DATE"));
  const auto time = int32_t(number(u"REH1:TIME"));
  const QString person = [&] {
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    QString name;
    if (!persons.open()) return name;
    persons.record().clear();
    persons.record().set(u"ATH:ATHID", int32_t(number(u"REH1:SUBJECTIDCODE")));
    if (persons.fetch(persons.key(u"ATH:AthIdCodeKey"))) name = clip(persons.record().text(persons.field(u"ATH:ATHNAME")));
    persons.close();
    return name;
  }();
  const std::pair<QString, QString> labels[] = {
      {translated("Name"), person},
      {translated("Exercise"), clip(dropLists().exercise)},
      {translated("Condition"),
       TranslateString(conditionText(testType, int32_t(number(u"REH1:SUBTYPE"))))},
      {translated("Description"), clip(r.text(rehab.field(u"REH1:TESTDESCR")))},
      {translated("Date"), clip(formatPicture(u"@D17", date))},
      {translatedSense("time of day|Time"), clip(formatPicture(u"@T7", time))},
      {translated("Side"), SideNames(int(number(u"REH1:SIDE")))},
      {translated("Body weight"), textNumber(number(u"REH1:BODYWEIGHT"), 1)},
      {translated("External Load") + u' ' + glo().loadUnitText, textNumber(externalLoad, 1)},
  };
  int row = 1;
  for (const auto& [label, value] : labels) {
    excel.WRITE(row, 1, label);
    excel.WRITE(row, 2, value);
    ++row;
  }
  excel.WRITE(10, 1, translated("Time"));
  const bool dynamic = testType == int32_t(RehabType::Dynamic);
  const bool isometric = testType == int32_t(RehabType::Isometric);
  if (dynamic) {
    excel.WRITE(10, 2, translated("Displacement"));
    excel.WRITE(10, 3, translated("Power"));
  } else if (isometric) {
    excel.WRITE(10, 2, translated("Force"));
  } else {
    return;  // a test of no known type: its labels and "Time" only
  }
  const tables::FieldDef* data = rehab.field(u"REH1:DATA");
  const int samples = std::min(int(number(u"REH1:SAMPLES")), data->dim1);
  for (int i = 0; i < samples; ++i) {
    const int at = 11 + i;
    excel.WRITE(at, 1, textNumber(i * 0.01, 2));
    if (dynamic) {
      excel.WRITE(at, 2, textNumber(r.number(data, 2 * i + 1), 1));
      excel.WRITE(at, 3, textNumber(r.number(data, 2 * i), 1));
    } else {
      excel.WRITE(at, 2, textNumber(r.number(data, 2 * i), 1));
    }
  }
}

}  // namespace

void RehabResultsToExcel() {
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::OwnWorkbookInSession);
  int row = run.row();
  QStringList results = lastResultTexts();
  while (results.size() < kResultTexts) results << QString();
  const QString load = u" "_s + glo().loadUnitText;
  const QString ecc = eccentricPrefix(), con = concentricPrefix();
  const QString displ = translated("Displ.[cm]"), time = translated("Time") + u"[s]"_s;
  run.writeHeader(row, {translated("Name"), translated("Exercise"), translated("Condition"),
                        translated("Description"), translated("Date"), translatedSense("time of day|Time"),
                        translated("Side"), translated("Body weight"),
                        translated("External Load") + load, translated("Load") + load, ecc + displ,
                        ecc + time, ecc + results[0], ecc + results[1], ecc + results[2], con + displ, con + time,
                        con + results[3], con + results[4], con + results[5]});
  const double widths[] = {25, 15, 25, 15};
  for (int k = 0; k < 4; ++k) run.setWidth(k, widths[k]);
  ++row;

  const QString exercise = clip(dropLists().exercise);
  forEachRehabRep(u"REHREP:KeyDateTime", [&](const TableAccess& rep, const Record& r) {
    const auto text = [&](const char16_t* label, int element = 0) { return r.text(rep.field(label), element); };
    const auto number = [&](const char16_t* label) { return r.number(rep.field(label)); };
    // A figure as the report shows it: its text was rounded once from the measured value, so a
    // second rounding (an RFD shown as -9.038 to 0.1) would lose what the report shows.
    const auto shown = [&](int k, const char16_t* label, int element = 0) {
      run.writeNumber(row, k, numberOf(text(label, element)));
    };
    run.writeText(row, 0, clip(text(u"REHREP:NAME")));
    run.writeText(row, 1, exercise);
    run.writeText(row, 2, clip(text(u"REHREP:TESTTYPE")));
    run.writeText(row, 3, clip(text(u"REHREP:DESCR")));
    run.writeDate(row, 4, int32_t(number(u"REHREP:DATE")));
    run.writeTime(row, 5, int32_t(number(u"REHREP:TIME")));
    run.writeText(row, 6, clip(text(u"REHREP:SIDE")));
    shown(7, u"REHREP:BW");
    shown(8, u"REHREP:EXTERNALLOAD");
    shown(9, u"REHREP:TOTALLOAD");
    shown(10, u"REHREP:DISPLECC");
    shown(15, u"REHREP:DISPLCON");
    // An isometric test, whose load never moved, has no phase times: their cells stay empty.
    if (clip(text(u"REHREP:DISPLCON")) != kNotAvailable) {
      run.writeNumber(row, 11, number(u"REHREP:TIMEECC"), 0.01);
      run.writeNumber(row, 16, number(u"REHREP:TIMECON"), 0.01);
    }
    for (int i = 0; i < 3; ++i) {
      shown(12 + i, u"REHREP:RESULTDATA", i);
      shown(17 + i, u"REHREP:RESULTDATA", 3 + i);
    }
    ++row;
  });
  run.advanceRow(row - run.row() + 1);  // and one empty row
  run.finish();
}

void RehabRawDataToExcel(const std::vector<int>& markedTests) {
  // Outside the session: the session's next block starts where it would have without this one.
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::OutsideSession);
  TableAccess& rehab = TableAccess::of(u"Rehab1");
  if (!rehab.open()) return;
  bool first = true;
  WorkSteps steps(int64_t(markedTests.size()));
  for (const int testNo : markedTests) {
    if (!steps.next()) break;
    rehab.record().clear();
    rehab.record().set(u"REH1:TESTNO", testNo);
    if (!rehab.fetch(rehab.key(u"REH1:KeyTestNo"))) continue;
    // The new workbook's own first sheet takes the first test.
    if (!first) run.excel().ADDSHEET();
    first = false;
    writeCurveSheet(run.excel(), rehab, rehab.record());
  }
  rehab.close();
  run.finish();
}

QString RehabTextTitleLine() {
  // In the user's language, as the values below it are ("Beide", "Kraft wurde gemessen"); the
  // result labels come translated from RehabRep.
  static const char* const kTitles[] = {
      shownText("Exercise"),   shownText("Date"),          shownText("time of day|Time"),
      shownText("Name"),       shownText("Side"),          shownText("External load"),
      shownText("Total load"), shownText("% of bw included"), shownText("Test type"),
      shownText("Force properties"), shownText("Angle properties"), shownText("DisplEcc[cm]"),
      shownText("DisplCon[cm]")};
  QStringList titles;
  for (const char* title : kTitles) titles << translated(title);
  // The two blocks of results share their labels ("Peak P[W]" twice): each says whether it is the
  // eccentric or the concentric one, in the user's language as the rest of the line is.
  const QStringList results = lastResultTexts();
  const QString ecc = eccentricPrefix(), con = concentricPrefix();
  for (qsizetype i = 0; i < results.size(); ++i) titles << (i < kResultTexts / 2 ? ecc : con) + results[i];
  return file_windows::titleLine(titles, file_windows::Titles::AsGiven, u"; ");
}

bool RehabTextExport(QWidget* parent) {
  tables::catalogue::asciiFileName().clear();
  return file_windows::AsciiName(parent) && writeRehabTextFile();
}

bool writeRehabTextFile() {
  QStringList lines{RehabTextTitleLine()};
  const QString exercise = dropLists().exercise;
  forEachRehabRep(nullptr, [&](const TableAccess& rep, const Record& r) {
    const auto text = [&](const char16_t* label, int element = 0) { return r.text(rep.field(label), element); };
    // This file alone writes its numbers with a decimal point, as the report table keeps them.
    const auto number = text;
    QStringList fields{exercise,
                       formatPicture(u"@D8", r.number(rep.field(u"REHREP:DATE"))),
                       formatPicture(u"@T4", r.number(rep.field(u"REHREP:TIME"))),
                       text(u"REHREP:NAME"),
                       text(u"REHREP:SIDE"),
                       number(u"REHREP:EXTERNALLOAD"),
                       number(u"REHREP:TOTALLOAD"),
                       number(u"REHREP:PERCENTBWINCLUDED"),
                       text(u"REHREP:TESTTYPE"),
                       text(u"REHREP:FORCECOND"),
                       text(u"REHREP:ANGLECOND"),
                       number(u"REHREP:DISPLECC"),
                       number(u"REHREP:DISPLCON")};
    for (int i = 0; i < kResultTexts; ++i) fields << number(u"REHREP:RESULTDATA", i);
    lines << file_windows::fieldLine(fields);
  });
  file_windows::TextExport out;
  out.add(lines);
  return out.finish();
}

bool ExportRehabExchange(const std::vector<int>& markedTests, QWidget* parent) {
  const std::vector<int32_t> tests(markedTests.begin(), markedTests.end());
  return file_windows::exportExchangeFile(*exchange::kindOfExtension(u"RE5"_s), tests, parent);
}

}  // namespace kinovar::reports_field_rehab
