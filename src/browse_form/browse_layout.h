// The parameter table of a browse or picker: everything that differs between the register and
// stored-result lists is written here as data, and BrowseWindow does the rest (see
// src/browse_form/README.md for a worked example).
#pragma once
#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/thread_context.h"

namespace kinovar::browse_form {

class BrowseWindow;
class ViewReader;

// A table joined to the view: one of its records belongs to a row when its key components equal
// the link fields (of the primary table or an earlier join). A row without such a record shows
// the joined fields blank.
struct JoinLayout {
  QString table;
  QString key;
  std::vector<std::pair<QString, QString>> links;  // (field of the row, component of `key`)
};

struct ColumnLayout {
  QString header;
  QString field;          // any field of the view's tables ("REF:REFLEVEL")
  QString picture{};      // display picture ("@n-7.1"); empty shows the value as stored
  bool editable = false;  // a cell the in-place editor may change
  // The cell's text where it is not the field's own (the field still gives the column its type
  // and alignment); empty shows the field.
  std::function<QString(const ViewReader& row)> text{};
};

// What the scroll thumb shows of the key while it is dragged: the first letter, the number, or
// nothing.
enum class ThumbSteps { Alphabetic, Numeric, None };
enum class Locator { None, Step, Entry };

// One tab of the sort tab sheet: the order of its key, limited by an optional range. A tab
// without a key lists the records in the order the table stores them.
struct SortTabLayout {
  QString title;
  QString key;
  ThumbSteps thumb = ThumbSteps::Alphabetic;
  Locator locator = Locator::Step;
  QString locatorField{};
  QString locatorTip{};  // the entry locator's tool tip
  // The values the leading key components must equal (read each time the list is reset); a new
  // record inserted from this tab gets them too.
  std::function<QVariantList()> range{};
};

enum BrowseButton : unsigned {
  SelectButton = 1,
  InsertButton = 2,
  ChangeButton = 4,
  DeleteButton = 8,
  CloseButton = 16,
  HelpButton = 32,
};

// A button of the browse's own; it runs through the call step (controls taken, the procedure
// called with `request` set when it is not None, then the list read again).
struct OwnButtonLayout {
  QString text;
  QString objectName;
  Request request = Request::None;
  std::function<void()> procedure;
  QString tab{};  // the sort tab whose title it is shown on; empty: every tab
};

// The captions of the standard buttons, where a browse names them otherwise ("Insert new"). Each
// window's buttons get distinct Alt letters when it is shown.
struct BrowseButtonTexts {
  QString select = QStringLiteral("&Select");
  QString insert = QStringLiteral("&Insert");
  QString change = QStringLiteral("&Change");
  QString remove = QStringLiteral("&Delete");
  QString close = QStringLiteral("&Close");
};

// A cell in colours of its own: its text and background, and the two while its row is highlighted.
struct CellColours {
  QColor text;
  QColor background;
  QColor selectedText;
  QColor selectedBackground;
};

struct BrowseLayout {
  QString procedure;  // the name messages show, and the window's objectName
  QString caption;
  QString primary;                       // the primary table
  std::vector<JoinLayout> joins{};         // in the order they are read
  std::vector<ColumnLayout> columns{};
  std::vector<SortTabLayout> tabs{};       // at least one
  // A condition on each row; rows that fail it are not listed.
  std::function<bool(const ViewReader&)> filter{};
  unsigned buttons = InsertButton | ChangeButton | DeleteButton | CloseButton;
  // With SelectButton, Select is shown outside a picker too, where it ends the browse as Close
  // does (response 1).
  bool selectEndsBrowse = false;
  BrowseButtonTexts texts{};
  bool closeShowsIconOnly = false;
  bool changeShowsIconOnly = false;
  std::vector<OwnButtonLayout> ownButtons{};
  // The form Insert, Change and Delete call; without one, Change edits the row in place.
  std::function<void()> update{};
  // The colours of a cell of the row just read, by column; none keeps the list's own.
  std::function<std::optional<CellColours>(const ViewReader& row, int column)> cellColours{};
  // Own controls: made once when the window is built (BrowseWindow::addBesideList), and shown
  // anew for every row the list highlights.
  std::function<void(BrowseWindow& window)> build{};
  std::function<void(BrowseWindow& window, const ViewReader& row)> highlighted{};
  QString helpTopic{};
  bool resizable = true;
  // Fields of the view's tables whose value in the thread's record buffers, when it changes, has
  // the list read again (an entry locator writes its text into its field).
  std::vector<QString> resetFields{};
};

}  // namespace kinovar::browse_form
