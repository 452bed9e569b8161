// The group, person and exercise drop lists of a test window, filled from the process-wide
// queues (lists/drop_lists.h). The chosen person is an explicit id, 0 while none is chosen: a
// group change empties it. A choice is read from the list's own item (its id and text), never
// by its position in a queue, which a nested window may have refilled since.
// One rule for a change of person and of group: a group change blanks the person, so it is a
// change of person to 0. Every change goes one road (LiveTestWindow::mayChangeChoice in a live test
// window): the window's question (mayChange; it may refuse), whether the hand-over can go through
// (canHandOver; it may refuse, and nothing ends), then what is under way for the choice before
// ends, then the hand-over of the rows (handOver: a park or a swap; it may still fail). A refusal
// leaves the lists showing their previous choice. Once the person is 0 the window is disarmed:
// nothing is measured for, armed for or stored under a person the list no longer shows. The lists
// carry the object names of their use variables ("GLO:GROUP", "GLO:PERSON", "GLO:EXERCISE").
#pragma once
#include <QObject>
#include <cstdint>
#include <functional>

#include "platform/prompt.h"

class QComboBox;
class QWidget;

namespace kinovar::testkit {

// A step before a choice is taken; false refuses it (the window has told the user why).
// For a group change while a person is chosen: (that person, 0).
using MayChange = std::function<bool(int32_t previous, int32_t next)>;

class PersonChoice : public QObject {
  Q_OBJECT
 public:
  PersonChoice(QComboBox* group, QComboBox* person, QWidget* window);

  // Fills both lists ("All persons" chosen, no person) when the window opens, and only then: it
  // blanks a chosen person without asking mayChange, which is right only while the window holds
  // nothing for anyone yet.
  void fill();
  // The group the person list shows (a filter: kAllPersonsGroup for every person).
  int32_t group() const { return group_; }
  // The group a stored test header takes: 0 while no group was chosen since the window opened,
  // then the chosen row's id (kAllPersonsGroup when "All persons" was chosen).
  int32_t storedGroup() const { return groupChosen_ ? group_ : 0; }
  int32_t person() const { return person_; }

  // Chooses by id, as the user would in the list; false when the list does not hold it.
  bool chooseGroup(int32_t group);
  bool choosePerson(int32_t person);

  // Registers a new person: the person form with the insert request; when a person was stored
  // and a group other than "All persons" is chosen, asks whether to add them to it and adds the
  // group link on Yes; then the person list is refilled. Returns the new person's id, 0 when
  // the form was cancelled. The choice stays as it was. The question's icon is the window's.
  int32_t addPerson(PromptIcon groupQuestionIcon);

  // Asked before another person is taken, and before a group change blanks the chosen person:
  // the window's question, whether the hand-over of its rows can go through, then (once what was
  // under way ended) the hand-over.
  MayChange mayChange;
  MayChange canHandOver;
  MayChange handOver;

 signals:
  // After the choice changed; `previous` is the person chosen before (0 for none).
  void personChosen(int32_t previous, int32_t person);
  void groupChosen(int32_t group);

 private:
  void refillPersons();
  void addToGroup(int32_t person);
  void showGroups();
  void onGroupIndex(int index);
  void onPersonIndex(int index);
  void showPerson();
  void showGroup();

  QComboBox* groupList_;
  QComboBox* personList_;
  QWidget* window_;
  int32_t group_;
  int32_t person_ = 0;
  bool groupChosen_ = false;
  bool filling_ = false;
};

class ExerciseChoice : public QObject {
  Q_OBJECT
 public:
  // `kind` as FillExerciseQueue takes it. Owned by the window, as the person choice is.
  ExerciseChoice(QComboBox* list, int kind, QWidget* window);

  void fill();
  // Another kind for the next fill() (a window whose test type decides the exercises).
  void setKind(int kind) { kind_ = kind; }
  int32_t exercise() const { return exercise_; }
  bool chooseExercise(int32_t exercise);
  MayChange mayChange;
  MayChange canHandOver;
  MayChange handOver;

 signals:
  void exerciseChosen(int32_t previous, int32_t exercise);

 private:
  void onIndex(int index);

  QComboBox* list_;
  int kind_;
  int32_t exercise_ = 0;
  bool filling_ = false;
};

}  // namespace kinovar::testkit
