// The settings subkey of a test window. The window binds its variables when it opens: each is
// read at once (a missing value, one that is not a number, or one outside its range reads as
// the default), and writeBack() at close stores every bound variable as it is then, so the
// defaults the window used are stored from then on.
#pragma once
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace kinovar::trials {

class WindowSettings {
 public:
  explicit WindowSettings(QString subkey) : subkey_(std::move(subkey)) {}

  const QString& subkey() const { return subkey_; }

  void bind(const QString& name, int32_t* value, int32_t fallback, int32_t low, int32_t high);
  void bind(const QString& name, double* value, double fallback, double low, double high);
  void bind(const QString& name, float* value, float fallback, float low, float high);
  void bind(const QString& name, QString* value, const QString& fallback);

  // Stores every bound variable's current value.
  void writeBack() const;

 private:
  struct Entry {
    QString name;
    std::variant<int32_t*, double*, float*, QString*> target;
  };
  QString subkey_;
  std::vector<Entry> entries_;
};

// For settings whose 0 means "not set": a bound value of exactly 0 becomes `fallback`.
template <class T>
void zeroReadsAs(T& value, T fallback) {
  if (value == T(0)) value = fallback;
}

}  // namespace kinovar::trials
