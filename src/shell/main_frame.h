// Main, the application frame: the menu that opens every part of the system, the toolbar's Exit
// button, and the status bar with the weekday, date and time. Closing it ends the program.
#pragma once
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <cstdint>

#include "platform/help_viewer.h"

class QAction;
class QLabel;
class QTimer;

namespace kinovar {

// Status-bar texts: "Monday, 07 Oct 24" (English weekday, date picture D7) and "14:05" (T1).
QString statusDateText(int32_t day);
QString statusTimeText(int32_t hundredths);

class MainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainFrame(QWidget* parent = nullptr);
  ~MainFrame() override;

  // The action of a menu item by its control number, or nullptr.
  QAction* menuAction(int control) const { return actions_.value(control); }
  HelpViewer& help() { return help_; }

  // Starts the status-bar clock; `intervalMs` outside 10..1000 becomes one second.
  void startClock(int intervalMs = 1000);
  void refreshStatus();
  QLabel* dateZone() const { return dateZone_; }
  QLabel* timeZone() const { return timeZone_; }

  // Leaves the minimised state and comes to the top (a second start hands over to us).
  void bringToFront();

  // Whether the frame has been painted once.
  bool painted() const { return painted_; }

  // The key chords of the service item.
  static QKeySequence showServiceChord();
  static QKeySequence hideServiceChord();

 signals:
  // The frame is closing: the program ends after this.
  void closing();
  // The frame has been painted for the first time: the user sees the program.
  void firstPainted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void buildMenu();
  void buildToolbar();
  void buildStatusBar();
  void choose(int control);

  QHash<int, QAction*> actions_;
  HelpViewer help_;
  QLabel* dateZone_ = nullptr;
  QLabel* timeZone_ = nullptr;
  QTimer* clock_ = nullptr;
  bool closed_ = false;
  bool painted_ = false;
};

}  // namespace kinovar
