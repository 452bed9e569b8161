// A scratch program folder and settings file, with the shell's services replaced by stand-ins
// that record what the start-up road asked of them.
#pragma once
#include <QStringList>

#include "shell/global_data.h"
#include "shell/shell_services.h"
#include "shell/window_entry_points.h"
#include "link/unit_link.h"
#include "platform/settings_store.h"
#include "support/temp_home.h"

namespace kinovar::testing {

class ShellFixture {
 public:
  ShellFixture() : saved_(shellServices()) {
    ShellServices& s = shellServices();
    s = defaultServices();
    auto record = [this](const char* what) { return [this, what] { calls.append(QString::fromLatin1(what)); }; };
    auto recordLink = [this](const char* what) {
      return [this, what] {
        calls.append(QString::fromLatin1(what));
        return LinkTicket::finished(LinkOutcome::Done);
      };
    };
    s.resetUnit = recordLink("resetUnit");
    s.openUsbUnit = recordLink("openUsbUnit");
    s.openComUnit = recordLink("openComUnit");
    s.closeUnitLink = record("closeUnitLink");
    s.closeDisplayPort = record("closeDisplayPort");
    s.releaseTranslations = record("releaseTranslations");
    s.loadLanguage = [this](int id) { calls.append(QStringLiteral("loadLanguage %1").arg(id)); };
    s.translate = {};
    s.translateWindow = {};
    s.personTables = [this] { return persons; };
    s.earlierDataFolder = [this] { return earlierData; };
    resetUnitLink();
    resetGlobalData();
  }
  ~ShellFixture() {
    for (const QString& procedure : provided_) WindowEntryPoints::withdraw(procedure);
    shellServices() = saved_;
    resetUnitLink();
  }
  ShellFixture(const ShellFixture&) = delete;
  ShellFixture& operator=(const ShellFixture&) = delete;

  // The program's own translation services in place of the stand-ins, for a start in a language.
  void translateForReal() {
    ShellServices& s = shellServices();
    const ShellServices real = defaultServices();
    s.loadLanguage = real.loadLanguage;
    s.translate = real.translate;
    s.translateWindow = real.translateWindow;
    s.installPromptTranslation = real.installPromptTranslation;
  }

  void setGlobal(const char* name, const QString& value) {
    SettingsStore::writeText(QStringLiteral("Globals"), QString::fromLatin1(name), value);
  }
  QString global(const char* name) const {
    return SettingsStore::readText(QStringLiteral("Globals"), QString::fromLatin1(name));
  }

  // Provides a stand-in window that records its calls and answers `result`.
  void provideRecorder(const QString& procedure, bool result = true) {
    provided_.append(procedure);
    WindowEntryPoints::provide(procedure, [this, procedure, result](QWidget*) {
      calls.append(procedure);
      return result;
    });
  }

  TempHome home;
  QStringList calls;
  PersonTables persons;
  QString earlierData;  // an earlier installation's data folder, none by default

 private:
  ShellServices saved_;
  QStringList provided_;
};

}  // namespace kinovar::testing
