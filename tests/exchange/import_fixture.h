// An import fixture: exchange files written in a program folder of their own, imported into
// this one, and the independent reading that checks the result.
#pragma once
#include "exchange/exchange_import.h"
#include "exchange/exchange_writer.h"
#include "exchange_fixture.h"
#include "scripted_dialogue.h"

#include <QFile>
#include <QProcess>
#include <functional>

namespace kinovar::exchange::testing {

using namespace Qt::StringLiterals;

class ImportFixture : public ExchangeTest {
 protected:
  ImportFixture() { QDir(home.root()).mkpath(QStringLiteral("incoming")); }

  // Writes a file of `kind` in a program folder of its own, filled by `fill` (which returns the
  // tests to export), and hands back its copy in this folder's "incoming".
  QString exportFrom(const QString& extension, const std::function<std::vector<int32_t>()>& fill,
                     const QString& name = u"Squad"_s) {
    const QString target = home.path(u"incoming/"_s + name + u"."_s + extension);
    {
      kinovar::testing::TempHome source;
      QDir(source.root()).mkpath(u"data"_s);
      const std::vector<int32_t> tests = fill();
      const WriteOutcome written = writeExchangeFile(*kindOfExtension(extension), u"export\\"_s + name, tests);
      EXPECT_TRUE(written.complete) << written.problems.join(u"; "_s).toStdString();
      QFile::remove(target);
      EXPECT_TRUE(QFile::copy(written.path, target));
      context.releaseSlots();
      tables::Databases::closeAll();
      QFile::remove(sourceDatabase());
      EXPECT_TRUE(QFile::copy(source.path(u"data/kinovar.db"_s), sourceDatabase()));
    }
    context.releaseSlots();
    return target;
  }

  // A record stored exactly as given (numbers included), so that the highest number need not be
  // the last one stored.
  static void addAsIs(const char* label, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    tables::TableAccess& access = table(label);
    access.record().clear();
    for (const auto& [field, value] : fields) access.record().setValue(access.field(QString::fromLatin1(field)), value);
    EXPECT_TRUE(access.add()) << label << access.errorText().toStdString();
  }

  QString db() const { return home.path(u"data/kinovar.db"_s); }
  QString sourceDatabase() const { return home.path(u"incoming/source.db"_s); }

  // The database as it is now, for the independent check.
  QString keepTarget() {
    context.releaseSlots();
    tables::Databases::closeAll();
    const QString copy = home.path(u"incoming/before.db"_s);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(db(), copy));
    return copy;
  }

  // Runs the reference check over source, file, target before and after; its complaints.
  QString independentCheck(const QString& kind, const QString& file, const QString& before) {
    tables::Databases::closeAll();
    QProcess check;
    check.start(u"python3"_s, {QString::fromUtf8(CHECK_IMPORT_SCRIPT), kind, sourceDatabase(), file, before, db()});
    if (!check.waitForFinished(60000)) return u"the check did not finish"_s;
    return QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError()) +
           (check.exitCode() == 0 ? QString() : u"exit %1"_s.arg(check.exitCode()));
  }
  QVariant sql(const QString& query) const { return sqlValue(db(), query); }
  qlonglong count(const QString& tableName) const { return rows(db(), tableName); }

  ImportOutcome import(const QString& file) {
    context.releaseSlots();
    ExchangeImport run(dialogue);
    ImportOutcome outcome = run.run(file);
    context.releaseSlots();
    return outcome;
  }

  ScriptedDialogue dialogue;
};

}  // namespace kinovar::exchange::testing
