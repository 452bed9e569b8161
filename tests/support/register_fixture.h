// A scratch program folder with the real dictionary's registers, on a context of its own, and
// short ways to store persons, groups, memberships and exercises.
#pragma once
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "support/temp_home.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kinovar::testing {

// Each test gets a scratch program folder (home), a ThreadContext named "lists" made active by
// `active` for the test's whole life, and scripted prompts. Members are built in the order
// declared and torn down in reverse, so the context exists before it is activated and outlives its
// activation.
class RegisterFixture : public ::testing::Test {
 protected:
  // The data and lang folders and the "ENU" language code are set up before any table is opened
  // through table() or store().
  RegisterFixture() {
    QDir(home.root()).mkpath(QStringLiteral("data"));
    QDir(home.root()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
  }
  // This body runs before the members are destroyed, so slots are released and databases closed
  // while the context is still active and the folder still exists.
  ~RegisterFixture() override {
    context.releaseSlots();
    tables::Databases::closeAll();
  }

  // A failed open is only an EXPECT, so the test goes on and the caller still gets the access.
  static tables::TableAccess& table(const char* label) {
    tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(label));
    EXPECT_TRUE(access.open()) << label;
    return access;
  }

  // A new record of `label` with the given fields (label, number or text), stored; its numbered
  // key's value.
  static int store(const char* label, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    // Each call primes a fresh record on the shared access of `label`, so fields not listed keep
    // the values priming gives them.
    tables::TableAccess& access = table(label);
    EXPECT_TRUE(access.primeNewRecord(tables::Prompting::Interactive)) << label;
    for (const auto& [field, value] : fields) {
      const tables::FieldDef* def = access.field(QString::fromLatin1(field));
      EXPECT_NE(def, nullptr) << field;
      access.record().setValue(def, value);
    }
    // On a failed update the table's error text is added to the failure message.
    EXPECT_TRUE(access.update(tables::Prompting::Interactive)) << label << access.errorText().toStdString();
    const tables::KeyDef* primary = access.table().primaryKey();
    // Returns 0 when the table has no primary key or its key has no numbered field; member()
    // ignores the value.
    return primary && primary->numberedField() ? access.record().get<int>(primary->numberedField()) : 0;
  }

  static int person(const QString& name, int birth = 0) {
    return store("ATHLETE", {{"ATH:ATHNAME", name}, {"ATH:BIRTH", birth}});
  }
  static int group(const QString& description) {
    return store("Group", {{"GRO:GROUPDESCR", description}});
  }
  // `group` and `person` are the numbers group() and person() returned.
  static void member(int group, int person) {
    store("Group2", {{"GRO2:GROUPNO", group}, {"GRO2:ATHID", person}});
  }
  // Every exercise gets encoder number 2 and the sensor description "Encoder A".
  static int exercise(const QString& name, int type, int standardId = 0) {
    return store("MACHINE", {{"MAC:MACHINE", name},
                             {"MAC:MACHINETYPE", type},
                             {"MAC:STDMACHINEID", standardId},
                             {"MAC:ENCODERNO", 2},
                             {"MAC:SENSORDESCR", QStringLiteral("Encoder A")}});
  }

  TempHome home;
  ThreadContext context{QStringLiteral("lists")};
  ContextActivation active{context};
  ScriptedPrompts prompts;
};

}  // namespace kinovar::testing
