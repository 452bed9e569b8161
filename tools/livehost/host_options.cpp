// The livehost command line.
#include "live_host.h"

namespace kinovar::livehost {
namespace {

// "a:b:c" split into exactly `count` fields (the last may hold further colons only for names).
std::optional<QStringList> fields(const QString& value, int count, QChar separator) {
  // Fewer than count parts gives nullopt. Surplus parts are joined back into the last field with
  // the separator, so "1:2:a:b" with count 3 gives "1", "2", "a:b".
  QStringList parts = value.split(separator);
  if (parts.size() < count) return std::nullopt;
  while (parts.size() > count) parts[count - 1] += separator + parts.takeAt(count);
  return parts;
}

// Parses only the first count parts and stops at the first failure. Callers pass lists from
// fields(), which hold at least count parts.
bool toFloats(const QStringList& parts, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    bool ok = false;
    out[i] = parts[i].toFloat(&ok);
    if (!ok) return false;
  }
  return true;
}

// Parses every part, so out needs room for parts.size() values; callers pass slices of the exact
// size.
bool toInts(const QStringList& parts, int32_t* out) {
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    out[i] = parts[i].toInt(&ok);
    if (!ok) return false;
  }
  return true;
}

// --angle1 A:B:C:NAME:UNIT, --force A:B:NAME, --accelerometer A:B:NAME, --encoder A[:NAME]
bool parseSensor(const QString& option, const QString& value, HostSetup& setup) {
  HostSetup::Sensor sensor;
  float numbers[3] = {};
  if (option == "--angle1" || option == "--angle2") {
    // Angle sensors take three float coefficients, then a name and a unit, stored in slot 5 or 6.
    const auto p = fields(value, 5, ':');
    if (!p || !toFloats(*p, 3, numbers)) return false;
    sensor = {numbers[0], numbers[1], numbers[2], (*p)[3], (*p)[4]};
    setup.sensors[option == "--angle1" ? 5 : 6] = sensor;
  } else if (option == "--force" || option == "--accelerometer") {
    // Force and accelerometer take two coefficients and a name; the third coefficient is 0 and the
    // unit is left empty. They go to slot 7 or 8.
    const auto p = fields(value, 3, ':');
    if (!p || !toFloats(*p, 2, numbers)) return false;
    sensor = {numbers[0], numbers[1], 0, (*p)[2], {}};
    setup.sensors[option == "--force" ? 7 : 8] = sensor;
  } else {
    // A bare count such as "500" becomes "500:Encoder", which supplies the default name. The
    // encoder always goes to slot 9.
    const auto p = fields(value + (value.contains(':') ? "" : ":Encoder"), 2, ':');
    if (!p || !toFloats(*p, 1, numbers)) return false;
    setup.sensors[9] = {numbers[0], 0, 0, (*p)[1], {}};
  }
  return true;
}

bool parseGeneral(const QString& value, HostSetup& s) {
  const QStringList p = value.split(',');
  // Exactly seven comma-separated values: three ints, two floats, then two ints.
  if (p.size() != 7) return false;
  int32_t ints[3] = {};
  float reals[2] = {};
  int32_t tail[2] = {};
  // Every part is parsed before any field of s is assigned, so a bad value leaves the setup
  // unchanged.
  if (!toInts(p.mid(0, 3), ints) || !toFloats(p.mid(3, 2), 2, reals) || !toInts(p.mid(5, 2), tail)) return false;
  s.generalA = ints[0];
  s.generalB = ints[1];
  s.firstTest = ints[2];
  s.bodyWeight = reals[0];
  s.percent = reals[1];
  s.loadUnit = tail[0];
  s.generalValue = tail[1];
  return true;
}

}  // namespace

QString hostUsage() {
  return QStringLiteral(
      "usage: livehost --device PATH [--library FILE] [options]\n"
      "  --device PATH              the unit's serial device (unitsim --model 1 prints one)\n"
      "  --library FILE             liblivepage32.so (default: the one built beside this program)\n"
      "  --encoder A[:NAME]         encoder, A counts per metre\n"
      "  --emg CH:GAIN:NAME         EMG channel 1..4 (repeat per channel)\n"
      "  --angle1 A:B:C:NAME:UNIT   angle sensor 1 (--angle2 likewise)\n"
      "  --force A:B:NAME           force sensor, force = (raw - B) x A\n"
      "  --accelerometer A:B:NAME   accelerometer\n"
      "  --axis FG,MODE,SRC,EMG,SCALE,LEADIN,VALUE   MuscleAxis (default 1,1,1,0,2,0,0)\n"
      "  --general A,B,FIRST,BW,PERCENT,UNIT,VALUE   MuscleGeneral (default 0,0,0,75,0,1,0)\n"
      "  --text SLOT=TEXT           a text slot 0..94 (English texts are given by default)\n");
}

bool parseHostOptions(const QStringList& arguments, HostOptions& options, QString* error) {
  // The defaults are set first so that --text options can replace single slots.
  options.setup.texts = defaultTexts();
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString option = arguments[i];
    // Every option takes a value, so an option given last with nothing after it fails.
    if (i + 1 >= arguments.size()) {
      if (error) *error = QStringLiteral("%1 needs a value").arg(option);
      return false;
    }
    // The pre-increment consumes the value so the loop resumes at the next option.
    const QString value = arguments[++i];
    bool ok = true;
    if (option == "--device") {
      options.device = value;
    } else if (option == "--library") {
      options.library = value;
    } else if (option == "--emg") {
      const auto p = fields(value, 3, ':');
      int32_t numbers[2] = {};
      // The channel and gain are ints, and the name field may keep further colons. The channel is
      // the key in emg, so a repeated channel replaces the earlier entry.
      ok = p && toInts(p->mid(0, 2), numbers);
      if (ok) options.setup.emg[numbers[0]] = {numbers[1], (*p)[2]};
    } else if (option == "--angle1" || option == "--angle2" || option == "--force" || option == "--accelerometer" ||
               option == "--encoder") {
      ok = parseSensor(option, value, options.setup);
    } else if (option == "--axis") {
      const QStringList p = value.split(',');
      // Needs exactly seven ints, which are written straight into the axis array.
      ok = p.size() == 7 && toInts(p, options.setup.axis.data());
    } else if (option == "--general") {
      ok = parseGeneral(value, options.setup);
    } else if (option == "--text") {
      const qsizetype equals = value.indexOf('=');
      // The slot is the text before the first '='. equals > 0 rejects both a missing '=' (-1) and
      // an empty slot. For example, "3=Start" sets slot 3 to "Start", and later '=' characters
      // stay in the text.
      const int slot = value.left(equals).toInt(&ok);
      ok = ok && equals > 0;
      if (ok) options.setup.texts[slot] = value.mid(equals + 1);
    } else {
      if (error) *error = QStringLiteral("unknown option %1").arg(option);
      return false;
    }
    if (!ok) {
      if (error) *error = QStringLiteral("bad value for %1: %2").arg(option, value);
      return false;
    }
  }
  // The device is checked only after all options are read, so it may appear anywhere on the line.
  if (options.device.isEmpty()) {
    if (error) *error = QStringLiteral("--device is needed");
    return false;
  }
  return true;
}

}  // namespace kinovar::livehost
