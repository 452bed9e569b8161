// A record buffer: the fixed record laid out as declared (little-endian numbers, blank-padded
// Latin-1 text, packed decimals as scaled integers), plus the memos and blobs kept beside it.
// Logic code resolves a field once and reads it typed:
//   const FieldDef* athId = table.field(u"ATH:ATHID");
//   record.set(athId, 12);  int id = record.get<int32_t>(athId);
// Generic code (browses, exchange files, conversion) uses value()/setValue() with QVariant.
#pragma once
#include "tables/dictionary.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/decimal_rounding.h"

namespace kinovar::tables {

class Record {
 public:
  explicit Record(const TableDef& table);

  const TableDef& table() const { return *table_; }

  // Blank text, zero numbers, empty memos and blobs.
  void clear();

  // Numbers: any arithmetic T; the value is converted to and from the field's own type
  // (a packed decimal reads as its value with places, e.g. 12.3). `element` is 0-based.
  // A 4-byte real, stored or given, counts as the decimal it was stored for
  // (core/decimal_rounding.h): 8.155 kept as 8.15499973 reads as 8.155 and goes into a
  // two-place packed decimal as 8.16, so a figure is rounded once from what was measured.
  template <class T>
  T get(const FieldDef* field, int element = 0) const {
    if constexpr (std::is_same_v<T, float>)
      if (field->type == FieldType::SReal) return storedReal(field, element);
    return static_cast<T>(number(field, element));
  }
  template <class T>
  void set(const FieldDef* field, T value, int element = 0) {
    if constexpr (std::is_same_v<T, float>)
      setNumber(field, storedDecimal(value), element);
    else
      setNumber(field, static_cast<double>(value), element);
  }
  // By label, for code that runs once: record.get<int32_t>("STRREP1:TESTNO").
  template <class T>
  T get(QStringView label, int element = 0) const {
    return get<T>(require(label), element);
  }
  template <class T>
  void set(QStringView label, T value, int element = 0) {
    set<T>(require(label), value, element);
  }

  // A number as its field reads; a packed decimal takes a value rounded half away from zero to
  // its places.
  double number(const FieldDef* field, int element = 0) const;
  void setNumber(const FieldDef* field, double value, int element = 0);
  // A 4-byte real field's value exactly as it is kept (what the database is given and compares).
  float storedReal(const FieldDef* field, int element = 0) const;
  // A packed decimal's stored integer (value × 10^places).
  int64_t scaled(const FieldDef* field, int element = 0) const;
  void setScaled(const FieldDef* field, int64_t value, int element = 0);

  // Text without trailing blanks; a memo's text. Characters outside Latin-1 become '?'.
  QString text(const FieldDef* field, int element = 0) const;
  void setText(const FieldDef* field, const QString& value, int element = 0);
  QByteArray blob(const FieldDef* field) const;
  void setBlob(const FieldDef* field, const QByteArray& value);

  // Any field as a QVariant: numbers as qint64 or double, text as QString, blob as QByteArray,
  // an array element by `element`.
  QVariant value(const FieldDef* field, int element = 0) const;
  void setValue(const FieldDef* field, const QVariant& value, int element = 0);

  // True when the field holds blank text or zero (an "empty" key component).
  bool isEmpty(const FieldDef* field) const;

  // The bytes of a field (all elements) or of a group, as laid out in the record.
  QByteArray bytes(const FieldDef* field) const;
  void setBytes(const FieldDef* field, const QByteArray& value);
  const std::vector<unsigned char>& raw() const { return bytes_; }

  // Where the stored row of this buffer is: set by reads and inserts, used by update and delete
  // to find the row and to see whether another context changed it meanwhile.
  int64_t rowId = 0;
  int64_t revision = 0;

 private:
  const FieldDef* require(QStringView label) const;
  unsigned char* at(const FieldDef* field, int element);
  const unsigned char* at(const FieldDef* field, int element) const;

  const TableDef* table_;
  std::vector<unsigned char> bytes_;
  std::vector<QString> memos_;      // by field index
  std::vector<QByteArray> blobs_;   // by field index
};

}  // namespace kinovar::tables
