// "Select Com port": the COM ports that can be opened, refreshed every second while a probe of
// all ports is quick, or by hand ("Refresh list") once a probe has taken more than a second.
#pragma once
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace kinovar {

class WindowHelp;

class SelectComPortWindow : public QDialog {
 public:
  // Returns bit k-1 set for each COMk that cannot be opened (ProbeComPorts in the program).
  using Probe = std::function<uint16_t()>;
  // A probe that takes longer than this (hundredths of a second) stops the automatic refresh.
  static constexpr int32_t kQuickProbe = 100;

  explicit SelectComPortWindow(QWidget* parent = nullptr, Probe probe = {});
  ~SelectComPortWindow() override;

  // The window timer (every second): refreshes the list while a refresh is pending.
  void onTimer();
  // Probes the ports and lists those that open ("Refresh list").
  void refreshList();

  // Closing opens the link on the port chosen.
  void done(int result) override;

 private:
  void choose(int row);

  Probe probe_;
  std::unique_ptr<WindowHelp> help_;
  QListWidget* list_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* selected_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QTimer timer_;
  bool refreshPending_ = true;
  bool slowProbe_ = true;
  bool filling_ = false;
};

}  // namespace kinovar
