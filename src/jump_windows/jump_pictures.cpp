#include "jump_windows/jump_pictures.h"

#include <QPainter>
#include <QPen>
#include <array>

namespace kinovar::jump_windows {
namespace {

using jump_test::JumpType;

constexpr int kSize = 120;
constexpr std::array<const char*, 5> kNames = {"SJ1.gif", "CMJ1.gif", "DJ1.gif", "RJ1.gif", "LJ1.gif"};

// A stick figure: the head over the hip, the knees bent by `crouch` (0 straight, 1 deep), the feet
// at `feet` (the floor is at 100). A figure in the air (feet at 80) or on the box still has its
// whole head inside the picture.
void figure(QPainter& p, double x, double feet, double crouch, bool armsUp) {
  const double knee = feet - 18 + crouch * 6, hip = knee - 18 + crouch * 8, neck = hip - 24, head = neck - 9;
  p.drawEllipse(QPointF(x, head), 6, 6);
  p.drawLine(QPointF(x, neck), QPointF(x, hip));
  p.drawLine(QPointF(x, hip), QPointF(x + 10 * crouch + 2, knee));
  p.drawLine(QPointF(x + 10 * crouch + 2, knee), QPointF(x, feet));
  const double hand = armsUp ? neck - 18 : hip;
  p.drawLine(QPointF(x, neck + 4), QPointF(x - 10, hand));
  p.drawLine(QPointF(x, neck + 4), QPointF(x + 10, hand));
}

void arrowUp(QPainter& p, double x, double from, double to) {
  p.drawLine(QPointF(x, from), QPointF(x, to));
  p.drawLine(QPointF(x, to), QPointF(x - 4, to + 6));
  p.drawLine(QPointF(x, to), QPointF(x + 4, to + 6));
}

void draw(QPainter& p, int index) {
  p.drawLine(QPointF(5, 100), QPointF(kSize - 5, 100));  // the floor (the mat)
  switch (index) {
    case 0:  // squat jump: from a held squat straight up
      figure(p, 40, 100, 1, false);
      arrowUp(p, 65, 90, 30);
      figure(p, 90, 80, 0, false);
      break;
    case 1:  // counter-movement jump: standing, down, up
      figure(p, 25, 100, 0, false);
      figure(p, 60, 100, 1, false);
      figure(p, 95, 80, 0, false);
      break;
    case 2:  // drop jump: off a box, onto the mat, up
      p.drawRect(QRectF(8, 80, 28, 20));
      figure(p, 22, 80, 0, false);
      figure(p, 65, 100, 0.7, false);
      arrowUp(p, 95, 90, 35);
      break;
    case 3:  // rebound jumps: one after another
      for (int k = 0; k < 3; ++k) figure(p, 25 + 35 * k, k == 1 ? 85 : 100, k == 1 ? 0 : 0.4, false);
      break;
    default:  // load jump: a bar on the shoulders
      figure(p, 60, 100, 0.6, false);
      p.drawLine(QPointF(30, 50), QPointF(90, 50));
      p.drawEllipse(QPointF(28, 50), 4, 9);
      p.drawEllipse(QPointF(92, 50), 4, 9);
      break;
  }
}

}  // namespace

QString jumpPictureName(JumpType type) {
  const int code = int(type);
  return code >= 1 && code <= int(kNames.size()) ? QString::fromLatin1(kNames[size_t(code - 1)]) : QString();
}

QPixmap jumpPicture(const QString& name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (name != QLatin1String(kNames[i])) continue;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    draw(p, int(i));
    return picture;
  }
  return {};
}

}  // namespace kinovar::jump_windows
