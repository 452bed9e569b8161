// Kinovar: the main program.
#include <QApplication>
#include <QMainWindow>

#include "core/tables/reference_files.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kinovar"));
  QApplication::setOrganizationName(QStringLiteral("Tavrix"));

  kinovar::ProgramFolder::select(kinovar::ProgramFolder::chooseRoot(QApplication::arguments()));
  QString error;
  if (!kinovar::ProgramFolder::prepare(&error) || !kinovar::tables::installReferenceTables(&error)) {
    kinovar::PromptService::tell(error, QStringLiteral("Kinovar"), kinovar::PromptIcon::Hand);
    return 1;
  }

  QMainWindow frame;
  frame.setObjectName(QStringLiteral("Main"));
  frame.setWindowTitle(QStringLiteral("Kinovar"));
  frame.resize(1024, 700);
  frame.show();
  return QApplication::exec();
}
