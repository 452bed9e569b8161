// Spreadsheet files read back by an independent program: check_xlsx.py (openpyxl) compares a
// file with what the test meant, written as JSON (see the script for the fields).
#pragma once
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <initializer_list>
#include <utility>

namespace kinovar::spreadsheet::testing {

// Runs check_xlsx.py on `file`; its complaints, or empty when it found none.
inline QString checkedByOpenpyxl(const QString& file, const QJsonObject& expected, const QString& folder) {
  const QString expectations = folder + QStringLiteral("/expected.json");
  QFile out(expectations);
  if (!out.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the expectations");
  out.write(QJsonDocument(expected).toJson());
  out.close();
  // The system's interpreter, which python3-openpyxl belongs to, before any other on the path.
  QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  if (python.isEmpty()) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) return QStringLiteral("python3 is missing (scripts/install-deps.sh installs it)");
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  check.start(python, {QStringLiteral(CHECK_XLSX_SCRIPT), file, expectations});
  if (!check.waitForFinished(60000)) return QStringLiteral("the check did not finish");
  const QString output = QString::fromUtf8(check.readAll());
  return check.exitCode() == 0 ? QString() : output + QStringLiteral("(exit %1)").arg(check.exitCode());
}

inline QJsonObject cell(const char* sheet, const char* place, std::initializer_list<std::pair<const char*, QJsonValue>> more) {
  QJsonObject spec{{QStringLiteral("sheet"), QString::fromUtf8(sheet)}, {QStringLiteral("cell"), QString::fromUtf8(place)}};
  for (const auto& [key, value] : more) spec.insert(QString::fromLatin1(key), value);
  return spec;
}

}  // namespace kinovar::spreadsheet::testing
