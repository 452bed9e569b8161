// The prompt service: every message box of the system goes through here, so that captions are
// translated in one place and headless tests can script the answers. The box itself is a presenter
// the program installs (presenters/message_box.h); the service links no widgets.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace kinovar {

enum class PromptIcon { None, Information, Question, Exclamation, Hand };

// Buttons combine as flags; ask() returns one of them.
enum PromptButton : unsigned {
  ButtonNone = 0,
  ButtonOk = 1,
  ButtonYes = 2,
  ButtonNo = 4,
  ButtonAbort = 8,
  ButtonRetry = 16,
  ButtonIgnore = 32,
  ButtonCancel = 64,
  ButtonHelp = 128,
};

struct PromptRequest {
  QString title;
  QString text;
  PromptIcon icon = PromptIcon::None;
  unsigned buttons = ButtonOk;
  PromptButton defaultButton = ButtonOk;
  // False for texts that must reach the user exactly as defined (the error reporter's); the
  // button captions are translated all the same.
  bool translateTexts = true;
  // The caller's window: the box stands over it when no window of the program is active.
  QWidget* window = nullptr;
};


class PromptService {
 public:
  using Answerer = std::function<PromptButton(const PromptRequest&)>;
  using Translator = std::function<QString(const QString&)>;

  static PromptButton ask(const PromptRequest& request);
  static PromptButton ask(const QString& text, const QString& title, PromptIcon icon,
                          unsigned buttons, PromptButton defaultButton);
  // A message with one OK button.
  static void tell(const QString& text, const QString& title = QStringLiteral("Kinovar"),
                   PromptIcon icon = PromptIcon::Exclamation);
  // A message with one OK button whose title and text the caller translated already, the words
  // before the values went in (file names, reasons): shown exactly as given.
  static void tellTranslated(const QString& text, const QString& title, PromptIcon icon = PromptIcon::Exclamation);

  // Shows a prompt to the user and returns the choice: the message box, which the program installs
  // (presenters/message_box.h). Without one a prompt is answered with its default button, as a
  // user pressing Enter would, and logged.
  static void setPresenter(Answerer presenter);
  // Replaces the presenter (a test's script); an empty function restores the presenter.
  static void setAnswerer(Answerer answerer);
  // Translates titles, texts and button captions before they are shown.
  static void setTranslator(Translator translator);
  static QString translate(const QString& text);

  // The untranslated caption of a button ("&OK", "&Yes", ...).
  static QString caption(PromptButton button);

  // The choice that cancels a prompt: what closing its window would choose.
  static PromptButton cancellingChoice(const PromptRequest& request);

  // The program is ending (the session closed it): no more message boxes; every prompt is answered
  // with its cancelling choice at once.
  static void setClosing(bool closing);
  // How many prompts are open now (a box, or a scripted answer being given): a test window holds
  // its ticks meanwhile.
  static int openPrompts();
};

// Told each time the last open prompt was answered (none stands open any more), before the code
// that asked goes on, for as long as the watch lives: a live test window reads then what its unit
// sent while the prompt stood, under the state that was in force meanwhile.
class PromptWatch {
 public:
  explicit PromptWatch(std::function<void()> allAnswered);
  ~PromptWatch();
  PromptWatch(const PromptWatch&) = delete;
  PromptWatch& operator=(const PromptWatch&) = delete;

 private:
  friend class PromptService;
  std::function<void()> allAnswered_;
};

// Answers prompts from a script for the lifetime of the object and records every request.
// A prompt that finds the script empty is answered with its default button and counted.
class ScriptedPrompts {
 public:
  ScriptedPrompts();
  ~ScriptedPrompts();
  ScriptedPrompts(const ScriptedPrompts&) = delete;
  ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

  ScriptedPrompts& then(PromptButton answer);

  const std::vector<PromptRequest>& shown() const { return shown_; }
  QStringList texts() const;
  int unscripted() const { return unscripted_; }
  bool exhausted() const { return answers_.empty(); }

 private:
  std::deque<PromptButton> answers_;
  std::vector<PromptRequest> shown_;
  int unscripted_ = 0;
};

}  // namespace kinovar
