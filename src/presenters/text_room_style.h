// Room above a line of text for the accents of capital letters. The desktop's usual font (DejaVu
// Sans, which the program falls back to without a desktop theme) draws the marks of Ä, Ö, Ü, É, Å
// two pixels above the ascent its metrics report, and Qt makes a label, a check box, a radio
// button and a group box title exactly as tall as those metrics: the marks of a capital on the
// first line were cut off, so "Übung" read "Ubung", "Élan" "Elan". Buttons, lists, tabs, headers
// and menus draw their text inside padding and never lost them.
//
// TextRoomStyle wraps the program's style and gives those four kinds of control the room the
// font needs above its ascent: a label as a top contents margin, the others in their size and
// the rectangles their text is drawn in. Installed by installPresenters() for every window.
#pragma once
#include <QFont>
#include <QProxyStyle>

namespace kinovar {

// Pixels the tallest accented capital of `font` rises above the font's ascent (0 when none does).
int accentRoom(const QFont& font);

class TextRoomStyle : public QProxyStyle {
 public:
  TextRoomStyle();

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::unpolish;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kinovar
