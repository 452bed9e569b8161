// A form of the program's list opened as the menu opens it: for a new record, or, where the form
// takes no new record, to change the current one; its tables open and the form shown. The checks
// that go over every form's entries start from here (forEachOpenedForm).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/record_layouts.h"
#include "browse_form/form_layout.h"
#include "browse_form/record_form.h"
#include "browse_form/window_controller.h"
#include "core/thread_context.h"
#include "tables/table_access.h"

namespace kinovar::testing {

struct OpenedForm {
  OpenedForm(const browse_form::FormLayout& layout, ThreadContext& context)
      : controller((context.request = Request::Insert, layout.procedure), context),
        primary(controller.table(layout.primary)) {
    bool tablesOpen = controller.openTable(primary);
    for (const QString& other : layout.otherTables) tablesOpen = tablesOpen && controller.openTable(controller.table(other));
    for (const browse_form::LookupLayout& lookup : layout.lookups)
      tablesOpen = tablesOpen && controller.openTable(controller.table(lookup.table));
    if (!tablesOpen) return;
    if (layout.insertAction == browse_form::InsertAction::Refuse) context.request = Request::Change;
    form = std::make_unique<browse_form::RecordForm>(layout, controller);
    if (context.request == Request::Insert && !form->prepareNewRecord()) return;
    if (layout.opened) layout.opened(*form);
    form->display();
    form->show();
    opened = true;
  }

  browse_form::WindowController controller;
  tables::TableAccess& primary;
  std::unique_ptr<browse_form::RecordForm> form;
  bool opened = false;  // its tables opened and a new record prepared where one is made
};

// Every form of the program's list in turn, opened as the menu opens it and handed to `check`
// with its layout, then hidden: the one loop of the checks that go over every form.
template <class Check>
void forEachOpenedForm(ThreadContext& context, Check&& check) {
  for (const auto& make : recordLayouts().forms) {
    const browse_form::FormLayout layout = make();
    SCOPED_TRACE(layout.procedure.toStdString());
    OpenedForm opened(layout, context);
    ASSERT_TRUE(opened.opened);
    check(layout, opened);
    opened.form->hide();
  }
}

}  // namespace kinovar::testing
