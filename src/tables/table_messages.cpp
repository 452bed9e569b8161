/*
 * Maps each TableMessage to a fixed English title, a text with %-places, and a flag for whether it
 * asks a Yes/No question. messageText fills the places in the English text. messagePrompt first
 * translates the title and text, then fills the places and picks the icon and buttons. showMessage
 * passes that request to the prompt service and returns the user's answer only for questions;
 * every other message returns ButtonOk. In Silent mode nothing is shown, and the answer is decided
 * from the question flag alone.
 */
#include "tables/table_messages.h"

namespace kinovar::tables {

namespace {

// `question` decides three things: the Yes/No buttons and question icon, the default button, and
// whether showMessage returns the real answer.
struct Text {
  const char* title;
  const char* text;
  bool question;
};

// Each enumerator has a case; a value outside the enum falls through to the empty result below.
Text textOf(TableMessage message) {
  switch (message) {
    case TableMessage::FileCreation: return {"File Creation Error", "Error: (%ErrorText) creating %File.", false};
    case TableMessage::FileAccess:
      return {"File Access Error", "File %File could not be opened.  Error: %ErrorText.", false};
    case TableMessage::AccessDenied:
      return {"Access Denied", "Could not get write access to %File so trying read-only.", false};
    case TableMessage::InvalidKey: return {"Invalid Key", "%File key file is invalid. Key must be rebuilt.", false};
    // A key that a read found damaged, rebuilt at once.
    case TableMessage::KeyRebuilt:
      return {"Invalid Key", "%File key file is invalid: the key %Key could not be read (%ErrorText). It was rebuilt.",
              false};
    case TableMessage::KeyNotBuilt:
      return {"Key was not built",
              "Error: (%ErrorText) repairing key %Key for %File. %File is read without that key's index, in the "
              "key's order but more slowly. Run the data check, or put back a copy of the data folder.",
              false};
    case TableMessage::RecordsUnreadable:
      return {"File Access Error",
              "Some records of %File cannot be read.  Error: %ErrorText. Run the data check, or put back a copy of "
              "the data folder.",
              false};
    case TableMessage::TransactionCancelled:
      return {"Transaction cancelled", "Error: (%ErrorText) attempting to frame the transaction on %File.", false};
    case TableMessage::AutoIncrement:
      return {"Auto Increment Error",
              "Attempts to automatically number this record have failed.|File: %File|Key: %Key|Error: "
              "%ErrorText.|Try Again?",
              true};
    case TableMessage::DuplicateKey:
      return {"Duplicate Key Error", "Adding this record creates a duplicate entry for the key: %Message", false};
    case TableMessage::RecordInsert:
      return {"Record Insert Error",
              "An error was experienced during the creation of a record.|File: %File|Error: %ErrorText.", false};
    case TableMessage::RecordUpdate:
      return {"Record Update Error",
              "An error was experienced while writing this record.|File: %File|Error: %ErrorText.", false};
    case TableMessage::RecordDelete:
      return {"Record Delete Error",
              "An error was experienced deleting this record. Do you want to try to delete it again?", true};
    // A delete that trying again cannot mend (the file is open for reading only).
    case TableMessage::RecordNotDeleted:
      return {"Record Delete Error", "This record could not be deleted.|File: %File|Error: %ErrorText.", false};
    case TableMessage::ConfirmDelete:
      return {"Confirm Delete", "Are you sure you want to delete the highlighted record?", true};
    case TableMessage::RecordChanged:
      return {"Record Changed",
              "This record was changed by another window or program since it was read. Your changes were not "
              "saved.|File: %File",
              false};
    case TableMessage::ValueError: return {"Value Error", "The value of %Field must be in the list : %Message.", false};
    case TableMessage::RangeError: return {"Range Error", "The value of %Field must be in range %Message.", false};
    case TableMessage::FieldContents:
      return {"Field contents error", "The value of %Field must be found in the %Message file.", false};
  }
  // A cast value that names no message gets an empty title and text, with no buttons.
  return {"", "", false};
}

}  // namespace

QString messageTitle(TableMessage message) { return QString::fromLatin1(textOf(message).title); }

namespace {

// `text` with its places (%File, %Key ...) filled in.
QString filled(const QString& text, const MessageFill& fill) {
  // %ErrorText first: a filled-in value may itself hold a '%' word and must not be replaced again.
  const std::pair<const char*, const QString*> places[] = {{"%ErrorText", &fill.errorText},
                                                           {"%File", &fill.file},
                                                           {"%Key", &fill.key},
                                                           {"%Field", &fill.field},
                                                           {"%Message", &fill.message}};
  QString result;
  // Scans left to right and tries every place at each position. A filled value is appended to
  // `result` and never scanned again, so a '%File' inside a file name stays literal. For example,
  // "Error: (%ErrorText) creating %File." with errorText "disk full" and file "a.db" becomes
  // "Error: (disk full) creating a.db.".
  for (qsizetype i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [name, value] : places) {
      const QLatin1StringView token(name);
      if (QStringView(text).mid(i).startsWith(token)) {
        result += *value;
        i += token.size();
        replaced = true;
        break;
      }
    }
    // A character that starts no known place is copied as it is, so a lone '%' or an unknown word
    // such as "%Other" passes through unchanged.
    if (!replaced) result += text[i++];
  }
  return result;
}

}  // namespace

QString messageText(TableMessage message, const MessageFill& fill) {
  // The text is not translated, and any '|' stays in the result as the line-break marker.
  return filled(QString::fromLatin1(textOf(message).text), fill);
}

PromptRequest messagePrompt(TableMessage message, const MessageFill& fill) {
  const Text t = textOf(message);
  // Translated before the values are filled in: the language table knows the text with its places.
  PromptRequest request;
  request.title = PromptService::translate(QString::fromLatin1(t.title));
  request.text = filled(PromptService::translate(QString::fromLatin1(t.text)), fill);
  // The title and text are already translated here, so the service is told not to translate them
  // again.
  request.translateTexts = false;
  if (t.question) {
    request.icon = PromptIcon::Question;
    request.buttons = ButtonYes | ButtonNo;
    // ConfirmDelete is the only question whose Yes deletes data, so it defaults to No;
    // AutoIncrement and RecordDelete offer a retry and default to Yes.
    request.defaultButton = message == TableMessage::ConfirmDelete ? ButtonNo : ButtonYes;
  } else {
    // The request's buttons are not set here, so a non-question keeps the default buttons of
    // PromptRequest.
    request.icon = PromptIcon::Exclamation;
  }
  return request;
}

PromptButton showMessage(TableMessage message, const MessageFill& fill) {
  const PromptButton answer = PromptService::ask(messagePrompt(message, fill));
  // For a non-question, the button the user pressed is ignored.
  return textOf(message).question ? answer : ButtonOk;
}

PromptButton showMessage(Prompting prompting, TableMessage message, const MessageFill& fill) {
  if (prompting != Prompting::Silent) return showMessage(message, fill);
  // A question answers No as though declined, so a retry is not attempted and a delete
  // confirmation is refused.
  return textOf(message).question ? ButtonNo : ButtonOk;
}

}  // namespace kinovar::tables
