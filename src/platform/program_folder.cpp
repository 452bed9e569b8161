/*
 * Keeps the program's root folder and maps declared names (backslash-separated, any case) to paths
 * under it. root() picks the root lazily on first use, from --home, then --home=, then
 * KINOVAR_HOME, then ~/Kinovar; select overrides it. prepare makes the root's subfolders, then
 * installs the shipped sound cues, keeping any copy already there, and the help pages, replacing
 * those whose bytes differ.
 */
#include "platform/program_folder.h"

#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>

#include "platform/shipped_files.h"

namespace kinovar {

namespace {

QString& currentRoot() {
  static QString root;
  return root;
}

}  // namespace

const QStringList& ProgramFolder::subfolders() {
  static const QStringList names = {"data", "lang", "snd", "mascii", "export", "video", "help"};
  return names;
}

QString ProgramFolder::chooseRoot(const QStringList& arguments) {
  // A "--home" with a value wins over any "--home=" form; a trailing "--home" with nothing after
  // it is ignored. For {"--home=/a", "--home", "/b"} the root is /b.
  for (int i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--home")) return QDir(arguments[i + 1]).absolutePath();
  }
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1String("--home=")))
      return QDir(argument.mid(7)).absolutePath();
  }
  const QString fromEnvironment = qEnvironmentVariable("KINOVAR_HOME");
  if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
  return defaultRoot();
}

QString ProgramFolder::defaultRoot() { return QDir::home().filePath(QStringLiteral("Kinovar")); }

QString ProgramFolder::earlierDataFolder() {
  const QFileInfo earlier(QDir(defaultRoot()).filePath(QStringLiteral("data")));
  const QFileInfo own(resolve(QStringLiteral("data")));
  // Canonical paths are compared, so a link that leads to this program's own data folder counts as
  // the same folder and gives an empty result.
  if (!earlier.isDir() || earlier.canonicalFilePath() == own.canonicalFilePath()) return {};
  // Data files: the database of this program, or the table files of the versions before it.
  const QDir folder(earlier.absoluteFilePath());
  // Only non-empty .db or .tps files make the folder count as earlier data.
  for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.db"), QStringLiteral("*.tps")}, QDir::Files))
    if (file.size() > 0) return folder.absolutePath();
  return {};
}

void ProgramFolder::select(const QString& root) { currentRoot() = QDir(root).absolutePath(); }

QString ProgramFolder::root() {
  if (currentRoot().isEmpty()) select(chooseRoot({}));
  return currentRoot();
}

namespace {

// Doubled separators and "." dropped; a ".." stays for the system, which takes it from where the
// links before it lead (after a linked folder that is not where the text would go).
QString tidied(const QString& path) {
  QStringList kept;
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (part != QLatin1String(".")) kept << part;
  // The result is always absolute: "/x/./y//z" gives "/x/y/z", and an empty path gives "/".
  return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

}  // namespace

QString ProgramFolder::resolve(const QString& declaredName) {
  QString name = declaredName.trimmed();
  // An absolute name keeps its case and its backslashes; only separators and "." are tidied.
  if (name.startsWith(QLatin1Char('/'))) return tidied(name);
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // With root /home/u/Kinovar, "Help\Index.HTM" becomes /home/u/Kinovar/help/index.htm.
  return tidied(root() + QLatin1Char('/') + name.toLower());
}

bool ProgramFolder::makeFolderOf(const QString& declaredName, QString* reason) {
  // An absolute declared name needs no folder made here and gives true at once.
  return declaredName.trimmed().startsWith(QLatin1Char('/')) || makeFolderFor(resolve(declaredName), reason);
}

namespace {

bool sameContent(const QString& path, const ShippedFile& file) {
  QFile installed(path);
  // Sizes are compared first, so a file of a different size is never read.
  if (installed.size() != qint64(file.size) || !installed.open(QIODevice::ReadOnly)) return false;
  return installed.readAll() == QByteArray::fromRawData(reinterpret_cast<const char*>(file.data), qsizetype(file.size));
}

}  // namespace

bool installShippedFiles(const std::vector<ShippedFile>& files, InstalledCopy existing, QString* error) {
  for (const ShippedFile& file : files) {
    const QString path = ProgramFolder::resolve(QString::fromLatin1(file.declaredName));
    // With Keep any existing file is left alone; with ReplaceWhenDifferent only an identical copy
    // is skipped.
    if (QFileInfo::exists(path) && (existing == InstalledCopy::Keep || sameContent(path, file))) continue;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary and puts it in place on commit, so a failed write leaves the
    // earlier file intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(file.data), qint64(file.size)) != qint64(file.size) ||
        !out.commit()) {
      // Installation stops at the first failure; files already written stay.
      if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, out.errorString());
      return false;
    }
  }
  return true;
}

bool ProgramFolder::prepare(QString* error) {
  QDir dir(root());
  for (const QString& sub : subfolders()) {
    if (!dir.mkpath(sub)) {
      if (error) *error = QStringLiteral("Cannot create the folder %1").arg(dir.filePath(sub));
      return false;
    }
  }
  // Help pages are installed only after every sound cue succeeded.
  return installShippedFiles(shippedSoundCues(), InstalledCopy::Keep, error) &&
         installShippedFiles(shippedHelpPages(), InstalledCopy::ReplaceWhenDifferent, error);
}

}  // namespace kinovar
