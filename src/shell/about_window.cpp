#include "shell/about_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/global_data.h"
#include "shell/procedure_scope.h"
#include "shell/shell_services.h"
#include "platform/help_viewer.h"

namespace kinovar {

namespace {

class AboutDialog : public QWidget {
 public:
  explicit AboutDialog(ThreadContext& context)
      : QWidget(nullptr, Qt::Window), scope_(QStringLiteral("AboutWindow"), context) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Kinovar"));
    auto* layout = new QVBoxLayout(this);
    auto add = [this, layout](const QString& text, const char* name = nullptr) {
      auto* label = new QLabel(text, this);
      if (name) label->setObjectName(QString::fromLatin1(name));
      layout->addWidget(label);
    };
    add(QStringLiteral("Program version:"));
    add(glo().programVersion.left(20), "GLO:PROGRAMVERSION");
    add(QStringLiteral("Tavrix"));
    add(QStringLiteral("Program author"));
    add(QStringLiteral("Tavrix development team"));
    add(QStringLiteral("All rights reserved."));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BUTTONCLOSE"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
    help_.Init(QStringLiteral("kvq75x.chm"), 123);
    callHook(shellServices().translateWindow, this);
  }
  ~AboutDialog() override { help_.Kill(); }

 private:
  ProcedureScope scope_;
  HelpViewer help_;
};

}  // namespace

QWidget* AboutWindow(ThreadContext& context) { return new AboutDialog(context); }

}  // namespace kinovar
