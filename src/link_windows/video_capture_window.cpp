// The video capture window: this version records no video and only says so.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "presenters/window_translator.h"
#include "link_windows/link_windows.h"
#include "link_windows/window_help.h"

namespace kinovar {
namespace {

class VideoCaptureWindow : public QDialog {
 public:
  VideoCaptureWindow() {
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
    help_ = std::make_unique<WindowHelp>(this);
    TranslateWhenShown(this);
  }

 private:
  std::unique_ptr<WindowHelp> help_;
};

}  // namespace

QDialog* RuzevaCaptureOCX(ThreadContext& /*context*/) {
  // Built while its own context is current; it keeps no per-thread state of its own.
  return new VideoCaptureWindow;
}

}  // namespace kinovar
