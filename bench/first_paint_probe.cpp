// The floor of the start benchmark: an empty Qt program that shows one window the size of the
// main frame, says when it is painted (as Kinovar's start log does) and ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

class Window : public QMainWindow {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QMainWindow::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    std::fprintf(stderr, "frame painted\n");
    std::fflush(stderr);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  window.resize(1024, 700);
  window.show();
  return QApplication::exec();
}
