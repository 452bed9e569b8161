// The data dictionary's declarations: every stored table of the system is written down once, as
// data, in a catalogue file; the table layer turns these declarations into SQL tables, record
// buffers and keys, and generic code (browses, exchange files, conversion, checks) reads them.
//
// HOW TO DECLARE A TABLE
//   A catalogue file (src/tables/catalogue/<area>.cpp) defines one function that returns its
//   tables, declared in catalogue/catalogue.h and listed once in catalogue/catalogue.cpp:
//
//     #include "tables/catalogue/catalogue.h"
//     namespace kinovar::tables::catalogue {
//     using namespace decl;
//     std::vector<TableDecl> stairReports() {
//       return {
//           TableDecl{
//               .label = "StairRep1",
//               .prefix = "STRREP1:",
//               .file = R"(data\StairRep1.rep)",
//               .database = Database::Scratch,
//               .recordSize = 114,
//               .fields = {Long("TESTNO"), String("NAME", 30), SReal("TOTALTIME"),
//                          SReal("CURVE").dim(640, 2), Group("GENERALDATA", {Long("A"), Short("B")})},
//               .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
//                        Key("KeyPersonId", {"NAME"}).emptyOut()},
//               .children = {Child("StairRep2", "STRREP2:KeyTestNo",
//                                  {{"STRREP1:TESTNO", "STRREP2:TESTNO"}}, Action::None, Action::None)},
//               .checks = {ListCheck("TESTTYPE", "STRREP1:TestType", {"1", "2", "3"},
//                                    "'Normal','Half','Crutches'")},
//               .defaults = {Default("TOTALTIME", 1.0)},
//           },
//       };
//     }
//     }  // namespace kinovar::tables::catalogue
//
//   Members of TableDecl must be written in the order they are declared below (C++ designated
//   initialisers); leave out what a table does not have.
//
// RULES
//   - Fields are listed in record order. Their names are written without the prefix ("TESTNO");
//     the layer prefixes them ("STRREP1:TESTNO"). Wherever a field is referred to (key components,
//     checks, defaults, relation links) either form is accepted; labels compare without regard to
//     case. Keys are named without the prefix as well ("KeyTestNo" -> "STRREP1:KeyTestNo").
//   - recordSize is the declared record size in bytes. The dictionary's self-test sums the field
//     sizes (memos and blobs are kept beside the record and do not count) and fails on any
//     difference: it is the check of every transcription.
//   - Sizes: Byte 1, Short/UShort 2, Long/ULong/SReal 4, Real 8, String(n) n,
//     Decimal(digits, places) digits/2+1, Group the sum of its members; dim(a, b) multiplies.
//   - Relations are declared once, on the parent, as children; the layer registers the lookup on
//     the child. Link fields are written with their prefix ("TR1REP:TESTNO").
//   - A table whose file name is held in a variable gives fileNameVariable instead of (or beside)
//     file; the variable is read each time the table is opened.
//   - database: Main (permanent tables), Scratch (report work and curve scratch tables, emptied at
//     every start), Module (parked trials and module tables), Lang (shipped reference tables, each
//     in its own read-only file under lang\). storage TextLines is the line-oriented text file.
#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

namespace kinovar::tables {

enum class FieldType : unsigned char {
  Byte,     // unsigned 8-bit
  Short,    // signed 16-bit
  UShort,   // unsigned 16-bit
  Long,     // signed 32-bit (also day numbers and times of day)
  ULong,    // unsigned 32-bit
  SReal,    // 4-byte real
  Real,     // 8-byte real
  Decimal,  // packed decimal: digits and places; stored as a scaled integer
  String,   // fixed length, blank padded, Latin-1
  Group,    // a named run of member fields; no value of its own
  Memo,     // text beside the record (size = most characters)
  Blob,     // bytes beside the record (a picture)
};

enum class Database : unsigned char { Main, Scratch, Module, Lang };
enum class Storage : unsigned char { Indexed, TextLines };
// Referential action of a relation on update and on delete of the parent.
enum class Action : unsigned char { None, Clear, Restrict, Cascade };

struct FieldDecl {
  FieldType type = FieldType::Long;
  const char* name = "";
  int size = 0;    // String: characters; Memo: most characters; Decimal: digits
  int places = 0;  // Decimal: decimal places
  int dim1 = 1;    // array dimensions; 1 = not an array
  int dim2 = 1;
  std::vector<FieldDecl> members{};  // Group only

  // An array of this field: dim(640) or dim(640, 2).
  FieldDecl dim(int first, int second = 1) const {
    FieldDecl copy = *this;
    copy.dim1 = first;
    copy.dim2 = second;
    return copy;
  }
};

struct KeyDecl {
  const char* name = "";
  std::vector<const char*> components{};
  bool isUnique = false;
  bool isPrimary = false;
  bool excludesEmpty = false;  // records whose components are all empty are not in the key
  int numberedPosition = 0;    // 1-based position of the automatically numbered component; 0 none
  const char* description = nullptr;  // names the key in messages; the key's label when null

  KeyDecl unique() const { return with([](KeyDecl& k) { k.isUnique = true; }); }
  KeyDecl primary() const { return with([](KeyDecl& k) { k.isPrimary = true; }); }
  KeyDecl emptyOut() const { return with([](KeyDecl& k) { k.excludesEmpty = true; }); }
  KeyDecl numbered(int position) const {
    return with([position](KeyDecl& k) { k.numberedPosition = position; });
  }
  KeyDecl describedAs(const char* text) const {
    return with([text](KeyDecl& k) { k.description = text; });
  }

 private:
  template <class F>
  KeyDecl with(F change) const {
    KeyDecl copy = *this;
    change(copy);
    return copy;
  }
};

// A relation as seen from the parent: the child table, the child's key whose leading components
// are the child link fields, the link pairs (parent field, child field) and the two actions.
struct RelationDecl {
  const char* child = "";
  const char* childKey = "";
  std::vector<std::pair<const char*, const char*>> links{};
  Action onUpdate = Action::None;
  Action onDelete = Action::None;
};

enum class CheckKind : unsigned char { InList, InRange, InTable };

struct CheckDecl {
  CheckKind kind = CheckKind::InList;
  const char* field = "";
  const char* shownAs = "";        // %Field of the message
  std::vector<const char*> codes{};  // InList: the accepted values as decimal text or trimmed text
  double low = 0;                  // InRange, inclusive
  double high = 0;
  const char* lookupTable = "";    // InTable: the table and key that must hold the value
  const char* lookupKey = "";
  const char* message = "";        // %Message of the message
};

struct DefaultDecl {
  const char* field = "";
  std::variant<double, const char*> value{};
};

struct TableDecl {
  const char* label = "";
  const char* prefix = "";
  const char* file = nullptr;                   // declared file name, relative to the program folder
  std::function<QString()> fileNameVariable{};    // read at every open, where the name is a variable
  Database database = Database::Main;
  Storage storage = Storage::Indexed;
  int recordSize = 0;
  std::vector<FieldDecl> fields{};
  std::vector<KeyDecl> keys{};
  std::vector<RelationDecl> children{};
  std::vector<CheckDecl> checks{};
  std::vector<DefaultDecl> defaults{};
  const char* aliasOf = nullptr;  // a second declaration on another table's rows (own buffer, prefix)
  bool processWideBuffer = false; // one record buffer for all contexts (read-only reference table)
};

// Compact constructors for catalogue files (`using namespace decl;`).
namespace decl {

inline FieldDecl Field(FieldType type, const char* name, int size = 0, int places = 0) {
  FieldDecl field;
  field.type = type;
  field.name = name;
  field.size = size;
  field.places = places;
  return field;
}
inline FieldDecl Byte(const char* name) { return Field(FieldType::Byte, name); }
inline FieldDecl Short(const char* name) { return Field(FieldType::Short, name); }
inline FieldDecl UShort(const char* name) { return Field(FieldType::UShort, name); }
inline FieldDecl Long(const char* name) { return Field(FieldType::Long, name); }
inline FieldDecl ULong(const char* name) { return Field(FieldType::ULong, name); }
inline FieldDecl SReal(const char* name) { return Field(FieldType::SReal, name); }
inline FieldDecl Real(const char* name) { return Field(FieldType::Real, name); }
inline FieldDecl Decimal(const char* name, int digits, int places = 0) {
  return Field(FieldType::Decimal, name, digits, places);
}
inline FieldDecl String(const char* name, int length) { return Field(FieldType::String, name, length); }
inline FieldDecl Memo(const char* name, int length) { return Field(FieldType::Memo, name, length); }
inline FieldDecl Blob(const char* name) { return Field(FieldType::Blob, name); }
inline FieldDecl Group(const char* name, std::vector<FieldDecl> members) {
  FieldDecl group = Field(FieldType::Group, name);
  group.members = std::move(members);
  return group;
}

inline KeyDecl Key(const char* name, std::vector<const char*> components) {
  KeyDecl key;
  key.name = name;
  key.components = std::move(components);
  return key;
}

inline RelationDecl Child(const char* child, const char* childKey,
                          std::vector<std::pair<const char*, const char*>> links, Action onUpdate,
                          Action onDelete) {
  RelationDecl relation;
  relation.child = child;
  relation.childKey = childKey;
  relation.links = std::move(links);
  relation.onUpdate = onUpdate;
  relation.onDelete = onDelete;
  return relation;
}

inline CheckDecl Check(CheckKind kind, const char* field, const char* shownAs, const char* message) {
  CheckDecl check;
  check.kind = kind;
  check.field = field;
  check.shownAs = shownAs;
  check.message = message;
  return check;
}
// The value, as decimal text (a text field: without trailing blanks), must be one of the codes;
// `names` is what the message lists ("'Both','Left','Right'").
inline CheckDecl ListCheck(const char* field, const char* shownAs, std::vector<const char*> codes,
                           const char* names) {
  CheckDecl check = Check(CheckKind::InList, field, shownAs, names);
  check.codes = std::move(codes);
  return check;
}
// low <= value <= high; `text` is what the message shows ("1 .. 16").
inline CheckDecl RangeCheck(const char* field, const char* shownAs, double low, double high,
                            const char* text) {
  CheckDecl check = Check(CheckKind::InRange, field, shownAs, text);
  check.low = low;
  check.high = high;
  return check;
}
// The value must be found in `table` through `key` (its first component); `message` names the
// table in the message.
inline CheckDecl LookupCheck(const char* field, const char* shownAs, const char* table,
                             const char* key, const char* message) {
  CheckDecl check = Check(CheckKind::InTable, field, shownAs, message);
  check.lookupTable = table;
  check.lookupKey = key;
  return check;
}

inline DefaultDecl Default(const char* field, double value) {
  DefaultDecl def;
  def.field = field;
  def.value = value;
  return def;
}
inline DefaultDecl Default(const char* field, const char* text) {
  DefaultDecl def;
  def.field = field;
  def.value = text;
  return def;
}

}  // namespace decl
}  // namespace kinovar::tables
