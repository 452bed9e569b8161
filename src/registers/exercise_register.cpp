/*
 * Describes the exercise list, the standard-exercise picker and the printed list of exercises as
 * layouts that the browse and report code run. The list joins each MACHINE row to its STDMachine
 * row so it can show and colour derived exercises. The picker joins STDMachine to STDMacPic for
 * the pictures. Its build step creates the side widgets that its highlight step later finds by
 * object name, so these two functions must keep the same names.
 */
#include "registers/exercise_register.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "browse_form/browse_window.h"
#include "browse_form/view_reader.h"
#include "report/report_run.h"
#include "report/row_source.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

// A derived exercise shows its first three columns in blue on light yellow, light yellow on
// blue when highlighted.
std::optional<CellColours> derivedColours(const ViewReader& row, int column) {
  // Columns 0 to 2 are Id, Exercise and Standard Exercise in exerciseBrowse, so Encoder No keeps
  // the default colours. The threshold 2 is the same one that isDerivedExercise uses.
  if (column > 2 || row.value(u"MAC:STDMACHINEID").toInt() < 2) return std::nullopt;
  const QColor blue(0, 0, 255);
  const QColor lightYellow(255, 255, 128);
  return CellColours{blue, lightYellow, lightYellow, blue};
}

// Runs as the picker's build step. It puts the picture frame and the read-only details beside the
// list and adds an Options menu whose one action closes the browse.
void buildPickerControls(BrowseWindow& window) {
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  auto* picture = new QLabel;
  // showStandardExercise finds this label by the name "Picture", so renaming it here breaks that
  // lookup.
  picture->setObjectName(QStringLiteral("Picture"));
  picture->setFixedSize(200, 160);
  picture->setAlignment(Qt::AlignCenter);
  picture->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(picture);
  layout->addWidget(new QLabel(QStringLiteral("Details")));
  auto* details = new QPlainTextEdit;
  details->setObjectName(QStringLiteral("Details"));
  details->setReadOnly(true);
  // The stretch factor 1 gives the details box all the height left under the fixed 200 by 160
  // picture.
  layout->addWidget(details, 1);
  window.addBesideList(side);

  auto* menuBar = new QMenuBar(&window);
  QAction* close = menuBar->addMenu(QStringLiteral("&Options"))->addAction(QStringLiteral("&Cloas"));
  close->setObjectName(QStringLiteral("Cloas"));
  QObject::connect(close, &QAction::triggered, &window, &BrowseWindow::closeBrowse);
  // This assumes the window already has a layout, since layout() is used without a check.
  window.layout()->setMenuBar(menuBar);
}

// The picture (any format Qt reads; the shipped cards are PNG) scaled into its frame, and the
// details of the highlighted standard exercise.
void showStandardExercise(BrowseWindow& window, const ViewReader& row) {
  auto* picture = window.findChild<QLabel*>(QStringLiteral("Picture"));
  QPixmap image;
  image.loadFromData(row.value(u"STDMAC2:BLOB1").toByteArray());
  // A row with no picture, or with bytes Qt cannot read, clears the label so the previous
  // exercise's picture does not stay on screen.
  if (image.isNull()) picture->clear();
  else picture->setPixmap(image.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // The lookups are not checked for null, so this step depends on buildPickerControls having run
  // on the same window.
  window.findChild<QPlainTextEdit*>(QStringLiteral("Details"))->setPlainText(row.value(u"STDMAC1:EXERCISEDETAILS").toString());
}

}  // namespace

BrowseLayout exerciseBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseExercise"),
      .caption = QStringLiteral("exercises|Browse file"),
      .primary = QStringLiteral("MACHINE"),
      .joins = {{QStringLiteral("STDMachine"), QStringLiteral("STDMAC1:KeySTDMachineId"),
                 {{QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("STDMAC1:STDMACHINEID")}}}},
      .columns = {{QStringLiteral("Id"), QStringLiteral("MAC:MACHINEID"), QStringLiteral("@n_6")},
                  {QStringLiteral("Exercise"), QStringLiteral("MAC:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Standard Exercise"), QStringLiteral("STDMAC1:MACHINE"), QStringLiteral("@s30")},
                  {QStringLiteral("Encoder No"), QStringLiteral("MAC:ENCODERNO"), QStringLiteral("@n_3")}},
      .tabs = {{QStringLiteral("Exercise"), QStringLiteral("MAC:MACHINEKEY"), ThumbSteps::Alphabetic, Locator::Step,
                QStringLiteral("MAC:MACHINE")},
               {QStringLiteral("Exercise Id"), QStringLiteral("MAC:MachineIdKey"), ThumbSteps::Numeric, Locator::Step,
                QStringLiteral("MAC:MACHINEID")}},
      .buttons = InsertButton | ChangeButton | DeleteButton | CloseButton,
      .texts = {.insert = QStringLiteral("Insert new")},
      .ownButtons = {{QStringLiteral("Print exercises"), QStringLiteral("PrintExercises"), Request::None,
                      [] { PrintMachines(); }}},
      .update = [] { UpdateExercise(); },
      .cellColours = derivedColours,
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

BrowseLayout standardExercisePicker() {
  return BrowseLayout{
      .procedure = QStringLiteral("SelectSTDMachine"),
      .caption = QStringLiteral("Select"),
      .primary = QStringLiteral("STDMachine"),
      .joins = {{QStringLiteral("STDMacPic"), QStringLiteral("STDMAC2:KeySTDMachineId"),
                 {{QStringLiteral("STDMAC1:STDMACHINEID"), QStringLiteral("STDMAC2:STDMACHINEID")}}}},
      .columns = {{QStringLiteral("Id"), QStringLiteral("STDMAC2:STDMACHINEID"), QStringLiteral("@n_5")},
                  {QStringLiteral("Exercise"), QStringLiteral("STDMAC1:MACHINE"), QStringLiteral("@s30")}},
      .tabs = {{QStringLiteral("Id"), QStringLiteral("STDMAC1:KeySTDMachineId"), ThumbSteps::None, Locator::Step,
                QStringLiteral("STDMAC1:STDMACHINEID")}},
      .buttons = SelectButton | CloseButton,
      .build = buildPickerControls,
      .highlighted = showStandardExercise,
      .helpTopic = QStringLiteral("1078.htm"),
  };
}

report::ReportLayout machineListLayout() {
  using namespace report;
  ReportLayout layout;
  layout.title = QStringLiteral("List of machines / exercise");
  // The page header is 22 high: the title from 0 to 8, the column headings from 13 to 19 and a
  // rule at 20. Each heading's x and width match the detail field below it.
  layout.pageHeader = band(22, {text({0, 0, 180, 8}, QStringLiteral("List of machines / exercise")).withFont(boldFont(14)),
                                text({0, 13, 80, 6}, QStringLiteral("Exercise")).withFont(boldFont()),
                                text({85, 13, 20, 6}, QStringLiteral("Id")).withFont(boldFont()).aligned(Align::Right),
                                line(0, 20, 180, 20)});
  layout.detail = band(5.5, {field({0, 0, 80, 5}, QStringLiteral("MAC:MACHINE"), QStringLiteral("@s30")),
                             field({85, 0, 20, 5}, QStringLiteral("MAC:MACHINEID"), QStringLiteral("@n_6"))});
  return layout;
}

void BrowseExercise(QWidget* parent) { runBrowse(exerciseBrowse(), parent); }

QWidget* BrowseExerciseWindow() { return openBrowseWindow(exerciseBrowse()); }

void SelectSTDMachine(QWidget* parent) { runBrowse(standardExercisePicker(), parent); }

void PrintMachines(QWidget* parent) {
  // The rows are read straight from table MACHINE in MAC:MACHINEKEY order, not from the browse
  // view, so the list's current sort has no effect on the printout.
  report::ReportRun(QStringLiteral("PrintMachines"), machineListLayout(),
                    std::make_unique<report::TableRows>(report::TableOrder{QStringLiteral("MACHINE"), QStringLiteral("MAC:MACHINEKEY")}))
      .run(parent);
}

}  // namespace kinovar::registers
