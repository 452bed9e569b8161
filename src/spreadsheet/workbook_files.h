// Where the workbooks of the Excel exports live between runs and how they reach their files:
// every workbook has a file of its own, export/Kinovar-<yyyyMMdd-hhmmss>[-n].xlsx, rewritten
// whole at the end of each export run that changed it. In place of a spreadsheet program kept
// open beside Kinovar, the first write of a workbook opens its file in the desktop's spreadsheet
// program.
//
// GUI thread only.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kinovar::spreadsheet {

class Workbook;

class WorkbookFiles {
 public:
  // A new workbook ("Sheet1" active) with a file name no other workbook or file has.
  static std::shared_ptr<Workbook> create();

  // Writes each of `changed`, and every workbook whose last write failed. A workbook's first
  // file is opened for the user; a later one is told by its name ("The export was added to the
  // workbook ..."). A file that cannot be written is named, with the reason, in one message for
  // the whole call; its workbook stays in memory and is written again at the next save. True
  // when every file was written.
  static bool save(const std::vector<std::shared_ptr<Workbook>>& changed);

  // Workbooks waiting for a write that failed.
  static int unsaved();

  // Opens a written file for the user; the default hands it to the desktop (nothing where
  // there is no desktop, as in headless runs). Tests replace it; an empty function restores it.
  using Opener = std::function<void(const QString& path)>;
  static void setOpener(Opener opener);
  // Opens the file of a workbook again (the session window's button); false when it was never
  // written.
  static bool show(const Workbook& workbook);
};

}  // namespace kinovar::spreadsheet
