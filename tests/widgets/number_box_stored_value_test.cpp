// A stored 4-byte real set into a number box: the box shows and holds the figure every list and
// report shows for it (core/picture.h), not the figure of the real's binary value, so a form
// opened on a test stored earlier shows what its lists show.
#include <gtest/gtest.h>

#include "core/picture.h"
#include "core/typed_number.h"
#include "widgets/number_box.h"

namespace kinovar {
namespace {

TEST(NumberBoxStoredValue, AStoredRealShowsAsTheDecimalItWasStoredFor) {
  struct Case {
    int places;
    float stored;  // each kept just below its half
    const char* shown;
    double held;
  } cases[] = {
      {1, 4.35F, "4,4", 4.4}, {1, 812.35F, "812,4", 812.4}, {2, 1.005F, "1,01", 1.01}, {2, 0.285F, "0,29", 0.29},
      {1, -45.35F, "-45,4", -45.4},
  };
  setFieldDecimalSign(DecimalSign::Comma);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    NumberBox box;
    box.setRange(-1000, 1000);
    box.setDecimals(c.places);
    box.setValue(c.stored);
    EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(box.text(), shownFigure(c.stored, c.places));  // as a list beside it shows the real
    EXPECT_EQ(box.value(), c.held);
  }
  setFieldDecimalSign(DecimalSign::Point);
}

}  // namespace
}  // namespace kinovar
