// The video capture window: this version records no video and only says so.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/thread_context.h"
#include "core/translation/window_translator.h"
#include "link/windows/link_windows.h"
#include "link/windows/window_help.h"

namespace kinovar {
namespace {

class VideoCaptureWindow : public QDialog {
 public:
  VideoCaptureWindow() : context_(QStringLiteral("RuzevaCaptureOCX")) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("No function"));
    auto* text = new QLabel(QStringLiteral("The function does not exist in this version"), this);
    text->setObjectName(QStringLiteral("NOFUNCTION"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    ContextActivation active(context_);
    help_ = std::make_unique<WindowHelp>(this);
    TranslateWhenShown(this);
  }

 private:
  ThreadContext context_;  // a logical thread of its own; it touches no shared state
  std::unique_ptr<WindowHelp> help_;
};

}  // namespace

QDialog* RuzevaCaptureOCX() {
  auto* window = new VideoCaptureWindow;
  window->show();
  return window;
}

}  // namespace kinovar
