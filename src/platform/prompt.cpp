#include "platform/prompt.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "platform/shown_text.h"
#include "platform/window_owner.h"

namespace kinovar {

namespace {

// Each prompt as it is asked (enable with QT_LOGGING_RULES="kinovar.prompt.info=true").
Q_LOGGING_CATEGORY(promptLog, "kinovar.prompt", QtWarningMsg)

bool closing = false;

PromptService::Answerer& answerer() {
  static PromptService::Answerer instance;
  return instance;
}

PromptService::Translator& translator() {
  static PromptService::Translator instance;
  return instance;
}

constexpr PromptButton kAllButtons[] = {ButtonOk,    ButtonYes,    ButtonNo,     ButtonAbort,
                                         ButtonRetry, ButtonIgnore, ButtonCancel, ButtonHelp};

QMessageBox::Icon boxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Hand: return QMessageBox::Critical;
    case PromptIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(PromptButton button) {
  switch (button) {
    case ButtonOk:
    case ButtonYes:
    case ButtonRetry:
    case ButtonIgnore: return QMessageBox::AcceptRole;
    case ButtonNo: return QMessageBox::NoRole;
    case ButtonHelp: return QMessageBox::HelpRole;
    default: return QMessageBox::RejectRole;
  }
}

// Puts the focus back where it was before a box took it, so the user's window is in front and
// typing goes on in the same field.
class FocusKeeper {
 public:
  FocusKeeper() : focus_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {}
  ~FocusKeeper() {
    QWidget* window = focus_ ? focus_->window() : window_.data();
    if (!window || !window->isVisible()) return;
    window->raise();
    window->activateWindow();
    if (focus_) focus_->setFocus(Qt::OtherFocusReason);
  }

 private:
  QPointer<QWidget> focus_;
  QPointer<QWidget> window_;
};

// The choice that cancels a prompt: what closing its window would choose.
PromptButton cancellingChoice(const PromptRequest& request) {
  for (PromptButton fallback : {ButtonCancel, ButtonNo, ButtonOk})
    if (request.buttons & fallback) return fallback;
  return request.defaultButton;
}

PromptButton showMessageBox(const PromptRequest& request) {
  const FocusKeeper keeper;
  QMessageBox box(dialogOwner(request.window));
  box.setWindowTitle(request.translateTexts ? PromptService::translate(request.title) : request.title);
  box.setText(request.translateTexts ? PromptService::translate(request.text) : request.text);
  box.setIcon(boxIcon(request.icon));
  std::vector<std::pair<QAbstractButton*, PromptButton>> buttons;
  for (PromptButton button : kAllButtons) {
    if (!(request.buttons & button)) continue;
    QPushButton* pushButton =
        box.addButton(PromptService::translate(PromptService::caption(button)), roleOf(button));
    buttons.emplace_back(pushButton, button);
    if (button == request.defaultButton) box.setDefaultButton(pushButton);
  }
  box.exec();
  for (const auto& [widget, button] : buttons)
    if (box.clickedButton() == widget) return button;
  // Closed with Escape or the window's close box: the cancelling choice, if offered.
  return cancellingChoice(request);
}

}  // namespace

namespace {
int openCount = 0;
}

PromptButton PromptService::ask(const PromptRequest& request) {
  qCInfo(promptLog).noquote() << "prompt:" << request.text;
  if (closing) return cancellingChoice(request);
  struct Open {
    Open() { ++openCount; }
    ~Open() { --openCount; }
  } open;
  // Translated here, once, so a scripted answer meets the words the box would show.
  PromptRequest shown = request;
  if (request.translateTexts) {
    shown.title = translate(request.title);
    shown.text = translate(request.text);
    shown.translateTexts = false;
  }
  return answerer() ? answerer()(shown) : showMessageBox(shown);
}

int PromptService::openPrompts() { return openCount; }

PromptButton PromptService::ask(const QString& text, const QString& title, PromptIcon icon,
                                unsigned buttons, PromptButton defaultButton) {
  return ask(PromptRequest{title, text, icon, buttons, defaultButton});
}

void PromptService::tell(const QString& text, const QString& title, PromptIcon icon) {
  ask(PromptRequest{title, text, icon, ButtonOk, ButtonOk});
}

void PromptService::tellTranslated(const QString& text, const QString& title, PromptIcon icon) {
  ask({.title = title, .text = text, .icon = icon, .translateTexts = false});
}

void PromptService::setAnswerer(Answerer newAnswerer) { answerer() = std::move(newAnswerer); }

void PromptService::setTranslator(Translator newTranslator) { translator() = std::move(newTranslator); }

QString PromptService::translate(const QString& text) {
  return translator() ? translator()(text) : text;
}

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

void PromptService::setParentWindow(QWidget* parent) { setMainWindow(parent); }

void PromptService::setClosing(bool isClosing) { closing = isClosing; }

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

ScriptedPrompts::~ScriptedPrompts() { PromptService::setAnswerer({}); }

ScriptedPrompts& ScriptedPrompts::then(PromptButton answer) {
  answers_.push_back(answer);
  return *this;
}

QStringList ScriptedPrompts::texts() const {
  QStringList result;
  for (const PromptRequest& request : shown_) result << request.text;
  return result;
}

}  // namespace kinovar
