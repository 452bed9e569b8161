/*
 * Lists the report scratch files by path relative to the program folder and deletes each one
 * through the folder's resolver, counting how many went. Both functions share the one list, so its
 * order is the order of removal.
 */
#include "core/shell/scratch_files.h"

#include <QFile>

#include "platform/program_folder.h"

namespace kinovar {

const QStringList& reportScratchFiles() {
  // Built once, on the first call, and shared by every later call and by deleteReportScratchFiles.
  static const QStringList names = {
      QStringLiteral("data\\testrep.rep"),  QStringLiteral("data\\jmpr1.rep"),
      QStringLiteral("data\\jmpr2.rep"),    QStringLiteral("data\\jmpr3a.rep"),
      QStringLiteral("data\\jmpr3b.rep"),   QStringLiteral("data\\tr1rep.rep"),
      QStringLiteral("data\\tr2rep.rep"),   QStringLiteral("data\\tr3rep.rep"),
      QStringLiteral("data\\pwr1a.rep"),    QStringLiteral("data\\pwr1b.rep"),
      QStringLiteral("data\\RunRep1.rep"),  QStringLiteral("data\\RunRep2.rep"),
      QStringLiteral("data\\SprRep.Rep"),   QStringLiteral("data\\Spc1.rep"),
      QStringLiteral("data\\Spc2.rep"),     QStringLiteral("data\\Spc3.rep"),
      QStringLiteral("data\\StairRep1.rep"), QStringLiteral("data\\StairRep2.rep"),
      QStringLiteral("data\\StairRep3.rep"), QStringLiteral("data\\PLT2D.tps"),
      QStringLiteral("data\\PLT3D.tps"),    QStringLiteral("data\\adv2d.tps"),
      QStringLiteral("data\\adv.rep"),      QStringLiteral("data\\Rehab.rep"),
      QStringLiteral("data\\shut1.rep"),    QStringLiteral("data\\RctRep1.rep"),
      QStringLiteral("data\\RctRep2.rep"),  QStringLiteral("data\\BioR1a.rep"),
      QStringLiteral("data\\BioR1b.rep"),
  };
  return names;
}

int deleteReportScratchFiles() {
  int removed = 0;
  // The resolver gives one path per file whatever the spelling, so "testrep" removes the table
  // declared as "TESTRep".
  for (const QString& name : reportScratchFiles())
    if (QFile::remove(ProgramFolder::resolve(name))) ++removed;
  return removed;
}

}  // namespace kinovar
