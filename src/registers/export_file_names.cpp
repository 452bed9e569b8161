/*
 * Describes the list of export file names, one row per exercise. Each row is joined to its MACHINE
 * record and, through that record, to its standard exercise. The list offers only Change and
 * Close, so rows cannot be inserted or deleted here.
 */
#include "registers/export_file_names.h"

#include "browse_form/browse_window.h"

namespace kinovar::registers {

using namespace browse_form;

BrowseLayout exportFileNameBrowse() {
  // Builds the three file-name columns alike: a 50-character text picture, with the trailing flag
  // set, which the two name columns leave unset.
  auto fileName = [](const char* header, const char* field) {
    return ColumnLayout{QString::fromLatin1(header), QString::fromLatin1(field), QStringLiteral("@s50"), true};
  };
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseExportFileName"),
      .caption = QStringLiteral("Browse the ExcersiseExportFile file"),
      .primary = QStringLiteral("ExcersiseExportFile"),
      .joins = {{QStringLiteral("MACHINE"), QStringLiteral("MAC:MachineIdKey"),
                 {{QStringLiteral("EXPFILE:ID"), QStringLiteral("MAC:MACHINEID")}}},
                {QStringLiteral("STDMachine"), QStringLiteral("STDMAC1:KeySTDMachineId"),
                 {{QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("STDMAC1:STDMACHINEID")}}}},
      .columns = {{QStringLiteral("Excersise"), QStringLiteral("MAC:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Standard Machine"), QStringLiteral("STDMAC1:MACHINE"), QStringLiteral("@s30")},
                  fileName("Summary file name", "EXPFILE:FILENAME1"),
                  fileName("Details file name", "EXPFILE:FILENAME2"),
                  fileName("Graph file name", "EXPFILE:FILENAME3")},
      .tabs = {{QStringLiteral("Export file names"), QStringLiteral("EXPFILE:KeyId"), ThumbSteps::Numeric,
                Locator::Step, QStringLiteral("EXPFILE:ID")}},
      .buttons = ChangeButton | CloseButton,
      .helpTopic = QStringLiteral("BrowseExportFileName.htm"),
  };
}

void BrowseExportFileName(QWidget* parent) { runBrowse(exportFileNameBrowse(), parent); }

}  // namespace kinovar::registers
