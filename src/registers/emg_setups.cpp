/*
 * Stores and recalls per-person EMG channel set-ups in the EMGCalibration3 table. SaveEmgSetup
 * inserts one record holding the current day and time and, for each of the eight channels, its use
 * flag, muscle and maximum. RecallEmgSetup first runs the picker BrowseEMGCal3, which leaves the
 * chosen record's row id in the process-wide emgSetupChoice(). It then reads that row again
 * through a table object of its own and copies the eight channels back. pickerPerson carries the
 * person from BrowseEMGCal3 to the picker's key filter and its name label, so it is set before the
 * layout is built.
 */
#include "registers/emg_setups.h"

#include <QDateTime>
#include <QLabel>

#include "browse_form/browse_window.h"
#include "browse_form/view_reader.h"
#include "browse_form/window_controller.h"
#include "core/day_time.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "registers/register_lookups.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

// LOC:PersonId of the picker: whose set-ups it lists.
int32_t pickerPerson = 0;

QString field(const char* name, int channel) {
  // Builds a per-channel field label, e.g. field("MAX", 3) gives EMGCAL3:EMG3MAX.
  return QStringLiteral("EMGCAL3:EMG%1%2").arg(channel).arg(QLatin1StringView(name));
}

bool tellNoPerson(int32_t person) {
  if (person != 0) return false;
  PromptService::tell(QStringLiteral("Select person"));
  return true;
}

// The muscle names in the colours of the channels' traces, on light grey.
std::optional<CellColours> channelColours(const ViewReader&, int column) {
  // Indexed by column: columns 0 and from 10 upward get no colours. Columns 1 and 9 hold an
  // invalid colour and fall back to black ink.
  static const std::array<QColor, 10> text{QColor(),          QColor(),           QColor(255, 0, 0), QColor(0, 0, 255),
                                           QColor(0, 255, 255), QColor(255, 255, 0), QColor(0, 255, 0), QColor(0, 255, 255),
                                           QColor(128, 0, 0), QColor()};
  if (column < 1 || column >= int(text.size())) return std::nullopt;
  const QColor grey(192, 192, 192);
  // The ink colours both the text and the selected text, and grey serves as both backgrounds.
  const QColor ink = text[size_t(column)].isValid() ? text[size_t(column)] : QColor(Qt::black);
  return CellColours{ink, grey, grey, ink};
}

}  // namespace

EmgSetupChoice& emgSetupChoice() {
  static EmgSetupChoice choice;
  return choice;
}

BrowseLayout emgSetupPicker() {
  // The date and time columns come first, followed by one muscle-name column for each of the eight
  // channels.
  std::vector<ColumnLayout> columns{{QStringLiteral("Date"), QStringLiteral("EMGCAL3:DATE"), QStringLiteral("@D5")},
                                    {QStringLiteral("time of day|Time"), QStringLiteral("EMGCAL3:TIME"), QStringLiteral("@T4")}};
  for (int n = 1; n <= 8; ++n)
    columns.push_back({QStringLiteral("EMG%1").arg(n), field("DESCR", n), QStringLiteral("@s20")});
  // The single tab filters its key by pickerPerson, read when the list is filled, so the picker
  // lists only that person's set-ups.
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseEMGCal3"),
      .caption = QStringLiteral("Select EMG Setup "),
      .primary = QStringLiteral("EMGCalibration3"),
      .columns = std::move(columns),
      .tabs = {{QStringLiteral("Sort on person"), QStringLiteral("EMGCAL3:SubjectNoKey"), ThumbSteps::None, Locator::None,
                QString(), QString(), [] { return QVariantList{pickerPerson}; }}},
      .buttons = SelectButton | DeleteButton | CloseButton,
      .cellColours = channelColours,
      .build =
          [](BrowseWindow& window) {
            // The label shows the name of pickerPerson, looked up once when the window is built.
            auto* name = new QLabel(RegisterLookup().person(pickerPerson));
            name->setObjectName(QStringLiteral("NPQ"));
            window.addBesideList(name);
          },
      .helpTopic = QStringLiteral("1083.htm"),
  };
}

bool SaveEmgSetup(int32_t person, const EmgSetup& setup) {
  if (tellNoPerson(person)) return false;
  tables::TableAccess& table = tables::TableAccess::of(u"EMGCalibration3");
  if (!table.open()) return false;
  tables::Record& r = table.record();
  r.clear();
  // A new record every time; nothing looks for an earlier set-up of the person to replace.
  r.set(u"EMGCAL3:SUBJECTIDCODE", person);
  r.set(u"EMGCAL3:PREACTIVATION", int16_t(0));
  const QDateTime now = QDateTime::currentDateTime();  // day and time from one reading, across midnight too
  r.set(u"EMGCAL3:DATE", daytime::dayNumber(now.date()));
  // The time is written as the decimal text of daytime::hundredths for the same reading as the
  // date.
  r.setText(table.field(u"EMGCAL3:TIME"), QString::number(daytime::hundredths(now.time())));
  for (int n = 1; n <= 8; ++n) {
    const EmgChannelSetup& channel = setup[size_t(n - 1)];
    // The use flag is stored as 1 or 0, and read back as in use whenever it is not 0.
    r.set(QStringLiteral("EMGCAL3:EMG%1").arg(n), uint8_t(channel.used ? 1 : 0));
    r.setText(table.field(field("DESCR", n)), channel.muscle);
    r.set(field("MAX", n), channel.maximum);
  }
  // Inserts with interactive prompting; the table is closed whatever the outcome.
  const bool stored = table.insert(tables::Prompting::Interactive);
  table.close();
  return stored;
}

void BrowseEMGCal3(int32_t person, QWidget* parent) {
  // Must be set before the layout is built, since the tab's filter and the name label both read
  // it.
  pickerPerson = person;
  EmgSetupChoice& choice = emgSetupChoice();
  // Set to cancelled first, so any response other than Completed leaves the choice cancelled and
  // the previous position unchanged.
  choice.cancelled = true;
  const Response response = callWithRequest(Request::Select, [parent] { runBrowse(emgSetupPicker(), parent); });
  if (response != Response::Completed) return;
  // Select leaves the chosen record in the shared EMGCalibration3 buffer; its row id is what
  // RecallEmgSetup fetches again.
  choice.position = tables::TableAccess::of(u"EMGCalibration3").record().rowId;
  choice.cancelled = false;
}

bool RecallEmgSetup(int32_t person, EmgSetup& setup, QWidget* parent) {
  if (tellNoPerson(person)) return false;
  BrowseEMGCal3(person, parent);
  const EmgSetupChoice& choice = emgSetupChoice();
  if (choice.cancelled) return false;
  // A table object of its own: the record is read again at the position the picker left.
  const tables::TableDef* def = tables::Dictionary::instance().table(u"EMGCalibration3");
  if (!def) return false;
  tables::TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return false;
  // When the row is not found, `setup` is left untouched and false is returned.
  const bool found = table.fetchRow(choice.position);
  if (found) {
    const tables::Record& r = table.record();
    for (int n = 1; n <= 8; ++n) {
      EmgChannelSetup& channel = setup[size_t(n - 1)];
      channel.used = r.get<uint8_t>(QStringLiteral("EMGCAL3:EMG%1").arg(n)) != 0;
      // Muscle names come back with surrounding blanks trimmed.
      channel.muscle = r.text(table.field(field("DESCR", n))).trimmed();
      channel.maximum = r.get<uint16_t>(field("MAX", n));
    }
  }
  table.close();
  return found;
}

}  // namespace kinovar::registers
