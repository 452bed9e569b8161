// "Export to Kinovar format": the one step every window's exchange export takes. The name is
// asked afresh (a cancelled dialog writes nothing, so no export reuses an earlier name), the
// marked tests are written in list order with what they name, and whatever the file lacks (a
// test deleted since the list was filled, a person, exercise or group not found, a record not
// written) is told in one message, as is a file that could not be written at all (a full disk:
// the earlier file kept); a whole file is told written. The writing runs under the progress window
// of every long export (report/progress_run.h); a cancelled export leaves the file as it was and
// tells nothing.
//
// Runs modally on the caller's logical thread.
#pragma once
#include <cstdint>
#include <vector>

#include "exchange/exchange_writer.h"

class QWidget;

namespace kinovar::file_windows {

// Asks for the name and writes export/<name>.<kind> with the tests; true when the file was
// written complete, false when no name was given, the user cancelled or was told what is missing. `levels`
// go in whatever tests are written (see exchange::writeExchangeFile).
bool exportExchangeFile(const exchange::ExchangeKind& kind, const std::vector<int32_t>& testNumbers,
                        QWidget* parent = nullptr, const std::vector<exchange::LevelOf>& levels = {});

// The advanced tests' exchange file (.AD5).
bool ExportAdvancedExchange(const std::vector<int32_t>& markedTests, QWidget* parent = nullptr);

// The force-platform tests' exchange file (.PL5); the tests need not be loaded.
bool ExportPlatformExchange(const std::vector<int32_t>& markedTests, QWidget* parent = nullptr);

}  // namespace kinovar::file_windows
