// The page's control panel: the start/stop buttons, the three option buttons, the zero and help
// buttons, the load and filter bars with their figures, the captions and the status lamp. It only
// shows and reports; the page decides (its control callbacks).
#pragma once
#include <QWidget>
#include <array>

#include "livepage/config.h"
#include "livepage/test_kinds.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace kinovar::livepage {

// The load bar runs 0 to 500 in steps of 0.5, the filter bar 0 to 50 in steps of 1; both start at 10.
inline constexpr int kLoadBarSteps = 1000;  // half units
inline constexpr int kFilterBarTop = 50;
inline constexpr int kBarStart = 10;

enum class ScrollBarId { Load = 0, Filter = 1 };

// "%3.1f" takes the next number (one decimal, at least three characters wide) and "%%" is a per cent
// sign; any other text stays as it is. A host's text is never handed to printf.
QString fillCaption(const QString& pattern, double first, double second);

class ControlPanel : public QWidget {
  Q_OBJECT
 public:
  ControlPanel(const Config& config, QWidget* parent);

  // The external load in the configured unit and the filter T.
  double load() const;
  int filter() const;
  void showLoad(double load, double totalKg, double percentOfBodyWeight);
  void showFilter(int filter);
  void showTestCaption(int32_t kind);
  void showLamp(Lamp lamp);
  // The start/stop buttons back to stop (a test ended by itself).
  void showStopped();
  void showRecordError(const QString& message);

 signals:
  void startStop(int button);      // 0 start, 1 stop
  void optionChosen(int button);   // 0..2
  void buttonPressed(int button);  // 0 zero, 1 help
  void barMoved(ScrollBarId bar, int position);

 private:
  QLabel* label(const QString& objectName, const QString& text);
  void buildButtons(QWidget* row);
  void buildBars(QWidget* row);
  QString slot(int i) const;

  const Config& config_;
  QButtonGroup* startStop_ = nullptr;
  QScrollBar* loadBar_ = nullptr;
  QScrollBar* filterBar_ = nullptr;
  QLabel* loadText_ = nullptr;
  QLabel* loadPercent_ = nullptr;
  QLabel* loadTotal_ = nullptr;
  QLabel* percentOfBw_ = nullptr;
  QLabel* filterText_ = nullptr;
  QLabel* testCaption_ = nullptr;
  QLabel* lamp_ = nullptr;
  QLabel* recordStatus_ = nullptr;
};

}  // namespace kinovar::livepage
