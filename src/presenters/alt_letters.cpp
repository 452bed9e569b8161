/*
 * Makes the Alt letters of a window's buttons distinct. Letters of the menu bar's menus are
 * claimed first. Then each shown button of the window, in findChildren order, keeps its letter if
 * it is free. Clashing buttons are collected and, in a second pass, take the first free letter or
 * digit of their caption.
 */
#include "presenters/alt_letters.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

namespace kinovar {

namespace {

// The position of the single '&' in a caption ("&&" stands for an ampersand), or -1.
qsizetype markerOf(const QString& caption) {
  // In "Save && &Close" the doubled '&' is skipped and the '&' before C is found; a lone '&' at
  // the end is no marker.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

QString withoutMarker(QString caption) {
  const qsizetype at = markerOf(caption);
  if (at >= 0) caption.remove(at, 1);
  return caption;
}

// Buttons of embedded windows, and hidden ones, neither claim letters nor lose them.
bool ownButton(const QPushButton* button, const QWidget* window) {
  return button->window() == window && !button->isHidden();
}

}  // namespace

QChar altLetter(const QString& caption) {
  const qsizetype at = markerOf(caption);
  // Upper-cased, so "&c" and "&C" count as the same letter.
  return at < 0 ? QChar() : caption[at + 1].toUpper();
}

void GiveDistinctAltLetters(QWidget* window) {
  QSet<QChar> taken;
  for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
    for (const QAction* menu : bar->actions())
      if (const QChar letter = altLetter(menu->text()); !letter.isNull()) taken.insert(letter);

  QList<QPushButton*> clashing;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (!ownButton(button, window)) continue;
    const QChar letter = altLetter(button->text());
    if (letter.isNull()) continue;
    // Clashes are handled only after every kept letter is claimed, so a reassigned button cannot
    // take a letter a later button keeps.
    if (taken.contains(letter)) clashing.append(button);
    else taken.insert(letter);
  }
  for (QPushButton* button : clashing) {
    const QString plain = withoutMarker(button->text());
    QString caption = plain;
    for (qsizetype i = 0; i < plain.size(); ++i) {
      const QChar letter = plain[i].toUpper();
      // "&Close" clashing with a menu's C: C is taken, so if L is free the caption becomes
      // "C&lose".
      if (!plain[i].isLetterOrNumber() || taken.contains(letter)) continue;
      taken.insert(letter);
      caption.insert(i, u'&');
      break;
    }
    // When every letter is taken, the caption loses its '&' and the button has no Alt letter.
    if (caption != button->text()) button->setText(caption);
  }
}

}  // namespace kinovar
