// Naming exports: the two "Give the file a name" dialogs, the name check and the text export
// writer.
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/program_folder.h"
#include "file_windows/export_names.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "core/picture.h"
#include "report/progress_run.h"
#include "support/cancelling_progress.h"
#include "support/full_disk.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"
#include "support/without_permission_override.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::file_windows::testing {

using namespace kinovar::testing;
namespace {

using ExportNames = RecordsTest;

QString& asciiFileName() { return tables::catalogue::asciiFileName(); }

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(ExportNameCheck, RefusesWhatCannotNameAFileEverywhere) {
  for (const char* good : {"test", "a b", "Jump-1", "x.y", "Æøå_2", "abc   "})
    EXPECT_EQ(exportNameProblem(QString::fromUtf8(good)), QString()) << good;
  for (const char* bad : {"", "   ", "a/b", "a\\b", "..", "a..b", ".hidden", ".", "a:b", "a*b", "a?b", "a\"b",
                          "a<b", "a>b", "a|b", "a\tb", "a\x01"})
    EXPECT_NE(exportNameProblem(QString::fromUtf8(bad)), QString()) << bad;
}

TEST_F(ExportNames, EachDialogGivesItsNameAndShowsItAgainNextTime) {
  struct Dialog {
    bool (*ask)(QWidget*);
    QString& global;
    const char* typed;
    const char* given;
    const char* prompt;
  };
  const Dialog dialogs[] = {
      {AsciiName, asciiFileName(), "test", "mascii\\test.txt", "File Name:"},
      {ExportDataFileName, exchangeName(), "tests1", "export\\tests1", "File name (without extension):"},
  };
  for (const Dialog& d : dialogs) {
    d.global.clear();
    QString shownAgain;
    ModalScript script;
    script
        .then([&](QWidget* dialog) {
          EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Give the file a name"));
          EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("FILENAME:PROMPT"))->text(), QString::fromLatin1(d.prompt));
          type(dialog, "FILENAME", QString::fromLatin1(d.typed));
          click(dialog, "BUTTONOK");
        })
        .then([&](QWidget* dialog) {
          shownAgain = textOf(dialog, "FILENAME");
          // Shown selected, so that typing replaces it, and the box says how much it keeps.
          EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("FILENAME"))->selectedText(), shownAgain);
          EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("FILENAME:LENGTH"))->text(),
                    QStringLiteral("(8 characters at most)"));
          EXPECT_TRUE(dialog->grab().save(screenshotPath(QStringLiteral("file_name_dialog.png"))));
          dialog->close();  // the close box: no name given
        });
    EXPECT_TRUE(d.ask(nullptr)) << d.typed;
    EXPECT_EQ(d.global, QString::fromLatin1(d.given));
    d.global.clear();  // as every caller does before asking
    EXPECT_FALSE(d.ask(nullptr)) << d.typed;
    EXPECT_EQ(shownAgain, QString::fromLatin1(d.typed));
    EXPECT_EQ(d.global, QString());
  }
  EXPECT_TRUE(QFileInfo(home_.path(QStringLiteral("mascii"))).isDir());  // made for the export
  EXPECT_TRUE(QFileInfo(home_.path(QStringLiteral("export"))).isDir());
}

TEST_F(ExportNames, ABadNameIsRefusedAndTheDialogStaysOpen) {
  asciiFileName().clear();
  QStringList typedBack;
  ModalScript script;
  script.then([&](QWidget* dialog) {
    auto* length = dialog->findChild<QLabel*>(QStringLiteral("FILENAME:LENGTH"));
    EXPECT_FALSE(length->font().bold());
    type(dialog, "FILENAME", QString());
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("FILENAME")), QStringLiteral("giuliaros2"));
    typedBack << textOf(dialog, "FILENAME");  // a ninth character cannot be typed
    EXPECT_TRUE(length->font().bold()) << "the note on the length stands out when a character is not taken";
    EXPECT_TRUE(dialog->grab().save(screenshotPath(QStringLiteral("file_name_dialog_ninth_character.png"))));
    for (const QString& bad : {QString(), QStringLiteral("..\\..\\x"), QStringLiteral("a/b")}) {
      type(dialog, "FILENAME", bad);
      click(dialog, "BUTTONOK");
      EXPECT_TRUE(dialog->isVisible()) << bad.toStdString();
    }
    type(dialog, "FILENAME", QStringLiteral("ok"));
    click(dialog, "BUTTONOK");
  });
  EXPECT_TRUE(AsciiName(nullptr));
  EXPECT_EQ(typedBack, QStringList{QStringLiteral("giuliaro")});
  EXPECT_EQ(prompts_.shown().size(), 3u);
  EXPECT_EQ(asciiFileName(), QStringLiteral("mascii\\ok.txt"));
}

TEST_F(ExportNames, ATextExportReplacesTheFileAndWritesLongLinesWhole) {
  asciiFileName() = QStringLiteral("mascii\\jumps.txt");
  const QString path = ProgramFolder::resolve(asciiFileName());
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(5000, 'x'));  // an earlier, longer export
  old.close();

  const QString longLine = QStringLiteral("Berg Anna;") + QStringList(60, QStringLiteral("123,45")).join(QLatin1Char(';'));
  ASSERT_GT(longLine.size(), 300);
  TextExport out;
  EXPECT_TRUE(out.add(QStringLiteral("Name: Berg Anna")));
  EXPECT_TRUE(out.add(QString()));
  EXPECT_TRUE(out.add(longLine));
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(contents(path), "Name: Berg Anna\n\n" + longLine.toLatin1() + "\n");
  EXPECT_TRUE(prompts_.shown().empty());
}

// Batched lines keep their place among the lines written at once, and none is left behind: a
// batch is written whole, before the next add() and at finish(). A writer that ends unfinished
// was never whole: the file stays as the last finished export left it.
TEST_F(ExportNames, BatchedLinesAreWrittenInTheirOrderAndNoneIsLeftKept) {
  asciiFileName() = QStringLiteral("mascii\\curves.txt");
  const QString path = ProgramFolder::resolve(asciiFileName());
  QByteArray expected = "head\n";
  {
    TextExport out;
    out.add(QStringLiteral("head"));
    for (int i = 0; i < TextExport::kLinesPerWrite + 5; ++i) {
      EXPECT_TRUE(out.addBatched(QString::number(i)));
      expected += QByteArray::number(i) + '\n';
    }
    out.add(QString());
    expected += '\n';
    out.addBatched(QStringLiteral("last"));
    EXPECT_TRUE(out.finish());
    expected += "last\n";
  }
  EXPECT_EQ(contents(path), expected);
  {
    TextExport unfinished;
    unfinished.add(QStringLiteral("half"));
    unfinished.addBatched(QStringLiteral("kept"));
  }
  EXPECT_EQ(contents(path), expected);
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
  EXPECT_TRUE(prompts_.shown().empty());
}

// A name that would replace an earlier export asks first; No keeps the file and the dialog, Yes
// replaces it, and the user is told which file was written.
TEST_F(ExportNames, ANamedExportReplacesAnEarlierFileOnlyWhenTheUserAgrees) {
  const QString path = ProgramFolder::resolve(textExportName(QStringLiteral("result")));
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier export\n");
  earlier.close();

  asciiFileName().clear();
  bool stayedOpen = false;
  ModalScript script;
  script.then([&](QWidget* dialog) {
    type(dialog, "FILENAME", QStringLiteral("result"));
    prompts_.then(ButtonNo);
    click(dialog, "BUTTONOK");
    stayedOpen = dialog->isVisible();
    dialog->close();
  });
  EXPECT_FALSE(AsciiName(nullptr));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(contents(path), "earlier export\n");
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The file %1 exists already. Replace it?").arg(path));
  EXPECT_EQ(prompts_.shown()[0].defaultButton, ButtonNo);

  script.then([&](QWidget* dialog) {
    type(dialog, "FILENAME", QStringLiteral("result"));
    prompts_.then(ButtonYes);
    click(dialog, "BUTTONOK");
  });
  ASSERT_TRUE(AsciiName(nullptr));
  TextExport out;
  out.add(QStringLiteral("new export"));
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(contents(path), "new export\n");
  ASSERT_EQ(prompts_.shown().size(), 3u);
  EXPECT_EQ(prompts_.shown()[2].text, QStringLiteral("The file %1 was written.").arg(path));
  EXPECT_EQ(prompts_.shown()[2].icon, PromptIcon::Information);
}

// A cancelled export (core/work_progress.h) leaves neither a half file nor a changed one: an
// earlier file of the name stays as it was, a new name gets no file, and nothing is told.
TEST_F(ExportNames, ACancelledTextExportLeavesNoHalfFileAndNoChangedFile) {
  asciiFileName() = QStringLiteral("mascii\\curves.txt");
  const QString path = ProgramFolder::resolve(asciiFileName());
  {
    TextExport out;
    out.add(QStringLiteral("earlier export"));
    ASSERT_TRUE(out.finish());
  }
  for (const QString& name : {QStringLiteral("mascii\\curves.txt"), QStringLiteral("mascii\\new.txt")}) {
    asciiFileName() = name;
    kinovar::testing::CancellingProgress cancel(1);
    TextExport out;
    for (int i = 0; i < TextExport::kLinesPerWrite * 3 && WorkProgress::step(i, 1000); ++i)
      out.addBatched(QString::number(i));
    EXPECT_FALSE(out.add(QStringLiteral("after the cancel")));
    EXPECT_FALSE(out.finish());
  }
  EXPECT_EQ(contents(path), "earlier export\n");
  EXPECT_FALSE(QFile::exists(ProgramFolder::resolve(QStringLiteral("mascii\\new.txt"))));
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("curves.txt")});
  EXPECT_TRUE(prompts_.shown().empty());
}

// A writer that ends without finish() tells nothing, though its kept lines could not be
// written: what went wrong is its caller's to tell, once, never a box from a destructor.
TEST_F(ExportNames, AnUnfinishedWriterTellsNothingWhenItEnds) {
  FullDiskFor fullDisk({QStringLiteral("full.txt")});
  asciiFileName() = QStringLiteral("full.txt");
  {
    TextExport out;
    EXPECT_TRUE(out.addBatched(QStringLiteral("a")));
  }
  EXPECT_TRUE(prompts_.shown().empty());
}

TEST(TextLines, ClipValuesJoinFieldsAndTranslateOnlyLabels) {
  EXPECT_EQ(labelLine(QStringLiteral("Name:"), QStringLiteral("Berg Anna   ")), QStringLiteral("Name: Berg Anna"));
  EXPECT_EQ(labelLine(QStringLiteral("External load:"), commaNumber(40, 5, 1) + QStringLiteral(" kg")),
            QStringLiteral("External load:  40,0 kg"));
  // Right-aligned numbers keep their leading blanks; trailing blanks of every field go.
  EXPECT_EQ(fieldLine({commaNumber(0.01, 8, 2), commaNumber(-12.5, 8, 2, Sign::Shown), QStringLiteral("text  "), QString()}),
            QStringLiteral("    0,01;  -12,50;text;"));
  EXPECT_EQ(titleLine({QStringLiteral("Time[s]"), QStringLiteral("Force 1 ")}), QStringLiteral("Time[s];Force 1"));
  EXPECT_EQ(titleLine({QStringLiteral("Date"), QStringLiteral("Name")}, Titles::AsGiven, u"; "),
            QStringLiteral("Date; Name"));
}

TEST_F(ExportNames, AFolderThatCannotBeWrittenIsToldOnce) {
  // mascii is a file, so nothing can be made in it; /dev/full takes no byte.
  QDir(home_.root()).rmdir(QStringLiteral("mascii"));
  QFile blocker(home_.path(QStringLiteral("mascii")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  asciiFileName() = QStringLiteral("mascii\\test.txt");
  {
    TextExport out;
    EXPECT_FALSE(out.add(QStringLiteral("a")));
    EXPECT_FALSE(out.add(QStringLiteral("b")));
    EXPECT_FALSE(out.finish());
  }
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("File Creation Error"));
  // The user's own name, never the file the lines went to first.
  EXPECT_TRUE(prompts_.shown()[0].text.contains(QStringLiteral("mascii\\test.txt")));
  EXPECT_FALSE(prompts_.shown()[0].text.contains(QStringLiteral(".part"))) << prompts_.shown()[0].text.toStdString();

  // The lines go aside first: that is where the disk is full.
  FullDiskFor fullDisk({QStringLiteral("full.txt")});
  asciiFileName() = QStringLiteral("full.txt");
  TextExport full;
  EXPECT_FALSE(full.add(QStringLiteral("a")));
  EXPECT_FALSE(full.add(QStringLiteral("b")));
  EXPECT_FALSE(full.finish());
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_EQ(prompts_.shown()[1].title, QStringLiteral("Record Insert Error"));

  // A lost batch is told when it is written, and the writer then reports the loss.
  TextExport batched;
  for (int i = 0; i < TextExport::kLinesPerWrite - 1; ++i) EXPECT_TRUE(batched.addBatched(QStringLiteral("a")));
  EXPECT_FALSE(batched.addBatched(QStringLiteral("b")));
  EXPECT_FALSE(batched.addBatched(QStringLiteral("c")));
  EXPECT_FALSE(batched.finish());
  ASSERT_EQ(prompts_.shown().size(), 3u);
  EXPECT_EQ(prompts_.shown()[2].title, QStringLiteral("Record Insert Error"));
}

// A folder that takes no new file, whose file may be written: the export replaces the file, as
// an export always did, and leaves nothing else; a locked file is refused by its own name and
// stays as it was.
TEST_F(ExportNames, AFolderThatTakesNoNewFileHasItsFileReplaced) {
  const QString folder = home_.path(QStringLiteral("mascii"));
  for (const char* name : {"open.txt", "locked.txt"}) {
    asciiFileName() = QStringLiteral("mascii\\") + QString::fromLatin1(name);
    TextExport out;
    out.add(QStringLiteral("earlier export"));
    ASSERT_TRUE(out.finish());
  }
  ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("/locked.txt"), QFile::ReadOwner));
  ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
  bool replaced = false;
  bool refused = true;
  {
    kinovar::testing::WithoutPermissionOverride asAnyUser;
    asciiFileName() = QStringLiteral("mascii\\open.txt");
    TextExport open;
    open.add(QStringLiteral("new export"));
    replaced = open.finish();
    asciiFileName() = QStringLiteral("mascii\\locked.txt");
    TextExport locked;
    locked.add(QStringLiteral("new export"));
    refused = !locked.finish();
  }
  ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  EXPECT_TRUE(replaced);
  EXPECT_TRUE(refused);
  EXPECT_EQ(contents(folder + QStringLiteral("/open.txt")), "new export\n");
  EXPECT_EQ(contents(folder + QStringLiteral("/locked.txt")), "earlier export\n");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("locked.txt"), QStringLiteral("open.txt")}));
  ASSERT_EQ(prompts_.shown().size(), 1u) << prompts_.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts_.shown()[0].text.contains(QStringLiteral("mascii\\locked.txt"))) << prompts_.shown()[0].text.toStdString();
  EXPECT_FALSE(prompts_.shown()[0].text.contains(QStringLiteral(".part"))) << prompts_.shown()[0].text.toStdString();
}

// "The file ... was written" shows once the progress window of the export has gone, not over it.
TEST_F(ExportNames, TheWrittenMessageShowsOnceTheProgressWindowHasGone) {
  asciiFileName() = QStringLiteral("mascii\\shown.txt");
  userNamedTextExport() = asciiFileName();
  QWidget owner;
  owner.show();
  const auto progressShown = [&owner] {
    const auto* progress = owner.findChild<report::ProgressRun*>();
    return progress && progress->isVisible();
  };
  bool windowUp = false;
  QStringList toldOverProgress;
  QStringList told;
  PromptService::setAnswerer([&](const PromptRequest& request) {
    (progressShown() ? toldOverProgress : told) << request.text;
    return ButtonOk;
  });
  report::runWithProgress(&owner, [&] {
    TextExport out;
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < 30000 && !windowUp) {
      WorkProgress::step(0, 1);
      windowUp = progressShown();
    }
    out.add(QStringLiteral("line"));
    EXPECT_TRUE(out.finish());
  });
  PromptService::setAnswerer({});
  EXPECT_TRUE(windowUp) << "the progress window never showed";
  EXPECT_TRUE(toldOverProgress.isEmpty()) << toldOverProgress.join(u'|').toStdString();
  EXPECT_EQ(told, QStringList{QStringLiteral("The file %1 was written.").arg(ProgramFolder::resolve(asciiFileName()))});
}

}  // namespace
}  // namespace kinovar::file_windows::testing
