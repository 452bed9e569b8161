/*
 * Shows a USB unit's raw frames in a table of CommMonitor::kRows rows fed by a CommMonitor, with
 * counters and per-channel highest, lowest and difference fields under it, and buttons that queue
 * unit commands. The constructor queues a plan that greets the unit, picks frame format F or G and
 * starts the continuous stream. A 10 ms timer then calls tick, which lets the monitor read the
 * queued frames, refreshes the table when any came and rewrites the counters. Mode switches queue
 * stream-off, purge and stream-on, and the monitor waits for that purge before it reads again.
 * Closing goes through done, which queues one reset.
 */
#include "link_windows/comm_monitor_window.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/picture.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "link/link_plan.h"
#include "link/unit_commands.h"
#include "link/unit_link.h"
#include "link_windows/link_windows.h"
#include "link_windows/window_help.h"
#include "presenters/window_owner.h"
#include "platform/sound_cues.h"

namespace kinovar {

// The 35-row frame ring as the list shows it.
class MonitorTableModel : public QAbstractTableModel {
 public:
  MonitorTableModel(const CommMonitor& monitor, QObject* parent)
      : QAbstractTableModel(parent), monitor_(monitor) {
    // The window's translator reaches its controls, not a model's column titles.
    for (const std::string& title : monitor.columnTitles())
      titles_.push_back(TranslateString(QString::fromStdString(title)));
  }
  // The table is flat: only the root has rows, and it always reports kRows of them however many
  // frames have come.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : CommMonitor::kRows;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(titles_.size());
  }
  // Column 0 is the row's time, formatted by shownFigure with 3 as its second argument. Each later
  // column c shows values[c - 1] as an int, so column 1 is values[0].
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const CommMonitor::Row& row = monitor_.row(index.row());
    if (index.column() == 0) return shownFigure(row.time, 3);
    return int(row.values[size_t(index.column() - 1)]);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // QStringList::value gives an empty title for a section past the list instead of reading out
    // of range.
    return titles_.value(section);
  }
  // Marks every cell changed in one signal instead of tracking which ring rows moved, so the view
  // repaints the whole table on each tick that read frames.
  void refresh() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

 private:
  const CommMonitor& monitor_;
  QStringList titles_;
};

namespace {

// Queues the command and drops its ticket, so a failure of these commands is not reported to the
// user.
void send(uint8_t code, uint8_t argument) { SendUnitCommand(code, argument); }

QLabel* valueField(QWidget* parent, const QString& name) {
  auto* field = new QLabel(QStringLiteral("0"), parent);
  field->setObjectName(name);
  field->setProperty(kPictureProperty, QStringLiteral("@n5"));
  field->setMinimumWidth(40);
  return field;
}

// Skips setText when the text is unchanged, which is the usual case at a hundred ticks a second.
void setNumber(QLabel* field, qint64 value) {
  const QString text = QString::number(value);
  if (field->text() != text) field->setText(text);
}

}  // namespace

CommMonitorWindow::CommMonitorWindow(MonitorKind kind, QWidget* parent) : QDialog(parent), monitor_(kind) {
  setWindowTitle(QStringLiteral("Communication test"));

  model_ = new MonitorTableModel(monitor_, this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("LIST"));
  list_->setModel(model_);
  list_->verticalHeader()->setDefaultSectionSize(18);
  list_->horizontalHeader()->setDefaultSectionSize(52);
  // The translated titles of the first columns are longer than their numbers.
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

  auto* buttons = new QHBoxLayout;
  const auto add = [&](const char* name, const char* text, void (CommMonitorWindow::*action)()) {
    buttons->addWidget(button(name, text, action));
  };
  add("BUTTONSTARTSTOP", "Start/Stop", &CommMonitorWindow::startStop);
  add("BUTTONMODESTD", "Mode STD", &CommMonitorWindow::modeStandard);
  add("BUTTONMODETIMER", "Mode Timer", &CommMonitorWindow::modeTimer);
  add("BUTTONADACC", "AD1_AD2=Acc", &CommMonitorWindow::analogueAcceleration);
  add("BUTTONADFORCE", "AD1_AD2=Force", &CommMonitorWindow::analogueForce);
  add("BUTTONRESETSTATS", "Reset stats", &CommMonitorWindow::resetStats);
  add("BUTTONRESETCOMERRORS", "Reset com errors", &CommMonitorWindow::resetComErrors);

  // Frame rates: 1000 / (n + 1) frames per second.
  struct Rate {
    const char* name;
    const char* text;
    uint8_t divisor;
  };
  // Worked through the formula: divisor 9 gives 1000 / 10 = 100 Hz, 4 gives 200 Hz, 7 gives 125 Hz
  // and 0 gives 1 kHz. Format F offers three rates and the other kinds four, and a shared rate
  // keeps the same object name in both lists.
  static constexpr Rate kRatesF[] = {{"BUTTON100HZ", "100Hz", 9}, {"BUTTON200HZ", "200Hz", 4}, {"BUTTON1KHZ", "1KHz", 0}};
  static constexpr Rate kRatesG[] = {{"BUTTON1KHZ", "1kHz", 0}, {"BUTTON100HZ", "100Hz", 9},
                                     {"BUTTON125HZ", "125Hz", 7}, {"BUTTON200HZ", "200Hz", 4}};
  auto* rates = new QHBoxLayout;
  // The generic lambda takes either array. Each button captures its own divisor by value, so the
  // loop variable is not needed after the loop.
  const auto addRates = [&](const auto& list) {
    for (const Rate& r : list) {
      auto* b = new QPushButton(QString::fromLatin1(r.text), this);
      b->setObjectName(QString::fromLatin1(r.name));
      connect(b, &QPushButton::clicked, this, [d = r.divisor] { send(unitcmd::FrameRate, d); });
      rates->addWidget(b);
    }
  };
  // CheckStation falls into the else branch and gets the format-G rates.
  if (kind == MonitorKind::F) addRates(kRatesF);
  else addRates(kRatesG);
  rates->addStretch();

  packages_ = valueField(this, QStringLiteral("PACKAGES"));
  comErrors_ = valueField(this, QStringLiteral("COMERRORS"));
  encoder_ = valueField(this, QStringLiteral("ENCODER"));
  auto* counters = new QHBoxLayout;
  counters->addWidget(new QLabel(QStringLiteral("Packages:"), this));
  counters->addWidget(packages_);
  counters->addWidget(new QLabel(QStringLiteral("Com errors:"), this));
  counters->addWidget(comErrors_);
  counters->addWidget(new QLabel(kind == MonitorKind::F ? QStringLiteral("Encoder") : QStringLiteral("Enc1"), this));
  counters->addWidget(encoder_);
  counters->addStretch();

  auto* stats = new QGridLayout;
  stats->addWidget(new QLabel(QStringLiteral("HI"), this), 1, 0);
  stats->addWidget(new QLabel(QStringLiteral("LO"), this), 2, 0);
  stats->addWidget(new QLabel(QStringLiteral("Diff"), this), 3, 0);
  const std::vector<std::string> titles = monitor_.columnTitles();
  // The stats titles skip the leading table columns. Index firstTracked + c is used unchecked, so
  // columnTitles() must hold at least firstTracked + kShownChannels entries.
  const int firstTracked = kind == MonitorKind::F ? 2 : 4;  // title of the first tracked channel
  for (int c = 0; c < CommMonitor::kShownChannels; ++c) {
    const QString n = QString::number(c + 1);
    stats->addWidget(new QLabel(QString::fromStdString(titles[size_t(firstTracked + c)]), this), 0, c + 1);
    // The label arrays are filled here while the grid is built; their object names run HI1, LO1,
    // DIFF1 upward.
    stats->addWidget(highest_[size_t(c)] = valueField(this, QStringLiteral("HI") + n), 1, c + 1);
    stats->addWidget(lowest_[size_t(c)] = valueField(this, QStringLiteral("LO") + n), 2, c + 1);
    stats->addWidget(difference_[size_t(c)] = valueField(this, QStringLiteral("DIFF") + n), 3, c + 1);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(counters);
  layout->addLayout(stats);
  layout->addLayout(buttons);
  layout->addLayout(rates);
  resize(980, 760);

  help_ = std::make_unique<WindowHelp>(this);
  // Queued as Hello, then the frame-format letter ('F' for kind F, 'G' for G and CheckStation),
  // then continuous streaming, run in that order on the link worker. The constructor does not wait
  // for them.
  LinkPlan()
      .command(unitcmd::Hello, 0)
      .command(unitcmd::FrameFormat, kind == MonitorKind::F ? 'F' : 'G')
      .command(unitcmd::StreamMode, unitcmd::StreamContinuous)
      .run("Communication test");
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  // 10 ms is the hundredth of a second that the header's tick comment names.
  timer_.start(10);
  TranslateWhenShown(this);
}

CommMonitorWindow::~CommMonitorWindow() = default;

QPushButton* CommMonitorWindow::button(const char* name, const char* text, void (CommMonitorWindow::*action)()) {
  auto* b = new QPushButton(QString::fromLatin1(text), this);
  b->setObjectName(QString::fromLatin1(name));
  // The pointer to member is captured by value, so any of the window's no-argument slots can be
  // bound.
  connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
  return b;
}

void CommMonitorWindow::tick() {
  // While stopped, nothing is read from the link and the counters are not rewritten.
  if (!running_) return;
  // The callback runs once for each event frame the monitor reads, and the return value is the
  // number of frames read on this tick.
  const int frames = monitor_.tick([this] {
    ++beeps_;
    SoundCues::tone(150, 16);  // one short beep per event frame
  });
  if (frames > 0) model_->refresh();
  // Counters are rewritten on every running tick, even one without frames.
  showCounters();
}

void CommMonitorWindow::showCounters() {
  setNumber(packages_, monitor_.packages());
  setNumber(comErrors_, monitor_.comErrors());
  setNumber(encoder_, monitor_.encoder());
  for (int c = 0; c < CommMonitor::kShownChannels; ++c) {
    setNumber(highest_[size_t(c)], monitor_.highest(c));
    setNumber(lowest_[size_t(c)], monitor_.lowest(c));
    setNumber(difference_[size_t(c)], monitor_.difference(c));
  }
}

// Frames of the old mode still queued would be read as frames of the new one: events in place of
// samples, and the other way round. The monitor takes its new mode at the purge after the
// stream-off, and reads nothing until then.
void CommMonitorWindow::modeStandard() {
  monitor_.setMode('C', FrameReader::From::NextPurge);
  LinkPlan()
      .command(unitcmd::StreamMode, unitcmd::StreamOff)
      .purge()
      .command(unitcmd::StreamMode, unitcmd::StreamContinuous)
      .run("Mode STD");
}

void CommMonitorWindow::modeTimer() {
  monitor_.setMode('D', FrameReader::From::NextPurge);
  LinkPlan plan;
  plan.command(unitcmd::StreamMode, unitcmd::StreamOff).purge().command(unitcmd::StreamMode, unitcmd::StreamEvents);
  // Only format F sends two Hello commands after switching to the event stream. The other kinds
  // get none.
  if (monitor_.kind() == MonitorKind::F) plan.command(unitcmd::Hello, 0).command(unitcmd::Hello, 0);
  plan.run("Mode Timer");
}

void CommMonitorWindow::analogueAcceleration() {
  // Both inputs get the same argument, 5 here and 2 for force, as two commands queued one after
  // the other.
  send(unitcmd::AnalogueInput1, 5);
  send(unitcmd::AnalogueInput2, 5);
}

void CommMonitorWindow::analogueForce() {
  send(unitcmd::AnalogueInput1, 2);
  send(unitcmd::AnalogueInput2, 2);
}

void CommMonitorWindow::resetStats() {
  // The fields are rewritten at once, so a reset shows even while the monitor is stopped.
  monitor_.resetStats();
  showCounters();
}

void CommMonitorWindow::resetComErrors() {
  monitor_.resetComErrors();
  showCounters();
}

void CommMonitorWindow::done(int result) {
  // The timer stops first, so no tick reads frames after the reset is queued.
  timer_.stop();
  // closed_ makes the reset and the format command go out once, even if done runs more than once.
  if (!closed_) {
    closed_ = true;
    ResetUnit();
    // The format-G monitors leave the unit in format G.
    if (monitor_.kind() != MonitorKind::F) send(unitcmd::FrameFormat, 'G');
  }
  QDialog::done(result);
}

namespace {
void runMonitor(MonitorKind kind) {
  // The window lives on the stack, and exec blocks until it is closed, modal to the dialog owner.
  CommMonitorWindow window(kind, dialogOwner());
  window.setWindowModality(Qt::WindowModal);
  window.exec();
}
}  // namespace

// These are the three entry points, one for each frame kind.
void TestComm() { runMonitor(MonitorKind::F); }
void TestCommV5() { runMonitor(MonitorKind::G); }
void TestCommCheckStation() { runMonitor(MonitorKind::CheckStation); }

}  // namespace kinovar
