// "Communication test": the raw frames of a USB unit in a ring of 35 rows, with the highest and
// lowest value of 14 channels, packages and com errors, and buttons that switch the unit's stream
// mode, frame rate and analogue-input kind. One window for the three kinds of frames.
#pragma once
#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

#include "link/comm_monitor.h"

class QLabel;
class QPushButton;
class QTableView;

namespace kinovar {

class WindowHelp;
class MonitorTableModel;

class CommMonitorWindow : public QDialog {
 public:
  explicit CommMonitorWindow(MonitorKind kind, QWidget* parent = nullptr);
  ~CommMonitorWindow() override;

  // The window timer (every hundredth of a second): reads the frames queued while running.
  void tick();

  const CommMonitor& monitor() const { return monitor_; }
  bool running() const { return running_; }
  int beeps() const { return beeps_; }

  // Closing leaves the unit stopped.
  void done(int result) override;

 private:
  QPushButton* button(const char* name, const char* text, void (CommMonitorWindow::*action)());
  void startStop() { running_ = !running_; }
  void modeStandard();
  void modeTimer();
  void analogueAcceleration();
  void analogueForce();
  void resetStats();
  void resetComErrors();
  void showCounters();

  CommMonitor monitor_;
  std::unique_ptr<WindowHelp> help_;
  MonitorTableModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QLabel* packages_ = nullptr;
  QLabel* comErrors_ = nullptr;
  QLabel* encoder_ = nullptr;
  std::array<QLabel*, CommMonitor::kShownChannels> highest_{};
  std::array<QLabel*, CommMonitor::kShownChannels> lowest_{};
  std::array<QLabel*, CommMonitor::kShownChannels> difference_{};
  QTimer timer_;
  bool running_ = true;
  int beeps_ = 0;
  bool closed_ = false;
};

}  // namespace kinovar
