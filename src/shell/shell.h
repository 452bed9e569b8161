// The life of the program from start to exit, without the event loop: the second-start check,
// the program folder, the main frame with its opening steps, and the shut-down when the frame
// closes. main() runs it around QApplication::exec(); tests drive the same road in-process.
#pragma once
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kinovar {

// The start road's milestones (enable with QT_LOGGING_RULES="kinovar.start.info=true"): the first
// paint of the frame, a question asked, the unit link started. Tests and the start benchmark
// watch for them.
Q_DECLARE_LOGGING_CATEGORY(startLog)

class InstanceServer;
class MainFrame;

enum class StartOutcome {
  Running,     // the frame is open
  HandedOver,  // another copy runs: it was sent to the front, and this one ends
  Failed,      // the program folder cannot be prepared (the user was told)
  Closed,      // the frame was closed before its opening ended
};

class Shell : public QObject {
  Q_OBJECT
 public:
  struct Step {
    QString name;
    std::function<void()> run;
  };

  explicit Shell(QObject* parent = nullptr);
  ~Shell() override;

  // The service name of the second-start check; tests give one of their own.
  void setServiceName(const QString& name) { serviceName_ = name; }

  // Runs the start road up to a shown, ready frame.
  StartOutcome start();
  // The frame's opening steps in their order, each replaceable (tests, benchmarks).
  const std::vector<Step>& openingSteps() const { return steps_; }
  void replaceStep(const QString& name, std::function<void()> run);

  MainFrame* frame() const { return frame_.get(); }
  InstanceServer* instanceServer() const { return server_.get(); }

  // The closing steps; runs once, when the frame closes or the shell ends.
  void shutdown();
  bool isShutDown() const { return shutDown_; }

  // The session ends the program (SIGTERM, SIGINT): a question open now is closed unanswered,
  // none is asked any more, and the frame closes.
  void terminate();

 signals:
  // The frame has closed and everything is released: the program can end.
  void finished();

 private:
  void buildSteps();
  void startLinkAfterFirstPaint();
  void startLink();

  QString serviceName_;
  std::vector<Step> steps_;
  std::unique_ptr<MainFrame> frame_;
  std::unique_ptr<InstanceServer> server_;
  bool started_ = false;
  bool shutDown_ = false;
  bool linkStarted_ = false;
  bool terminated_ = false;
};

// Makes the frame's own entry points known (SelectKVType, AboutWindow); start() does this too.
void provideShellWindows();

}  // namespace kinovar
