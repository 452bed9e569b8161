/*
 * Every message box goes through ask(): it translates the title and text once, then hands the
 * request to a test's answerer if one is set, else to the installed presenter, else answers with
 * the default button and logs the question. While a request is being answered, a count of open
 * prompts is raised. When that count falls back to zero, each live PromptWatch is told, in the
 * order the watches were made. After setClosing(true), prompts skip all of this and get their
 * cancelling choice. ScriptedPrompts installs itself as the answerer for its lifetime, recording
 * each request it is given.
 */
#include "platform/prompt.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "platform/shown_text.h"

namespace kinovar {

namespace {

// Each prompt as it is asked (enable with QT_LOGGING_RULES="kinovar.prompt.info=true").
Q_LOGGING_CATEGORY(promptLog, "kinovar.prompt", QtWarningMsg)

bool closing = false;

// Built on first use, so it exists whenever ask() is first called, whatever the order of static
// initialisation.
PromptService::Answerer& answerer() {
  static PromptService::Answerer instance;
  return instance;
}

PromptService::Translator& translator() {
  static PromptService::Translator instance;
  return instance;
}

// Kept apart from the answerer, so a test that clears its answerer with an empty function leaves
// the program's presenter in place.
PromptService::Answerer& promptPresenter() {
  static PromptService::Answerer instance;
  return instance;
}

// No presenter installed (a logic test, a tool): the prompt is answered as Enter on its box would
// answer it, and the question goes to the log so it is not lost.
PromptButton answerUnattended(const PromptRequest& request) {
  // Warning level, so the line shows even though the category's info messages, which log every
  // prompt, are off by default.
  qCWarning(promptLog).noquote() << "prompt answered without a box:" << request.title << "-" << request.text;
  return request.defaultButton;
}

}  // namespace

namespace {
// Counts requests between entering and leaving their answer; a prompt asked while another is being
// answered raises it to 2.
int openCount = 0;

std::vector<PromptWatch*>& watches() {
  static std::vector<PromptWatch*> instance;
  return instance;
}
}  // namespace

// Watches are told in the order they were constructed.
PromptWatch::PromptWatch(std::function<void()> allAnswered) : allAnswered_(std::move(allAnswered)) {
  watches().push_back(this);
}

// Removed here, so ask() never calls a watch that no longer exists.
PromptWatch::~PromptWatch() { std::erase(watches(), this); }

PromptButton PromptService::ask(const PromptRequest& request) {
  qCInfo(promptLog).noquote() << "prompt:" << request.text;
  // A closing program neither translates, counts nor tells the watches.
  if (closing) return cancellingChoice(request);
  PromptButton answer = ButtonNone;
  {
    // The guard lowers the count even when the answerer throws, and it lowers it before the
    // watches are told, so openPrompts() reads 0 inside a watch.
    struct Open {
      Open() { ++openCount; }
      ~Open() { --openCount; }
    } open;
    // Translated here, once, so a scripted answer meets the words the box would show.
    PromptRequest shown = request;
    // When false, the presenter gets the texts as the caller gave them; the flag is cleared either
    // way, so nothing translates them twice.
    if (request.translateTexts) {
      shown.title = translate(request.title);
      shown.text = translate(request.text);
      shown.translateTexts = false;
    }
    if (answerer()) answer = answerer()(shown);
    else answer = promptPresenter() ? promptPresenter()(shown) : answerUnattended(shown);
  }
  // Only the outermost prompt tells the watches: when a nested one ends, the count is still 1.
  if (openCount == 0) {
    // A watch told may end another (its window closed): each is looked up again before it is told.
    const std::vector<PromptWatch*> told = watches();
    for (PromptWatch* watch : told)
      if (std::find(watches().begin(), watches().end(), watch) != watches().end() && watch->allAnswered_)
        watch->allAnswered_();
  }
  return answer;
}

int PromptService::openPrompts() { return openCount; }

PromptButton PromptService::ask(const QString& text, const QString& title, PromptIcon icon,
                                unsigned buttons, PromptButton defaultButton) {
  // The positional order is title, text, icon, buttons, default; translateTexts keeps its default
  // of true.
  return ask(PromptRequest{title, text, icon, buttons, defaultButton});
}

void PromptService::tell(const QString& text, const QString& title, PromptIcon icon) {
  ask(PromptRequest{title, text, icon, ButtonOk, ButtonOk});
}

void PromptService::tellTranslated(const QString& text, const QString& title, PromptIcon icon) {
  // Buttons and default stay at ButtonOk, as in PromptRequest's member defaults.
  ask({.title = title, .text = text, .icon = icon, .translateTexts = false});
}

void PromptService::setPresenter(Answerer newPresenter) { promptPresenter() = std::move(newPresenter); }

void PromptService::setAnswerer(Answerer newAnswerer) { answerer() = std::move(newAnswerer); }

void PromptService::setTranslator(Translator newTranslator) { translator() = std::move(newTranslator); }

QString PromptService::translate(const QString& text) {
  return translator() ? translator()(text) : text;
}

// The caption is returned untranslated; ButtonNone, or any value that is not a single button,
// gives an empty string.
QString PromptService::caption(PromptButton button) {
  switch (button) {
    case ButtonOk: return QString::fromLatin1(shownText("&OK"));
    case ButtonYes: return QString::fromLatin1(shownText("&Yes"));
    case ButtonNo: return QString::fromLatin1(shownText("&No"));
    case ButtonAbort: return QString::fromLatin1(shownText("&Abort"));
    case ButtonRetry: return QString::fromLatin1(shownText("&Retry"));
    case ButtonIgnore: return QString::fromLatin1(shownText("&Ignore"));
    case ButtonCancel: return QString::fromLatin1(shownText("&Cancel"));
    case ButtonHelp: return QString::fromLatin1(shownText("&Help"));
    case ButtonNone: break;
  }
  return {};
}

// Yes|No gives No; OK alone gives OK; Abort|Retry|Ignore has none of the three, so the default
// button is returned.
PromptButton PromptService::cancellingChoice(const PromptRequest& request) {
  for (PromptButton fallback : {ButtonCancel, ButtonNo, ButtonOk})
    if (request.buttons & fallback) return fallback;
  return request.defaultButton;
}

void PromptService::setClosing(bool isClosing) { closing = isClosing; }

// The lambda holds this; copying is deleted and the destructor clears the answerer, so the pointer
// is not used after the object is gone.
ScriptedPrompts::ScriptedPrompts() {
  PromptService::setAnswerer([this](const PromptRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) {
      ++unscripted_;
      return request.defaultButton;
    }
    const PromptButton answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

// Prompts go back to the presenter, or to the unattended answer.
ScriptedPrompts::~ScriptedPrompts() { PromptService::setAnswerer({}); }

ScriptedPrompts& ScriptedPrompts::then(PromptButton answer) {
  answers_.push_back(answer);
  return *this;
}

// These are the texts as shown, after translation, because the answerer receives the translated
// request.
QStringList ScriptedPrompts::texts() const {
  QStringList result;
  for (const PromptRequest& request : shown_) result << request.text;
  return result;
}

}  // namespace kinovar
