#include "presenters/calendar_language.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QPointer>

#include "translation/tp_str.h"

namespace kinovar {

namespace {

// The locale of a LanguageId (1 German, 2 Italian, 3 French, 4 Norwegian Bokmål, 5 Swedish); for 0
// and any other value English, the desktop's own when it is English.
QLocale languageLocale(int languageId) {
  switch (languageId) {
    case 1: return QLocale(QLocale::German, QLocale::Germany);
    case 2: return QLocale(QLocale::Italian, QLocale::Italy);
    case 3: return QLocale(QLocale::French, QLocale::France);
    case 4: return QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
    case 5: return QLocale(QLocale::Swedish, QLocale::Sweden);
    default: break;
  }
  const QLocale desktop;
  return desktop.language() == QLocale::English ? desktop : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// Gives each calendar widget the language's locale as it is polished, before it is first drawn.
class CalendarLanguage : public QObject {
 public:
  using QObject::QObject;
  QLocale locale;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish)
      if (auto* calendar = qobject_cast<QCalendarWidget*>(watched))
        // Once the language table is released the program speaks English again.
        calendar->setLocale(TPStr::instance().initialized() ? locale : languageLocale(0));
    return false;
  }
};

}  // namespace

void showCalendarsIn(int languageId) {
  if (!qApp) return;
  static QPointer<CalendarLanguage> filter;
  if (!filter) {
    filter = new CalendarLanguage(qApp);
    qApp->installEventFilter(filter);
  }
  filter->locale = languageLocale(languageId);
}

}  // namespace kinovar
