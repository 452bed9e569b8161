// Saving a test: its header, its rows and its curves, stored in one transaction of the main
// database, so a test is stored whole or not at all. A failure tells the user that the test was
// not saved and why; the window keeps its data and can try again. Nothing is saved for person 0.
//
//   TestSave save(personId);
//   save.add(u"JumpTest1", [&](Record& r) { r.set(testNo, number); ... });
//   save.add(u"JumpTest2", rows.size(), [&](Record& r, int i) { ... });
//   if (save.commit()) rows.clear();
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace kinovar::tables {
class Record;
class TableDef;
}  // namespace kinovar::tables

namespace kinovar::testkit {

class TestSave {
 public:
  explicit TestSave(int32_t person) : person_(person) {}

  // One record of a table (a header), filled by `fill` on a cleared buffer.
  TestSave& add(QStringView table, std::function<void(tables::Record&)> fill);
  // `count` records of a table (rows, curve blocks).
  TestSave& add(QStringView table, int count, std::function<void(tables::Record&, int index)> fill);
  TestSave& add(const tables::TableDef& table, int count, std::function<void(tables::Record&, int index)> fill);

  // Stores everything; false after telling the user (nothing stored then).
  bool commit();

 private:
  struct Part {
    const tables::TableDef* table;
    int count;
    std::function<void(tables::Record&, int)> fill;
  };
  bool store(QString& reason);

  int32_t person_;
  std::vector<Part> parts_;
  QString missingTable_;
};

}  // namespace kinovar::testkit
