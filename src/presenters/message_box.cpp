#include "presenters/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPointer>
#include <QPushButton>

#include "platform/prompt.h"
#include "presenters/window_owner.h"

namespace kinovar {

namespace {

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

// A box goes with the window it stands over. Hidden or gone under it, that window would leave the
// box's loop running with nothing on the screen, and every window below waiting for an answer no
// one can give: the box closes as its close box would.
class GoesWithOwner : public QObject {
 public:
  GoesWithOwner(QWidget* owner, QMessageBox& box) : owner_(owner), box_(box) {
    if (owner) owner->installEventFilter(this);
  }
  ~GoesWithOwner() override {
    if (owner_) owner_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == owner_ && event->type() == QEvent::Hide && !event->spontaneous() && box_.isVisible()) box_.reject();
    return false;
  }

 private:
  QPointer<QWidget> owner_;
  QMessageBox& box_;
};

// The service has translated title and text already (or was told to keep them); the captions are
// translated here.
PromptButton showMessageBox(const PromptRequest& request) {
  const FocusKeeper keeper;
  QWidget* owner = dialogOwner(request.window);
  QMessageBox box(owner);
  const GoesWithOwner goes(owner, box);
  box.setWindowTitle(request.title);
  box.setText(request.text);
  box.setIcon(boxIcon(request.icon));
  std::vector<std::pair<QAbstractButton*, PromptButton>> buttons;
  for (PromptButton button : kAllButtons) {
    if (!(request.buttons & button)) continue;
    QPushButton* pushButton =
        box.addButton(PromptService::translate(PromptService::caption(button)), roleOf(button));
    buttons.emplace_back(pushButton, button);
    if (button == request.defaultButton) box.setDefaultButton(pushButton);
  }
  // A box sizes itself to its text and buttons, not to its title ("Info… tion" over "No tests
  // marked"): room for the title is kept in its layout, which its sizing reads (laid out anew by
  // each icon or button set, so added last).
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleBarWidth(request.title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
  for (const auto& [widget, button] : buttons)
    if (box.clickedButton() == widget) return button;
  // Closed with Escape or the window's close box: the cancelling choice, if offered.
  return PromptService::cancellingChoice(request);
}

}  // namespace

void installMessageBox() { PromptService::setPresenter(&showMessageBox); }

}  // namespace kinovar
