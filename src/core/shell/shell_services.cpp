/*
 * Builds the default shell callbacks and keeps one process-wide copy; each callback forwards to
 * the prompt service, the scratch-file cleanup or a unit-link call.
 */
#include "core/shell/shell_services.h"

#include "core/shell/scratch_files.h"
#include "link/unit_link.h"
#include "platform/prompt.h"

namespace kinovar {

ShellServices& shellServices() {
  static ShellServices services = defaultServices();
  return services;
}

ShellServices defaultServices() {
  ShellServices services;
  services.installPromptTranslation = [] {
    // Looks up shellServices() on every prompt, so it uses whatever tr the shared object holds
    // then.
    PromptService::setTranslator([](const QString& text) { return shellServices().tr(text); });
  };
  services.clearReportScratch = [] { deleteReportScratchFiles(); };
  services.resetUnit = [] { ResetUnit(); };
  services.openUsbUnit = [] { OpenUsbUnit(); };
  services.openComUnit = [] { OpenComUnit(); };
  services.closeUnitLink = [] { CloseUnitLink(); };
  return services;
}

}  // namespace kinovar
