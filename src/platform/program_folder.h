// The program folder: every file the system names lives below it (data, lang, snd, mascii,
// export, video, help). Declared names use '\' and mixed case ("data\TESTRep.rep"); the
// resolver maps them to one canonical path per file, so every caller names a file the same way.
#pragma once
#include <QString>
#include <QStringList>

namespace kinovar {

class ProgramFolder {
 public:
  // The folder chosen by --home DIR, else KINOVAR_HOME, else defaultRoot().
  static QString chooseRoot(const QStringList& arguments);
  // ~/Kinovar: where an installation keeps its folder unless told otherwise.
  static QString defaultRoot();
  // The data folder of an earlier installation on this system (the one in the default program
  // folder) when it is not this program's own and holds data files; empty otherwise.
  static QString earlierDataFolder();

  // Makes `root` the program folder of this process.
  static void select(const QString& root);
  static QString root();

  // Creates the folder and its subfolders and installs every shipped file that is missing; a help
  // page that differs from the one this build carries is replaced.
  // Returns false with a readable reason when the folder cannot be prepared.
  static bool prepare(QString* error = nullptr);

  // Maps a declared name to its path. Names relative to the program folder ("data\Ath.tps",
  // ".\VAVOErr.LOG", "\VAVO_.STR") become <root>/<lower-case path>; a native absolute path
  // ("/home/x/file.txt") is returned as it is. Doubled separators and "." go; a ".." stays, for
  // the system to take from where the links before it lead.
  static QString resolve(const QString& declaredName);
  // Makes the folder a declared name lies in where it is missing, as the system takes the path: a
  // folder of the program folder (mascii, export), never one a native absolute path names (the
  // export folder set in System setup is the user's: an export finds it, or says it is missing).
  // False with the reason when it cannot be made.
  static bool makeFolderOf(const QString& declaredName, QString* reason = nullptr);

  static const QStringList& subfolders();
};

}  // namespace kinovar
