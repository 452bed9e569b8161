// The person, group and exercise drop lists that nearly every test window, record form and report
// selection window offers. Their rows live in three process-wide queues (GLO:PERSONQUEUE,
// GLO:GROUPQUEUE, GLO:EXERCISEQUEUE) beside the texts of the current choices (GLO:PERSON,
// GLO:GROUP, GLO:EXERCISE); the fillers of drop_list_fillers.h rebuild a queue from the registers.
//
// Every logical thread runs on the GUI thread, so a refill from the group register's window and a
// drop list of the main frame's window never touch a queue at the same time; a list that shows a
// queue follows its refills through the signals below.
#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace kinovar {

// The group number that stands for every person ("All persons"); no stored group has it.
inline constexpr int32_t kAllPersonsGroup = -599;

// Row fields keep the names the windows use for them.
struct PersonRow {
  QString NPQ;       // the person's name ATH:ATHNAME
  int32_t BPQ = 0;   // birth date ATH:BIRTH, a day number
  int32_t IDPQ = 0;  // ATH:ATHID
};

struct GroupRow {
  QString NGQ;       // GRO:GROUPDESCR, or the translated "All persons"
  int32_t IDGQ = 0;  // GRO:GROUPNO, or kAllPersonsGroup
};

struct ExerciseRow {
  QString EEQ;            // the exercise's name (a standard exercise's in the current language)
  QString STDTXTEQ;       // the translated "Yes" for a standard exercise, else "No"
  int16_t STDEQ = 0;      // 1 for a standard exercise
  int32_t IDEQ = 0;       // MAC:MACHINEID
  uint8_t ENCODERNOEQ = 0;  // MAC:ENCODERNO
  QString SENSORDESCREQ;  // MAC:SENSORDESCR
};

// An in-memory queue with one row buffer. After a fill the buffer holds the last row built;
// after the user's choice the window copies the chosen row into it (choose()).
template <class Row>
struct DropListQueue {
  std::vector<Row> rows;
  Row buffer{};
  // Grows with every refill, so a list that shows the queue sees that it must redraw.
  uint64_t changes = 0;

  int size() const { return int(rows.size()); }
  // Copies row `index` (0-based) into the buffer; false, buffer unchanged, when there is none.
  bool choose(int index) {
    if (index < 0 || index >= size()) return false;
    buffer = rows[size_t(index)];
    return true;
  }
};

class DropLists : public QObject {
  Q_OBJECT
 public:
  DropListQueue<PersonRow> personQueue;      // GLO:PERSONQUEUE
  DropListQueue<GroupRow> groupQueue;        // GLO:GROUPQUEUE
  DropListQueue<ExerciseRow> exerciseQueue;  // GLO:EXERCISEQUEUE
  QString person;    // GLO:PERSON, the text of the chosen person; blank: none chosen
  QString group;     // GLO:GROUP
  QString exercise;  // GLO:EXERCISE

  // Empty queues, cleared buffers and blank choices, as at program start.
  void reset();
  // The three queues emptied (a window that filled them closes); the choice texts stay.
  void emptyQueues();

 signals:
  void personQueueFilled();
  void groupQueueFilled();
  void exerciseQueueFilled();
};

// The one instance of the process.
DropLists& dropLists();

}  // namespace kinovar
