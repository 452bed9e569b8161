/*
 * Builds the port window, probes which COM ports open, lists them, and stores each choice in the
 * unit link and the settings. The constructor releases the link's port so the probe can see it,
 * then starts a one-second timer. onTimer calls refreshList while refreshPending_ holds, and
 * refreshList times each probe to decide whether the automatic refresh goes on. Choosing a row
 * stores the port at once, and done() stops the timer and opens the link on the port chosen last.
 */
#include "link_windows/select_com_port_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "link/link_clock.h"
#include "link/link_outcome.h"
#include "link/port_paths.h"
#include "link/unit_link.h"
#include "link_windows/link_windows.h"
#include "link_windows/window_help.h"
#include "platform/settings_store.h"
#include "presenters/window_owner.h"

namespace kinovar {

SelectComPortWindow::SelectComPortWindow(QWidget* parent, Probe probe)
    : QDialog(parent), probe_(probe ? std::move(probe) : Probe(ProbeComPorts)) {
  setWindowTitle(QStringLiteral("Select Com port"));

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("LIST"));
  auto* title = new QLabel(QStringLiteral("Found Com Ports"), this);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("INFOSTRING"));
  info_->setProperty(kPictureProperty, QStringLiteral("@s20"));
  refresh_ = new QPushButton(QStringLiteral("Refresh list"), this);
  refresh_->setObjectName(QStringLiteral("BUTTONREFRESH"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  selected_ = new QLabel(this);
  selected_->setObjectName(QStringLiteral("GLO:COMPORT"));
  selected_->setProperty(kPictureProperty, QStringLiteral("@n2"));

  auto* port = new QHBoxLayout;
  port->addWidget(new QLabel(QStringLiteral("Selected Com port:"), this));
  port->addWidget(new QLabel(QStringLiteral("COM"), this));
  port->addWidget(selected_);
  port->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(refresh_);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(list_);
  layout->addWidget(info_);
  layout->addLayout(port);
  layout->addLayout(buttons);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { choose(row); });
  connect(refresh_, &QPushButton::clicked, this, [this] { refreshList(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(&timer_, &QTimer::timeout, this, [this] { onTimer(); });

  // Shows the port the link holds now, before any probe has run.
  selected_->setText(QString::number(unitLink().comPort));
  help_ = std::make_unique<WindowHelp>(this);
  // The link's own port must be free to show up in the probe: the handle is closed, without a word
  // to the unit, and the link counts as closed. A USB link (the model was just changed) likewise.
  ReleaseUnitPort();
  // Nothing fills the list here: refreshPending_ starts true, so the first tick, a second later,
  // runs the first refresh.
  timer_.start(1000);
  TranslateWhenShown(this);
}

SelectComPortWindow::~SelectComPortWindow() = default;

void SelectComPortWindow::onTimer() {
  if (refreshPending_) refreshList();
}

void SelectComPortWindow::refreshList() {
  // While filling_ is set, choose() ignores the row changes that clear() and setCurrentItem()
  // cause, so rebuilding the list stores nothing.
  filling_ = true;
  list_->clear();
  const bool wasSlow = slowProbe_;
  // slowProbe_ starts true, so the first probe shows "Please Wait..." with the button disabled;
  // repaint() draws this before the blocking probe.
  if (wasSlow) {
    info_->setText(translated("Please Wait..."));
    refresh_->setEnabled(false);
    repaint();
  }
  LinkClock& clock = linkClock();
  const int32_t start = clock.hundredths();
  const uint16_t mask = probe_();
  const int32_t end = clock.hundredths();
  if (wasSlow) {
    info_->clear();
    refresh_->setEnabled(true);
    repaint();
  }
  // Elapsed hundredths on a clock that wraps at 8640000: start 8639990 and end 20 give (20 -
  // 8639990 + 8640000) % 8640000 = 30.
  const int32_t took = (end - start + 8640000) % 8640000;
  // This is decided again on every probe, so a manual refresh that turns out quick hides the
  // button and restarts the timer refresh.
  slowProbe_ = took > kQuickProbe;
  refreshPending_ = !slowProbe_;
  refresh_->setVisible(slowProbe_);

  // A set bit means the port does not open, so only clear bits are listed: mask 0x0005 hides COM1
  // and COM3 and lists the rest.
  for (int k = 1; k <= kComPortCount; ++k) {
    if (mask & (1u << (k - 1))) continue;
    auto* item = new QListWidgetItem(QStringLiteral("COM%1").arg(k), list_);
    item->setData(Qt::UserRole, k);
    // The stored port is selected again only if it still opens; filling_ keeps this selection from
    // being written back.
    if (k == unitLink().comPort) list_->setCurrentItem(item);
  }
  filling_ = false;
  update();
}

void SelectComPortWindow::choose(int row) {
  // Row -1 arrives when the list is emptied.
  if (filling_ || row < 0) return;
  const int port = list_->item(row)->data(Qt::UserRole).toInt();
  unitLink().comPort = int16_t(port);
  SettingsStore::writeText(QStringLiteral("Globals"), QStringLiteral("ComPort"), QString::number(port));
  selected_->setText(QString::number(port));
}

void SelectComPortWindow::done(int result) {
  timer_.stop();
  // Emptying the list here, with filling_ set, keeps the last choice from being overwritten on
  // close.
  filling_ = true;
  list_->clear();
  // The link's own message when the port does not open, once the open has been tried.
  OpenComUnit().then(QCoreApplication::instance(), tellLinkOutcome);
  QDialog::done(result);
}

void SelectComPort() {
  // Over the window it was chosen from, or over the frame at start, before any window is active.
  SelectComPortWindow window(dialogOwner());
  // Modal only to its owner window, and exec() returns once done() has started the open.
  window.setWindowModality(Qt::WindowModal);
  window.exec();
}

}  // namespace kinovar
