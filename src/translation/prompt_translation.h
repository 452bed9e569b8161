// Message boxes translated through TPStr: the prompt service (platform/prompt.h) asks this
// translation for titles, texts and button captions.
#pragma once
#include <QString>

namespace kinovar {

// Puts message boxes through TPStr: titles, texts and the button captions (sought in the
// language table as "OK", "&Yes", "&No", "&Abort", "&Ignore", "&Retry", "Cancel", "&Help").
void InstallPromptTranslation();
// The translation of one prompt text or caption.
QString TranslatePromptText(const QString& text);

}  // namespace kinovar
