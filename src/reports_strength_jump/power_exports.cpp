/*
 * Writes the report work tables out as Excel blocks and as text files. MaxPowerToExcel writes one
 * row per TESTReport record. EnduranceToExcel writes a labelled block per TRAIN1Rep test, each
 * followed by that test's TRAIN2Rep repetitions. FVSummaryToExcel opens its own run and walks
 * MaxPowRep1a by set number. Each Excel writer counts rows in a local variable that starts at
 * run.row() and moves the run forward only once, at its end. Each text export builds a TextExport
 * from a title line and one fieldLine per record, and returns the result of finish().
 */
#include "reports_strength_jump/power_exports.h"

#include <charconv>

#include "core/latin1.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/work_table_rows.h"
#include "shell/global_data.h"
#include "spreadsheet/excel_run.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

using file_windows::clipped;
using file_windows::fieldLine;
using file_windows::titleLine;
using file_windows::Titles;
using spreadsheet::ExcelRun;
using tables::Record;
using tables::TableAccess;

namespace {

// The repetitions of one endurance test, from repetition 1 on, in key order, each a step of the
// export.
template <typename Each>
void eachRepetition(int32_t testNo, WorkSteps& steps, Each each) {
  // Only the TRAIN2Rep rows whose TR2REP:TESTNO equals testNo are visited, found through the
  // TestNoKey key.
  eachRowOfTest(u"TRAIN2Rep", u"TR2REP:TestNoKey", u"TR2REP:TESTNO", testNo, steps, [&](const Record& r) {
    // Rows numbered below 1, such as a repetition 0, are passed over and reach no cell.
    if (whole(r, u"TR2REP:REPNO") >= 1) each(r);
  });
}

// The translated label, one space, then the global load unit text.
QString withUnit(const char* label) { return translated(label) + u' ' + glo().loadUnitText; }

}  // namespace

QString plainNumber(float value) {
  char digits[32];
  // With no format argument, std::to_chars gives the shortest text that reads back as the same
  // float. The returned ptr marks where that text ends.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  // to_chars writes no terminating null, so the length is passed explicitly.
  return QString::fromLatin1(digits, int(end - digits));
}

// --- Excel ---------------------------------------------------------------------------------

void MaxPowerToExcel(ExcelRun& run) {
  // The block starts at the session's current row.
  int row = run.row();
  QStringList header{translated("Exercise"), translated("Test type"), translated("Name"),   translated("Date"),
                     translated("Time"),     translated("Side"),      withUnit("Load"),     translated("External Load"),
                     translated("Body weight")};
  // The measured columns follow the translated ones, untranslated.
  header << latin1("AP[W]") << latin1("AF[N]") << latin1("D[cm]") << latin1("AV[m/s]") << latin1("pV[m/s]") << latin1("tpV[s]") << latin1("t[s]")
         << latin1("tn[s]") << latin1("Dn[cm]") << latin1("APn[W]") << latin1("AVn[m/s]") << latin1("AFn[N]");
  // Only columns 0, 2, 3 and 4 (Exercise, Name, Date, Time) get widths. The other columns keep the
  // run's default.
  run.setWidth(0, 25);
  run.setWidth(2, 25);
  run.setWidth(3, 15);
  run.setWidth(4, 15);
  run.writeHeader(row++, header);
  // Each numeric cell pairs a TESTReport field with the step passed to writeNumber.
  struct Rounded {
    const char16_t* field;
    double step;
  };
  // The 15 entries fill columns 6 to 20, in the order of the header from "Load" to "AFn[N]".
  // Reordering either list misaligns the sheet.
  static const Rounded numbers[] = {
      {u"TESREP:LOAD", 0.1},         {u"TESREP:EXTERNALLOAD", 0.1}, {u"TESREP:BODYWEIGHT", 0.1},
      {u"TESREP:AVGP", 0.1},         {u"TESREP:AVGF", 0.1},         {u"TESREP:DISPLACEMENT", 0.1},
      {u"TESREP:AVGV", 0.01},        {u"TESREP:PEAKVEL", 0.01},     {u"TESREP:TIMETOPEAKVEL", 0.01},
      {u"TESREP:TIMECON", 0.01},     {u"TESREP:TIMEECC", 0.01},     {u"TESREP:DISPLECC", 0.1},
      {u"TESREP:AVGPECC", 0.1},      {u"TESREP:AVGVECC", 0.01},     {u"TESREP:AVGFECC", 0.1}};
  eachRow(u"TESTReport", [&](const Record& r) {
    run.writeText(row, 0, clipped(txt(r, u"TESREP:MACHINE")));
    run.writeText(row, 1, clipped(txt(r, u"TESREP:TESTTYPE")));
    run.writeText(row, 2, clipped(txt(r, u"TESREP:NAME")));
    run.writeDate(row, 3, whole(r, u"TESREP:DATE"));
    run.writeTime(row, 4, whole(r, u"TESREP:TIME"));
    run.writeText(row, 5, clipped(txt(r, u"TESREP:SIDE")));
    int k = 6;
    for (const Rounded& n : numbers) run.writeNumber(row, k++, num(r, n.field), n.step);
    ++row;
  });
  // The run is moved one row past the last data row. For example, if the block starts at row 5
  // with two records, the header is at 5 and the data at 6 and 7, so row ends at 8. The advance is
  // then 8 + 1 - 5 = 4, which leaves row 8 blank.
  run.advanceRow(row + 1 - run.row());
}

void EnduranceToExcel(ExcelRun& run) {
  int row = run.row();
  // One step counter over TRAIN2Rep is shared by every test, so progress counts repetitions across
  // the whole export.
  WorkSteps steps = rowSteps(u"TRAIN2Rep");
  eachTestRow(u"TRAIN1Rep", [&](const Record& test) {
    // Writes a one-cell header in column 0 of the current row. The caller then puts the value in
    // column 1 and moves to the next row.
    const auto label = [&](const QString& text) { run.writeHeader(row, {text}); };
    label(translated("Name"));
    run.writeText(row++, 1, clipped(txt(test, u"TR1REP:ATHLETENAME")));
    label(translated("Exercise"));
    run.writeText(row++, 1, clipped(txt(test, u"TR1REP:MACHINENAME")));
    label(translated("Side"));
    run.writeText(row++, 1, clipped(txt(test, u"TR1REP:SIDE")));
    label(withUnit("External Load"));
    run.writeNumber(row++, 1, num(test, u"TR1REP:EXTERNALLOAD"), 0.1);
    label(translated("Date"));
    run.writeDate(row++, 1, whole(test, u"TR1REP:DATE"));
    label(translated("Time"));
    run.writeTime(row++, 1, whole(test, u"TR1REP:TIME"));
    // These 14 titles start at column 0 and line up with the cells below, from TR2REP:TIME to
    // TR2REP:AVGFECC.
    QStringList titles{translated("Total time[s]"), translated("Rep")};
    for (const char* title : {"AP[W]", "AF[N]", "AV[m/s]", "pV[m/s]", "tpV[m/s]", "D[cm]", "t[s]", "tn[s]", "Dn[cm]",
                              "AVn[m/s]", "APn[W]", "AFn[N]"})
      titles << latin1(title);
    run.writeHeader(row++, titles);
    eachRepetition(whole(test, u"TR1REP:TESTNO"), steps, [&](const Record& rep) {
      struct Rounded {
        const char16_t* field;
        double step;
      };
      // Unlike the test labels, repetition cells start at column 0.
      static const Rounded cells[] = {
          {u"TR2REP:TIME", 0.01},     {u"TR2REP:REPNO", 0},        {u"TR2REP:AVGP", 0.1},
          {u"TR2REP:AVGF", 0.1},      {u"TR2REP:AVGV", 0.01},      {u"TR2REP:PEAKVEL", 0.01},
          {u"TR2REP:TIMETOPEAKVEL", 0.01}, {u"TR2REP:DISPLACEMENT", 0.1}, {u"TR2REP:TIMECON", 0.01},
          {u"TR2REP:TIMEECC", 0.01},  {u"TR2REP:DISPLECC", 0.1},   {u"TR2REP:AVGVECC", 0.01},
          {u"TR2REP:AVGPECC", 0.1},   {u"TR2REP:AVGFECC", 0.1}};
      int k = 0;
      for (const Rounded& c : cells) run.writeNumber(row, k++, num(rep, c.field), c.step);
      ++row;
    });
    ++row;  // a blank row after each test
  });
  // The blank row after the last test is already counted in row, so no extra +1 is needed here.
  // For example, one test with two repetitions starting at 0 uses six label rows (0 to 5), a title
  // row (6), two repetitions (7 and 8) and the blank row 9. That gives an advance of 10.
  run.advanceRow(row - run.row());
}

void FVSummaryToExcel() {
  // This writer makes its own run rather than taking the caller's, and closes it with finish() at
  // the end.
  ExcelRun run(spreadsheet::ExcelVariant::OwnWorkbookInSession);
  int row = run.row();
  const QString unit = glo().loadUnitText;
  run.writeHeader(row++, {translated("Name"), translated("Exercise"), translated("Condition"), translated("Date"),
                          translated("Side"), translated("Body weight"), translated("Estimated 1RM") + u' ' + unit,
                          translated("with external load") + u' ' + unit, translated("Ratio") + u' ' + translated("1RM/bw"),
                          translated("Max. avg. power") + translated("[W]"), translated("with total load") + u' ' + unit,
                          translated("with external load") + u' ' + unit, translated("Ratio") + u' ' + translated("W/bw"),
                          translated("Strength/Speed factor")});
  // Columns 2 and 4 are left at the default width.
  const std::pair<int, double> widths[] = {{0, 25}, {1, 25}, {3, 15},  {5, 15},  {6, 15},  {7, 20},
                                           {8, 15}, {9, 20}, {10, 20}, {11, 20}, {12, 15}, {13, 20}};
  for (const auto& [k, width] : widths) run.setWidth(k, width);
  // If MaxPowRep1a cannot be opened, only the header is written before the run is finished.
  OpenedTable sets(u"MaxPowRep1a");
  if (sets.isOpen()) {
    // r is the table's own record buffer: the key field is set in it, and fetch fills the rest.
    Record& r = sets->record();
    WorkSteps steps(sets->records());
    // Sets are fetched by number 1, 2, 3 and so on, at most as many times as the table has
    // records. The loop ends at the first set number that fetch cannot find. For example, with
    // sets 1, 2 and 4 stored, sets 1 and 2 are written and the fetch of 3 ends the loop.
    for (int32_t setNo = 1; steps.next(); ++setNo) {
      // The buffer is cleared so that only POWREP1A:SETNO is set when fetch reads the key.
      r.clear();
      r.set(u"POWREP1A:SETNO", setNo);
      if (!sets->fetch(sets->key(u"POWREP1A:KeySetNo"))) break;
      run.writeText(row, 0, clipped(txt(r, u"POWREP1A:NAME")));
      run.writeText(row, 1, clipped(txt(r, u"POWREP1A:MACHINE")));
      run.writeText(row, 2, clipped(txt(r, u"POWREP1A:TESTTYPE")));
      // The date goes in as text formatted by the picture, not as a date cell as in
      // MaxPowerToExcel.
      run.writeText(row, 3, formatPicture(u"@D18", num(r, u"POWREP1A:DATE")));
      run.writeText(row, 4, clipped(txt(r, u"POWREP1A:SIDE")));
      int k = 5;
      // These nine values fill columns 5 to 13, from "Body weight" to "Strength/Speed factor".
      for (const auto& [field, step] : {std::pair{u"POWREP1A:BW", 0.1}, {u"POWREP1A:ONERM1", 0.1},
                                        {u"POWREP1A:ONERM1EXTERNAL", 0.1}, {u"POWREP1A:ONERM1BW", 0.01},
                                        {u"POWREP1A:MAXPOW1", 0.1}, {u"POWREP1A:MAXPOW1LOAD", 0.1},
                                        {u"POWREP1A:MAXPOW1LOADEXTERNAL", 0.1}, {u"POWREP1A:MAXPOW1BW", 0.01},
                                        {u"POWREP1A:STRSPEED", 0.1}})
        run.writeNumber(row, k++, num(r, field), step);
      ++row;
    }
  }
  // Leaves one blank row below the block before the run is closed.
  run.advanceRow(row + 1 - run.row());
  run.finish();
}

// --- Text files ------------------------------------------------------------------------------

QString MaxPowerTitleLines() {
  // The 28 titles match, in order, the 28 fields of each MaxPowerTextExport line.
  return titleLine({latin1("Test no."), latin1("Date"), latin1("Time"), latin1("Athlete Id"), latin1("Name"), latin1("Side"), latin1("Exercise Id"),
                    latin1("Exercise"), latin1("Load"), latin1("External load"), latin1("% of bw included"), latin1("Body weight"), latin1("Height"),
                    latin1("Age"), latin1("Sex"), latin1("Test type"), latin1("AP[W]"), latin1("AF[N]"), latin1("D[cm]"), latin1("AV[m/s]"), latin1("pV[m/s]"),
                    latin1("tpV[s]"), latin1("t[s]"), latin1("tn[s]"), latin1("Dn[cm]"), latin1("APn[W]"), latin1("AVn[m/s]"), latin1("AFn[N]")},
                   Titles::AsGiven, u"; ");
}

QString EnduranceTitleLines() {
  // The 14 titles match the TRAIN2Rep fields in EnduranceTextExport, which put the repetition
  // number before the total time.
  return titleLine({latin1("Rep"), latin1("Total time[s]"), latin1("AP[W]"), latin1("AF[N]"), latin1("AV[m/s]"), latin1("pV[m/s]"), latin1("tpV[m/s]"),
                    latin1("D[cm]"), latin1("t[s]"), latin1("tn[s]"), latin1("Dn[cm]"), latin1("AVn[m/s]"), latin1("APn[W]"), latin1("AFn[N]")},
                   Titles::AsGiven, u"; ");
}

QString FVSummaryTitleLines() {
  return titleLine({latin1("Name"), latin1("Exercise"), latin1("Test type"), latin1("Date"), latin1("Side"), latin1("Body weight"), latin1("Estimated 1RM"),
                    latin1("1RM External load"), latin1("Ratio 1RM/bw"), latin1("Max. avg. power"), latin1("Load"), latin1("External load"),
                    latin1("Ratio W/bw"), latin1("Strength/Speed factor")},
                   Titles::AsGiven, u"; ");
}

bool MaxPowerTextExport() {
  file_windows::TextExport out;
  out.add(MaxPowerTitleLines());
  QStringList lines;
  eachRow(u"TESTReport", [&](const Record& r) {
    // The name, side and test type are cut to 20, 8 and 10 characters. The sex goes in as its
    // stored number, and the external load is written with its sign shown.
    lines << fieldLine({comma(r, u"TESREP:TESTNO", 6, 0), formatPicture(u"@D8", num(r, u"TESREP:DATE")),
                        formatPicture(u"@T4", num(r, u"TESREP:TIME")), comma(r, u"TESREP:ATHLETEID", 6, 0),
                        txt(r, u"TESREP:NAME").left(20), txt(r, u"TESREP:SIDE").left(8),
                        comma(r, u"TESREP:MACHINEID", 6, 0), txt(r, u"TESREP:MACHINE"),
                        comma(r, u"TESREP:LOAD", 5, 1), comma(r, u"TESREP:EXTERNALLOAD", 5, 1, Sign::Shown),
                        comma(r, u"TESREP:PERCENTBW", 5, 1), comma(r, u"TESREP:BODYWEIGHT", 5, 1),
                        comma(r, u"TESREP:SUBJECTHEIGHT", 5, 1), comma(r, u"TESREP:AGE", 3, 0),
                        QString::number(whole(r, u"TESREP:SEX")).left(8), txt(r, u"TESREP:TESTTYPE").left(10),
                        comma(r, u"TESREP:AVGP", 6, 1), comma(r, u"TESREP:AVGF", 6, 1),
                        comma(r, u"TESREP:DISPLACEMENT", 6, 1), comma(r, u"TESREP:AVGV", 5, 2),
                        comma(r, u"TESREP:PEAKVEL", 5, 1), comma(r, u"TESREP:TIMETOPEAKVEL", 5, 2),
                        comma(r, u"TESREP:TIMECON", 6, 2), comma(r, u"TESREP:TIMEECC", 6, 2),
                        comma(r, u"TESREP:DISPLECC", 5, 1), comma(r, u"TESREP:AVGPECC", 6, 1),
                        comma(r, u"TESREP:AVGVECC", 5, 2), comma(r, u"TESREP:AVGFECC", 6, 1)});
  });
  out.add(lines);
  return out.finish();
}

bool EnduranceTextExport() {
  file_windows::TextExport out;
  QStringList lines;
  // testNo keeps the first test's number, and it appears only in the "Test no: " line.
  int32_t testNo = 0;
  bool found = false;
  {
    OpenedTable tests(u"TRAIN1Rep");
    if (tests.isOpen()) {
      tests->scan([&](const Record& r) {
        found = true;
        testNo = whole(r, u"TR1REP:TESTNO");
        // Stored numbers are narrowed to float and written through plainNumber, so they get no
        // fixed decimals.
        const auto plain = [&](const char16_t* field) { return plainNumber(float(num(r, field))); };
        const QString unit = glo().loadUnitText;
        // Date and time are written as their raw stored integers, not through a picture as in
        // MaxPowerTextExport.
        lines << latin1("Test no: ") + QString::number(testNo)
              << latin1("Date: ") + QString::number(whole(r, u"TR1REP:DATE"))
              << latin1("Time: ") + QString::number(whole(r, u"TR1REP:TIME"))
              << latin1("Name: ") + clipped(txt(r, u"TR1REP:ATHLETENAME")) << latin1("Side: ") + clipped(txt(r, u"TR1REP:SIDE"))
              << latin1("Exercise: ") + clipped(txt(r, u"TR1REP:MACHINENAME"))
              << latin1("Load[") + unit + latin1("]: ") + plain(u"TR1REP:LOAD")
              << latin1("External Load: ") + plain(u"TR1REP:EXTERNALLOAD")
              << latin1("% of bw included: ") + plain(u"TR1REP:PERCENTBW")
              << latin1("Body weight [") + unit + latin1("]: ") + plain(u"TR1REP:BODYWEIGHT")
              << latin1("Age[years]: ") + QString::number(whole(r, u"TR1REP:AGE"))
              << latin1("Sex: ") + clipped(txt(r, u"TR1REP:SEX"))
              << latin1("Terminated on time [1=Yes, 0=No]: ") + QString::number(whole(r, u"TR1REP:TIMETERMINATION"))
              << latin1("Set test duration[s]: ") + QString::number(whole(r, u"TR1REP:SETTESTDURATION"))
              << latin1("Actual test duration[s]: ") + plain(u"TR1REP:ACTUALTESTDURATION")
              << latin1("Used biofeedback? [1=Yes,0=No]: ") + QString::number(whole(r, u"TR1REP:FEEDBACK"))
              << latin1("Base for biofeedback: ") + plain(u"TR1REP:FEEDBACKBASE")
              << latin1("% of base biofeedback used: ") + QString::number(whole(r, u"TR1REP:FEEDBACKPERCENT"))
              << latin1("Biofeedback power[W]: ") + plain(u"TR1REP:TRAINPOWER");
        return false;  // the first test only: the export is enabled with one test marked
      });
    }
  }
  // The blank separator appears only when a test header was written; with no test, the file begins
  // with the title line.
  if (found) lines << QString();
  lines << EnduranceTitleLines();
  // Every TRAIN2Rep row is written; the rows are not checked against testNo.
  eachRow(u"TRAIN2Rep", [&](const Record& r) {
    lines << fieldLine({comma(r, u"TR2REP:REPNO", 6, 0), comma(r, u"TR2REP:TIME", 6, 2), comma(r, u"TR2REP:AVGP", 6, 1),
                        comma(r, u"TR2REP:AVGF", 6, 1), comma(r, u"TR2REP:AVGV", 5, 2), comma(r, u"TR2REP:PEAKVEL", 5, 2),
                        comma(r, u"TR2REP:TIMETOPEAKVEL", 5, 2), comma(r, u"TR2REP:DISPLACEMENT", 5, 1),
                        comma(r, u"TR2REP:TIMECON", 5, 2), comma(r, u"TR2REP:TIMEECC", 5, 2),
                        comma(r, u"TR2REP:DISPLECC", 5, 1), comma(r, u"TR2REP:AVGVECC", 5, 2),
                        comma(r, u"TR2REP:AVGPECC", 6, 1), comma(r, u"TR2REP:AVGFECC", 6, 1)});
  });
  out.add(lines);
  return out.finish();
}

bool FVSummaryTextExport() {
  file_windows::TextExport out;
  out.add(FVSummaryTitleLines());
  QStringList lines;
  eachRow(u"MaxPowRep1a", [&](const Record& r) {
    // Text fields go in uncut here, unlike in MaxPowerTextExport. The external values and the
    // strength/speed factor are written with their sign shown.
    lines << fieldLine({txt(r, u"POWREP1A:NAME"), txt(r, u"POWREP1A:MACHINE"), txt(r, u"POWREP1A:TESTTYPE"),
                        formatPicture(u"@D8", num(r, u"POWREP1A:DATE")), txt(r, u"POWREP1A:SIDE"),
                        comma(r, u"POWREP1A:BW", 5, 1), comma(r, u"POWREP1A:ONERM1", 5, 1),
                        comma(r, u"POWREP1A:ONERM1EXTERNAL", 5, 1, Sign::Shown), comma(r, u"POWREP1A:ONERM1BW", 7, 3),
                        comma(r, u"POWREP1A:MAXPOW1", 7, 2), comma(r, u"POWREP1A:MAXPOW1LOAD", 5, 1),
                        comma(r, u"POWREP1A:MAXPOW1LOADEXTERNAL", 5, 1, Sign::Shown),
                        comma(r, u"POWREP1A:MAXPOW1BW", 7, 3), comma(r, u"POWREP1A:STRSPEED", 8, 2, Sign::Shown)});
  });
  out.add(lines);
  return out.finish();
}

}  // namespace kinovar::reports_strength_jump
