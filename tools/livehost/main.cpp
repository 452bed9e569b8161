// livehost: runs the live test page of liblivepage32.so on a serial device, as a host program of
// another maker would. Ends when the page is closed.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "live_host.h"

int main(int argc, char** argv) {
  using namespace kinovar::livehost;
  // Help is looked for in the raw argv before QApplication is built, so usage prints and the
  // program exits 0 without starting Qt.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(hostUsage().toLocal8Bit().constData(), stdout);
      return 0;
    }
  QApplication app(argc, argv);
  // Drops the program name, which parseHostOptions does not expect.
  const QStringList arguments = QApplication::arguments().mid(1);
  HostOptions options;
  // Preset so the built-in path stands whenever the parsed arguments leave it unchanged.
  options.library = QStringLiteral(LIVEPAGE32_DEFAULT_PATH);
  QString error;
  if (!parseHostOptions(arguments, options, &error)) {
    std::fprintf(stderr, "livehost: %s\n%s", qPrintable(error), qPrintable(hostUsage()));
    // Exit code 2 is for a bad command line, 1 for a device or library that would not open.
    return 2;
  }
  LiveHost host;
  const int fd = openSerialRaw(options.device, &error);
  if (fd < 0 || !host.loadLibrary(options.library, &error)) {
    std::fprintf(stderr, "livehost: %s\n", qPrintable(error));
    return 1;
  }
  auto* layout = new QVBoxLayout(&host);
  layout->addWidget(new QLabel(QStringLiteral("The live page runs on %1.").arg(options.device), &host));
  host.show();
  // A refused set-up call is only reported; the page is still opened.
  if (!host.configure(options.setup)) std::fprintf(stderr, "livehost: a set-up call was refused\n");
  if (!host.open(fd)) {
    std::fprintf(stderr, "livehost: the page did not open (no unit answering, or no data folder here)\n");
    ::close(fd);
    return 1;
  }
  QObject::connect(&host, &LiveHost::pageClosed, &app, &QApplication::quit);
  const int result = app.exec();
  ::close(fd);
  return result;
}
