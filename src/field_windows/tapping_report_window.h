// SetupFittsReport, "Report Fitts test": every stored tapping test in a marked list; "Excel.."
// writes the marked tests into a new workbook, a sheet each (tapping_report.h). A kit window (no unit,
// no ticks).
#pragma once
#include <vector>

#include "field_windows/tapping_report.h"
#include "testkit/kit_window.h"
#include "widgets/marked_list.h"

class QTableView;

namespace kinovar::field_windows {

class TappingReportWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  explicit TappingReportWindow(QWidget* parent = nullptr);
  ~TappingReportWindow() override;

  std::vector<TappingReportRow>& rows() { return rows_; }
  MarkedList& marks() { return marks_; }
  void InitFittsReportList();
  void FillFittsReportList();
  void ExportFittsToExcel();

 protected:
  void fillDropLists() override { FillFittsReportList(); }

 private:
  std::vector<TappingReportRow> rows_;
  QTableView* list_ = nullptr;
  MarkedList marks_;
};

}  // namespace kinovar::field_windows
