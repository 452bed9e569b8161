/*
 * Tests TableAccess over the test tables supplied by the TableTest fixture: creation on first
 * open, nested opens and closes, per-type round trips, key order and positioning, and automatic
 * numbering. Further tests cover revision checks between two contexts, confirmation and silent
 * prompting, field checks, name variables, scratch tables, transactions, and the filling and
 * translation of table messages. Each test works through table() for this test's context, or
 * inOther() for a second context. Failures are read through errorCode(), the contexts' error
 * fields, and the dialogs recorded by the scripted prompts.
 */
#include "tables/table_messages.h"
#include "table_fixture.h"
#include "platform/prompt.h"

namespace kinovar::tables::testing {
namespace {

TEST_F(TableTest, MissingTableIsCreatedEmptyOnFirstOpen) {
  TableAccess& person = table("Person");
  // Asking whether the table exists sets FileNotFound and records the table's stored file name in
  // the context's error.
  EXPECT_FALSE(person.exists());
  EXPECT_EQ(person.errorCode(), error::FileNotFound);
  EXPECT_EQ(context_.error.file, QStringLiteral("data\\Person.tps"));
  ASSERT_TRUE(person.open());
  EXPECT_TRUE(person.exists());
  EXPECT_EQ(person.records(), 0);
  // A second open nests, so the first close below leaves the table open and only the second one
  // closes it.
  EXPECT_TRUE(person.open());
  person.close();
  EXPECT_TRUE(person.isOpen());
  person.close();
  EXPECT_FALSE(person.isOpen());
  // Reading a closed table fails with NotOpen.
  EXPECT_FALSE(person.next());
  EXPECT_EQ(person.errorCode(), error::NotOpen);
}

TEST_F(TableTest, MissingDataFolderFailsTheOpenWithAMessage) {
  QDir(home_.path(QStringLiteral("data"))).removeRecursively();
  // Without the data folder the open fails, shows exactly one message, and does not create the
  // folder again.
  EXPECT_FALSE(table("Person").open());
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("File Access Error"));
  EXPECT_FALSE(QDir(home_.path(QStringLiteral("data"))).exists());
}

TEST_F(TableTest, EveryFieldTypeSurvivesTheRoundTrip) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  Record& r = person.record();
  const TableDef& t = person.table();
  ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
  // The trailing spaces are dropped when the text is read back below.
  r.setText(t.field(u"NAME"), QStringLiteral("Jørgen Ærø  "));
  r.set(t.field(u"SIDE"), 300);  // saturates at 255
  r.set(t.field(u"HEIGHT"), 12.36);
  // CURVE is an array field: the last argument selects the element, and elements 0 and 3 are
  // written.
  r.set(t.field(u"CURVE"), 1.5, 0);
  r.set(t.field(u"CURVE"), -2.25, 3);
  r.setText(t.field(u"NOTES"), QStringLiteral("a memo"));
  // The primed record was numbered 1, and the fetch below uses that number.
  ASSERT_TRUE(person.update(Prompting::Interactive));

  r.clear();
  r.set(t.field(u"ID"), 1);
  ASSERT_TRUE(person.fetch(t.key(u"KeyId")));
  EXPECT_EQ(r.text(t.field(u"NAME")), QStringLiteral("Jørgen Ærø"));
  EXPECT_EQ(r.get<int>(t.field(u"SIDE")), 255);
  EXPECT_EQ(r.scaled(t.field(u"HEIGHT")), 124);
  EXPECT_DOUBLE_EQ(r.get<double>(t.field(u"CURVE"), 0), 1.5);
  EXPECT_DOUBLE_EQ(r.get<double>(t.field(u"CURVE"), 3), -2.25);
  EXPECT_EQ(r.text(t.field(u"NOTES")), QStringLiteral("a memo"));
  // The field is also found by its prefixed label given in lower case.
  EXPECT_EQ(r.value(t.field(u"PER:notes")).toString(), QStringLiteral("a memo"));
  EXPECT_EQ(r.get<int>(u"PER:ENCODER"), 1);  // the declared default
}

TEST_F(TableTest, FetchMissClearsTheBuffer) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  person.record().setText(person.field(u"NAME"), QStringLiteral("x"));
  person.record().set(person.field(u"ID"), 7);
  // A miss returns false with RecordNotFound and clears the whole buffer, so NAME, set to "x"
  // before, reads back empty.
  EXPECT_FALSE(person.fetch(person.key(u"KeyId")));
  EXPECT_EQ(person.errorCode(), error::RecordNotFound);
  EXPECT_EQ(person.record().text(person.field(u"NAME")), QString());
}

TEST_F(TableTest, TextKeysIgnoreLatin1CaseAndUniqueKeysAllowManyEmpties) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  const FieldDef* code = person.field(u"CODE");
  struct Row {
    const char* code;
    bool stored;
  };
  // Two empty codes are both stored, because the unique key allows many empties. "äbcö" is refused
  // as a duplicate of "ÄBCÖ", while "abco" without accents is a different key.
  for (const Row& row : {Row{"", true}, Row{"", true}, Row{"ÄBCÖ", true}, Row{"äbcö", false}, Row{"abco", true}}) {
    person.record().clear();
    person.record().setText(code, QString::fromUtf8(row.code));
    EXPECT_EQ(person.insert(Prompting::Interactive), row.stored) << row.code;
  }
  // Five inserts leave four records, the one duplicate having been refused.
  EXPECT_EQ(person.records(), 4);
  EXPECT_TRUE(prompts_.texts().contains(
      QStringLiteral("Adding this record creates a duplicate entry for the key: Code key")))
      << prompts_.texts().join(u'\n').toStdString();
  // Mixed case finds the stored "ÄBCÖ".
  person.record().setText(code, QStringLiteral("äBcÖ"));
  EXPECT_TRUE(person.fetch(person.key(u"KeyCode")));
  EXPECT_EQ(person.record().text(code), QStringLiteral("ÄBCÖ"));
}

TEST_F(TableTest, KeyOrderPartialPositionAndExcludedEmpties) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  const FieldDef* name = person.field(u"NAME");
  const FieldDef* sport = person.field(u"SPORT");
  const std::pair<const char*, int> rows[] = {{"zeta", 3}, {"Älma", 0}, {"alpha", 2}, {"Beta", 2}, {"", 1}};
  for (const auto& [n, s] : rows) {
    person.record().clear();
    person.record().setText(name, QString::fromUtf8(n));
    person.record().set(sport, s);
    ASSERT_TRUE(person.insert(Prompting::Interactive));
  }
  auto walk = [&](bool forward) {
    QStringList seen;
    while (forward ? person.next() : person.previous()) seen << person.record().text(name);
    EXPECT_EQ(person.errorCode(), error::NoMoreRecords);
    return seen;
  };
  person.setOrder(person.key(u"KeyName"));
  // The empty name comes first, case is ignored, and "Älma" sorts after "zeta".
  EXPECT_EQ(walk(true), (QStringList{"", "alpha", "Beta", "zeta", "Älma"}));
  // Setting the order again puts the walk back at the end the next walk starts from, here for
  // previous().
  person.setOrder(person.key(u"KeyName"));
  EXPECT_EQ(walk(false), (QStringList{"Älma", "zeta", "Beta", "alpha", ""}));
  // Sport 0 is empty: that record is not in the exclude-empty key.
  person.setOrder(person.key(u"KeySport"));
  EXPECT_EQ(walk(true), (QStringList{"", "alpha", "Beta", "zeta"}));
  person.record().clear();
  person.record().setText(name, QStringLiteral("B"));
  // A partial value positions the walk at the first key not below "B", so next() begins at "Beta"
  // and previous() at "alpha".
  person.setPosition(person.key(u"KeyName"));
  EXPECT_EQ(walk(true), (QStringList{"Beta", "zeta", "Älma"}));
  person.record().setText(name, QStringLiteral("B"));
  person.setPosition(person.key(u"KeyName"));
  EXPECT_EQ(walk(false), (QStringList{"alpha", ""}));
  // With no key, the walk follows record order, which here is the order of the inserts.
  person.setOrder(nullptr);
  EXPECT_EQ(walk(true), (QStringList{"zeta", "Älma", "alpha", "Beta", ""}));
  // last() on a key loads the record with the highest key value.
  ASSERT_TRUE(person.last(person.key(u"KeyName")));
  EXPECT_EQ(person.record().text(name), QStringLiteral("Älma"));
}

TEST_F(TableTest, NumberingTakesHighestPlusOneAndStoresAtOnce) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  const FieldDef* id = person.field(u"ID");
  ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
  EXPECT_EQ(person.record().get<int>(id), 1);
  ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
  EXPECT_EQ(person.record().get<int>(id), 2);
  // Both primed records are already stored.
  EXPECT_EQ(person.records(), 2);
  // A cancelled form deletes its prepared record; the number is free again.
  ASSERT_TRUE(person.remove(Prompting::Interactive));
  ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
  // The number is the highest stored plus one, so after record 2 is removed the next record is 2
  // again.
  EXPECT_EQ(person.record().get<int>(id), 2);
  // An insert that was not prepared keeps a number it was given and numbers one left at 0 ...
  struct Case {
    int given;
    TableAccess::Numbering numbering;
    int stored;
  } cases[] = {
      {50, TableAccess::Numbering::KeepGiven, 50},
      {0, TableAccess::Numbering::KeepGiven, 51},
      // ... or, for records from elsewhere, takes the next number whatever the buffer held.
      {1, TableAccess::Numbering::Next, 52},
  };
  for (const Case& c : cases) {
    person.record().clear();
    person.record().set(id, c.given);
    ASSERT_TRUE(person.insert(Prompting::Interactive, c.numbering)) << c.given;
    EXPECT_EQ(person.record().get<int>(id), c.stored) << c.given;
  }
  // A number that is taken already is refused, never silently changed.
  person.record().clear();
  person.record().set(id, 50);
  // A KeepGiven insert of 50, which is already stored, fails.
  EXPECT_FALSE(person.insert(Prompting::Interactive, TableAccess::Numbering::KeepGiven));
  // The five records are 1, 2, 50, 51 and 52.
  EXPECT_EQ(person.records(), 5);
}

TEST_F(TableTest, NumberingWithinTheGroupOfLeadingComponents) {
  TableAccess& step = table("Step");
  ASSERT_TRUE(step.open());
  const FieldDef* test = step.field(u"TESTNO");
  const FieldDef* no = step.field(u"STEPNO");
  // Numbering counts within each TESTNO: test 7 gets 1, 2, 3 and test 8 gets 1, 2, however the
  // tests interleave.
  const std::pair<int, int> expected[] = {{7, 1}, {7, 2}, {8, 1}, {7, 3}, {8, 2}};
  for (const auto& [t, n] : expected) {
    step.record().clear();
    step.record().set(test, t);
    ASSERT_TRUE(step.primeNewRecord(Prompting::Interactive));  // clears the buffer: the group comes from the caller after
    // The primed record is removed, so only the insert below takes a number in the group.
    step.remove(Prompting::Interactive);
    step.record().set(test, t);
    step.record().set(no, 0);  // left for the layer to number within the test
    ASSERT_TRUE(step.insert(Prompting::Interactive));
    EXPECT_EQ(step.record().get<int>(no), n) << t;
  }
}

TEST_F(TableTest, AWriteOverARecordChangedElsewhereIsRefused) {
  TableAccess& mine = table("Person");
  TableAccess& theirs = inOther("Person");
  ASSERT_TRUE(mine.open());
  ASSERT_TRUE(theirs.open()) << theirs.errorText().toStdString() << prompts_.texts().join(u"/").toStdString();
  ASSERT_TRUE(mine.primeNewRecord(Prompting::Interactive));
  const FieldDef* name = mine.field(u"NAME");
  theirs.record().set(theirs.field(u"ID"), 1);
  // Their copy is read before my update, so it holds the older revision.
  ASSERT_TRUE(theirs.fetch(theirs.key(u"KeyId")));

  mine.record().setText(name, QStringLiteral("mine"));
  ASSERT_TRUE(mine.update(Prompting::Interactive));
  theirs.record().setText(name, QStringLiteral("theirs"));
  // Their write carries a revision older than the stored one and is refused with RecordChanged,
  // which is also recorded in the other context's error.
  EXPECT_FALSE(theirs.update(Prompting::Interactive));
  EXPECT_EQ(theirs.errorCode(), error::RecordChanged);
  EXPECT_EQ(other_.error.code, error::RecordChanged);
  // A delete with the same stale revision is refused as well.
  EXPECT_FALSE(theirs.remove(Prompting::Interactive));
  // Each of the two refusals shows one message.
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Record Changed"));

  mine.record().set(mine.field(u"ID"), 1);
  ASSERT_TRUE(mine.fetch(mine.key(u"KeyId")));
  EXPECT_EQ(mine.record().text(name), QStringLiteral("mine"));
  // Read again, the other window may write.
  ASSERT_TRUE(theirs.fetch(theirs.key(u"KeyId")));
  EXPECT_TRUE(theirs.update(Prompting::Interactive));
}

TEST_F(TableTest, DeleteAsksForConfirmationWhenTheCallerWantsIt) {
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  ASSERT_TRUE(person.primeNewRecord(Prompting::Interactive));
  // The scripted answers are queued in order: No for the first delete and Yes for the second.
  prompts_.then(ButtonNo).then(ButtonYes);
  // Answering No leaves the record in place and returns false.
  EXPECT_FALSE(person.remove(Prompting::Confirm));
  EXPECT_EQ(person.records(), 1);
  EXPECT_TRUE(person.remove(Prompting::Confirm));
  EXPECT_EQ(person.records(), 0);
  EXPECT_EQ(prompts_.texts().front(), QStringLiteral("Are you sure you want to delete the highlighted record?"));
}

// Each failing write, asked interactively, shows its message; asked silently, it shows nothing
// and leaves the same code for the caller.
TEST_F(TableTest, SilentWritesShowNothingAndLeaveTheCause) {
  TableAccess& mine = table("Person");
  TableAccess& theirs = inOther("Person");
  ASSERT_TRUE(mine.open());
  ASSERT_TRUE(theirs.open());
  ASSERT_TRUE(mine.primeNewRecord(Prompting::Silent));
  mine.record().setText(mine.field(u"CODE"), QStringLiteral("A1"));
  ASSERT_TRUE(mine.update(Prompting::Silent));
  // The copy takes the record's rowId and revision with it.
  theirs.record() = mine.record();
  ASSERT_TRUE(mine.update(Prompting::Silent));  // `theirs` now holds a stale copy

  struct Case {
    const char* what;
    std::function<bool(Prompting)> write;
    int code;
    const char* title;
  };
  const Case cases[] = {
      {"duplicate insert",
       [&](Prompting p) {
         // With rowId 0 the copy counts as a new record, so its stored key values make the insert
         // a duplicate.
         theirs.record().rowId = 0;
         return theirs.insert(p);
       },
       error::DuplicateKey, "Duplicate Key Error"},
      {"stale update",
       [&](Prompting p) {
         theirs.record() = mine.record();
         // One revision below the stored one makes the copy stale.
         --theirs.record().revision;
         return theirs.update(p);
       },
       error::RecordChanged, "Record Changed"},
      {"stale delete",
       [&](Prompting p) {
         theirs.record() = mine.record();
         --theirs.record().revision;
         return theirs.remove(p);
       },
       error::RecordChanged, "Record Changed"},
  };
  for (const Case& c : cases) {
    // Each failing write runs silent and then interactive. Both must leave the same code, and only
    // the interactive one adds a single message with the expected title.
    for (const Prompting prompting : {Prompting::Silent, Prompting::Interactive}) {
      const size_t before = prompts_.shown().size();
      EXPECT_FALSE(c.write(prompting)) << c.what;
      EXPECT_EQ(theirs.errorCode(), c.code) << c.what;
      EXPECT_EQ(other_.error.code, c.code) << c.what;
      if (prompting == Prompting::Silent) {
        EXPECT_EQ(prompts_.shown().size(), before) << c.what;
      } else {
        ASSERT_EQ(prompts_.shown().size(), before + 1) << c.what;
        EXPECT_EQ(prompts_.shown().back().title, QString::fromLatin1(c.title)) << c.what;
      }
    }
  }
  // None of the failing writes touched the one stored record.
  EXPECT_EQ(mine.records(), 1);
}

TEST_F(TableTest, FieldChecks) {
  TableAccess& sport = table("Sport");
  ASSERT_TRUE(sport.open());
  ASSERT_TRUE(sport.primeNewRecord(Prompting::Interactive));  // sport 1
  // "kept" is set only in the Sport buffer and is never stored.
  sport.record().setText(sport.field(u"SPORT"), QStringLiteral("kept"));
  TableAccess& person = table("Person");
  ASSERT_TRUE(person.open());
  struct Case {
    const char* field;
    double value;
    bool passes;
  };
  // SIDE must be in 1..3, ENCODER in 1..16, and SPORT must name a stored sport: only sport 1
  // exists, so 2 fails.
  for (const Case& c : {Case{"SIDE", 0, false}, Case{"SIDE", 1, true}, Case{"SIDE", 3, true}, Case{"SIDE", 4, false},
                        Case{"ENCODER", 0, false}, Case{"ENCODER", 1, true}, Case{"ENCODER", 16, true},
                        Case{"ENCODER", 17, false}, Case{"SPORT", 1, true}, Case{"SPORT", 2, false}}) {
    const FieldDef* f = person.field(QString::fromLatin1(c.field));
    person.record().set(f, c.value);
    // With false, a failed check shows nothing, as the next check confirms.
    EXPECT_EQ(person.checkField(f, false), c.passes) << c.field << " " << c.value;
  }
  EXPECT_TRUE(prompts_.shown().empty());
  EXPECT_EQ(sport.record().text(sport.field(u"SPORT")), QStringLiteral("kept"));  // lookup restored it

  const std::pair<const char*, const char*> reported[] = {
      {"SIDE", "The value of PER:Side must be in the list : 'Both','Left','Right'."},
      {"ENCODER", "The value of PER:Encoder must be in range 1 .. 16."},
      {"SPORT", "The value of PER:Sport must be found in the Sport file."}};
  for (const auto& [f, text] : reported) {
    // 99 is out of the list, out of the range and not in the Sport file, so each of the three
    // checks fails with its own message.
    person.record().set(person.field(QString::fromLatin1(f)), 99);
    EXPECT_FALSE(person.checkField(person.field(QString::fromLatin1(f)), true));
    EXPECT_EQ(prompts_.texts().last(), QString::fromLatin1(text));
  }
}

TEST_F(TableTest, NameVariableIsReadAtEveryOpen) {
  TableAccess& sport = table("Sport");
  ASSERT_TRUE(sport.open());
  ASSERT_TRUE(sport.primeNewRecord(Prompting::Interactive));
  sport.close();
  // The Sport table's file name depends on this language, so DEU opens another file, which starts
  // empty.
  sampleLanguage() = QStringLiteral("DEU");
  ASSERT_TRUE(sport.open());
  EXPECT_EQ(sport.records(), 0);
  sport.close();
  sampleLanguage() = QStringLiteral("ENU");
  ASSERT_TRUE(sport.open());
  // Back on ENU, the file with the one primed sport is opened again.
  EXPECT_EQ(sport.records(), 1);
  // The DEU file was created in lower case under lang.
  EXPECT_TRUE(QFile::exists(home_.path(QStringLiteral("lang/spodeu"))));
}

TEST_F(TableTest, TextLineTableAppendsAndReadsLines) {
  TableAccess& lines = table("Lines");
  ASSERT_TRUE(lines.open());
  const FieldDef* text = lines.field(u"DATASTRING");
  for (const char* line : {"a;1,5", "b;2"}) {
    lines.record().setText(text, QString::fromLatin1(line));
    ASSERT_TRUE(lines.insert(Prompting::Interactive));
  }
  EXPECT_EQ(lines.records(), 2);
  // With no key, the lines come back in the order they were appended.
  lines.setOrder(nullptr);
  QStringList read;
  while (lines.next()) read << lines.record().text(text);
  EXPECT_EQ(read, (QStringList{"a;1,5", "b;2"}));
}

TEST_F(TableTest, ScratchTablesAreGoneAfterDeletion) {
  TableAccess& work = table("Work");
  ASSERT_TRUE(work.open());
  ASSERT_TRUE(work.insert(Prompting::Interactive));
  work.close();
  deleteScratchTables();
  // After deletion the scratch table's file is gone.
  EXPECT_FALSE(work.exists());
  ASSERT_TRUE(work.open());
  EXPECT_EQ(work.records(), 0);
  // Tables that are not scratch tables still open after the deletion.
  EXPECT_TRUE(table("Person").open());
}

TEST_F(TableTest, BulkInsertInOneTransactionRollsBackWhole) {
  TableAccess& step = table("Step");
  ASSERT_TRUE(step.open());
  ASSERT_TRUE(step.beginTransaction(Prompting::Interactive));
  for (int i = 0; i < 10; ++i) {
    step.record().clear();
    step.record().set(step.field(u"TESTNO"), 1);
    ASSERT_TRUE(step.insert(Prompting::Interactive)) << step.errorText().toStdString() << prompts_.texts().join(u"/").toStdString();
  }
  // Rolling back drops all ten inserts, not only the last one.
  step.rollback();
  EXPECT_EQ(step.records(), 0);
}

TEST(TableMessagesTest, PlaceHoldersAreFilledOnce) {
  const MessageFill fill{QStringLiteral("ATHLETE"), QStringLiteral("disk %File full"), QStringLiteral("ATH:AthIdCodeKey")};
  // The "%File" inside the error value stays as it is, because each placeholder is filled once, in
  // a single pass.
  EXPECT_EQ(messageText(TableMessage::AutoIncrement, fill),
            QStringLiteral("Attempts to automatically number this record have failed.|File: ATHLETE|Key: "
                           "ATH:AthIdCodeKey|Error: disk %File full.|Try Again?"));
  EXPECT_EQ(messageTitle(TableMessage::TransactionCancelled), QStringLiteral("Transaction cancelled"));
}

TEST(TableMessagesTest, AreTranslatedWithTheirPlacesBeforeTheValuesGoIn) {
  // The translator receives the message template with its placeholders still in it.
  PromptService::setTranslator([](const QString& text) {
    if (text == QLatin1String("File %File could not be opened.  Error: %ErrorText."))
      return QStringLiteral("Die Datei %File konnte nicht geöffnet werden.  Fehler: %ErrorText.");
    if (text == QLatin1String("File Access Error")) return QStringLiteral("Fehler beim Dateizugriff");
    return text;
  });
  ScriptedPrompts prompts;
  // Fills %File and %ErrorText into the translated template after translation.
  showMessage(TableMessage::FileAccess, MessageFill{QStringLiteral("lang\\STDENU"), QStringLiteral("no folder")});
  // The translator is reset so that later tests see untranslated text.
  PromptService::setTranslator({});
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Fehler beim Dateizugriff"));
  EXPECT_EQ(prompts.shown()[0].text,
            QStringLiteral("Die Datei lang\\STDENU konnte nicht geöffnet werden.  Fehler: no folder."));
}

}  // namespace
}  // namespace kinovar::tables::testing
