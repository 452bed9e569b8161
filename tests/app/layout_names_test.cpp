// Every browse and form layout the registers and stored tests have: each name it gives is in the
// dictionary, and each window builds, with every control its code asks for by name. A window
// that names something missing stops the program (in every build), so this is where such a
// fault must show first.
#include <QPushButton>

#include "browse_form/browse_window.h"
#include "browse_form/layout_check.h"
#include "browse_form/record_form.h"
#include "browse_form/window_controller.h"
#include "app/record_layouts.h"
#include "support/records_fixture.h"

namespace kinovar {
namespace {

using namespace browse_form;
using testing::RecordsTest;

class LayoutNamesTest : public RecordsTest {};

TEST_F(LayoutNamesTest, EveryBrowseNamesOnlyWhatTheDictionaryHasAndOpens) {
  for (const auto& make : recordLayouts().browses) {
    const BrowseLayout layout = make();
    SCOPED_TRACE(layout.procedure.toStdString());
    const QStringList problems = layoutNameProblems(layout);
    EXPECT_EQ(problems, QStringList{});
    if (!problems.isEmpty()) continue;  // the window would stop the test at the first
    BrowseWindow window(layout);
    EXPECT_TRUE(window.ready());
  }
}

TEST_F(LayoutNamesTest, EveryFormNamesOnlyWhatTheDictionaryHasAndBuildsForEachRequest) {
  for (const auto& make : recordLayouts().forms) {
    const FormLayout layout = make();
    SCOPED_TRACE(layout.procedure.toStdString());
    const QStringList problems = layoutNameProblems(layout);
    EXPECT_EQ(problems, QStringList{});
    if (!problems.isEmpty()) continue;
    for (const Request request : {Request::Insert, Request::Change, Request::View}) {
      context_.request = request;
      WindowController controller(layout.procedure, context_);
      RecordForm form(layout, controller);
      if (!layout.firstField.isEmpty()) {
        EXPECT_TRUE(form.control(layout.firstField)) << layout.firstField.toStdString();
      }
    }
  }
}

// "Insert" is offered only where its form takes a new record: every browse of the program that
// shows the button is asked for one (whatever window opens is closed), and no form answers that
// it cannot be used to insert a record.
TEST_F(LayoutNamesTest, EveryBrowseOffersInsertOnlyWhereItsFormTakesANewRecord) {
  const QString refused = QStringLiteral("This form cannot be used to insert a record");
  int offered = 0;
  for (const auto& make : recordLayouts().browses) {
    const BrowseLayout layout = make();
    SCOPED_TRACE(layout.procedure.toStdString());
    BrowseWindow window(layout);
    auto* insert = window.findChild<QPushButton*>(QStringLiteral("Insert"));
    if (!insert) continue;
    ++offered;
    const size_t before = prompts_.shown().size();
    {
      testing::ModalScript script;
      for (int i = 0; i < 4; ++i) script.then([](QWidget* opened) { opened->close(); });
      insert->click();
    }
    for (size_t i = before; i < prompts_.shown().size(); ++i) EXPECT_NE(prompts_.shown()[i].text, refused);
  }
  EXPECT_GT(offered, 0);
}

// The check itself finds each kind of wrong name, where it stands.
TEST_F(LayoutNamesTest, TheCheckNamesEveryUnknownNameAndWhereItStands) {
  BrowseLayout browse;
  browse.procedure = QStringLiteral("Wrong");
  browse.primary = QStringLiteral("ATHLETE");
  browse.joins = {{QStringLiteral("Group"), QStringLiteral("GRO:NOKEY"), {{QStringLiteral("ATH:NOLINK"), QStringLiteral("GRO:GROUPNO")}}}};
  browse.columns = {{QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME")}, {QStringLiteral("X"), QStringLiteral("ATH:NOCOLUMN")}};
  browse.tabs = {{QStringLiteral("By nothing"), QStringLiteral("ATH:NOSORT")}};
  const QStringList problems = layoutNameProblems(browse);
  EXPECT_EQ(problems, (QStringList{QStringLiteral("Wrong: join key GRO:NOKEY"), QStringLiteral("Wrong: join link field ATH:NOLINK"),
                                   QStringLiteral("Wrong: column field ATH:NOCOLUMN"), QStringLiteral("Wrong: sort key ATH:NOSORT")}));

  FormLayout form;
  form.procedure = QStringLiteral("WrongForm");
  form.primary = QStringLiteral("NOTABLE");
  form.fields = {{QStringLiteral("General"), QStringLiteral("Name:"), QStringLiteral("ATH:ATHNAME")}};
  form.lists = {{QStringLiteral("List"), browse, {QStringLiteral("ATH:ATHID")}}};
  const QStringList formProblems = layoutNameProblems(form);
  EXPECT_EQ(formProblems.value(0), QStringLiteral("WrongForm: primary table NOTABLE"));
  EXPECT_EQ(formProblems.size(), 1 + problems.size());  // the list's view is checked too
}

}  // namespace
}  // namespace kinovar
