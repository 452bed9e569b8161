// A program folder of a benchmark's own, on a thread context of its own: an empty data folder,
// settings beside it and the English reference names; every table closed and the folder removed
// when it goes.
#pragma once
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/thread_context.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "tables/name_variables.h"
#include "tables/record.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::bench {

struct BenchFolder {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};

  BenchFolder() {
    ProgramFolder::select(dir.path());
    SettingsStore::redirect(dir.filePath(QStringLiteral("settings.ini")));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    tables::setLanguageCode(QStringLiteral("ENU"));
  }
  ~BenchFolder() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
};

// The floor under a list refill: one TableAccess::scan of `table` alone, per iteration.
inline void scanTableAlone(benchmark::State& state, ThreadContext& context, QStringView table) {
  ContextActivation active(context);
  tables::TableAccess& tests = tables::TableAccess::of(table);
  tests.open();
  int64_t read = 0;
  for (auto _ : state)
    tests.scan([&](tables::Record&) {
      ++read;
      return true;
    });
  tests.close();
  benchmark::DoNotOptimize(read);
}

}  // namespace kinovar::bench
