/*
 * Reads a window's settings under one subkey into variables the caller owns, and keeps a pointer
 * to each so writeBack can store their current values under the same names. Numbers outside their
 * range, or text that is not a number, give the fallback. Each bind reads at once, and writeBack
 * comes later, so every bound variable must outlive the last writeBack.
 */
#include "trials/window_settings.h"

#include "platform/settings_store.h"

namespace kinovar::trials {

namespace {

// The stored text as a number within [low, high]; the fallback otherwise.
template <class T>
T readNumber(const QString& subkey, const QString& name, T fallback, T low, T high) {
  if (!SettingsStore::contains(subkey, name)) return fallback;
  bool ok = false;
  // Every numeric type is parsed as a double. A stored "2.5" for an int32_t setting with range [0,
  // 10] passes the check, and T(value) truncates it to 2.
  const double value = SettingsStore::readText(subkey, name).trimmed().toDouble(&ok);
  if (!ok || value < double(low) || value > double(high)) return fallback;
  return T(value);
}

}  // namespace

void WindowSettings::bind(const QString& name, int32_t* value, int32_t fallback, int32_t low, int32_t high) {
  *value = readNumber(subkey_, name, fallback, low, high);
  entries_.push_back({name, value});
}

void WindowSettings::bind(const QString& name, double* value, double fallback, double low, double high) {
  *value = readNumber(subkey_, name, fallback, low, high);
  entries_.push_back({name, value});
}

void WindowSettings::bind(const QString& name, float* value, float fallback, float low, float high) {
  *value = readNumber(subkey_, name, fallback, low, high);
  entries_.push_back({name, value});
}

void WindowSettings::bind(const QString& name, QString* value, const QString& fallback) {
  *value = SettingsStore::readText(subkey_, name, fallback);
  entries_.push_back({name, value});
}

void WindowSettings::writeBack() const {
  for (const Entry& entry : entries_) {
    std::visit(
        [&](auto* target) {
          using T = std::remove_pointer_t<decltype(target)>;
          // The target's type picks the writer; float and double both go through writeReal as a
          // double.
          if constexpr (std::is_same_v<T, QString>) SettingsStore::writeText(subkey_, entry.name, *target);
          else if constexpr (std::is_same_v<T, int32_t>) SettingsStore::writeInt(subkey_, entry.name, *target);
          else SettingsStore::writeReal(subkey_, entry.name, double(*target));
        },
        entry.target);
  }
  SettingsStore::sync();
}

}  // namespace kinovar::trials
