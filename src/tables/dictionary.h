// The data dictionary in its working form: each declared table resolved into field offsets,
// column numbers, key components and relations in both directions. Generic code (browses,
// exchange files, conversion, checks) reads the metadata here; logic code resolves a field once
// (`table.field("ATH:ATHID")`) and reads or writes it through a Record.
#pragma once
#include "tables/declaration.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kinovar::tables {

class TableDef;
class Record;
struct TableSql;

struct FieldDef {
  QString label;  // "STRREP1:TESTNO"
  QString name;   // "TESTNO": the column name
  FieldType type = FieldType::Long;
  int index = 0;        // position in TableDef::fields (groups and members flattened in order)
  int offset = 0;       // byte offset in the record; memos and blobs have none
  int size = 0;         // bytes in the record (all elements); 0 for memos and blobs
  int elementSize = 0;  // bytes of one element
  int elements = 1;     // dim1 * dim2
  int dim1 = 1;
  int dim2 = 1;
  int length = 0;       // String: characters; Memo: most characters; Decimal: digits
  int places = 0;       // Decimal places
  int column = -1;      // column number of the stored row; -1 for a group
  int group = -1;       // index of the enclosing group, -1 at top level
  int memberCount = 0;  // Group: number of fields that follow it as its members (nested included)

  bool isArray() const { return elements > 1; }
  bool isText() const { return type == FieldType::String || type == FieldType::Memo; }
  bool inRecord() const { return type != FieldType::Memo && type != FieldType::Blob; }
};

struct KeyDef {
  QString label;        // "STRREP1:KeyTestNo"
  QString description;  // names the key in messages
  std::vector<const FieldDef*> components;
  bool unique = false;
  bool primary = false;
  bool excludeEmpty = false;
  int numbered = 0;  // 1-based position of the numbered component, 0 none
  int index = 0;     // position in TableDef::keys

  const FieldDef* numberedField() const { return numbered ? components[numbered - 1] : nullptr; }
};

struct RelationDef {
  const TableDef* parent = nullptr;
  const TableDef* child = nullptr;
  const KeyDef* childKey = nullptr;
  std::vector<std::pair<const FieldDef*, const FieldDef*>> links;  // parent field, child field
  Action onUpdate = Action::None;
  Action onDelete = Action::None;
};

struct CheckDef {
  CheckKind kind = CheckKind::InList;
  const FieldDef* field = nullptr;
  QString shownAs;
  QStringList codes;
  double low = 0;
  double high = 0;
  const TableDef* lookupTable = nullptr;  // InTable: resolved in the same dictionary
  const KeyDef* lookupKey = nullptr;
  QString message;
};

struct DefaultDef {
  const FieldDef* field = nullptr;
  std::variant<double, QString> value;
};

class TableDef {
 public:
  QString label;
  QString prefix;
  QString declaredFile;                       // as declared ("data\StairRep1.rep"); may be empty
  std::function<QString()> fileNameVariable;  // read at every open
  Database database = Database::Main;
  Storage storage = Storage::Indexed;
  int recordSize = 0;    // as declared
  int computedSize = 0;  // sum of the fields' sizes
  std::vector<FieldDef> fields;
  std::vector<KeyDef> keys;
  std::vector<const RelationDef*> children;  // this table as parent, in declared order
  std::vector<const RelationDef*> parents;   // this table as child
  std::vector<CheckDef> checks;
  std::vector<DefaultDef> defaults;
  const TableDef* aliasOf = nullptr;
  bool processWideBuffer = false;

  // The table's file name now: the name variable's value, else the declared name.
  QString fileName() const;
  // The name of the stored table whose rows this declaration reads (an alias reads another's).
  QString storedName() const { return aliasOf ? aliasOf->label : label; }

  // A field by its label, with or without the prefix, in any letter case; null when unknown.
  const FieldDef* field(QStringView label) const;
  const KeyDef* key(QStringView label) const;
  // The same, for a name the program's own code gives (a layout, a save): an unknown one stops
  // the program with the name (failOnUnknownName), in every build.
  const FieldDef& requireField(QStringView label) const;
  const KeyDef& requireKey(QStringView label) const;
  const KeyDef* primaryKey() const;
  // Fields with a column of their own, in column order.
  const std::vector<const FieldDef*>& columns() const { return columns_; }

  // Made on first use by the table layer and kept with the declaration.
  mutable std::shared_ptr<const TableSql> sql;
  mutable std::shared_ptr<Record> sharedRecord;  // processWideBuffer

 private:
  friend class Dictionary;
  std::vector<const FieldDef*> columns_;
  const TableDecl* declaration_ = nullptr;  // while the dictionary is being built
};

class Dictionary {
 public:
  // Builds the working form of the given declarations; transcription errors are collected in
  // problems(), never thrown.
  explicit Dictionary(const std::vector<TableDecl>& declarations);
  ~Dictionary();
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // The dictionary of every catalogue file.
  static const Dictionary& instance();

  const TableDef* table(QStringView label) const;
  // A table the program's own code names; an unknown one stops the program (failOnUnknownName).
  const TableDef& requireTable(QStringView label) const;
  const std::vector<std::unique_ptr<TableDef>>& tables() const { return tables_; }
  const std::vector<std::unique_ptr<RelationDef>>& relations() const { return relations_; }
  // Every declaration error found: unknown fields, duplicate labels, record sizes that differ.
  const QStringList& problems() const { return problems_; }

 private:
  void buildTable(TableDef& table, const TableDecl& decl);
  void buildRelations(TableDef& parent, const TableDecl& decl);
  void buildChecks(TableDef& table, const TableDecl& decl);
  const FieldDef* resolveField(const TableDef& table, const char* label, const QString& where);

  std::vector<std::unique_ptr<TableDef>> tables_;
  std::vector<std::unique_ptr<RelationDef>> relations_;
  QStringList problems_;
};

// A table, key, field or control that the program's own code names and that does not exist is a
// fault of the program, never of the data: going on would read through a null pointer, so the
// program stops at once with what was missing and where ("field ATH:NAME of table ATHLETE"). It
// holds in every build, unlike an assertion; the layout test meets every such name first.
[[noreturn]] void failOnUnknownName(const QString& what);

// Size in bytes of one element of a field type (0 for groups, memos and blobs).
int elementSize(FieldType type, int length, int digits);

}  // namespace kinovar::tables
