/*
 * Implements the record buffer: a byte array sized by the table's computed size, plus one memo and
 * one blob slot per field index. Every element access goes through at(), which clamps the element
 * index. Plain numbers are copied in and out with memcpy and saturated to the field's type on
 * writes. Packed decimals are little-endian two's-complement integers scaled by 10^places, capped
 * at the field's digit count. Text fields are Latin-1 and blank-padded, and clear() defines the
 * blank state that setBytes restores for short values.
 */
#include "tables/record.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace kinovar::tables {

// load and store copy the host's representation, which matches the stored little-endian layout
// only on little-endian hosts.
static_assert(std::endian::native == std::endian::little,
              "records keep numbers little-endian as the stored arrays do");

namespace {

// places 2 gives 100, and 0 gives 1.
int64_t powerOfTen(int places) {
  int64_t p = 1;
  for (int i = 0; i < places; ++i) p *= 10;
  return p;
}

template <class T>
T load(const unsigned char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void store(unsigned char* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

// Converts with saturation, so a value out of the field's range never wraps around.
template <class T>
T saturate(double value) {
  // NaN becomes 0 and out-of-range values take the type's limit, so -3 stored as uint8_t is 0.
  // llround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
  if (std::isnan(value)) return T{};
  if (value <= double(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
  if (value >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(std::llround(value));
}

}  // namespace

// A negative computed size gives an empty byte buffer. The memo and blob vectors get one slot per
// field so that a field index can address them.
Record::Record(const TableDef& table)
    : table_(&table),
      bytes_(size_t(std::max(table.computedSize, 0))),
      memos_(table.fields.size()),
      blobs_(table.fields.size()) {
  clear();
}

void Record::clear() {
  // Zeroing alone would leave text fields as NULs, so String fields are then filled with blanks.
  std::fill(bytes_.begin(), bytes_.end(), 0);
  for (const auto& f : table_->fields)
    if (f.type == FieldType::String) std::memset(bytes_.data() + f.offset, ' ', size_t(f.size));
  for (auto& m : memos_) m.clear();
  for (auto& b : blobs_) b.clear();
  rowId = 0;
  revision = 0;
}

const FieldDef* Record::require(QStringView label) const {
  return &table_->requireField(label);
}

unsigned char* Record::at(const FieldDef* field, int element) {
  // An out-of-range element maps to the edge element, so -1 addresses element 0 and a too-large
  // index addresses the last one, never bytes outside the field.
  element = std::clamp(element, 0, field->elements - 1);
  return bytes_.data() + field->offset + element * field->elementSize;
}

const unsigned char* Record::at(const FieldDef* field, int element) const {
  element = std::clamp(element, 0, field->elements - 1);
  return bytes_.data() + field->offset + element * field->elementSize;
}

int64_t Record::scaled(const FieldDef* field, int element) const {
  const unsigned char* p = at(field, element);
  const int n = field->elementSize;
  uint64_t value = 0;
  // The bytes are assembled from the most significant one down. For example, a 2-byte field
  // holding FE FF gives 0xFFFE, which the sign extension turns into -2.
  for (int i = n - 1; i >= 0; --i) value = (value << 8) | p[i];
  if (n < 8 && (p[n - 1] & 0x80)) value |= ~uint64_t(0) << (8 * n);  // sign-extend
  return int64_t(value);
}

void Record::setScaled(const FieldDef* field, int64_t value, int element) {
  // A packed decimal holds at most `digits` digits; larger values are held at the limit.
  const int64_t limit = powerOfTen(std::min(field->length, 18)) - 1;
  value = std::clamp(value, -limit, limit);
  unsigned char* p = at(field, element);
  // The low elementSize bytes of the two's-complement value are written, which scaled()
  // sign-extends back.
  for (int i = 0; i < field->elementSize; ++i) p[i] = static_cast<unsigned char>(uint64_t(value) >> (8 * i));
}

double Record::number(const FieldDef* field, int element) const {
  const unsigned char* p = at(field, element);
  switch (field->type) {
    case FieldType::Byte: return *p;
    case FieldType::Short: return load<int16_t>(p);
    case FieldType::UShort: return load<uint16_t>(p);
    case FieldType::Long: return load<int32_t>(p);
    case FieldType::ULong: return load<uint32_t>(p);
    case FieldType::SReal: return storedDecimal(load<float>(p));
    case FieldType::Real: return load<double>(p);
    // A stored 1234 with 2 places reads as 12.34.
    case FieldType::Decimal: return double(scaled(field, element)) / double(powerOfTen(field->places));
    case FieldType::String: return text(field, element).toDouble();
    default: return 0;
  }
}

void Record::setNumber(const FieldDef* field, double value, int element) {
  unsigned char* p = at(field, element);
  switch (field->type) {
    case FieldType::Byte: *p = saturate<uint8_t>(value); break;
    case FieldType::Short: store(p, saturate<int16_t>(value)); break;
    case FieldType::UShort: store(p, saturate<uint16_t>(value)); break;
    case FieldType::Long: store(p, saturate<int32_t>(value)); break;
    case FieldType::ULong: store(p, saturate<uint32_t>(value)); break;
    case FieldType::SReal: store(p, static_cast<float>(value)); break;
    case FieldType::Real: store(p, value); break;
    // The value is first rounded to places as a scaled integer, then saturated to int64, then
    // capped to the field's digits by setScaled.
    case FieldType::Decimal: setScaled(field, saturate<int64_t>(roundedScaled(value, field->places)), element); break;
    case FieldType::String: setText(field, QString::number(value), element); break;
    default: break;
  }
}

float Record::storedReal(const FieldDef* field, int element) const { return load<float>(at(field, element)); }

QString Record::text(const FieldDef* field, int element) const {
  // A memo is kept by field index and has no elements, so `element` is ignored.
  if (field->type == FieldType::Memo) return memos_[size_t(field->index)];
  if (field->type != FieldType::String) return QString::number(number(field, element));
  const char* p = reinterpret_cast<const char*>(at(field, element));
  int n = field->elementSize;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return QString::fromLatin1(p, n);
}

void Record::setText(const FieldDef* field, const QString& value, int element) {
  if (field->type == FieldType::Memo) {
    memos_[size_t(field->index)] = value.left(field->length);
    return;
  }
  if (field->type != FieldType::String) {
    // Other fields parse the trimmed text, and text that is not a number gives 0.
    setNumber(field, value.trimmed().toDouble(), element);
    return;
  }
  unsigned char* p = at(field, element);
  // The element is blanked first, so shorter text leaves blank padding, and text longer than the
  // element is cut.
  std::memset(p, ' ', size_t(field->elementSize));
  const int n = std::min<int>(int(value.size()), field->elementSize);
  for (int i = 0; i < n; ++i) {
    const char16_t c = value[i].unicode();
    p[i] = c < 256 ? static_cast<unsigned char>(c) : '?';
  }
}

QByteArray Record::blob(const FieldDef* field) const { return blobs_[size_t(field->index)]; }
void Record::setBlob(const FieldDef* field, const QByteArray& value) { blobs_[size_t(field->index)] = value; }

QVariant Record::value(const FieldDef* field, int element) const {
  switch (field->type) {
    case FieldType::String:
    case FieldType::Memo: return text(field, element);
    case FieldType::Blob: return blob(field);
    case FieldType::Group: return bytes(field);
    case FieldType::SReal:
    case FieldType::Real: return number(field, element);
    case FieldType::Decimal:
      // A decimal without places is returned as its exact integer rather than through a double.
      return field->places ? QVariant(number(field, element)) : QVariant(qint64(scaled(field, element)));
    // Integer types go through number() and are truncated to qint64.
    default: return qint64(number(field, element));
  }
}

void Record::setValue(const FieldDef* field, const QVariant& value, int element) {
  switch (field->type) {
    case FieldType::String:
    case FieldType::Memo: setText(field, value.toString(), element); break;
    case FieldType::Blob: setBlob(field, value.toByteArray()); break;
    case FieldType::Group: setBytes(field, value.toByteArray()); break;
    default: setNumber(field, value.toDouble(), element); break;
  }
}

bool Record::isEmpty(const FieldDef* field) const {
  if (field->type == FieldType::String) return text(field).isEmpty();
  if (field->type == FieldType::Memo) return memos_[size_t(field->index)].isEmpty();
  return number(field) == 0;
}

QByteArray Record::bytes(const FieldDef* field) const {
  return QByteArray(reinterpret_cast<const char*>(bytes_.data() + field->offset), field->size);
}

void Record::setBytes(const FieldDef* field, const QByteArray& value) {
  unsigned char* p = bytes_.data() + field->offset;
  const int n = std::min<int>(int(value.size()), field->size);
  std::memcpy(p, value.constData(), size_t(n));
  // A short value leaves the rest as a cleared record would have it.
  for (int i = n; i < field->size; ++i) p[i] = 0;
  if (n < field->size)
    for (int j = field->index; j <= field->index + field->memberCount; ++j) {
      const FieldDef& f = table_->fields[size_t(j)];
      if (f.type != FieldType::String) continue;
      for (int i = std::max(f.offset, field->offset + n); i < f.offset + f.size; ++i) bytes_[size_t(i)] = ' ';
    }
}

}  // namespace kinovar::tables
