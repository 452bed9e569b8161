// The table layer's messages and error codes. Callers that print a failure use the context's
// ErrorStatus (code and text) that every failing operation leaves behind.
#pragma once
#include "platform/prompt.h"

#include <QString>

namespace kinovar::tables {

// Error codes of table operations (ErrorStatus::code).
namespace error {
inline constexpr int None = 0;
inline constexpr int FileNotFound = 2;     // the table has no stored file yet ("missing")
inline constexpr int AccessDenied = 5;     // a lock was not had in time, or the file is read-only
inline constexpr int RecordNotFound = 30;  // no record with that key
inline constexpr int NoMoreRecords = 31;   // next/previous ran off the end
inline constexpr int NotOpen = 32;         // an operation on a table that is not open
inline constexpr int DuplicateKey = 40;    // a unique key already holds the values
inline constexpr int RecordChanged = 41;   // another context changed or deleted the record since it was read
inline constexpr int NumberingFailed = 42; // automatic numbering gave up
inline constexpr int StorageFailed = 43;   // any other failure of the storage engine
inline constexpr int NotDeclared = 44;     // a table label that no catalogue declares
inline constexpr int Restricted = 45;      // a relation with the action restrict has children
inline constexpr int LinkOutOfRange = 46;  // a new link value cannot be held by a child's field
// A read met a damaged page for the first time in this run: the text is the message for the
// user, already shown unless the table object reads silently (setReadPrompting), whose caller
// then tells it once. Later reads go around the damage, or fail with StorageFailed, untold.
inline constexpr int DamageFound = 47;
inline constexpr int AlreadyOpen = 52;
}  // namespace error

// Whether a write (insert, update, delete, a new numbered record, a transaction) talks to the
// user. There is no default: each caller chooses.
enum class Prompting {
  // A failure shows the table layer's message; a failed delete or numbering offers to try again.
  Interactive,
  // As Interactive, and a delete first asks "Confirm Delete".
  Confirm,
  // Nothing is shown or asked: the failure stays in errorCode()/errorText() and the context's
  // ErrorStatus, and the caller reports it once (a save, an export, an import, a conversion).
  Silent,
};

enum class TableMessage {
  FileCreation,
  FileAccess,
  AccessDenied,
  InvalidKey,
  KeyRebuilt,
  KeyNotBuilt,
  RecordsUnreadable,
  TransactionCancelled,
  AutoIncrement,
  DuplicateKey,
  RecordInsert,
  RecordUpdate,
  RecordDelete,
  RecordNotDeleted,
  ConfirmDelete,
  RecordChanged,
  ValueError,
  RangeError,
  FieldContents,
};

// What fills the message's place-holders.
struct MessageFill {
  QString file{};       // %File
  QString errorText{};  // %ErrorText
  QString key{};        // %Key
  QString field{};      // %Field
  QString message{};    // %Message
};

// The title and text of a message with its place-holders filled ('|' starts a new line).
QString messageTitle(TableMessage message);
QString messageText(TableMessage message, const MessageFill& fill);

// The message as showMessage() asks it: title and text in the user's language (the text
// translated before its places are filled), an exclamation, or Yes and No for a question. A
// caller that offers other buttons changes them.
PromptRequest messagePrompt(TableMessage message, const MessageFill& fill);
// Shows the message through the prompt service; questions answer Yes or No.
PromptButton showMessage(TableMessage message, const MessageFill& fill);
// The same unless `prompting` is Silent, where nothing is shown and a question answers No.
PromptButton showMessage(Prompting prompting, TableMessage message, const MessageFill& fill);

}  // namespace kinovar::tables
