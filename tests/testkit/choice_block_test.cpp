// The choice block's rows in a window's grid.
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "testkit/choice_block.h"

namespace kinovar::testkit {
namespace {

struct Cell {
  int row = -1, column = -1, columnSpan = 0;
};

Cell cellOf(QGridLayout* grid, QWidget* widget) {
  Cell cell;
  int rowSpan = 0;
  const int index = grid->indexOf(widget);
  if (index >= 0) grid->getItemPosition(index, &cell.row, &cell.column, &rowSpan, &cell.columnSpan);
  return cell;
}

// The person list gives its second column to the new-person button where there is one, unless the
// button has a column of its own; the lists without anything beside them take both columns; the
// exercise row comes only with an exercise.
TEST(ChoiceBlockTest, RowsGiveTheButtonItsColumnAndTheExerciseItsRow) {
  struct Case {
    const char* name;
    ChoiceBlockSpec spec;
    bool buttonColumn;
    int personSpan;
    int buttonAt;
    int nextRow;
  };
  const Case cases[] = {
      {"button and exercise", {.newPersonButton = "NEWPERSON", .exerciseKind = 1}, false, 1, 2, 5},
      {"button in its own column", {.newPersonButton = "NEWPERSON", .exerciseKind = 1}, true, 2, 3, 5},
      {"exercise alone", {.exerciseKind = 1}, false, 2, -1, 5},
      {"person lists alone", {}, false, 2, -1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto* grid = new QGridLayout(&window);
    const ChoiceBlock block = buildChoiceBlock(&window, c.spec);
    EXPECT_EQ(c.buttonColumn ? block.addRowsWithButtonColumn(grid, 2) : block.addRows(grid, 2), c.nextRow);
    EXPECT_EQ(cellOf(grid, block.groupList).row, 2);
    EXPECT_EQ(cellOf(grid, block.groupList).columnSpan, 2);
    const Cell person = cellOf(grid, block.personList);
    EXPECT_EQ(person.row, 3);
    EXPECT_EQ(person.column, 1);
    EXPECT_EQ(person.columnSpan, c.personSpan);
    EXPECT_EQ(block.newPerson != nullptr, c.spec.newPersonButton != nullptr);
    if (block.newPerson) {
      EXPECT_EQ(block.newPerson->objectName(), QString::fromLatin1(c.spec.newPersonButton));
      EXPECT_EQ(cellOf(grid, block.newPerson).row, 3);
      EXPECT_EQ(cellOf(grid, block.newPerson).column, c.buttonAt);
    }
    EXPECT_EQ(block.exerciseList != nullptr, c.spec.exerciseKind.has_value());
    EXPECT_EQ(block.exercises != nullptr, c.spec.exerciseKind.has_value());
    if (block.exerciseList) {
      EXPECT_EQ(cellOf(grid, block.exerciseList).row, 4);
    }
  }
}

}  // namespace
}  // namespace kinovar::testkit
