// Where a window stood when it last closed, kept in the settings store under
// "SOFTWARE\Tavrix\Kinovar\App\<name>" (X, Y, Width, Height, Maximized), the window without its
// frame. A window with no stored place keeps the place the window system gives it; either way it
// stands inside the screen with its title bar (presenters/window_place.h).
#pragma once
#include <QString>

class QWidget;

namespace kinovar::report {

void restorePlacement(QWidget* window, const QString& name);
void savePlacement(const QWidget* window, const QString& name);

inline constexpr const char* kPreviewPlacement = "_PreviewWindow_";
inline constexpr const char* kAskPagesPlacement = "_PreviewAskPagesWindow_";

}  // namespace kinovar::report
