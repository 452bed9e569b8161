#include "tables/catalogue/catalogue.h"
#include "tables/catalogue/test_table_fields.h"

namespace kinovar::tables::catalogue {

using namespace decl;

// The rehab test's trials waiting in the window's list until they are saved into Rehab1; they stay
// from one window and one run to the next. The temporary test number is the highest stored + 1,
// so two trials never share one, whatever day they were measured on.
std::vector<TableDecl> rehabTrialTables() {
  return {
      TableDecl{
          .label = "Rehab1D",
          .prefix = "REH1D:",
          .file = R"(data\Rehab1D.TPS)",
          .database = Database::Module,
          .recordSize = 5342,
          .fields = rehabTestFields(),
          .keys = {Key("KEYTESTNO", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KEYTESTTYPESUBTYPE", {"TESTTYPE", "SUBTYPE"}).emptyOut(),
                   Key("KEYEXERCISEID", {"EXERCISENO"}).emptyOut(),
                   Key("KEYSUBJECTIDCODE", {"SUBJECTIDCODE"}),
                   Key("KEYGROUPNO", {"GROUPNO", "DATE"}).emptyOut(),
                   Key("KEYPERSONEXE", {"SUBJECTIDCODE", "EXERCISENO"}).emptyOut()},
      },
  };
}

}  // namespace kinovar::tables::catalogue
