// The page window of the plug-in, "PAGEMuscle": a top-level window owned by the host's parent
// widget, 600 x 400, with the menu "PageMenu", the control panel, the movement graph and (with
// EMG on) the EMG graph. It gets what the session reports (SessionEvents), writes each finished
// test to the record files, and says when the user closes it; the plug-in then ends the session.
//
// The callbacks keep their names: PageProc (menu commands), GraphProc (a graph clicked: it becomes
// the selected graph), RButtonControlProc (start/stop), R2ButtonControlProc (options),
// CheckBoxControlProc (zero, help) and ScBarControlProc (load and filter bars).
#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "livepage/control_panel.h"
#include "livepage/page_menu.h"
#include "livepage/record_files.h"
#include "livepage/session.h"

class QFrame;
class QPrinter;

namespace kinovar::charts {
class ChartView;
struct ChartModel;
}  // namespace kinovar::charts

namespace kinovar::livepage {

enum class PageGraph { Movement = 0, Emg = 1, Panel = 2 };

class LivePage : public QWidget, public SessionEvents {
  Q_OBJECT
  Q_PROPERTY(int badPackets READ badPackets)
  Q_PROPERTY(qulonglong samples READ samples)

 public:
  // The session, configuration and writer outlive the page.
  LivePage(QWidget* parent, Session& session, Config& config, RecordWriter& writer);
  ~LivePage() override;

  // Where "Save As Metafile" writes its picture: asks the user unless replaced (tests).
  using FileChooser = std::function<QString(QWidget* parent)>;
  static void setFileChooser(FileChooser chooser);

  void recordDue(const RecordWrite& write, const History& history) override;
  void testStopped() override;
  void lampChanged(Lamp lamp) override;
  void badPacket() override;
  void samplesAdded(size_t count) override;

  QAction* action(int command) const;
  ControlPanel* panel() const { return panel_; }
  charts::ChartView* graph(PageGraph which) const;
  bool graphShown(PageGraph which) const;
  int selectedGraph() const { return selected_; }
  int badPackets() const { return badPackets_; }
  // Samples taken from the unit since the page opened.
  qulonglong samples() const { return samples_; }
  QPrinter& printer();
  // The whole page as a picture (also what "Save As Metafile" writes).
  QImage picture();
  // Draws the graphs from the history now (the tick does it after new samples).
  void refreshGraphs();

 public slots:
  void PageProc(int command);
  void GraphProc(int graph);
  void RButtonControlProc(int button);
  void R2ButtonControlProc(int button);
  void CheckBoxControlProc(int button);
  void ScBarControlProc(kinovar::livepage::ScrollBarId bar, int position);

 signals:
  // The user closed the page.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseTest(int32_t kind);
  void layoutGraphs();
  void showSelection();
  charts::ChartModel modelOf(PageGraph which) const;
  void editGraphParameters();
  void printPage();
  void savePicture();

  Session& session_;
  Config& config_;
  RecordWriter& writer_;
  const int32_t graphMode_;
  PageMenu menu_;
  ControlPanel* panel_ = nullptr;
  std::array<QFrame*, 2> frames_{};
  std::array<charts::ChartView*, 2> views_{};
  std::array<bool, 2> deleted_{};
  std::array<std::pair<double, double>, 2> yRange_{};  // a range the user set; equal ends: the graph's own
  int selected_ = 0;
  bool filled_ = false;   // the selected graph fills the page
  bool selectors_ = false;
  bool highlight_ = false;
  int badPackets_ = 0;
  qulonglong samples_ = 0;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace kinovar::livepage
