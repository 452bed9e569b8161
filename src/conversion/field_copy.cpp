/*
 * Pairs fields once, in the constructor, and replays the pairs on each record in apply. Each pair
 * matches a target field to the first same-named source field, case ignored, and fixes how it is
 * copied. The pairs hold pointers into both table definitions, so those must outlive this object
 * unchanged.
 */
#include "conversion/field_copy.h"

#include <algorithm>

namespace kinovar::conversion {

using tables::FieldDef;
using tables::FieldType;

namespace {

// Every type other than String, Memo, Blob and Group counts as a number here.
bool isNumber(FieldType type) {
  return type != FieldType::String && type != FieldType::Memo && type != FieldType::Blob &&
         type != FieldType::Group;
}

}  // namespace

FieldCopy::FieldCopy(const tables::TableDef& from, const tables::TableDef& to, bool withMemos) {
  for (const FieldDef& target : to.fields) {
    if (target.type == FieldType::Group || target.type == FieldType::Blob) continue;
    if (target.type == FieldType::Memo && !withMemos) continue;
    const auto source = std::find_if(from.fields.begin(), from.fields.end(), [&](const FieldDef& f) {
      return f.type != FieldType::Group && f.name.compare(target.name, Qt::CaseInsensitive) == 0;
    });
    if (source == from.fields.end()) continue;
    if ((source->type == FieldType::Memo) != (target.type == FieldType::Memo)) continue;
    // Raw bytes are copied only for the same type and element size; otherwise numbers convert,
    // texts go through text, and anything else goes by value.
    How how = How::Value;
    if (source->type == target.type && source->elementSize == target.elementSize &&
        target.type != FieldType::Memo)
      how = How::Bytes;
    else if (isNumber(source->type) && isNumber(target.type))
      how = How::Number;
    else if (source->isText() && target.isText())
      how = How::Text;
    // Copies as many elements as both fields hold: a source of 5 elements into a target of 3
    // copies 3.
    pairs_.push_back({&*source, &target, std::min(source->elements, target.elements), how});
  }
}

void FieldCopy::apply(const tables::Record& from, tables::Record& to) const {
  // Clearing first leaves unpaired fields and elements beyond the shorter field zero.
  to.clear();
  for (const Pair& p : pairs_) {
    switch (p.how) {
      case How::Bytes:
        if (p.from->elements == p.to->elements) {
          to.setBytes(p.to, from.bytes(p.from));
        } else {
          // Same element type, different lengths: the leading elements as they are.
          to.setBytes(p.to, from.bytes(p.from).left(p.elements * p.to->elementSize));
        }
        break;
      case How::Number:
        for (int e = 0; e < p.elements; ++e) to.setNumber(p.to, from.number(p.from, e), e);
        break;
      case How::Text:
        for (int e = 0; e < p.elements; ++e) to.setText(p.to, from.text(p.from, e), e);
        break;
      case How::Value:
        for (int e = 0; e < p.elements; ++e) to.setValue(p.to, from.value(p.from, e), e);
        break;
    }
  }
}

}  // namespace kinovar::conversion
