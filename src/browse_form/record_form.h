// A record form: one record of its primary table, opened to insert, change, delete or view it by
// the caller's request. Everything that differs between forms is in its FormLayout; a register's
// form procedure is one call:
//
//   void UpdateRefLevel() { runForm(refLevelForm()); }
//
// Insert prepares a new record (defaults, the browse's range values, numbering, which stores a
// numbered record at once, then the form's primed fields); a form that closes without saving it
// deletes such a record again, so a cancelled insert leaves the table as it was. Delete asks and
// deletes without opening the window. Cancel after a change asks whether to save.
#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <vector>

#include "browse_form/form_layout.h"
#include "browse_form/window_controller.h"

class QDialogButtonBox;
class QLineEdit;
class QKeyEvent;
class QTabWidget;

namespace kinovar::tables {
struct FieldDef;
class Record;
class TableAccess;
}  // namespace kinovar::tables

namespace kinovar::browse_form {

class FormList;

class RecordForm : public QDialog {
  Q_OBJECT
 public:
  RecordForm(const FormLayout& definition, WindowController& controller, QWidget* parent = nullptr);
  ~RecordForm() override;

  const FormLayout& definition() const { return definition_; }
  Request request() const { return controller_.request(); }
  tables::TableAccess& primary() const { return primary_; }
  tables::Record& record() const;
  // A control by its objectName (a field's label, or an own control's name); null when the form
  // has none, for controls a form builds only sometimes.
  QWidget* control(const QString& name) const;
  // A control the form's code relies on, as the kind it is: a name the form lacks, or a control
  // of another kind, stops the program with both named rather than hand on a null pointer.
  template <class Control>
  Control* controlAs(const QString& name) const {
    return static_cast<Control*>(requireControl(name, Control::staticMetaObject.className()));
  }
  // Adds an own control with its prompt to a tab: after the tab's rows, or as row `row` of the tab.
  void addControl(const QString& tab, const QString& prompt, QWidget* control, int row = -1);
  // The row of its tab that holds control `name` (alone or beside another), -1 when none does:
  // addControl(tab, prompt, control, rowOf(name)) puts a control on a row of its own above it.
  int rowOf(const QString& name) const;
  // Puts an own control on the row of entry `name`, right of it (or left: a check box before the
  // name it enables, a drop list before the number it chooses); the entry takes the room left.
  enum class Side { Right, Left };
  void addBeside(const QString& name, QWidget* control, Side side);
  // Adds an own control with its prompt in a row of its own, right below the row of the control
  // named `above`.
  void addControlBelow(const QString& above, const QString& prompt, QWidget* control);
  // Puts an own control at the end of the row of the control named `name`, with an optional
  // caption after it (the weight in pounds, then "lb").
  void addBeside(const QString& name, QWidget* control, const QString& caption = {});
  // Shows or hides an entry or own control together with its prompt.
  void setControlVisible(const QString& name, bool visible);
  // Shows or hides a tab of the sheet.
  void setTabVisible(const QString& title, bool visible);
  // The recall key in an own control fills `field` of the primary record from the record saved
  // last, as it does in an entry with recall.
  void enableRecall(QWidget* control, const QString& field);

  // What an own control does when the user changes it: the entries are taken into the record
  // first (so nothing typed is lost), then `change` sets the record, and the form is redisplayed.
  void changeRecord(const std::function<void(tables::Record&)>& change);
  // Whether Cancel asks to save: set by every edit; a form that wrote its record itself clears it.
  void markChanged(bool changed = true) { changed_ = changed; }
  bool changed() const { return changed_; }

  // Reads the related records and shows the record in every control.
  void display();
  // Takes every entry's text into the record buffer.
  void takeControls();
  // OK: checks, then writes; true when the record was written (or the form is a view).
  bool save();
  // The first control the user can type in, from the form's first field on.
  void focusFirstField();
  // The lists inside the form, in the order of the layout's `lists`.
  const std::vector<FormList*>& lists() const { return lists_; }

  // Whether the form holds a new record that is stored but not yet saved by OK.
  bool holdsUnsavedNew() const { return unsavedNew_; }
  // Prepares the next new record (after defaults and numbering, the form's primed fields).
  bool prepareNewRecord();

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    const FieldLayout* definition;
    const tables::FieldDef* field;
    tables::TableAccess* table;
    QWidget* widget;
  };
  void buildWindow();
  void addEntry(const FieldLayout& field);
  void buildButtons();
  QWidget* tabPage(const QString& title);
  // The control named `name`, or the row box it stands in; null when there is none.
  QWidget* rowWidget(const QString& name) const;
  QWidget* requireRow(const QString& name) const;
  QWidget* requireControl(const QString& name, const char* kind) const;
  void placeBeside(const QString& name, QWidget* control, Side side, const QString& caption);
  // Every control that takes the focus: the tab pages in order, then the buttons.
  QList<QWidget*> focusOrder() const;
  void focusControl(QWidget* widget);
  bool entriesReadable();
  void tellUnreadableOnLeaving(QLineEdit& line, const tables::FieldDef& field);
  void showEntry(const Entry& entry);
  void recall(const Entry& entry);
  const tables::Record& lastSaved() const;
  void finish(Response response);

  const FormLayout& definition_;
  WindowController& controller_;
  tables::TableAccess& primary_;
  QTabWidget* tabs_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QHash<QString, QWidget*> pages_;
  std::vector<Entry> entries_;
  std::vector<std::pair<QWidget*, const tables::FieldDef*>> ownRecalls_;
  std::vector<FormList*> lists_;
  // Entries whose text read as no value when last taken, with their field's value then.
  QHash<QWidget*, QVariant> unreadable_;
  // Number entries with the text they were last shown with.
  QHash<QWidget*, QString> shown_;
  // Entries whose unreadable text was told as the user left them, with that text; the entry told
  // in this very event (Enter, which goes on to OK), so OK does not tell it twice.
  QHash<QWidget*, QString> toldOnLeaving_;
  QWidget* justTold_ = nullptr;
  std::function<void(tables::Record&)> seed_;
  bool changed_ = false;
  bool displaying_ = false;
  bool accepting_ = false;
  bool unsavedNew_ = false;
};

// Runs a form procedure on the current context by the request flag, and returns its response.
Response runForm(const FormLayout& definition, QWidget* parent = nullptr);

// Values the next form opened for insert on this context gives its new record before numbering
// (a browse's range). Taken by that form.
void seedNextInsert(std::function<void(tables::Record&)> seed);

// The recall key: Ctrl with the quote key.
bool isRecallKey(const QKeyEvent& event);

}  // namespace kinovar::browse_form
