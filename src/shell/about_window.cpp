/*
 * Builds the About dialog on the heap for its caller: a column of fixed labels, the program
 * version and a Close button. The constructor sets up a ProcedureScope on the given thread
 * context, lays out the labels, sets up help, and then has the shell translate the window and fit
 * its title. The destructor shuts help down.
 */
#include "shell/about_window.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/global_data.h"
#include "shell/procedure_scope.h"
#include "shell/shell_services.h"
#include "platform/help_viewer.h"
#include "presenters/window_owner.h"

namespace kinovar {

namespace {

// A dialog, shown without blocking anything: Enter and Escape close it as its button does, and it
// opens centred over its owner.
class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(ThreadContext& context) : scope_(QStringLiteral("AboutWindow"), context) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Kinovar"));
    auto* layout = new QVBoxLayout(this);
    auto add = [this, layout](const QString& text, const char* name = nullptr) {
      auto* label = new QLabel(text, this);
      if (name) label->setObjectName(QString::fromLatin1(name));
      layout->addWidget(label);
    };
    add(QStringLiteral("Program version:"));
    // The version text is cut to its first 20 characters.
    add(glo().programVersion.left(20), "GLO:PROGRAMVERSION");
    add(QStringLiteral("Tavrix"));
    add(QStringLiteral("Program author"));
    add(QStringLiteral("Tavrix development team"));
    add(QStringLiteral("All rights reserved."));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BUTTONCLOSE"));
    close->setDefault(true);
    // Close rejects the dialog, which is also what Escape does in a QDialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    help_.Init(QStringLiteral("kvq75x.chm"), 123);
    callHook(shellServices().translateWindow, this);
    fitTitle(this);
  }
  ~AboutDialog() override { help_.Kill(); }

 private:
  ProcedureScope scope_;
  HelpViewer help_;
};

}  // namespace

QWidget* AboutWindow(ThreadContext& context) { return new AboutDialog(context); }

}  // namespace kinovar
