/*
 * Builds and runs the live page window: a menu, the control panel, and two chart frames placed by
 * fractions of the area under the menu. The panel's signals go to the ControlProc slots, which
 * pass test kind, load, filter and zeroing on to the Session and update the panel. recordDue,
 * testStopped, lampChanged, badPacket and samplesAdded are the page's incoming notifications; they
 * write records, update the panel, or rebuild chart models from the session's history. The flags
 * selected_, deleted_, filled_, selectors_ and highlight_ are redrawn by layoutGraphs and
 * showSelection. Config, Session and writer are held by reference.
 */
#include "livepage/live_page.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "livepage/conversions.h"
#include "livepage/page_graphs.h"
#include "platform/help_viewer.h"
#include "widgets/number_box.h"

namespace kinovar::livepage {
namespace {

constexpr int kTitleSlot = 21;

// A function-local static, so a chooser set through setFileChooser is used for every later save on
// any page. The default asks for a PNG file name.
LivePage::FileChooser& fileChooser() {
  static LivePage::FileChooser chooser = [](QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("PNG (*.png)"));
  };
  return chooser;
}

// A graph's place on the page (left, top, right, bottom as fractions of the area under the menu).
QRectF placeOf(PageGraph graph, bool emg) {
  switch (graph) {
    case PageGraph::Panel: return QRectF(QPointF(0.005, 0.005), QPointF(0.99, 0.17));
    // With the EMG graph, the movement graph stops at 0.6 and the EMG graph takes 0.61..0.99;
    // without it, the movement graph reaches 0.99.
    case PageGraph::Movement: return QRectF(QPointF(0.005, 0.18), QPointF(0.99, emg ? 0.6 : 0.99));
    case PageGraph::Emg: return QRectF(QPointF(0.005, 0.61), QPointF(0.99, 0.99));
  }
  return {};
}

}  // namespace

void LivePage::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

LivePage::LivePage(QWidget* parent, Session& session, Config& config, RecordWriter& writer)
    : QWidget(parent, Qt::Window), session_(session), config_(config), writer_(writer),
      graphMode_(config.axis.graphMode) {
  setObjectName(QStringLiteral("PAGEMuscle"));
  setWindowTitle(QString::fromStdString(config.texts[kTitleSlot]));
  // Closing hides the window instead of deleting it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Every menu command is routed to PageProc.
  menu_ = buildPageMenu(this, config_, [this](int command) { PageProc(command); });
  panel_ = new ControlPanel(config_, this);
  for (int g = 0; g < 2; ++g) {
    frames_[size_t(g)] = new QFrame(this);
    frames_[size_t(g)]->setObjectName(g == 0 ? QStringLiteral("movementGraph") : QStringLiteral("emgGraph"));
    auto* layout = new QVBoxLayout(frames_[size_t(g)]);
    layout->setContentsMargins(2, 2, 2, 2);
    views_[size_t(g)] = new charts::ChartView(frames_[size_t(g)]);
    // A mouse press on either chart selects it through eventFilter and GraphProc.
    views_[size_t(g)]->installEventFilter(this);
    layout->addWidget(views_[size_t(g)]);
  }
  // Without a configured EMG graph it is marked deleted, so layoutGraphs never shows it.
  if (config_.axis.emg == 0) deleted_[size_t(PageGraph::Emg)] = true;
  connect(panel_, &ControlPanel::startStop, this, &LivePage::RButtonControlProc);
  connect(panel_, &ControlPanel::optionChosen, this, &LivePage::R2ButtonControlProc);
  connect(panel_, &ControlPanel::buttonPressed, this, &LivePage::CheckBoxControlProc);
  connect(panel_, &ControlPanel::barMoved, this, &LivePage::ScBarControlProc);
  // What a tool kit would grey: IsoMax needs a force sensor, Iso60 the EMG.
  menu_.actions[kFirstTest + int(kIsoMax) - 1]->setEnabled(config_.force.on);
  menu_.actions[kFirstTest + int(kIso60) - 1]->setEnabled(config_.axis.emg != 0);
  // Re-choosing the current kind syncs the menu checks and caption. A kind outside the range
  // changes nothing in the session.
  chooseTest(session_.kinds().chosen());
  // The figures show from the start, and the total load the session uses is the bar's.
  ScBarControlProc(ScrollBarId::Load, 2 * kBarStart);
  // The filter bar's start value of 10 likewise reaches the session only through this call.
  ScBarControlProc(ScrollBarId::Filter, kBarStart);
  panel_->showLamp(session_.kinds().lamp());
  resize(600, 400);
  // layoutGraphs sets each frame's visibility, which refreshGraphs checks before building models.
  layoutGraphs();
  refreshGraphs();
}

LivePage::~LivePage() = default;

QAction* LivePage::action(int command) const {
  // Returns nullptr for a command with no menu action.
  const auto it = menu_.actions.find(command);
  return it == menu_.actions.end() ? nullptr : it->second;
}

charts::ChartView* LivePage::graph(PageGraph which) const { return views_[size_t(which)]; }

bool LivePage::graphShown(PageGraph which) const { return !frames_[size_t(which)]->isHidden(); }

QPrinter& LivePage::printer() {
  // Created on first use and kept, so settings made in the setup and print dialogs carry over to
  // later prints.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

QImage LivePage::picture() { return grab().toImage(); }

void LivePage::recordDue(const RecordWrite& write, const History& history) {
  // Only a failed write changes the panel. The message stays until another record error replaces
  // it.
  if (writer_.write(write, history, config_, float(panel_->load()), float(session_.totalLoadKg()))) return;
  panel_->showRecordError(tr("Test %1 could not be written to the record files.").arg(write.testNumber));
}

void LivePage::testStopped() { panel_->showStopped(); }

void LivePage::lampChanged(Lamp lamp) { panel_->showLamp(lamp); }

void LivePage::badPacket() {
  ++badPackets_;
  // Each bad packet is counted and beeps.
  QApplication::beep();
}

void LivePage::samplesAdded(size_t count) {
  samples_ += count;
  // Every notification rebuilds the models of the graphs that are shown.
  refreshGraphs();
}

charts::ChartModel LivePage::modelOf(PageGraph which) const {
  const charts::ChartView* view = views_[size_t(which)];
  // The plot's width: at most two points per pixel column.
  const int columns = std::max(1, int(view->frame().plot.width()));
  charts::ChartModel model = which == PageGraph::Movement
                                 ? movementGraph(session_.history(), config_, graphMode_, columns)
                                 : emgGraph(session_.history(), config_, graphMode_, columns);
  const auto [low, high] = yRange_[size_t(which)];
  // Only a range with low below high overrides the builder's range; for example, 5..5 or 10..0
  // leaves it as built.
  if (low < high) {
    model.y.low = low;
    model.y.high = high;
  }
  return model;
}

void LivePage::refreshGraphs() {
  for (PageGraph g : {PageGraph::Movement, PageGraph::Emg})
    if (graphShown(g)) views_[size_t(g)]->setModel(modelOf(g));
}

void LivePage::layoutGraphs() {
  // The menu bar takes its preferred height at the top, and the graphs share the rest.
  const int top = menu_.bar->sizeHint().height();
  menu_.bar->setGeometry(0, 0, width(), top);
  const QRectF area(0, top, width(), height() - top);
  // Maps fractions to pixels. With a 600-wide area, a left of 0.005 gives x 3 and a width of 0.985
  // gives 591.
  const auto place = [&](QWidget* w, QRectF f) {
    w->setGeometry(QRectF(area.left() + f.left() * area.width(), area.top() + f.top() * area.height(),
                          f.width() * area.width(), f.height() * area.height()).toRect());
  };
  const bool emg = !deleted_[size_t(PageGraph::Emg)];
  panel_->setVisible(!filled_);
  if (!filled_) place(panel_, placeOf(PageGraph::Panel, emg));
  for (PageGraph g : {PageGraph::Movement, PageGraph::Emg}) {
    QFrame* frame = frames_[size_t(g)];
    // In fill mode only the selected graph is shown, over nearly the whole area, and the panel is
    // hidden.
    const bool shown = !deleted_[size_t(g)] && (!filled_ || int(g) == selected_);
    frame->setVisible(shown);
    if (shown) place(frame, filled_ ? QRectF(0.005, 0.005, 0.985, 0.985) : placeOf(g, emg));
  }
}

void LivePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutGraphs();
}

bool LivePage::eventFilter(QObject* watched, QEvent* event) {
  // A press only selects. The base filter's result is returned, so the chart still receives the
  // press.
  if (event->type() == QEvent::MouseButtonPress)
    for (int g = 0; g < 2; ++g)
      if (watched == views_[size_t(g)]) GraphProc(g);
  return QWidget::eventFilter(watched, event);
}

void LivePage::showSelection() {
  for (int g = 0; g < 2; ++g) {
    QFrame* frame = frames_[size_t(g)];
    const bool selected = g == selected_;
    // The box frame follows selectors_ and the yellow background follows highlight_; both apply
    // only to selected_.
    frame->setFrameStyle(selectors_ && selected ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    frame->setLineWidth(2);
    frame->setStyleSheet(highlight_ && selected ? QStringLiteral("QFrame { background: #ffff80; }") : QString());
  }
}

void LivePage::GraphProc(int graph) {
  // Only indices 0 and 1 are valid; anything else leaves the selection as it was.
  if (graph < 0 || graph > 1) return;
  selected_ = graph;
  showSelection();
}

void LivePage::chooseTest(int32_t kind) {
  // Each menu item is checked only when it is the session's current choice, whether or not kind
  // was valid.
  if (kind >= kConcentric && kind <= kFreeSixSeconds) session_.kinds().choose(kind);
  for (int k = kConcentric; k <= kFreeSixSeconds; ++k)
    menu_.actions[kFirstTest + k - 1]->setChecked(k == session_.kinds().chosen());
  panel_->showTestCaption(session_.kinds().chosen());
}

void LivePage::RButtonControlProc(int button) {
  // 0 starts; any other id stops. The lamp is read back afterwards.
  if (button == 0) session_.kinds().start();
  else session_.kinds().stop();
  panel_->showLamp(session_.kinds().lamp());
}

void LivePage::R2ButtonControlProc(int button) {
  // Stored in Config, so the option survives until the next page opens.
  if (button >= 0 && button <= 2) config_.option = button + 1;
}

void LivePage::CheckBoxControlProc(int button) {
  if (button == 0) {
    // The zero button is id 0; any other id opens help.
    session_.zeroDisplacement();
    return;
  }
  // A help viewer is built for each press, on the configured help context.
  HelpViewer help;
  help.Init(QStringLiteral("livehelp.hlp"), config_.helpContext);
  help.SetTopic(QStringLiteral("livehelp%1.htm").arg(config_.helpContext));
  help.ShowTopic();
}

void LivePage::ScBarControlProc(ScrollBarId bar, int position) {
  if (bar == ScrollBarId::Filter) {
    session_.kinds().setFilter(position);
    panel_->showFilter(position);
    return;
  }
  // The position is in half units; for example, 45 gives a load of 22.5.
  const double load = position / 2.0;
  session_.setExternalLoad(load);
  const LoadFigures figures = loadFigures(load, config_.general);
  panel_->showLoad(load, figures.totalKg, figures.percentOfBodyWeight);
}

void LivePage::PageProc(int command) {
  if (command >= kFirstTest && command <= kLastTest) {
    // Test commands map in order to kinds from 1; for example, kFirstTest + 2 chooses kind 3.
    chooseTest(command - kFirstTest + 1);
    return;
  }
  // All graph commands act on the selected graph.
  charts::ChartView* view = views_[size_t(selected_)];
  switch (command) {
    case kSaveMetafile: savePicture(); break;
    case kDeleteGraph:
      deleted_[size_t(selected_)] = true;
      layoutGraphs();
      break;
    case kCopyGraph: charts::copyToClipboard(view->model(), view->size()); break;
    case kCopyPage: QApplication::clipboard()->setImage(picture()); break;
    case kShowSelectors:
      selectors_ = !selectors_;
      // The menu check follows the toggled flag.
      menu_.actions[kShowSelectors]->setChecked(selectors_);
      showSelection();
      break;
    case kHighlightGraph:
      highlight_ = !highlight_;
      menu_.actions[kHighlightGraph]->setChecked(highlight_);
      showSelection();
      break;
    case kGraphParameters: editGraphParameters(); break;
    case kFillPage:
      filled_ = !filled_;
      layoutGraphs();
      break;
    case kPrintPage: printPage(); break;
    case kPrintGraph: charts::printChart(view->model(), printer()); break;
    // open() shows the dialog window-modal without blocking, so the page keeps ticking.
    case kPrinterSetup: (new QPageSetupDialog(&printer(), this))->open(); break;
    case kPrintOptions: (new QPrintDialog(&printer(), this))->open(); break;
    default: break;  // Save, Save As and Load do nothing
  }
}

void LivePage::savePicture() {
  const QString file = fileChooser()(this);
  // An empty name (cancelled) does nothing. A failed save is shown in the record status label.
  if (!file.isEmpty() && !picture().save(file, "PNG"))
    panel_->showRecordError(tr("The picture could not be saved to %1.").arg(file));
}

void LivePage::printPage() {
  const QImage image = picture();
  QPainter painter;
  // If the printer cannot start, nothing is printed. Otherwise the picture is scaled to fit with
  // its aspect kept and drawn at the top left, and the painter ends the job when it is destroyed.
  if (!painter.begin(&printer())) return;
  const QRect page = painter.viewport();
  const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.drawImage(QRect(page.topLeft(), size), image);
}

// The selected graph's Y range, in a dialog that leaves the page (and its tick) running.
void LivePage::editGraphParameters() {
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("graphParameters"));
  // The dialog deletes itself when closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* form = new QFormLayout(dialog);
  const charts::ChartModel& model = views_[size_t(selected_)]->model();
  auto* low = new NumberBox(dialog);
  auto* high = new NumberBox(dialog);
  // Both boxes start from the limits of the chart's current Y axis.
  for (auto [box, value] : {std::pair{low, model.y.low}, std::pair{high, model.y.high}}) {
    box->setRange(-1e6, 1e6);
    box->setValue(value);
  }
  form->addRow(tr("Y from"), low);
  form->addRow(tr("Y to"), high);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  form->addRow(buttons);
  // The graph is captured now, so changing the selection while the dialog is open still applies
  // the range to the graph being edited.
  const int graph = selected_;
  connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, low, high, graph] {
    // modelOf applies the stored range on this and every later refresh.
    yRange_[size_t(graph)] = {low->value(), high->value()};
    refreshGraphs();
    dialog->accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  dialog->open();
}

void LivePage::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // closed is emitted only when the close was accepted.
  if (event->isAccepted()) emit closed();
}

}  // namespace kinovar::livepage
