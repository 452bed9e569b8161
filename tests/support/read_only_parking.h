// The module database, where test windows park their unsaved lists, made read-only (also for
// root) while the object lives: every park then fails.
#pragma once
#include <QFile>
#include <gtest/gtest.h>

#include "platform/program_folder.h"
#include "support/without_permission_override.h"
#include "tables/sqlite_database.h"

namespace kinovar::testing {

class ReadOnlyParking {
 public:
  ReadOnlyParking() : file_(ProgramFolder::resolve(tables::Databases::moduleFile())) {
    tables::Databases::closeAll();
    EXPECT_TRUE(QFile::setPermissions(file_, QFileDevice::ReadOwner));
  }
  ~ReadOnlyParking() {
    QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    tables::Databases::closeAll();
  }
  ReadOnlyParking(const ReadOnlyParking&) = delete;
  ReadOnlyParking& operator=(const ReadOnlyParking&) = delete;

 private:
  QString file_;
  WithoutPermissionOverride asUser_;
};

}  // namespace kinovar::testing
