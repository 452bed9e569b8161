#include "shell/shell.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "shell/about_window.h"
#include "shell/global_data.h"
#include "shell/global_settings.h"
#include "shell/instance_channel.h"
#include "shell/main_frame.h"
#include "shell/select_kv_type.h"
#include "shell/shell_services.h"
#include "shell/version_check.h"
#include "shell/window_entry_points.h"
#include "translation/language_install.h"
#include "tables/reference_files.h"
#include "tables/relation_tree.h"
#include "core/thread_context.h"
#include "link/unit_link.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "presenters/window_owner.h"
#include "platform/settings_store.h"

namespace kinovar {

Q_LOGGING_CATEGORY(startLog, "kinovar.start", QtWarningMsg)

namespace {

// A question open now ends as if it had been cancelled; the code that asked it goes on.
void closeModalWindows() {
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
    else modal->close();
  }
}

}  // namespace

void provideShellWindows() {
  if (!WindowEntryPoints::provided(QStringLiteral("SelectKVType")))
    WindowEntryPoints::provide(QStringLiteral("SelectKVType"), SelectKVType);
  if (!WindowEntryPoints::provided(QStringLiteral("AboutWindow")))
    WindowEntryPoints::provideThread(QStringLiteral("AboutWindow"), AboutWindow);
}

Shell::Shell(QObject* parent) : QObject(parent), serviceName_(instanceServiceName()) { buildSteps(); }

Shell::~Shell() {
  shutdown();
  PromptService::setClosing(false);
}

void Shell::buildSteps() {
  // The frame's opening, in order; the frame is shown first so the dialogs of the later steps
  // (model choice, port choice, language progress, conversion) stand over it.
  steps_ = {
      {QStringLiteral("OpenFrame"),
       [this] {
         ThreadContext::first().procedureName = QStringLiteral("Main");
         ThreadContext::first().request = Request::None;
         ThreadContext::first().response = Response::None;
         frame_->show();
         setMainWindow(frame_.get());
       }},
      {QStringLiteral("HelpObject"), [this] { frame_->help().Init(QStringLiteral("kvq75x.chm"), 123); }},
      {QStringLiteral("ClearReportScratch"), [] { callHook(shellServices().clearReportScratch); }},
      {QStringLiteral("GlobalSettings"), [this] { applyGlobalSettings(frame_.get()); }},
      {QStringLiteral("ProgramVersion"), [] { glo().programVersion = QString::fromLatin1(kProgramVersion); }},
      {QStringLiteral("VersionCheck"), [this] { runVersionCheck(frame_.get()); }},
      {QStringLiteral("StartClock"), [this] { frame_->startClock(); }},
      // The unit is touched only once the user sees the frame: its waits never hold the first paint.
      {QStringLiteral("UnitLink"), [this] { startLinkAfterFirstPaint(); }},
  };
}

void Shell::startLinkAfterFirstPaint() {
  if (frame_->painted()) {
    QTimer::singleShot(0, this, &Shell::startLink);
    return;
  }
  connect(frame_.get(), &MainFrame::firstPainted, this, &Shell::startLink,
          Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void Shell::startLink() {
  if (shutDown_ || linkStarted_) return;
  linkStarted_ = true;
  qCInfo(startLog) << "unit link started";
  bringUnitLinkUp(frame_.get());
}

void Shell::terminate() {
  terminated_ = true;
  PromptService::setClosing(true);
  closeModalWindows();
  if (frame_ && !shutDown_) frame_->close();
  else QCoreApplication::quit();
}

void Shell::replaceStep(const QString& name, std::function<void()> run) {
  for (Step& step : steps_)
    if (step.name == name) step.run = std::move(run);
}

StartOutcome Shell::start() {
  if (started_) return StartOutcome::Running;
  resetGlobalData();
  provideShellWindows();

  if (handOverToRunningCopy(serviceName_)) return StartOutcome::HandedOver;

  QString error;
  if (!ProgramFolder::prepare(&error) || !tables::installReferenceTables(&error) || !installLanguageTables(&error)) {
    PromptService::tell(error, QStringLiteral("Kinovar"), PromptIcon::Hand);
    return StartOutcome::Failed;
  }
  tables::StartThreadTables();

  if (terminated_) return StartOutcome::Closed;
  started_ = true;
  frame_ = std::make_unique<MainFrame>();
  // The frame serves the second-start check from the moment it opens.
  server_ = std::make_unique<InstanceServer>();
  connect(server_.get(), &InstanceServer::inFrontRequested, frame_.get(), &MainFrame::bringToFront);
  server_->listen(serviceName_);
  connect(frame_.get(), &MainFrame::closing, this, &Shell::shutdown);
  connect(frame_.get(), &MainFrame::firstPainted, this, [] { qCInfo(startLog) << "frame painted"; });

  for (const Step& step : steps_) {
    if (shutDown_) break;  // the frame was closed while a step's dialog was open
    if (step.run) step.run();
  }
  return shutDown_ ? StartOutcome::Closed : StartOutcome::Running;
}

void Shell::shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  const ShellServices& services = shellServices();

  // Also when no link is open yet: an open still under way is stopped before it ends.
  callHook(services.closeUnitLink);
  callHook(services.closeDisplayPort);
  callHook(services.releaseTranslations);
  if (server_) server_->close();
  // Windows of other logical threads end with the program.
  WindowEntryPoints::closeThreadWindows();
  if (frame_) {
    frame_->help().Kill();
    setMainWindow(nullptr);
  }
  ThreadContext::first().procedureName.clear();
  SettingsStore::sync();
  emit finished();
}

}  // namespace kinovar
