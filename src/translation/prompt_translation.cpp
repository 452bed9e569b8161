#include "translation/prompt_translation.h"

#include "platform/prompt.h"
#include "translation/tp_str.h"

namespace kinovar {

QString TranslatePromptText(const QString& text) {
  // Message boxes show "&OK" and "&Cancel"; the language table knows them as "OK" and "Cancel".
  QString source = text;
  if (text == PromptService::caption(ButtonOk)) source = QStringLiteral("OK");
  else if (text == PromptService::caption(ButtonCancel)) source = QStringLiteral("Cancel");
  const QString translated = TranslateString(source);
  return translated == source ? text : translated;
}

void InstallPromptTranslation() { PromptService::setTranslator(&TranslatePromptText); }

}  // namespace kinovar
