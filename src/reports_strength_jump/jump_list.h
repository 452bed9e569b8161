// The list of the jump report window without its widgets: which stored jump tests a kind lists,
// the refill over JumpTest1 through the selection filters, its order, and the menu states that
// the marks give.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::reports_strength_jump {

// The jump-report kinds of the "Jump type" drop list (JumpTypeQueue), 1 to 5; 0 lists nothing.
enum class JumpReportKind : int16_t {
  None = 0,
  SingleJumps = 1,  // SJ, CMJ, CMJas and load jumps with bw and bw/2
  DropJumps = 2,
  ReboundJumps = 3,
  LoadJumps = 4,
  Series = 5,
};

struct JumpKindChoice {
  QString text;  // translated when the list is made
  JumpReportKind kind;
};
// The five rows of JumpTypeQueue.
std::vector<JumpKindChoice> JumpTypeQueue();

// Whether a stored test of `jumpType` (and load-jump kind) is listed for `kind`.
bool listedFor(JumpReportKind kind, int16_t jumpType, int16_t loadJumpKind);

// One row of TestListQueue.
struct JumpListRow {
  QString name;      // the first 20 characters of the person's name; blank when the person is gone
  QString side;      // side text
  QString jumpType;  // jump type text, or a series' own description
  int32_t date = 0;
  int32_t time = 0;
  QString sensor;    // "Contact mat", "Light mat", "Force platform"; "?" for any other code
  int32_t testNo = 0;
  float hcg = 0;
  int16_t loadJumpKind = 0;
  int32_t personId = 0;
  float load = 0;
  float dropHeight = 0;
  uint16_t tc = 0;
  uint16_t tf = 0;
  float power = 0;
  int16_t jumpTypeCode = 0;
  uint8_t mark = 0;
};

// One entry of PersonFactsQueue per listed test, in the order the tests were read.
struct PersonFactsRow {
  int32_t personId = 0;
  int16_t trainingFlag = 0;  // 1 for speed/strength training
  float age = 0;
  int32_t sex = 0;
};

struct JumpList {
  std::vector<JumpListRow> rows;
  std::vector<PersonFactsRow> facts;
};

// Reads JumpTest1 once and keeps the tests of `kind` that pass `filters`, sorted by name, date
// and side (drop jumps by name, date, drop height and side); every row unmarked.
JumpList FillJumpList(const report_selection::SelectionFilters& filters, JumpReportKind kind);
void sortJumpList(std::vector<JumpListRow>& rows, JumpReportKind kind);

// The items that need marks (UpdateJumpMenus).
struct JumpMenuStates {
  bool textReport = false;     // also "Export to Kinovar format" and the "Text reports" menu
  bool graphicReport = false;  // also the "Graphic reports" menu
};
JumpMenuStates UpdateJumpMenus(JumpReportKind kind, int marked);

}  // namespace kinovar::reports_strength_jump
