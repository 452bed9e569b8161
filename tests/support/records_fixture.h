// A scratch program folder, a logical thread of the test's own, scripted message boxes and a
// driver for the modal windows that browses and forms open, plus helpers that store registers.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/help_viewer.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

namespace kinovar::testing {

// Runs one step on each modal window that opens, in order; a step that opens another modal
// window (a form from a browse) runs while its own step waits.
class ModalScript {
 public:
  ModalScript() { schedule(); }
  ModalScript& then(std::function<void(QWidget*)> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  int pending() const { return int(steps_.size()); }
  int opened() const { return opened_; }

 private:
  // A fresh single shot each time: a timer does not fire again while its own slot runs, and a
  // step waits inside the slot while the window it opened runs.
  void schedule() { QTimer::singleShot(1, &alive_, [this] { poll(); }); }

  void poll() {
    schedule();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || handled_.contains(modal)) return;
    // A long report or export shows its progress window on a busy machine, in its own time: it is
    // never a step of the script.
    if (modal->objectName() == QLatin1String("ProgressWindow")) return;
    handled_.append(modal);
    ++opened_;
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected window " << modal->windowTitle().toStdString();
      modal->close();
      return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(modal);
  }

  QObject alive_;
  std::deque<std::function<void(QWidget*)>> steps_;
  QList<QPointer<QWidget>> handled_;
  int opened_ = 0;
};

inline void click(QWidget* window, const char* button) {
  auto* found = window->findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_TRUE(found) << button;
  found->click();
}

inline void type(QWidget* window, const char* field, const QString& text) {
  QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(field));
  ASSERT_TRUE(control) << field;
  if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->setFocus();
    line->selectAll();
    line->insert(text);  // as typed: the form sees the edit
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    memo->setPlainText(text);
  }
}

// Types into an entry and leaves it, as the operator does.
inline void enter(QWidget* form, const char* field, const QString& text) {
  type(form, field, text);
  auto* line = form->findChild<QLineEdit*>(QString::fromLatin1(field));
  ASSERT_TRUE(line) << field;
  emit line->editingFinished();
}

inline QString textOf(QWidget* window, const char* field) {
  QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(field));
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) return memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  return QStringLiteral("<no control %1>").arg(QString::fromLatin1(field));
}

class RecordsTest : public ::testing::Test {
 protected:
  RecordsTest() {
    QDir(home_.root()).mkpath(QStringLiteral("data"));
    QDir(home_.root()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    HelpViewer::setOpener([this](const QString& path) {
      helpShown_ << path;
      return true;
    });
  }
  ~RecordsTest() override {
    HelpViewer::setOpener({});
    other_.releaseSlots();
    context_.releaseSlots();
    tables::Databases::closeAll();
  }

  tables::TableAccess& table(const char* label, ThreadContext* context = nullptr) {
    return tables::TableAccess::of(*tables::Dictionary::instance().table(QString::fromLatin1(label)),
                                   context ? *context : context_);
  }

  // Stores a record of `label` set by `fill`; returns its buffer as stored.
  tables::Record store(const char* label, const std::function<void(tables::Record&)>& fill) {
    tables::TableAccess& t = table(label);
    EXPECT_TRUE(t.open());
    EXPECT_TRUE(t.primeNewRecord(tables::Prompting::Interactive));
    fill(t.record());
    const bool stored = t.record().rowId ? t.update(tables::Prompting::Interactive) : t.insert(tables::Prompting::Interactive);
    EXPECT_TRUE(stored) << label;
    tables::Record copy = t.record();
    t.close();
    return copy;
  }
  int32_t addPerson(const QString& name) {
    return store("ATHLETE", [&](tables::Record& r) { r.setText(r.table().field(u"ATH:ATHNAME"), name); })
        .get<int32_t>(u"ATH:ATHID");
  }
  int32_t addExercise(const QString& name) {
    return store("MACHINE", [&](tables::Record& r) {
             r.setText(r.table().field(u"MAC:MACHINE"), name);
             r.set(u"MAC:ENCODERNO", 1);
           })
        .get<int32_t>(u"MAC:MACHINEID");
  }
  void addDescription(const QString& name, const QString& details = {}) {
    store("JumpTestDescr", [&](tables::Record& r) {
      r.setText(r.table().field(u"JTD:JUMPTESTDESCRIPTION"), name);
      r.setText(r.table().field(u"JTD:DETAILS"), details);
    });
  }
  void addLevel(int32_t person, int32_t exercise, double level) {
    store("RefLevel", [&](tables::Record& r) {
      r.set(u"REF:PERSONID", person);
      r.set(u"REF:EXERCISEID", exercise);
      r.set(u"REF:REFLEVEL", level);
    });
  }
  // Every stored value of one text field, in record order.
  QStringList storedTexts(const char* label, const char* field) {
    tables::TableAccess& t = table(label);
    EXPECT_TRUE(t.open());
    QStringList texts;
    t.setOrder(nullptr);
    while (t.next()) texts << t.record().text(t.field(QString::fromLatin1(field)));
    t.close();
    return texts;
  }
  void removeAll(const char* label) {
    tables::TableAccess& t = table(label);
    EXPECT_TRUE(t.open());
    t.setOrder(nullptr);
    while (t.next()) t.remove(tables::Prompting::Interactive);
    t.close();
  }
  qint64 count(const char* label) {
    tables::TableAccess& t = table(label);
    EXPECT_TRUE(t.open());
    const qint64 n = t.records();
    t.close();
    return n;
  }

  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("records test")};
  ThreadContext other_{QStringLiteral("second register")};
  ContextActivation active_{context_};
  ScriptedPrompts prompts_;
  QStringList helpShown_;
};

}  // namespace kinovar::testing
